/*
 * A top-level map window over a MapWidget. It places the current scenario's ranked actions as
 * markers and lets the user choose each marker's symbol kind and size. rebuild() is the one place
 * where contents, the action list, the cap note and every cache are remade. It runs on each
 * non-spontaneous show and on each Update while visible; a hidden window is rebuilt only by
 * GetBitmap. Symbols are made lazily through makeSymbol, which reads the contents, caches and GAIA
 * plane set by the last rebuild, so those stay fixed between rebuilds.
 */
#include "analysis/map_window.h"

#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "analysis/map_symbols.h"
#include "views/picture_geometry.h"
#include "views/qt_convert.h"
#include "views/web_geometry.h"

namespace orv {

namespace {

constexpr int kPanelHeight = 50;

QRadioButton* Radio(const char* caption, const char* name, QWidget* parent) {
  auto* r = new QRadioButton(QString::fromUtf8(caption), parent);
  r->setObjectName(QString::fromLatin1(name));
  return r;
}

}  // namespace

MapWindow::MapWindow(const Store& st, const TLocaleEntry& fmt,
                     std::function<PictureFolders()> folders, QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Window),
      st_(st),
      fmt_(fmt),
      folders_(std::move(folders)),
      mainWindow_(mainWindow) {
  setObjectName(QStringLiteral("TFZivAzo"));
  setWindowTitle(QStringLiteral("ZIVAzo"));
  resize(705, 556);

  map = new MapWidget(this);
  map->setObjectName(QStringLiteral("GMap2"));
  // This first view is refitted to the markers by firstLook at the first show or bitmap.
  map->view().CenterOn({HomeLocation.Latitude, HomeLocation.Longitude});
  capNote = new QLabel(this);
  capNote->setObjectName(QStringLiteral("LblCap"));
  capNote->hide();

  auto* panel = new QWidget(this);
  panel->setFixedHeight(kPanelHeight);
  findButton = new QPushButton(QStringLiteral("Localizar"), panel);
  findButton->setObjectName(QStringLiteral("BtnFind"));
  actionCombo = new QComboBox(panel);
  actionCombo->setObjectName(QStringLiteral("CBActions"));
  actionCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  actionCombo->setMinimumContentsLength(10);
  auto* show = new QGroupBox(QStringLiteral("Desplegar"), panel);
  prometheeRadio = Radio("PROMETHEE", "RBProm", show);
  gaiaRadio = Radio("GAIA", "RBGAIA", show);
  pictureRadio = Radio("Imagen", "RBPic", show);
  noneRadio = Radio("Ninguno", "RBNone", show);
  prometheeRadio->setChecked(true);
  // The web symbol needs the criteria plane the shell keeps for the webs.
  gaiaRadio->setEnabled(false);
  auto* modes = new QButtonGroup(this);
  auto* showRow = new QHBoxLayout(show);
  showRow->setContentsMargins(4, 0, 4, 0);
  showRow->setSpacing(4);
  for (QRadioButton* r : {prometheeRadio, gaiaRadio, pictureRadio, noneRadio}) {
    modes->addButton(r);
    showRow->addWidget(r);
  }
  sizeCombo = new QComboBox(panel);
  sizeCombo->setObjectName(QStringLiteral("CBSize"));
  sizeCombo->setToolTip(QStringLiteral("Símbolo tamaño"));
  sizeCombo->addItems({QStringLiteral("S"), QStringLiteral("M"), QStringLiteral("L"),
                       QStringLiteral("XL")});
  // Index 1, "M", is the starting size.
  sizeCombo->setCurrentIndex(1);
  copyButton = new QPushButton(QStringLiteral("Copiar"), panel);
  copyButton->setObjectName(QStringLiteral("BtnCopy"));

  auto* row = new QHBoxLayout(panel);
  row->setContentsMargins(4, 2, 4, 2);
  row->setSpacing(4);
  row->addWidget(findButton);
  row->addWidget(actionCombo, 1);
  row->addWidget(show);
  row->addWidget(sizeCombo);
  row->addWidget(copyButton);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(map, 1);
  column->addWidget(capNote);
  column->addWidget(panel);

  popupMenu = new QMenu(this);
  popupMenu->addAction(QStringLiteral("Copiar"), this, &MapWindow::copyPicture);

  // As a popup, the bubble closes when the user clicks outside it.
  bubble = new QLabel(this, Qt::Popup | Qt::FramelessWindowHint);
  bubble->setObjectName(QStringLiteral("Bubble"));
  bubble->setTextFormat(Qt::RichText);
  bubble->setFrameShape(QFrame::Box);
  bubble->setMargin(6);
  bubble->setAutoFillBackground(true);

  connect(findButton, &QPushButton::clicked, this, &MapWindow::findLocation);
  connect(copyButton, &QPushButton::clicked, this, &MapWindow::copyPicture);
  connect(modes, &QButtonGroup::buttonClicked, this, [this] { Update(); });
  // activated fires only on the user's choice, not on programmatic index changes.
  connect(sizeCombo, &QComboBox::activated, this, [this] { Update(); });
  connect(map, &MapWidget::markerClicked, this, &MapWindow::showBubble);
  connect(map, &MapWidget::menuRequested, this,
          [this](const QPoint& at) { popupMenu->popup(at); });
}

MapWindow::~MapWindow() = default;

void MapWindow::SetPlane(PlaneFn plane) {
  plane_ = std::move(plane);
  // An empty function disables the GAIA choice again.
  gaiaRadio->setEnabled(static_cast<bool>(plane_));
}

MapMode MapWindow::Mode() const {
  if (gaiaRadio->isChecked()) return MapMode::Gaia;
  if (pictureRadio->isChecked()) return MapMode::Picture;
  if (noneRadio->isChecked()) return MapMode::None;
  // Promethee is also the answer when no button is checked.
  return MapMode::Promethee;
}

void MapWindow::Update() {
  // A hidden window is not rebuilt here. showEvent and GetBitmap rebuild it when needed.
  if (isVisible()) rebuild();
}

void MapWindow::rebuild() {
  contents_ = BuildMapContents(st_, CurrentScenario(st_), sizeCombo->currentIndex());
  {
    // Blocks the combo's signals while it is refilled, so clearing and re-adding items emits
    // nothing.
    QSignalBlocker block(actionCombo);
    actionCombo->clear();
    QStringList names;
    names.reserve(static_cast<qsizetype>(contents_.List.size()));
    for (const std::string& n : contents_.List) names << Q(n);
    actionCombo->addItems(names);
    actionCombo->setCurrentIndex(0);
  }
  // The note shows only when fewer markers are placed than actions were ranked.
  capNote->setVisible(contents_.Ranked > static_cast<int>(contents_.Markers.size()));
  capNote->setText(QStringLiteral("Se muestran %1 de %2 alternativas")
                       .arg(contents_.Markers.size())
                       .arg(contents_.Ranked));
  // Every cache of the last update is dropped, so each symbol is made again from the current
  // results, mode and size.
  pictures_.clear();
  shownPlane_ = nullptr;
  dirs_.reset();
  webAxes_ = QImage();
  if (Mode() == MapMode::Gaia && plane_) {
    const GaiaResult& g = plane_();
    if (g.Available) {
      // The plane is kept as a pointer only when it is available. Otherwise GAIA markers fall back
      // to the pin.
      shownPlane_ = &g;
      dirs_ = std::make_unique<WebDirections>(MakeWebDirections(g.AxisU, g.AxisV, g.m));
    }
  }
  std::vector<MapWidget::Marker> markers;
  markers.reserve(contents_.Markers.size());
  for (const MapMarker& m : contents_.Markers)
    markers.push_back({m.At, Q(st_.Actions[static_cast<std::size_t>(m.Action)].Name), false});
  // In None mode no maker is given, so every marker draws the map's pin.
  if (Mode() == MapMode::None)
    map->setMarkers(std::move(markers));
  else
    map->setMarkers(std::move(markers), [this](int i) { return makeSymbol(i); });
}

QImage MapWindow::makeSymbol(int index) {
  // index matches contents_.Markers because rebuild built the widget's markers from that list in
  // the same order.
  const MapMarker& m = contents_.Markers[static_cast<std::size_t>(index)];
  const MapSymbolSizes sz = SymbolSizes(sizeCombo->currentIndex());
  switch (Mode()) {
    // The square takes the marker's own side, while pictures and webs use the side of the chosen
    // size.
    case MapMode::Promethee: return PrometheeSquare(m.Side, SymbolFill(m.Phi));
    case MapMode::Picture: return PictureSymbol(markerPicture(m.Action), sz.Side);
    case MapMode::Gaia:
      // No plane (one dimension, nothing ranked): the pin.
      if (!shownPlane_ || !dirs_) return {};
      // The axes are made with the first web symbol of an update. Every later web reuses them and
      // takes their size.
      if (webAxes_.isNull()) webAxes_ = GaiaWebAxes(st_, *shownPlane_, *dirs_, sz.Side);
      return GaiaWebSymbol(st_, *shownPlane_, *dirs_, webAxes_, m.Action, CurrentScenario(st_),
                           SymbolFill(m.Phi));
    default: return {};
  }
}

QImage MapWindow::markerPicture(int action) {
  const std::string& pic = st_.Actions[static_cast<std::size_t>(action)].Pic;
  auto it = pictures_.find(pic);
  // Each picture file is decoded at most once per update, null results included, so a missing file
  // is not searched again.
  if (it != pictures_.end()) return it->second;
  const PictureFolders folders = folders_ ? folders_() : PictureFolders{};
  QImage img = FindAndReadPicture(Q(pic), folders);
  if (img.isNull()) {
    // The fallback, read once per Update; when it fails too, the pin.
    auto fallback = pictures_.find(std::string("\n"));
    if (fallback == pictures_.end()) {
      QImage f;
      if (!folders.settings.isEmpty())
        f = ReadPictureFile(QDir(folders.settings).filePath(QStringLiteral("QZimage.jpg")));
      fallback = pictures_.emplace(std::string("\n"), f).first;
    }
    // If the fallback is null too, PictureSymbol returns null and the marker gets the pin.
    img = fallback->second;
  }
  pictures_.emplace(pic, img);
  return img;
}

void MapWindow::findLocation() {
  const int k = actionCombo->currentIndex();
  // k ≤ 0 also covers an empty combo (index -1), which centres on HomeLocation.
  if (k <= 0) {
    map->centerOn({HomeLocation.Latitude, HomeLocation.Longitude});
  } else if (k - 1 < static_cast<int>(contents_.Markers.size())) {
    map->centerOn(contents_.Markers[static_cast<std::size_t>(k - 1)].At);
  }
}

QString MapWindow::BubbleText(int index, const GeoPoint& at) const {
  const MapMarker& m = contents_.Markers[static_cast<std::size_t>(index)];
  const TAction& act = st_.Actions[static_cast<std::size_t>(m.Action)];
  // The name and address are escaped because the bubble shows rich text. Phi is formatted to 4
  // decimals and the coordinates to 5, all in the locale's format.
  return QStringLiteral("<b>") + Q(act.Name).toHtmlEscaped() + QStringLiteral("</b><br />") +
         QStringLiteral("Phi = ") + Q(FormatFixed(m.Phi, 4, fmt_)) + QStringLiteral("<br /><b>") +
         Q(act.Address).toHtmlEscaped() + QStringLiteral("</b><br />") + QStringLiteral("Lat : ") +
         Q(FormatFixed(at.Lat, 5, fmt_)) + QStringLiteral("<br />") + QStringLiteral("Lon : ") +
         Q(FormatFixed(at.Lon, 5, fmt_)) + QStringLiteral("<br />");
}

void MapWindow::showBubble(int index, const GeoPoint& at, const QPoint& globalPos) {
  // An index outside the current markers opens nothing.
  if (index < 0 || index >= static_cast<int>(contents_.Markers.size())) return;
  bubble->setText(BubbleText(index, at));
  bubble->adjustSize();
  // The bubble opens 8 pixels below and right of the click, off the cursor.
  bubble->move(globalPos + QPoint(8, 8));
  bubble->show();
}

void MapWindow::GetBitmap(QImage& bitmap) {
  // A window never shown has neither laid out its map nor built markers.
  if (layout()) layout()->activate();
  // A hidden window is rebuilt at each call, so the bitmap follows the current results.
  if (!isVisible()) {
    rebuild();
    if (!fitted_) firstLook();
  }
  // An opaque format is enough, since draw() first fills every pixel with sea.
  bitmap = QImage(map->size(), QImage::Format_RGB32);
  QPainter p(&bitmap);
  map->draw(p);
}

void MapWindow::copyPicture() {
  QImage image;
  GetBitmap(image);
  QApplication::clipboard()->setImage(image);
}

void MapWindow::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // Re-shows from the window system, such as restoring from minimised, keep the map as it is.
  if (e->spontaneous()) return;
  if (!placed_) {
    placed_ = true;
    if (mainWindow_) {
      QRect frame = frameGeometry();
      // The first show centres the window over the main window's frame.
      frame.moveCenter(mainWindow_->frameGeometry().center());
      move(frame.topLeft());
    }
    if (layout()) layout()->activate();
  }
  rebuild();
  if (!fitted_) firstLook();
}

void MapWindow::firstLook() {
  // Set first, so later shows and bitmaps keep the user's view instead of refitting.
  fitted_ = true;
  std::vector<GeoPoint> points{{HomeLocation.Latitude, HomeLocation.Longitude}};
  for (const MapMarker& m : contents_.Markers) points.push_back(m.At);
  // The viewport is sized from the map here, since the map may not have painted yet.
  map->view().Width = std::max(1, map->width());
  map->view().Height = std::max(1, map->height());
  map->view().Fit(points, 60, 10);
  map->update();
}

}  // namespace orv
