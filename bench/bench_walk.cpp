// The track bar of "Walking Weights" at 1,000 actions x 20 dimensions x 3
// scenarios: one walk step from the track-bar move until every open view
// (ranking, Diamond, GAIA when it opens, the stability intervals and the
// walking weights themselves) has repainted, offscreen, in the real main
// window. Beside it, in the same run: the repaint alone, and the full
// computation with its redraw that the walk avoids.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QSlider>
#include <QTemporaryDir>
#include <map>
#include <random>

#include "engine/compute.h"
#include "model/defaults.h"
#include "shell/main_window.h"
#include "views/picture_window.h"
#include "views/walking_weights_window.h"
#include "bench_problem.h"
#include "paint_counter.h"

using namespace orv;

namespace {

using bench::Paints;

struct WalkSession {
  QTemporaryDir dir;
  std::unique_ptr<MainWindow> form;
  WalkingWeightsWindow* walk = nullptr;
  std::vector<WinId> open;
  Paints paints;

  WalkSession() {
    form = std::make_unique<MainWindow>(
        ShellFolders{dir.filePath("settings"), dir.filePath("docs")}, PlainFormat());
    form->St() = bench::MakeRandomProblem({.na = 1000, .nc = 20, .ns = 3, .named = true});
    form->GetReady(1);
    form->Sess().IsSaved = true;
    form->show();
    AnalysisWindows& w = form->Windows();
    for (WinId id : {WinId::Ranking, WinId::Diamond, WinId::Gaia, WinId::Stability,
                     WinId::WalkingWeights}) {
      if (!w.Window(id)) continue;
      w.Show(id);
      if (!w.WindowOpen(id)) continue;
      open.push_back(id);
      // Each view paints its drawing area ("PB...").
      for (QWidget* box : w.Window(id)->findChildren<QWidget*>())
        if (box->objectName().startsWith(QLatin1String("PB"))) box->installEventFilter(&paints);
    }
    walk = qobject_cast<WalkingWeightsWindow*>(w.Window(WinId::WalkingWeights));
    QApplication::processEvents();
  }
  ~WalkSession() { form->Sess().IsSaved = true; }

  // Every open view painted once since the counts were cleared.
  bool AllPaintedOnce() const {
    if (paints.count.size() != open.size()) return false;
    for (auto [o, n] : paints.count)
      if (n != 1) return false;
    return true;
  }
};

std::unique_ptr<WalkSession> g_session;  // goes before the application
WalkSession& S() {
  if (!g_session) g_session = std::make_unique<WalkSession>();
  return *g_session;
}

// Runs the event loop until every open view has painted (1 s at most), as
// the loop delivers the paints the step asked for.
void UntilPainted(WalkSession& s) {
  QElapsedTimer limit;
  limit.start();
  while (s.paints.count.size() < s.open.size() && limit.elapsed() < 1000)
    QApplication::processEvents(QEventLoop::AllEvents, 1);
  QApplication::processEvents();
}

void Report(benchmark::State& state, WalkSession& s) {
  state.counters["open_views"] = static_cast<double>(s.open.size());
  state.counters["gaia_open"] = s.form->Windows().WindowOpen(WinId::Gaia) ? 1 : 0;
}

// One step of the track bar, 10 % <-> 50 % on dimension 1 of scenario 1.
void BM_WalkStepToRepaintedViews(benchmark::State& state) {
  WalkSession& s = S();
  bool first = true;
  for (auto _ : state) {
    s.paints.count.clear();
    s.walk->weightSlider->setValue(s.walk->weightSlider->value() == 10 ? 50 : 10);  // as a drag does
    UntilPainted(s);
    if (first && !s.AllPaintedOnce()) {
      state.SkipWithError("not every open view repainted once");
      break;
    }
    first = false;
  }
  Report(state, s);
}
BENCHMARK(BM_WalkStepToRepaintedViews)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same repaints with the weights left as they are: the paint's share.
void BM_RepaintOnly(benchmark::State& state) {
  WalkSession& s = S();
  for (auto _ : state) {
    s.paints.count.clear();
    s.walk->RedrawViews();
    UntilPainted(s);
  }
  Report(state, s);
}
BENCHMARK(BM_RepaintOnly)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Each open view's repaint alone (after a step, as the walk leaves it):
// where the step's time goes. The view is named in the label.
void BM_OneViewRepaint(benchmark::State& state) {
  WalkSession& s = S();
  const auto i = static_cast<std::size_t>(state.range(0));
  if (i >= s.open.size()) {
    state.SkipWithError("fewer open views");
    return;
  }
  QWidget* box = nullptr;
  for (QWidget* c : s.form->Windows().Window(s.open[i])->findChildren<QWidget*>())
    if (c->objectName().startsWith(QLatin1String("PB"))) box = c;
  for (auto _ : state) {
    s.paints.count.clear();
    box->update();
    QElapsedTimer limit;
    limit.start();
    while (s.paints.count.empty() && limit.elapsed() < 1000)
      QApplication::processEvents(QEventLoop::AllEvents, 1);
  }
  state.SetLabel(box->objectName().toStdString());
}
BENCHMARK(BM_OneViewRepaint)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// What the walk stands in for: the full computation and the redraw of
// every open window (GAIA's plane computed again).
void BM_ComputeAndRedraw(benchmark::State& state) {
  WalkSession& s = S();
  for (auto _ : state) {
    s.paints.count.clear();
    s.form->Compute(-1, -1);
    s.form->RedrawWins();
    UntilPainted(s);
  }
  Report(state, s);
}
BENCHMARK(BM_ComputeAndRedraw)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  g_session.reset();
  return 0;
}
