// Pictures of the GAIA window on the sample problem, opened through its
// command, for looking at them under xvfb-run: gaia_shot OUTDIR.
//   gaia.png           the U-V plane as it opens
//   gaia_axis.png      a criterion's axis shown with the projections, zoom 200 %
//   gaia_balloon.png   the whole screen, with the located action's balloon
//   gaia_scenarios.png two scenarios on "Todos", in the scenarios mode
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QRadioButton>
#include <QScreen>
#include <QTest>

#include "model/editing.h"
#include "views/gaia_window.h"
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
  gaia->grab().save(out.filePath("gaia.png"));

  emit gaia->popupMenu->aboutToShow();
  gaia->showAxisMenu->actions().value(1)->trigger();
  gaia->zoomIn();
  gaia->grab().save(out.filePath("gaia_axis.png"));

  gaia->resetZoom();
  const std::vector<int> acts = gaia->Result().Acts;
  if (acts.size() > 2) gaia->locateAction(acts[2]);
  QTest::qWait(200);
  QApplication::primaryScreen()->grabWindow(0).save(out.filePath("gaia_balloon.png"));

  // A second scenario, then the "Todos" tab and the scenarios mode.
  form.selectScenarioTab(1);
  AddScenario(form.St(), true, form.St().ScenOrder[1]);
  Store& st = form.St();
  // Another decision maker: the same criteria, other weights.
  for (int c = 1; c <= st.Nc; ++c) st.Criteria[c].Pref[st.Ns].Weight = c % 2 ? 4 : 1;
  form.Compute(-1, -1);
  form.GetReady(st.Ns);
  form.selectScenarioTab(0);
  gaia->scenariosModeRadio->click();
  QTest::qWait(100);
  gaia->grab().save(out.filePath("gaia_scenarios.png"));
  return 0;
}
