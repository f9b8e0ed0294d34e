/*
 * Lets the user set one place by map, coordinates or town name. The gazetteer is decoded once per
 * process on a std::async worker, and PlaceIndex polls it without blocking. locate stores the
 * address in pending_ and calls waitForIndex. While the index loads, waitForIndex shows a loading
 * text and re-runs every 50 ms; once ready it runs the pending search, and on a load error it
 * shows the message. The first non-spontaneous show fills the boxes and marker from Latloc,
 * Longloc and Addrloc. accept closes only when ParseLocation accepts the three texts.
 */
#include "analysis/location_dialog.h"

#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>
#include <future>
#include <memory>
#include <mutex>

#include "analysis/map_widget.h"
#include "files/gazetteer.h"
#include "shell/ui_seam.h"
#include "views/qt_convert.h"

namespace orv {

namespace {

struct LoadedPlaces {
  std::unique_ptr<Gazetteer> Places;
  QString Error;
};

// A function-local static, so it is built on first use; it stays an invalid future until the
// call_once in PlaceIndex assigns it.
std::shared_future<std::shared_ptr<LoadedPlaces>>& PlaceLoad() {
  static std::shared_future<std::shared_ptr<LoadedPlaces>> load;
  return load;
}

// Runs on the worker thread. Exceptions from Decode that derive from std::exception become Error
// text instead of reaching get(); Places stays null then.
std::shared_ptr<LoadedPlaces> LoadPlaces() {
  auto out = std::make_shared<LoadedPlaces>();
  QFile f(QStringLiteral(":/map/cities.pbf"));
  if (!f.open(QIODevice::ReadOnly)) {
    out->Error = QStringLiteral("No se encuentra el índice de lugares.");
    return out;
  }
  const QByteArray bytes = f.readAll();
  try {
    out->Places = std::make_unique<Gazetteer>(Gazetteer::Decode(
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))));
  } catch (const std::exception& e) {
    out->Error = QString::fromUtf8(e.what());
  }
  return out;
}

// The outlines hold coasts and borders, no streets: the locator opens on
// the country around the place (some 2,000 km across), where they can be
// read, and on the whole map for an action without a place.
constexpr int kLocatorZoom = 5;

}  // namespace

const Gazetteer* PlaceIndex(QString* error) {
  static std::once_flag started;
  // call_once makes simultaneous first callers start exactly one load.
  std::call_once(started, [] { PlaceLoad() = std::async(std::launch::async, LoadPlaces).share(); });
  auto& load = PlaceLoad();
  // A zero timeout only polls: until the worker finishes, callers get null with error untouched,
  // which waitForIndex reads as still loading.
  if (load.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return nullptr;
  const std::shared_ptr<LoadedPlaces>& done = load.get();
  // error is written even on success, where it becomes the empty Error.
  if (error) *error = done->Error;
  return done->Places.get();
}

LocationDialog::LocationDialog(const TLocaleEntry& fmt, QWidget* parent)
    : QDialog(parent), fmt_(fmt) {
  setObjectName(QStringLiteral("TFLoc"));
  setWindowTitle(QStringLiteral("Localizador"));
  resize(494, 442);

  map = new MapWidget(this);
  map->setObjectName(QStringLiteral("WMLoc"));
  addressEdit = new QLineEdit(this);
  addressEdit->setObjectName(QStringLiteral("EdAddress"));
  latEdit = new QLineEdit(this);
  latEdit->setObjectName(QStringLiteral("EdLat"));
  longEdit = new QLineEdit(this);
  longEdit->setObjectName(QStringLiteral("EdLong"));
  latEdit->setAlignment(Qt::AlignRight);
  longEdit->setAlignment(Qt::AlignRight);
  locateButton = new QPushButton(QStringLiteral("Localizar"), this);
  locateButton->setObjectName(QStringLiteral("BtnLocate"));
  okButton = new QPushButton(QStringLiteral("Ok"), this);
  okButton->setObjectName(QStringLiteral("BtnOk"));
  cancelButton = new QPushButton(QStringLiteral("Cancelar"), this);
  cancelButton->setObjectName(QStringLiteral("BtnCancel"));
  status = new QLabel(this);
  status->setObjectName(QStringLiteral("LblStatus"));
  for (QPushButton* b : {locateButton, okButton, cancelButton}) b->setAutoDefault(false);

  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(QStringLiteral("Dirección:"), this), 0, 0);
  grid->addWidget(addressEdit, 0, 1, 1, 3);
  grid->addWidget(locateButton, 0, 4);
  grid->addWidget(new QLabel(QStringLiteral("Latitud:"), this), 1, 0);
  grid->addWidget(latEdit, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("Longitud:"), this), 1, 2);
  grid->addWidget(longEdit, 1, 3);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(status, 1);
  buttons->addWidget(okButton);
  buttons->addWidget(cancelButton);
  auto* column = new QVBoxLayout(this);
  column->addWidget(map, 1);
  column->addLayout(grid);
  column->addLayout(buttons);

  map->setMarkers({{{Latloc, Longloc}, QStringLiteral("Localización"), true}});
  map->view().CenterOn({Latloc, Longloc});

  poll_ = new QTimer(this);
  poll_->setInterval(50);
  connect(poll_, &QTimer::timeout, this, &LocationDialog::waitForIndex);
  connect(locateButton, &QPushButton::clicked, this, &LocationDialog::locate);
  connect(okButton, &QPushButton::clicked, this, &LocationDialog::accept);
  connect(cancelButton, &QPushButton::clicked, this, &LocationDialog::reject);
  connect(map, &MapWidget::mapDoubleClicked, this, &LocationDialog::placeAt);
  connect(map, &MapWidget::markerDropped, this,
          [this](int, const GeoPoint& at) { placeAt(at); });
}

LocationInput LocationDialog::Result() const {
  return {S(latEdit->text()), S(longEdit->text()), S(addressEdit->text())};
}

// For example, 40.4167754 becomes 4041677.54 after scaling, rounds to 4041678 and is formatted as
// 40.41678.
QString LocationDialog::NumberText(double v) const {
  // Five decimals are a metre or so: more is noise from the pixel.
  return Q(FormatShortest(std::round(v * 1e5) / 1e5, fmt_));
}

void LocationDialog::placeAt(const GeoPoint& at) {
  map->moveMarker(0, at);
  map->centerOn(at);
  latEdit->setText(NumberText(at.Lat));
  longEdit->setText(NumberText(at.Lon));
  addressEdit->clear();
}

void LocationDialog::locate() {
  const QString text = addressEdit->text().trimmed();
  // An empty address does nothing; pending_ keeps any earlier text.
  if (text.isEmpty()) return;
  pending_ = text;
  // This may be the first PlaceIndex call, which starts the load.
  waitForIndex();
}

void LocationDialog::waitForIndex() {
  QString error;
  const Gazetteer* places = PlaceIndex(&error);
  // Null with error text means the load failed. The future keeps that result, so polling stops for
  // good.
  if (!places) {
    if (!error.isEmpty()) {
      poll_->stop();
      status->setText(error);
      pending_.clear();
      return;
    }
    status->setText(QStringLiteral("Cargando lugares…"));
    // The guard keeps repeated clicks during the load from restarting the running timer.
    if (!poll_->isActive()) poll_->start();
    return;
  }
  poll_->stop();
  status->clear();
  // pending_ is cleared before the search, so a later tick or call does not repeat it; a timer
  // tick with nothing pending only stops the timer.
  const QString text = pending_;
  pending_.clear();
  if (!text.isEmpty()) search(text);
}

void LocationDialog::search(const QString& text) {
  // search is only reached after waitForIndex got a non-null index, and a loaded result never
  // changes, so this call returns it at once.
  const std::optional<Place> found = PlaceIndex()->Find(S(text));
  if (!found) return;  // as before, silently
  const GeoPoint at{found->Latitude, found->Longitude};
  latEdit->setText(NumberText(at.Lat));
  longEdit->setText(NumberText(at.Lon));
  map->moveMarker(0, at);
  map->centerOn(at);
  auto markers = map->markers();
  // Only marker 0's title changes; setMarkers takes the whole list back.
  markers[0].Title = text;
  map->setMarkers(std::move(markers));
}

void LocationDialog::accept() {
  double lat = 0, lon = 0;
  std::string error;
  // On a bad text the dialog stays open with the error and the boxes keep what the user typed.
  if (!ParseLocation(Result(), fmt_, lat, lon, error)) {
    Ui().ShowError(this, Q(error));
    return;
  }
  QDialog::accept();
}

void LocationDialog::showEvent(QShowEvent* e) {
  // shown_ limits this to the first show; spontaneous shows, which come from the window system,
  // are skipped.
  if (!shown_ && !e->spontaneous()) {
    shown_ = true;
    // The address the action has: an empty box would erase it on "Ok".
    if (addressEdit->text().isEmpty()) addressEdit->setText(Addrloc);
    if (latEdit->text().isEmpty()) latEdit->setText(NumberText(Latloc));
    if (longEdit->text().isEmpty()) longEdit->setText(NumberText(Longloc));
    const GeoPoint at{Latloc, Longloc};
    auto markers = map->markers();
    markers[0].At = at;
    map->setMarkers(std::move(markers));
    // The widget can report 0 before layout, so each dimension is at least 1; the size is set
    // before the zoom and centring that use it.
    map->view().Width = std::max(1, map->width());
    map->view().Height = std::max(1, map->height());
    // A place at exactly (0, 0) counts as no place and opens on the whole map.
    map->view().Zoom = Latloc != 0 || Longloc != 0 ? kLocatorZoom : kMinMapZoom;
    map->centerOn(at);
    if (QScreen* screen = this->screen()) {
      QRect frame = frameGeometry();
      // The frame, title bar included, is centred on the screen's available area.
      frame.moveCenter(screen->availableGeometry().center());
      move(frame.topLeft());
    }
  }
  QDialog::showEvent(e);
}

}  // namespace orv
