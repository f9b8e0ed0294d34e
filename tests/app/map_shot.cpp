// Pictures of the map for looking at them under xvfb-run: map_shot OUTDIR
// opens "ZIVAzo" on the sample (cars built in several cities) through its
// command and writes map_promethee.png, map_picture.png, map_none.png,
// map_zoomed.png (three steps in about Paris, then a pan) and, when the GAIA
// symbol is offered, map_gaia.png; then the locator after a search for
// "Rue de la Loi 16, Brussels" (locator.png).
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include "analysis/location_dialog.h"
#include "analysis/map_window.h"
#include "shell/app_start.h"
#include "shell/main_window.h"

using namespace orv;

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  InstallProgramFont();
  QDir out(argc > 1 ? argv[1] : ".");
  QTemporaryDir dir;
  MainWindow form({dir.filePath("settings"), dir.filePath("docs")}, PlainFormat());
  form.resize(900, 600);
  form.show();
  if (!QTest::qWaitForWindowExposed(&form)) return 1;

  form.Windows().Action(WinId::Map)->trigger();
  auto* map = qobject_cast<MapWindow*>(form.Windows().Window(WinId::Map));
  if (!map || !QTest::qWaitForWindowExposed(map)) return 1;
  QTest::qWait(100);
  map->grab().save(out.filePath("map_promethee.png"));
  if (map->gaiaRadio->isEnabled()) {
    map->gaiaRadio->click();
    QTest::qWait(50);
    map->grab().save(out.filePath("map_gaia.png"));
  }
  map->pictureRadio->click();
  QTest::qWait(50);
  map->grab().save(out.filePath("map_picture.png"));
  map->noneRadio->click();
  QTest::qWait(50);
  map->grab().save(out.filePath("map_none.png"));
  map->prometheeRadio->click();
  const MapPoint paris = map->map->view().ToScreen({48.85661, 2.35222});
  map->map->view().ZoomAt(3, paris.X, paris.Y);
  map->map->view().Pan(-80, 40);
  map->map->update();
  QTest::qWait(50);
  map->grab().save(out.filePath("map_zoomed.png"));

  LocationDialog loc(form.NumberFormat(), &form);
  loc.show();
  if (!QTest::qWaitForWindowExposed(&loc)) return 1;
  loc.addressEdit->setText(QStringLiteral("Rue de la Loi 16, Brussels"));
  loc.locateButton->click();
  for (int i = 0; i < 200 && !PlaceIndex(); ++i) QTest::qWait(50);
  QTest::qWait(100);
  loc.grab().save(out.filePath("locator.png"));
  form.Sess().IsSaved = true;
  return 0;
}
