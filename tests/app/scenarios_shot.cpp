// Pictures of the scenario windows on a problem of three decision makers,
// opened through their commands, for looking at them under xvfb-run:
// scenarios_shot OUTDIR writes comparison_pair.png, comparison_all.png and
// balance.png (the third voice moved to 60 % on the track bar).
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QSlider>
#include <QTabBar>
#include <QTest>

#include "analysis/balance_window.h"
#include "analysis/scen_comparison_window.h"
#include "engine/compute.h"
#include "model/editing.h"
#include "shot_support.h"

using namespace orv;

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  InstallProgramFont();
  const QDir out = shot::OutDir(argc, argv);
  shot::Session session;
  MainWindow& form = session.form;
  Store& st = form.St();
  // Eight actions, three criteria and three scenarios, the sizes the loops below walk.
  NewProblem(st, 8, 3, 3);
  const char* names[] = {"Ana", "Bruno", "Carmen"};
  st.LastActCat = 2;
  st.ActCats[1].Fill = 0x00C0FF;
  st.ActCats[2].Fill = 0xFFC000;
  st.LastCoalition = 1;
  st.Coalitions[0].Fill = 0x80FF80;
  st.Coalitions[1].Name = "Dirección";
  st.Coalitions[1].Color = 0x800000;
  st.Coalitions[1].Fill = 0xFF8080;
  for (int s = 1; s <= 3; ++s) {
    st.Scenarios[s].Name = names[s - 1];
    st.Scenarios[s].Short = std::string(1, names[s - 1][0]);
    st.Scenarios[s].Weight = s;
    for (int c = 1; c <= 3; ++c)
      for (int a = 1; a <= 8; ++a) {
        TEvalCell& cell = st.Cells[FlatIndex(st, c, a, s)];
        // Values fall in 0..10 and vary with action, scenario and criterion. Weights are 1, 2 and
        // 3.
        cell.Value = (a * (s + 2) * (c + 3)) % 11;
        cell.Missing = false;
      }
  }
  st.Scenarios[3].CoaID = 1;
  // The categories alternate 2, 1, 2..., so both fills show.
  for (int a = 1; a <= 8; ++a) st.Actions[a].CatID = 1 + a % 2;
  st.CompLeft = 1;
  st.CompRight = 3;
  // The flows are computed before the windows open. The problem is marked saved so no question is
  // asked on the way out.
  Compute(st, -1, -1);
  form.GetReady(0);
  form.Sess().IsSaved = true;
  if (!session.Show()) return 1;

  auto* comp = session.Open<ScenarioComparisonWindow>(WinId::ScenComparison);
  if (!comp) return 1;
  comp->grab().save(out.filePath("comparison_pair.png"));
  // Tab 1 is all scenarios. The wait lets the window repaint before the grab.
  comp->modeTabs->setCurrentIndex(1);
  QTest::qWait(50);
  comp->grab().save(out.filePath("comparison_all.png"));

  auto* bop = session.Open<BalanceOfPowerWindow>(WinId::BalanceOfPower);
  if (!bop) return 1;
  bop->chooseScenario(2);
  bop->weightSlider->setValue(60);
  QTest::qWait(100);
  bop->grab().save(out.filePath("balance.png"));
  // Moving the slider changed the weights, so the problem is marked saved again.
  form.Sess().IsSaved = true;
  return 0;
}
