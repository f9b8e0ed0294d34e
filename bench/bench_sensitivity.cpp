// The walking-weights fast path and the stability intervals, each beside the
// computation they stand in for, measured in the same run:
//   WalkRecalc at 10,000 actions x 10 dimensions against ComputeAfterUniFlows
//   (dimensions, flows and rankings rebuilt from the unicriterion flows);
//   a walk step (weights, WalkRecalc, the stability interval recomputed) at
//   1,000 actions x 20 dimensions x 3 scenarios against the full Compute.
#include <benchmark/benchmark.h>

#include <random>

#include "engine/compute.h"
#include "engine/sensitivity.h"
#include "model/defaults.h"
#include "model/store.h"
#include "bench_problem.h"

namespace {

using namespace orv;

Store MakeProblem(int na, int nc, int ns) {
  return bench::MakeRandomProblem({.na = na, .nc = nc, .ns = ns});
}

void BM_WalkRecalc(benchmark::State& state) {
  Store st = MakeProblem(state.range(0), state.range(1), state.range(2));
  for (auto _ : state) {
    WalkRecalc(st);
    benchmark::DoNotOptimize(st.Phi[1][0]);
  }
}

void BM_ComputeAfterUniFlows(benchmark::State& state) {
  Store st = MakeProblem(state.range(0), state.range(1), state.range(2));
  for (auto _ : state) {
    ComputeAfterUniFlows(st);
    benchmark::DoNotOptimize(st.Phi[1][0]);
  }
}

// One track-bar move on scenario 1 (alternating so that every step moves),
// followed by what the stability window recomputes for it.
void BM_WalkStepWithInterval(benchmark::State& state) {
  Store st = MakeProblem(state.range(0), state.range(1), state.range(2));
  StabilityState view;
  int pos = 30;
  for (auto _ : state) {
    pos = pos == 30 ? 10 : 30;
    benchmark::DoNotOptimize(WalkStep(st, 1, 1, pos));
    const StabilityResult r = CalcIt(st, 1, view);
    benchmark::DoNotOptimize(r.Lo);
  }
}

void BM_CalcIt(benchmark::State& state) {
  Store st = MakeProblem(state.range(0), state.range(1), state.range(2));
  for (auto _ : state) {
    const StabilityResult r = CalcIt(st, 1, 1);
    benchmark::DoNotOptimize(r.Hi);
  }
}

void BM_Compute(benchmark::State& state) {
  Store st = MakeProblem(state.range(0), state.range(1), state.range(2));
  for (auto _ : state) {
    Compute(st, -1, -1);
    benchmark::DoNotOptimize(st.Phi[1][0]);
  }
}

BENCHMARK(BM_WalkRecalc)->Args({10000, 10, 1})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ComputeAfterUniFlows)->Args({10000, 10, 1})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WalkStepWithInterval)->Args({1000, 20, 3})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CalcIt)->Args({1000, 20, 3})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WalkRecalc)->Args({1000, 20, 3})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Compute)->Args({1000, 20, 3})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
