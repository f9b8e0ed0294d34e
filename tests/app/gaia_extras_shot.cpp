// Pictures of the GAIA view's additions and the per-action windows on the
// sample problem, opened through their commands, for xvfb-run:
// gaia_extras_shot OUTDIR.
//   gaia_inset.png   the U-V plane with the stick inset in the upper left corner
//   gaia_brain.png   the brain around the stick, with its window
//   gaia_3d.png      the 3-D view turned 25 degrees about X and 30 about Y
//   profile.png      an action profile with "Phi"
//   web.png          a GAIA web with the stick and rounded steps
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include "views/gaia_window.h"
#include "views/profile_window.h"
#include "views/web_window.h"
#include "shot_support.h"

using namespace orv;

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  InstallProgramFont();
  const QDir out = shot::OutDir(argc, argv);
  shot::Session session;
  MainWindow& form = session.form;
  if (!session.Show()) return 1;
  auto* gaia = session.Open<GaiaWindow>(WinId::Gaia);
  if (!gaia) return 1;

  gaia->stickItems[1]->trigger();
  QTest::qWait(100);
  gaia->grab().save(out.filePath("gaia_inset.png"));

  gaia->promethee6Check->click();
  gaia->promethee6Button->click();
  QTest::qWait(100);
  gaia->grab().save(out.filePath("gaia_brain.png"));
  if (gaia->brainWindow) gaia->brainWindow->grab().save(out.filePath("brain_window.png"));
  gaia->promethee6Button->click();

  gaia->view3dButton->click();
  for (int i = 0; i < 25; ++i) gaia->rotateSpins[0]->stepUp();
  for (int i = 0; i < 30; ++i) gaia->rotateSpins[1]->stepUp();
  QTest::qWait(100);
  gaia->grab().save(out.filePath("gaia_3d.png"));

  form.Windows().Action(WinId::Profiles)->trigger();
  auto* profile = static_cast<ProfileWindow*>(form.Windows().ManyWindows(WinId::Profiles)[0]);
  profile->phiCheck->click();
  form.Windows().Action(WinId::Webs)->trigger();
  auto* web = static_cast<WebWindow*>(form.Windows().ManyWindows(WinId::Webs)[0]);
  web->phiCheck->click();
  web->roundedCheck->click();
  QTest::qWait(200);
  profile->grab().save(out.filePath("profile.png"));
  web->grab().save(out.filePath("web.png"));
  return 0;
}
