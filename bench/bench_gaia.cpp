// The GAIA plane at the shapes the size rule allows: many actions, many
// criteria, the square corner and an ordinary problem. The threshold Jacobi
// method beside the fast routes, wide (10 and 50 actions) and square, shows
// where it stops being cheap (kGaiaJacobiUpTo).
#include <benchmark/benchmark.h>

#include <map>
#include <random>
#include <utility>

#include "engine/compute.h"
#include "engine/gaia.h"
#include "model/editing.h"
#include "model/store.h"

namespace {

using namespace orv;

// na x nc problem, one scenario, V-shape criteria over random evaluations,
// fully computed: the flows GAIA reads are real net flows.
const Store& Problem(int na, int nc) {
  static std::map<std::pair<int, int>, Store> cache;
  auto it = cache.find({na, nc});
  if (it != cache.end()) return it->second;
  Store& st = cache[{na, nc}];
  NewProblem(st, na, nc, 1);
  std::mt19937_64 gen(2024);
  std::uniform_real_distribution<double> value(0, 100), weight(0.5, 2);
  for (int c = 1; c <= nc; ++c) {
    TPrefParams& t = st.Criteria[c].Pref[1];
    t.PrefFn = kPrefVShape;
    t.Abs = true;
    t.P = 30;
    t.Min = c % 2 == 0;
    t.Weight = weight(gen);
    for (int a = 1; a <= na; ++a) {
      TEvalCell& cell = st.Cells[FlatIndex(st, c, a, 1)];
      cell.Value = value(gen);
      cell.Missing = false;
    }
  }
  Compute(st, -1, 0);
  return st;
}

void BM_ComputeGAIA(benchmark::State& state) {
  const Store& st = Problem(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) {
    GaiaResult g = ComputeGAIA(st, {});
    benchmark::DoNotOptimize(g.Radius);
  }
  const GaiaRoute r = ComputeGAIA(st, {}).Route;
  state.SetLabel(r == GaiaRoute::ThresholdJacobi ? "threshold Jacobi"
                 : r == GaiaRoute::ActionsMatrix ? "actions matrix"
                                                 : "solver");
}
BENCHMARK(BM_ComputeGAIA)
    ->Args({10000, 10})
    ->Args({10, 10000})
    ->Args({316, 316})
    ->Args({100, 30})
    ->Unit(benchmark::kMillisecond);

void RunPath(benchmark::State& state, GaiaPath path) {
  const Store& st = Problem(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  GaiaRequest req;
  req.Path = path;
  for (auto _ : state) {
    GaiaResult g = ComputeGAIA(st, req);
    benchmark::DoNotOptimize(g.Radius);
  }
}
void BM_ThresholdJacobi(benchmark::State& state) { RunPath(state, GaiaPath::ThresholdJacobi); }
void BM_JacobiFast(benchmark::State& state) { RunPath(state, GaiaPath::Fast); }

void CrossoverSizes(benchmark::internal::Benchmark* b) {
  for (int n : {10, 50})
    for (int m : {20, 50, 100, 150, 200, 316, 500})
      if (m > n) b->Args({n, m});
  for (int m : {50, 100, 150, 200, 316}) b->Args({m, m});
}
BENCHMARK(BM_ThresholdJacobi)->Apply(CrossoverSizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JacobiFast)->Apply(CrossoverSizes)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
