// Speed of the GAIA view's additions and the per-action pictures: the
// brain's extremes at sixteen dimensions, a GAIA repaint with the brain shown
// against one without (nothing changed between paints), the 3-D paint, and a
// GAIA web and an action profile at ten thousand dimensions.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QToolButton>
#include <map>
#include <utility>

#include "bench_problem.h"
#include "engine/brain.h"
#include "files/number_format.h"
#include "views/gaia_window.h"
#include "views/profile_window.h"
#include "views/web_window.h"
#include "bench_app_run.h"

using namespace orv;

namespace {

Store& Problem(int na, int nc) {
  static std::map<std::pair<int, int>, Store> cache;
  auto it = cache.find({na, nc});
  if (it != cache.end()) return it->second;
  Store& st = cache[{na, nc}];
  bench::RandomProblem r;
  r.na = na;
  r.nc = nc;
  st = bench::MakeRandomProblem(r);
  return st;
}

const TLocaleEntry kFmt = PlainFormat();

// One whole picture per iteration, as a report takes it.
void PaintLoop(benchmark::State& state, PictureWindow& w) {
  QImage img;
  for (auto _ : state) {
    w.GetBitmap(img);
    benchmark::DoNotOptimize(img.bits());
  }
}

GaiaResult PlaneOf(const Store& st) {
  GaiaRequest req;
  req.Scenario = 1;
  return ComputeGAIA(st, req);
}

void BrainExtremesAt(benchmark::State& state) {
  const Store& st = Problem(50, static_cast<int>(state.range(0)));
  const BrainInput in = BrainInputOf(st, PlaneOf(st));
  for (auto _ : state) benchmark::DoNotOptimize(BrainExtremes(in).Rec);
}
BENCHMARK(BrainExtremesAt)->ArgName("dimensions")->Arg(10)->Arg(16)
    ->Unit(benchmark::kMillisecond);

// A repaint with the brain shown and nothing changed, and the same without.
void GaiaRepaintBrain(benchmark::State& state) {
  GaiaWindow w(Problem(100, 16), kFmt, nullptr);
  w.CurrentTab = [] { return 1; };
  w.RecalcGAIA();
  if (state.range(0)) {
    w.promethee6Check->setChecked(true);
    w.toggleBrain(true);
  }
  PaintLoop(state, w);
}
BENCHMARK(GaiaRepaintBrain)->ArgName("brain")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void GaiaPaint3D(benchmark::State& state) {
  GaiaWindow w(Problem(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))), kFmt,
               nullptr);
  w.CurrentTab = [] { return 1; };
  w.RecalcGAIA();
  w.view3dButton->setChecked(true);
  w.toggle3D();
  w.rotate(0, 20);
  w.rotate(1, -35);
  PaintLoop(state, w);
}
BENCHMARK(GaiaPaint3D)->ArgNames({"actions", "criteria"})
    ->Args({1000, 10})->Args({10000, 10})->Unit(benchmark::kMillisecond);

void WebPaint(benchmark::State& state) {
  const Store& st = Problem(10, static_cast<int>(state.range(0)));
  const GaiaResult plane = PlaneOf(st);
  WebWindow w(st, [&plane]() -> const GaiaResult& { return plane; }, nullptr, 1);
  w.CurrentTab = [] { return 1; };
  w.Refresh();
  w.phiCheck->setChecked(true);
  PaintLoop(state, w);
}
BENCHMARK(WebPaint)->ArgName("dimensions")->Arg(10)->Arg(10000)->Unit(benchmark::kMillisecond);

void ProfilePaint(benchmark::State& state) {
  ProfileWindow w(Problem(10, static_cast<int>(state.range(0))), nullptr, 1);
  w.CurrentTab = [] { return 1; };
  w.Refresh();
  w.phiCheck->setChecked(true);
  PaintLoop(state, w);
}
BENCHMARK(ProfilePaint)->ArgName("dimensions")->Arg(10)->Arg(10000)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return orv::bench::RunInApplication(argc, argv); }
