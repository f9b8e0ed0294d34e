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

#include "engine/compute.h"
#include "shell/main_window.h"
#include "views/picture_window.h"
#include "views/walking_weights_window.h"
#include "bench_problem.h"
#include "view_session.h"
#include "bench_app_run.h"

using namespace orv;

namespace {

// The walking weights over the views a walk step repaints.
struct WalkSession : bench::ViewSession {
  WalkingWeightsWindow* walk = nullptr;

  WalkSession()
      : ViewSession(bench::MakeRandomProblem({.na = 1000, .nc = 20, .ns = 3, .named = true}), 1,
                    {WinId::Ranking, WinId::Diamond, WinId::Gaia, WinId::Stability,
                     WinId::WalkingWeights}) {
    walk = qobject_cast<WalkingWeightsWindow*>(form->Windows().Window(WinId::WalkingWeights));
  }
};

std::unique_ptr<WalkSession> g_session;  // goes before the application
WalkSession& S() {
  if (!g_session) g_session = std::make_unique<WalkSession>();
  return *g_session;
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
    s.UntilPainted();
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
    s.UntilPainted();
  }
  Report(state, s);
}
BENCHMARK(BM_RepaintOnly)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Each open view's repaint alone (after a step, as the walk leaves it):
// where the step's time goes. The view is named in the label.
void BM_OneViewRepaint(benchmark::State& state) {
  WalkSession& s = S();
  const auto i = static_cast<std::size_t>(state.range(0));
  if (i >= s.surfaces.size()) {
    state.SkipWithError("fewer open views");
    return;
  }
  QWidget* box = s.surfaces[i];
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
    s.UntilPainted();
  }
  Report(state, s);
}
BENCHMARK(BM_ComputeAndRedraw)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return orv::bench::RunInApplication(argc, argv, nullptr, [] { g_session.reset(); }); }
