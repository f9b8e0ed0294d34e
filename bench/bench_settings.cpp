// Speed of the settings commands: loading a layout that opens every built
// analysis window on the sample problem until each has painted, and "Ok" in
// the options on a 1,000 x 100 x 1 problem with every criterion column
// redrawn and the table repainted.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>
#include <QTableView>
#include <QTemporaryDir>
#include <QWidget>

#include "bench_problem.h"
#include "paint_counter.h"
#include "shell/main_window.h"
#include "shell/ui_seam.h"
#include "shell/window_slots.h"
#include "bench_app_run.h"

using namespace orv;

namespace {

using bench::Dir;
using bench::Folders;

// Every dialog says "Ok" at once.
class OkUi : public bench::QuietUi {
 public:
  int Exec(QDialog&) override { return QDialog::Accepted; }
};
OkUi g_ui;

void BM_LoadLayoutOfEveryWindowUntilPainted(benchmark::State& state) {
  MainWindow form(Folders(), PlainFormat());
  form.show();
  QApplication::processEvents();
  AnalysisWindows& wins = form.Windows();
  TLayoutInfo& layout = form.Settings().Layouts[0];
  std::vector<QWidget*> windows;
  for (const WindowSlotRow& row : WindowSlotTable())
    if (QWidget* w = wins.Window(row.window)) {
      TWindowSlot& s = layout.WId[row.slot];
      s.Visible = true;
      s.Left = s.Top = 10 * row.slot;
      windows.push_back(w);
    }
  bench::Paints paints;
  for (QWidget* w : windows) w->installEventFilter(&paints);
  for (auto _ : state) {
    paints.count.clear();
    form.loadLayout(0);
    // Until every window shown has had its paint.
    // (A window that never paints would stop the run: give up after a while.)
    for (int round = 0, all = 0; !all && round < 10000; ++round) {
      QApplication::processEvents();
      all = 1;
      for (QWidget* w : windows)
        if (w->isVisible() && paints.count[w] == 0) all = 0;
    }
    state.PauseTiming();
    form.closeAllWindows();
    for (const WindowSlotRow& row : WindowSlotTable())
      if (wins.WindowOpen(row.window)) wins.Hide(row.window);
    QApplication::processEvents();
    state.ResumeTiming();
  }
  state.counters["windows"] = static_cast<double>(windows.size());
  form.Sess().IsSaved = true;
}
BENCHMARK(BM_LoadLayoutOfEveryWindowUntilPainted)->Unit(benchmark::kMillisecond);

void BM_OptionsOkBigProblem(benchmark::State& state) {
  MainWindow form(Folders(), PlainFormat());
  form.resize(1200, 800);
  form.show();
  QApplication::processEvents();
  bench::RandomProblem r;
  r.na = 1000;
  r.nc = 100;
  form.St() = bench::MakeRandomProblem(r);
  form.FillSheet();
  QApplication::processEvents();
  int locale = 0;
  for (auto _ : state) {
    // Between two formats, so that every "Ok" changes what is shown.
    form.Settings().CurrentLocale = locale;
    locale = locale == 5 ? 2 : 5;
    form.showOptions();
    form.mainGrid->viewport()->repaint();
  }
  form.Sess().IsSaved = true;
}
BENCHMARK(BM_OptionsOkBigProblem)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return orv::bench::RunInApplication(argc, argv, &g_ui); }
