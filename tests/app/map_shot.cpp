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
#include <QTest>

#include "analysis/location_dialog.h"
#include "analysis/map_window.h"
#include "shot_support.h"

using namespace orv;

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  InstallProgramFont();
  const QDir out = shot::OutDir(argc, argv);
  shot::Session session;
  MainWindow& form = session.form;
  if (!session.Show()) return 1;

  auto* map = session.Open<MapWindow>(WinId::Map);
  if (!map) return 1;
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
