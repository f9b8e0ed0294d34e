// Computations that used to freeze the program at 10,000 actions: every
// threshold relative, and a Gaussian criterion with one far outlier, each
// beside its reference measured in the same run (the same problem with
// absolute thresholds, the same criterion without the outlier).
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "engine/compute.h"
#include "model/defaults.h"
#include "model/store.h"

namespace {

using namespace orv;

// na x nc x 1, functions 1..5 in turn (or fn for every criterion), values in
// [lo, hi); relative thresholds as fractions, absolute ones on the same
// scale of the values.
Store MakeProblem(int na, int nc, bool relative, double lo, double hi, int fn = 0) {
  Store st;
  st.Na = na;
  st.Nc = nc;
  st.Ns = 1;
  SizeTables(st);
  SetBuiltInGroupings(st);
  SetDefaultClass(st, "Clase", "C0");
  for (int a = 1; a <= na; ++a) st.ActOrder[a] = a;
  for (int c = 1; c <= nc; ++c) st.CritOrder[c] = c;
  st.ScenOrder[0] = 0;
  st.ScenOrder[1] = 1;
  std::mt19937_64 gen(12345);
  std::uniform_real_distribution<double> value(lo, hi), share(0, 1);
  const double scale = relative ? 1.0 : (hi - lo) / 4;
  for (int c = 1; c <= nc; ++c) {
    TPrefParams& t = st.Criteria[c].Pref[1];
    t.PrefFn = static_cast<PrefFunction>(fn ? fn : 1 + (c - 1) % 5);
    t.Min = c % 2 == 0;
    t.Abs = !relative;
    t.Q = scale * (0.02 + 0.03 * share(gen));
    t.P = t.Q + scale * (0.05 + 0.2 * share(gen));
    t.S = scale * (0.05 + 0.15 * share(gen));
    t.Weight = 1 + c % 3;
    for (int a = 1; a <= na; ++a) {
      TEvalCell& cell = st.Cells[FlatIndex(st, c, a, 1)];
      cell = TEvalCell{};
      cell.Missing = false;
      cell.Value = value(gen);
    }
  }
  Compute(st, -1, -1);
  return st;
}

void Run(benchmark::State& state, Store& st) {
  for (auto _ : state) {
    Compute(st, -1, -1);
    benchmark::DoNotOptimize(st.Phi[1][0]);
  }
}

// 10,000 x 10 x 1, functions 1..5: absolute (reference) and relative
// thresholds on positive values, and relative on values of both signs.
void BM_AbsoluteReference(benchmark::State& state) {
  Store st = MakeProblem(10000, 10, false, 1, 1000);
  Run(state, st);
}
void BM_RelativeThresholds(benchmark::State& state) {
  Store st = MakeProblem(10000, 10, true, 1, 1000);
  Run(state, st);
}
void BM_RelativeThresholdsBothSigns(benchmark::State& state) {
  Store st = MakeProblem(10000, 10, true, -500, 500);
  Run(state, st);
}
// The Gaussian function with relative thresholds stays pairwise: one
// criterion of the ten.
void BM_RelativeGaussianOneCriterion(benchmark::State& state) {
  Store st = MakeProblem(10000, 1, true, 1, 1000, 6);
  Run(state, st);
}

// One Gaussian criterion at 10,000 actions (S = 150 on values 0..1000),
// without (reference) and with one far outlier (range(0): its exponent).
void BM_Gaussian(benchmark::State& state) {
  Store st = MakeProblem(10000, 1, false, 0, 1000, 6);
  st.Criteria[1].Pref[1].S = 150;
  if (state.range(0) > 0)
    st.Cells[FlatIndex(st, 1, 5000, 1)].Value = std::pow(10.0, static_cast<double>(state.range(0)));
  Run(state, st);
}

}  // namespace

BENCHMARK(BM_AbsoluteReference)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RelativeThresholds)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RelativeThresholdsBothSigns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RelativeGaussianOneCriterion)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Gaussian)->Arg(0)->Arg(6)->Arg(15)->Arg(300)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
