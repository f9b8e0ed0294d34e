// Speed of the GAIA window: its geometry, its paint into a QImage and the
// refresh after a change (lists and plane), at an ordinary size and at the
// shapes the size rule allows. The paint with every button up (frame and
// axes only) is the reference.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QToolButton>
#include <map>
#include <random>
#include <utility>

#include "engine/compute.h"
#include "files/number_format.h"
#include "model/editing.h"
#include "views/gaia_window.h"
#include "bench_app_run.h"

using namespace orv;

namespace {

// na x nc problem, one scenario, V-shape criteria over random evaluations,
// actions in five categories, fully computed.
Store& Problem(int na, int nc) {
  static std::map<std::pair<int, int>, Store> cache;
  auto it = cache.find({na, nc});
  if (it != cache.end()) return it->second;
  Store& st = cache[{na, nc}];
  NewProblem(st, na, nc, 1);
  std::mt19937_64 gen(2024);
  std::uniform_real_distribution<double> value(0, 100), weight(0.5, 2);
  for (int c = 1; c <= 5; ++c) st.ActCats[c].Fill = 0x203040u * c;
  for (int a = 1; a <= na; ++a) st.Actions[a].CatID = a % 6;
  for (int c = 1; c <= nc; ++c) {
    TPrefParams& t = st.Criteria[c].Pref[1];
    t.PrefFn = kPrefVShape;
    t.P = 30;
    t.Weight = weight(gen);
    for (int a = 1; a <= na; ++a) {
      TEvalCell& cell = st.Cells[FlatIndex(st, c, a, 1)];
      cell.Value = value(gen);
      cell.Missing = false;
    }
  }
  Compute(st, -1, -1);
  return st;
}

const TLocaleEntry kFmt = PlainFormat();

void GaiaGeometryAt(benchmark::State& state) {
  GaiaWindow w(Problem(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))), kFmt,
           nullptr);
  w.CurrentTab = [] { return 1; };
  w.RecalcGAIA();
  for (auto _ : state) benchmark::DoNotOptimize(w.PlaneGeometry(480, 480));
}
BENCHMARK(GaiaGeometryAt)->ArgNames({"actions", "criteria"})
    ->Args({100, 30})->Args({1000, 10})->Args({10000, 10})->Args({10, 10000})
    ->Unit(benchmark::kMillisecond);

void GaiaPaint(benchmark::State& state) {
  GaiaWindow w(Problem(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))), kFmt,
           nullptr);
  w.CurrentTab = [] { return 1; };
  w.RecalcGAIA();
  if (state.range(2) == 0)
    for (QToolButton* b : {w.actionsButton, w.criteriaButton, w.decisionAxisButton}) b->setChecked(false);
  QImage img;
  for (auto _ : state) {
    w.GetBitmap(img);
    benchmark::DoNotOptimize(img.bits());
  }
}
BENCHMARK(GaiaPaint)->ArgNames({"actions", "criteria", "shown"})
    ->Args({100, 30, 0})->Args({100, 30, 1})->Args({1000, 10, 1})->Args({10000, 10, 1})
    ->Args({10, 10000, 1})->Unit(benchmark::kMillisecond);

// What the shell's refresh costs the window beyond painting.
void GaiaRefresh(benchmark::State& state) {
  GaiaWindow w(Problem(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))), kFmt,
           nullptr);
  w.CurrentTab = [] { return 1; };
  w.RecalcGAIA();
  for (auto _ : state) {
    w.LoadData(true);
    w.RecalcGAIA();
    benchmark::DoNotOptimize(w.Result().Radius);
  }
}
BENCHMARK(GaiaRefresh)->ArgNames({"actions", "criteria"})
    ->Args({100, 30})->Args({10000, 10})->Args({10, 10000})->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return orv::bench::RunInApplication(argc, argv); }
