// "ZIVAzo" and "Localizador" as a person meets them: the map opened from its
// command on the sample (cars built in several cities), its symbols, sizes
// and modes, "Localizar", the bubble, the pictures that cannot be read, the
// cap; the locator's double click, its gazetteer, its number boxes and the
// way in from the action dialog.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QClipboard>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <functional>
#include <memory>

#include "analysis/location_dialog.h"
#include "analysis/map_symbols.h"
#include "analysis/map_window.h"
#include "engine/gaia.h"
#include "views/web_geometry.h"
#include "dialogs/action_dialog.h"
#include "engine/compute.h"
#include "fake_ui.h"
#include "views/picture_geometry.h"
#include "views/qt_convert.h"
#include "files/gazetteer.h"
#include "files/number_format.h"
#include "model/editing.h"
#include "model/properties.h"
#include "shell/analysis_windows.h"
#include "shell/main_window.h"

using namespace orv;
using orv::test::FakeUi;

namespace {

// Setting the index alone does not emit activated, the signal a user's pick sends, so it is
// emitted by hand to run the window's handler.
void Choose(QComboBox* box, int index) {
  box->setCurrentIndex(index);
  emit box->activated(index);
}

// Paints the map as shown; the boxes of the markers follow.
void Paint(MapWindow* w) {
  // The picture is thrown away; rendering is what lays out the markers, so call this after any
  // change and before reading markerBoxes or symbolsMade.
  QImage img;
  w->GetBitmap(img);
}

// Integer halves, e.g. Left 10 and Width 7 give x = 13.
QPoint Centre(const MapBox& b) { return {b.Left + b.Width / 2, b.Top + b.Height / 2}; }

// Inclusive tolerance: a difference exactly equal to eps still counts as near.
bool Near(double a, double b, double eps) { return std::abs(a - b) <= eps; }

}  // namespace

// Each slot gets a fresh MainWindow over a wiped temporary folder, with the fake UI installed
// before the window is built.
class MapWindowTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  // Records errors and answers modal dialogs through onExec instead of a person.
  FakeUi ui_;
  std::unique_ptr<MainWindow> form_;

  Store& St() { return form_->St(); }
  QString Settings() const { return dir_.filePath("settings"); }

  // Returns null when the command is missing or disabled; the command toggles the window, so it is
  // triggered only when the window is closed, otherwise an open window would be shut.
  MapWindow* Open() {
    AnalysisWindows& w = form_->Windows();
    QAction* command = w.Action(WinId::Map);
    if (!command || !command->isEnabled()) return nullptr;
    if (!w.WindowOpen(WinId::Map)) command->trigger();
    auto* map = qobject_cast<MapWindow*>(w.Window(WinId::Map));
    if (map) Paint(map);
    return map;
  }

  // Goes through Apply like a user edit, so the open windows are told and refresh.
  void Rename(int a, const std::string& name) {
    form_->Apply(QStringLiteral("nombre"), [a, name](Store& st) {
      return SetItemText(st, ItemKind::Action, a, TextField::Name, name);
    });
  }

 private slots:
  void init() {
    QVERIFY(dir_.isValid());
    // Emptied each time so that files left by an earlier slot, such as QZimage.jpg, cannot change
    // this one.
    QDir(dir_.path()).removeRecursively();
    QDir().mkpath(Settings());
    ui_ = FakeUi();
    UiSeam::Install(&ui_);
    form_ = std::make_unique<MainWindow>(ShellFolders{Settings(), dir_.filePath("docs")},
                                         PlainFormat());
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
  }
  // Marking the session saved keeps the window from asking a question while it is destroyed; the
  // seam is removed only after the form is gone.
  void cleanup() {
    form_->Sess().IsSaved = true;
    form_.reset();
    UiSeam::Install(nullptr);
  }

  void openedFromItsCommand() {
    MapWindow* w = Open();
    QVERIFY(w);
    QVERIFY(w->isVisible());
    QCOMPARE(w->objectName(), QStringLiteral("TFZivAzo"));
    QCOMPARE(w->windowTitle(), QStringLiteral("ZIVAzo"));
    QCOMPARE(w->size(), QSize(705, 556));
    QCOMPARE(w->map->objectName(), QStringLiteral("GMap2"));
    QVERIFY(w->prometheeRadio->isChecked());
    QCOMPARE(w->sizeCombo->currentText(), QStringLiteral("M"));
    QCOMPARE(w->sizeCombo->toolTip(), QStringLiteral("Símbolo tamaño"));
    // The list: HomeLocation, then the ranked actions in ranking order.
    QCOMPARE(w->actionCombo->count(), St().NaActive + 1);
    QCOMPARE(w->actionCombo->itemText(0), QString::fromUtf8(HomeLocation.Label));
    // Order is indexed by rank position and scenario, so combo item p must hold the action ranked
    // p in the current scenario.
    const int s = form_->CurrentScenario();
    for (int p = 1; p <= St().NaActive; ++p)
      QCOMPARE(w->actionCombo->itemText(p), Q(St().Actions[St().Order[p][s]].Name));
    QCOMPARE(w->actionCombo->currentIndex(), 0);
    // The sample stays under the marker cap, so every active action has a marker.
    QCOMPARE(w->map->markers().size(), std::size_t(St().NaActive));
    // The first view shows every marker: each got its symbol.
    QCOMPARE(w->map->symbolsMade(), St().NaActive);
    for (const MapBox& b : w->map->markerBoxes()) QVERIFY(b.Width > 0);
    QVERIFY(!w->capNote->isVisible());
    // The command closes it again.
    form_->Windows().Action(WinId::Map)->trigger();
    QVERIFY(!w->isVisible());
  }

  // A size or mode change rebuilds every marker at once.
  void symbolsFollowSizeAndMode() {
    MapWindow* w = Open();
    QVERIFY(w);
    const auto sides = [&] {
      std::vector<int> out;
      for (const MapBox& b : w->map->markerBoxes()) out.push_back(b.Width);
      return out;
    };
    // After each pick symbolsMade reads 0 until the next paint, so symbols are made lazily at
    // drawing time, all of them at once.
    for (int k : {3, 0, 1}) {
      Choose(w->sizeCombo, k);
      QCOMPARE(w->map->symbolsMade(), 0);
      Paint(w);
      QCOMPARE(w->map->symbolsMade(), St().NaActive);
      std::vector<int> want;
      for (const MapMarker& m : w->Contents().Markers) {
        want.push_back(m.Side);
        // Each marker's side must lie inside the Lo..Hi range of the chosen size k.
        QVERIFY(m.Side >= SymbolSizes(k).Lo && m.Side <= SymbolSizes(k).Hi);
      }
      QCOMPARE(sides(), want);
    }
    w->noneRadio->click();
    Paint(w);
    QCOMPARE(w->map->symbolsMade(), 0);  // the pin is no symbol
    for (int side : sides()) QCOMPARE(side, kPinWidth);
    w->prometheeRadio->click();
    Paint(w);
    QCOMPARE(w->map->symbolsMade(), St().NaActive);
    // "GAIA": a web per marker, on the plane the webs share.
    QVERIFY(St().NDims > 1);
    QVERIFY(w->gaiaRadio->isEnabled());
    w->gaiaRadio->click();
    QCOMPARE(w->Mode(), MapMode::Gaia);
    Paint(w);
    QCOMPARE(w->map->symbolsMade(), St().NaActive);
  }

  // The web symbol passes through the centre when every direction points
  // up; with directions on both sides whose ends are less than 90 degrees
  // apart it does not. The axes, in their clusters' red, cross the centre
  // either way: the centre pixel tells which was drawn last.
  void gaiaWebThroughTheCentre() {
    Store st;
    // Computed so the store has four dimensions, one per direction in each case below.
    NewProblem(st, 2, 4, 1);
    Compute(st, -1, -1);
    QVERIFY(st.NDims == 4);
    // Every cluster red, so an axis crossing the centre leaves a red pixel there.
    for (TCluster& c : st.Clusters) c.Fill = kClRed;
    // Every flow is zeroed for each dimension, action and scenario, scenario 0 included.
    for (int d = 1; d <= st.NDims; ++d)
      for (int a = 1; a <= st.Na; ++a)
        for (int s = 0; s <= st.Ns; ++s) st.DimPhi[FlatIndex(st, d, a, s)] = 0;
    // pi taken as acos(-1).
    const double pi = std::acos(-1.0);
    const struct {
      std::vector<double> degrees;
      bool centre;
    } cases[] = {{{10, 60, 120, 170}, true},      // all up, ends 160 degrees apart
                 {{40, 60, 90, 120}, true},       // all up, ends 80 apart: one list empty
                 {{150, 30, -60, -130}, false},   // last -130 and first 150: 80 apart
                 {{150, 30, -60, -100}, true}};   // 110 apart
    // Entry 0 of Vars, AxisU and AxisV is a filler so directions are indexed from 1; each
    // direction has length 0.7, e.g. 90 degrees gives (0, 0.7).
    for (const auto& c : cases) {
      GaiaResult g;
      g.Available = true;
      g.m = 4;
      g.Vars = {0, 1, 2, 3, 4};
      g.AxisU = {0};
      g.AxisV = {0};
      for (double deg : c.degrees) {
        g.AxisU.push_back(0.7 * std::cos(deg * pi / 180));
        g.AxisV.push_back(0.7 * std::sin(deg * pi / 180));
      }
      const WebDirections dirs = MakeWebDirections(g.AxisU, g.AxisV, g.m);
      // A 60-pixel symbol: pixel (30,30) is black when the web was drawn last over the centre and
      // red when an axis was.
      const QImage img = GaiaWebSymbol(st, g, dirs, GaiaWebAxes(st, g, dirs, 60), 1, 1, kClLime);
      QCOMPARE(img.size(), QSize(60, 60));
      QCOMPARE(img.pixelColor(30, 30), c.centre ? QColor(Qt::black) : QColor(Qt::red));
      QCOMPARE(img.pixelColor(3, 3), QColor(Qt::green));  // the flow's colour in a corner
    }
  }

  void followsEdits() {
    MapWindow* w = Open();
    QVERIFY(w);
    // The first marker's action, expected as combo item 1 after the home entry.
    const int first = w->Contents().Markers.front().Action;
    Rename(first, "Renombrada");
    QCOMPARE(w->actionCombo->itemText(1), QStringLiteral("Renombrada"));
    QCOMPARE(w->map->markers().front().Title, QStringLiteral("Renombrada"));
    // Closed, nothing is rebuilt; opened again, it catches up.
    form_->Windows().Action(WinId::Map)->trigger();
    Rename(first, "Otra vez");
    QCOMPARE(w->actionCombo->itemText(1), QStringLiteral("Renombrada"));
    Open();
    QCOMPARE(w->actionCombo->itemText(1), QStringLiteral("Otra vez"));
  }

  void locateHomeAndMarkers() {
    MapWindow* w = Open();
    QVERIFY(w);
    // Panned away first so that Localizar has to move the centre back.
    w->map->view().Pan(300, 200);
    const auto centre = [&] { return w->map->view().CenterGeo(); };
    Choose(w->actionCombo, 0);
    w->findButton->click();
    QVERIFY(Near(centre().Lat, HomeLocation.Latitude, 1e-9));
    QVERIFY(Near(centre().Lon, HomeLocation.Longitude, 1e-9));
    // Combo item 2 is the action ranked second in the current scenario, found through Order.
    Choose(w->actionCombo, 2);
    w->findButton->click();
    const int second = St().Order[2][form_->CurrentScenario()];
    QVERIFY(Near(centre().Lat, St().Actions[second].Latitude, 1e-9));
    QVERIFY(Near(centre().Lon, St().Actions[second].Longitude, 1e-9));
  }

  void bubbleAndTitlesShowMarkupAsText() {
    MapWindow* w = Open();
    QVERIFY(w);
    // The marker drawn last wins the click wherever markers overlap.
    const int last = static_cast<int>(w->Contents().Markers.size()) - 1;
    const int a = w->Contents().Markers.back().Action;
    Rename(a, "<script>x");
    // Markup in the address too, so both name and address must come out escaped.
    form_->Apply(QStringLiteral("lugar"), [a](Store& st) {
      return SetActionLocation(st, a, 50.5, 4.5, "<b>Rue & Co</b>");
    });
    // Centred on the new place so the renamed marker is in view when painted.
    w->map->centerOn({50.5, 4.5});
    Paint(w);
    const MapBox box = w->map->markerBoxes()[static_cast<std::size_t>(last)];
    QVERIFY(box.Width > 0);
    QCOMPARE(w->map->markerAt(Centre(box)), last);
    QTest::mouseClick(w->map, Qt::LeftButton, {}, Centre(box));
    QVERIFY(w->bubble->isVisible());
    const QString text = w->bubble->text();
    // The name is escaped inside its bold tags and followed by the Phi line.
    QVERIFY(text.startsWith(QStringLiteral("<b>&lt;script&gt;x</b><br />Phi = ")));
    QVERIFY(text.contains(QStringLiteral("<b>&lt;b&gt;Rue &amp; Co&lt;/b&gt;</b>")));
    const TLocaleEntry& fmt = form_->NumberFormat();
    // Coordinates use five decimals in the form's number format.
    QVERIFY(text.contains(QStringLiteral("Lat : ") + Q(FormatFixed(50.5, 5, fmt)) +
                          QStringLiteral("<br />Lon : ") + Q(FormatFixed(4.5, 5, fmt)) +
                          QStringLiteral("<br />")));
    QVERIFY(!text.contains(QStringLiteral("<script>")));
    w->bubble->hide();
    // The plain tooltip escapes < and & and keeps the text's spaces with white-space:pre.
    QCOMPARE(PlainToolTip(QStringLiteral("<script>x & y")),
             QStringLiteral("<p style='white-space:pre'>&lt;script&gt;x &amp; y</p>"));
    // A right click opens the popup; no bubble.
    QTest::mouseClick(w->map, Qt::RightButton, {}, QPoint(5, 5));
    QVERIFY(w->popupMenu->isVisible());
    w->popupMenu->hide();
  }

  void picturesThatCannotBeReadFallBack() {
    MapWindow* w = Open();
    QVERIFY(w);
    const int a = w->Contents().Markers.back().Action;
    const std::size_t last = w->Contents().Markers.size() - 1;
    // The fallback is 40×20 and shows as 60×30, the same 2:1 shape, while good.jpg at 30×60 keeps
    // its own size.
    QImage fallback(40, 20, QImage::Format_RGB32);
    fallback.fill(Qt::blue);
    QVERIFY(fallback.save(QDir(Settings()).filePath("QZimage.jpg"), "JPG"));
    QImage good(30, 60, QImage::Format_RGB32);
    good.fill(Qt::green);
    QVERIFY(good.save(dir_.filePath("good.jpg"), "JPG"));
    QFile big(dir_.filePath("big.jpg"));
    QVERIFY(big.open(QIODevice::WriteOnly));
    // A 30 MiB file (30 << 20 = 31457280 bytes) of zeros under a picture's name.
    QVERIFY(big.resize(30ll << 20));
    big.close();
    // A folder named like a picture.
    QDir().mkpath(dir_.filePath("folder.jpg"));
    w->pictureRadio->click();
    const struct {
      QString pic;
      QSize box;
    } cases[] = {
        {dir_.filePath("good.jpg"), {30, 60}},
        {QStringLiteral("/dev/zero"), {60, 30}},
        {dir_.filePath("folder.jpg"), {60, 30}},
        {dir_.filePath("big.jpg"), {60, 30}},
        {dir_.filePath("missing.jpg"), {60, 30}},
        {QString(), {60, 30}},
    };
    for (const auto& c : cases) {
      const std::string pic = S(c.pic);
      // Each picture is set through Apply as an edit, and the path is printed if its box is wrong.
      form_->Apply(QStringLiteral("imagen"),
                   [a, pic](Store& st) { return SetActionPicture(st, a, pic); });
      Paint(w);
      const MapBox b = w->map->markerBoxes()[last];
      QVERIFY2(QSize(b.Width, b.Height) == c.box, qPrintable(c.pic));
    }
    // No fallback either: the pin.
    QVERIFY(QFile::remove(QDir(Settings()).filePath("QZimage.jpg")));
    // Deleting a file is no edit, so the window is told to reload by hand.
    w->Update();
    Paint(w);
    const MapBox b = w->map->markerBoxes()[last];
    QCOMPARE(QSize(b.Width, b.Height), QSize(kPinWidth, kPinHeight));
    // Nothing was written beside the settings.
    QCOMPARE(QDir(Settings()).entryList(QDir::Files | QDir::NoDotAndDotDot).filter(".bmp"),
             QStringList());
  }

  void bitmapWithoutShowing() {
    // The map window exists before it is ever shown; GetBitmap must render it and leave it hidden.
    auto* w = qobject_cast<MapWindow*>(form_->Windows().Window(WinId::Map));
    QVERIFY(w && !w->isVisible());
    QImage img;
    w->GetBitmap(img);
    QVERIFY(!img.isNull());
    QCOMPARE(img.size(), w->map->size());
    QVERIFY(!w->isVisible());
    // The squares are there: the colour of the marker drawn last at its
    // place, and every marker in view.
    const MapMarker& last = w->Contents().Markers.back();
    const MapBox b = w->map->markerBoxes().back();
    QVERIFY(b.Width > 0);
    // The marker drawn last lies on top, so its centre pixel has its own Phi colour.
    QCOMPARE(img.pixelColor(Centre(b)), ToQColor(SymbolFill(last.Phi)));
    QCOMPARE(w->map->symbolsMade(), St().NaActive);
    // Copying puts a picture of the same size on the clipboard.
    w->copyPicture();
    QCOMPARE(QApplication::clipboard()->image().size(), img.size());
  }

  void markersCappedAtAThousand() {
    Store& st = St();
    // 1200 actions with distinct values on criterion 1, spread over latitudes 40 to 59 and
    // longitudes 0 to 29.
    NewProblem(st, 1200, 1, 1);
    for (int a = 1; a <= st.Na; ++a) {
      st.Cells[FlatIndex(st, 1, a, 1)].Value = a;
      st.Cells[FlatIndex(st, 1, a, 1)].Missing = false;
      st.Actions[a].Latitude = 40 + a % 20;
      st.Actions[a].Longitude = a % 30;
    }
    Compute(st, -1, -1);
    form_->GetReady(1);
    MapWindow* w = Open();
    QVERIFY(w);
    // The combo lists all 1200 actions plus the home entry; only the markers are capped.
    QCOMPARE(w->actionCombo->count(), 1201);
    QCOMPARE(w->map->markers().size(), std::size_t{1000});
    QVERIFY(w->capNote->isVisible());
    QCOMPARE(w->capNote->text(), QStringLiteral("Se muestran 1000 de 1200 alternativas"));
  }

  // ------------------------------------------------------------ locator

  void locatorDoubleClickAndDrop() {
    // No owner widget; the place fields are set before show so the dialog opens on them.
    LocationDialog d(PlainFormat());
    d.Latloc = 50.63373;
    d.Longloc = 5.56749;
    d.Addrloc = QStringLiteral("Place Saint-Lambert, Liège");
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QCOMPARE(d.objectName(), QStringLiteral("TFLoc"));
    QCOMPARE(d.windowTitle(), QStringLiteral("Localizador"));
    // It opens on the action's address and place, marker in the middle.
    QCOMPARE(d.addressEdit->text(), d.Addrloc);
    // Coordinates are shown with five decimals.
    QCOMPARE(d.latEdit->text(), QStringLiteral("50.63373"));
    QCOMPARE(d.longEdit->text(), QStringLiteral("5.56749"));
    QCOMPARE(d.map->markers().front().Title, QStringLiteral("Localización"));
    // On the country around it: coasts and borders show, the map is not one
    // colour.
    {
      // Every fourth pixel each way is sampled; the second commonest colour must exceed a tenth of
      // the commonest, e.g. 900 and 80 fail, 900 and 95 pass.
      QImage shown(d.map->size(), QImage::Format_RGB32);
      QPainter p(&shown);
      d.map->draw(p);
      p.end();
      QHash<QRgb, int> colours;
      for (int y = 0; y < shown.height(); y += 4)
        for (int x = 0; x < shown.width(); x += 4) ++colours[shown.pixel(x, y)];
      QList<int> counts = colours.values();
      std::sort(counts.begin(), counts.end(), std::greater<int>());
      QVERIFY(counts.size() >= 2);
      QVERIFY2(counts[1] * 10 > counts[0], "one colour fills the map");
    }
    // The target point's place is read before the click, since the double click recentres the view
    // and would change ToGeo.
    const QPoint at(d.map->width() / 4, d.map->height() / 3);
    const GeoPoint want = d.map->view().ToGeo(at.x(), at.y());
    QTest::mouseDClick(d.map, Qt::LeftButton, {}, at);
    // A place picked on the map clears the typed address.
    QCOMPARE(d.addressEdit->text(), QString());
    double lat = 0, lon = 0;
    std::string error;
    QVERIFY(ParseLocation(d.Result(), PlainFormat(), lat, lon, error));
    QVERIFY(Near(lat, want.Lat, 1e-5) && Near(lon, want.Lon, 1e-5));
    QVERIFY(Near(d.map->view().CenterGeo().Lat, want.Lat, 1e-9));
    QVERIFY(Near(d.map->markers().front().At.Lon, want.Lon, 1e-9));
    // Dragging the marker and dropping it does the same.
    d.addressEdit->setText(QStringLiteral("Somewhere"));
    // The drawing before the press brings markerBoxes up to date for the current view.
    const QString latBefore = d.latEdit->text();
    d.map->update();
    QImage img(d.map->size(), QImage::Format_RGB32);
    QPainter p(&img);
    d.map->draw(p);
    p.end();
    const QPoint from = Centre(d.map->markerBoxes().front());
    const QPoint to = from + QPoint(40, 25);
    QTest::mousePress(d.map, Qt::LeftButton, {}, from);
    // Sent directly, a move with the left button held drags the marker.
    QMouseEvent move(QEvent::MouseMove, QPointF(to), d.map->mapToGlobal(QPointF(to)), Qt::NoButton,
                     Qt::LeftButton, {});
    QApplication::sendEvent(d.map, &move);
    // Read before the release, while the view is as the drop sees it.
    const GeoPoint dropped = d.map->view().ToGeo(to.x(), to.y());
    QTest::mouseRelease(d.map, Qt::LeftButton, {}, to);
    QCOMPARE(d.addressEdit->text(), QString());
    QVERIFY(d.latEdit->text() != latBefore);
    QVERIFY(Near(d.map->markers().front().At.Lat, dropped.Lat, 1e-9));
  }

  void locatorFindsTownsOffline() {
    LocationDialog d(PlainFormat());
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    const struct {
      const char* text;
      double lat, lon;
    } found[] = {
        {"Brussels", 50.85045, 4.34878},
        {"Rue de la Loi 16, Brussels", 50.85045, 4.34878},
        {"Liege", 50.63373, 5.56749},
    };
    for (const auto& f : found) {
      // "0" serves as a sentinel: a change in the box shows the search has answered.
      d.latEdit->setText(QStringLiteral("0"));
      d.addressEdit->setText(QString::fromUtf8(f.text));
      d.locateButton->click();
      // The index loads in a worker; the dialog keeps answering meanwhile.
      QTRY_VERIFY_WITH_TIMEOUT(d.latEdit->text() != QStringLiteral("0"), 30000);
      double lat = 0, lon = 0;
      std::string error;
      QVERIFY(ParseLocation(d.Result(), PlainFormat(), lat, lon, error));
      // Within 0.02 degrees; the street address resolves to its town's place.
      QVERIFY2(Near(lat, f.lat, 0.02) && Near(lon, f.lon, 0.02), f.text);
      QCOMPARE(d.map->markers().front().Title, QString::fromUtf8(f.text));
      QVERIFY(Near(d.map->view().CenterGeo().Lat, lat, 1e-4));
    }
    QVERIFY(PlaceIndex() != nullptr);
    // The loaded index is kept after the searches and holds more than 100000 places.
    QVERIFY(PlaceIndex()->size() > 100000);
    // No match: nothing changes, nothing is said.
    const LocationInput before = d.Result();
    const GeoPoint centre = d.map->view().CenterGeo();
    d.addressEdit->setText(QStringLiteral("xyzzy"));
    d.locateButton->click();
    // A fixed wait, since no change is expected to wait for.
    QTest::qWait(100);
    QCOMPARE(d.latEdit->text(), Q(before.Latitude));
    QCOMPARE(d.longEdit->text(), Q(before.Longitude));
    QCOMPARE(d.map->view().CenterGeo().Lat, centre.Lat);
    QVERIFY(ui_.errors.isEmpty());
  }

  void locatorRefusesBadNumbers() {
    LocationDialog d(PlainFormat());
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    const struct {
      const char* lat;
      const char* lon;
      bool ok;
    } cases[] = {{"91", "4", false},       {"-90.5", "4", false}, {"45", "180.01", false},
                 {"45", "-181", false},    {"abc", "4", false},   {"4,5", "4", false},
                 {"-90", "-180", true},    {"90", "180", true}};
    for (const auto& c : cases) {
      ui_.errors.clear();
      // Reset each time so an earlier acceptance cannot carry over into this case's check.
      d.setResult(QDialog::Rejected);
      d.latEdit->setText(QString::fromLatin1(c.lat));
      d.longEdit->setText(QString::fromLatin1(c.lon));
      d.okButton->click();
      QVERIFY2((d.result() == QDialog::Accepted) == c.ok, c.lat);
      QCOMPARE(ui_.errors.size(), c.ok ? 0 : 1);
      // Accepting hides the dialog, so it is shown again for the next case.
      if (c.ok) d.show();
    }
  }

  // "Localización" in the action dialog opens the locator on the action;
  // its "Ok" stores the place, and an untouched address stays.
  void actionDialogOpensTheLocator() {
    // The action at position 2 of ActOrder, whose dialog showActionDialog(2) opens.
    const int a = St().ActOrder[2];
    const TAction before = St().Actions[a];
    int located = 0;
    bool enabled = false, untouchedKept = false;
    QString shownAddress;
    double shownLat = 0;
    // Answers each modal exec: the action dialog opens the locator twice and then closes; each
    // locator is shown and accepted.
    ui_.onExec = [&](QDialog& dlg) {
      if (auto* ad = qobject_cast<ActionDialog*>(&dlg)) {
        enabled = ad->locationButton->isEnabled();
        ad->locationButton->click();  // untouched, then Ok
        untouchedKept = St().Actions[a] == before;
        ad->locationButton->click();  // a double click, then Ok
        ad->closeButton->click();
        return ad->result();
      }
      auto* loc = qobject_cast<LocationDialog*>(&dlg);
      // Any other dialog is refused.
      if (!loc) return int(QDialog::Rejected);
      ++located;
      loc->show();
      if (located == 1) {
        shownAddress = loc->addressEdit->text();
        shownLat = loc->Latloc;
      } else {
        // The second locator moves the place with a double click, which also clears the address.
        QTest::mouseDClick(loc->map, Qt::LeftButton, {}, QPoint(30, 30));
      }
      loc->okButton->click();
      return loc->result();
    };
    form_->showActionDialog(2);
    QVERIFY(enabled);
    QCOMPARE(located, 2);
    QCOMPARE(shownAddress, Q(before.Address));
    QCOMPARE(shownLat, before.Latitude);
    QVERIFY(untouchedKept);
    // The second locator's empty address was stored with its new place.
    QCOMPARE(St().Actions[a].Address, std::string());
    QVERIFY(St().Actions[a].Latitude != before.Latitude);
    // Storing the place is an edit, so the session is no longer saved.
    QVERIFY(!form_->Sess().IsSaved);
  }
};

// Builds main, which creates the application and runs every private slot with init and cleanup
// around each.
QTEST_MAIN(MapWindowTest)
#include "map_window_test.moc"
