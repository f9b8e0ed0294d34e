// Pictures of the Network, Rainbow, flow table and flow matrix windows on
// the sample problem, for looking at them under xvfb-run:
// promethee_shot OUTDIR.
#include <QApplication>
#include <QDir>
#include <QTest>

#include "model/editing.h"
#include "views/flow_grids_window.h"
#include "views/network_window.h"
#include "views/rainbow_window.h"
#include "shot_support.h"

using namespace orv;

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  InstallProgramFont();
  const QDir out = shot::OutDir(argc, argv);
  Store st;
  LoadSampleProblem(st);
  // The same comma number format is passed to every window whose constructor takes one.
  const TLocaleEntry fmt = shot::CommaFormat();
  NetworkWindow network(st, fmt, nullptr);
  RainbowWindow rainbow(st, nullptr);
  FlowTableWindow table(st, fmt, nullptr);
  FlowMatrixWindow matrix(st, fmt, nullptr);
  int tab = 1;
  // The lambda captures tab by reference, so setting tab later changes what all four windows read
  // without assigning CurrentTab again.
  const auto shown = [&tab] { return tab; };
  network.CurrentTab = rainbow.CurrentTab = table.CurrentTab = matrix.CurrentTab = shown;
  QList<QWidget*> all{&network, &rainbow, &table, &matrix};
  for (QWidget* w : all) w->show();
  // All windows are shown first, then each is awaited; if any is not exposed the program exits
  // with 1.
  for (QWidget* w : all)
    if (!QTest::qWaitForWindowExposed(w)) return 1;
  QTest::qWait(50);
  network.grab().save(out.filePath("network.png"));
  // The second network picture is taken after one toggleFlows call.
  network.toggleFlows();
  QTest::qWait(20);
  network.grab().save(out.filePath("network_names.png"));
  rainbow.grab().save(out.filePath("rainbow.png"));
  table.grab().save(out.filePath("flow_table.png"));
  matrix.grab().save(out.filePath("flow_matrix_uni.png"));
  matrix.showFlowsTab(1);
  QTest::qWait(20);
  matrix.grab().save(out.filePath("flow_matrix_multi.png"));
  // tab is set to 0 before showFlowsTab(0), so the matrix reads tab 0 when it redraws.
  tab = 0;
  matrix.showFlowsTab(0);
  QTest::qWait(20);
  matrix.grab().save(out.filePath("flow_matrix_todos.png"));
  return 0;
}
