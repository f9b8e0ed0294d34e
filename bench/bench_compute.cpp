// The full computation at the size limits, the sorted unicriterion flows
// beside the pairwise reference in the same run, and the one-criterion
// recomputation that follows a cell edit.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <string>

#include "engine/compute.h"
#include "model/defaults.h"
#include "model/store.h"
#include "bench_problem.h"

namespace {

using namespace orv;

Store MakeProblem(int na, int nc, int ns, std::vector<PrefFunction> functions) {
  return bench::MakeRandomProblem({.na = na, .nc = nc, .ns = ns, .seed = 12345,
                                   .functions = std::move(functions), .absolute = true,
                                   .gaussian = true, .ties = true});
}

// The full computation with the pairwise unicriterion flows.
void ComputePairwise(Store& st) {
  PrepareForUniFlows(st);
  for (int c = 1; c <= st.Nc; ++c) {
    for (int s = 1; s <= st.Ns; ++s) {
      ComputeStats(st, c, s);
      ComputeUniFlowsPairwise(st, c, s);
    }
    ComputeStats(st, c, 0);
  }
  ComputeAfterUniFlows(st);
}

const std::vector<PrefFunction> kFunctions1to5{kPrefUsual, kPrefUShape, kPrefVShape, kPrefLevel,
                                                kPrefLinear};

void BM_Compute(benchmark::State& state) {
  Store st = MakeProblem(state.range(0), state.range(1), state.range(2), kFunctions1to5);
  for (auto _ : state) {
    Compute(st, -1, -1);
    benchmark::DoNotOptimize(st.Phi[1][0]);
  }
}

void BM_ComputePairwise(benchmark::State& state) {
  Store st = MakeProblem(state.range(0), state.range(1), state.range(2), kFunctions1to5);
  for (auto _ : state) {
    ComputePairwise(st);
    benchmark::DoNotOptimize(st.Phi[1][0]);
  }
}

// One Gaussian criterion; range(1) = S relative to the value range in
// thousandths (the values span 0..1000).
void BM_Gaussian(benchmark::State& state) {
  Store st = MakeProblem(state.range(0), 1, 1, {kPrefGaussian});
  st.Criteria[1].Pref[1].S = static_cast<double>(state.range(1));
  for (auto _ : state) {
    Compute(st, -1, -1);
    benchmark::DoNotOptimize(st.Phi[1][0]);
  }
}

void BM_GaussianPairwise(benchmark::State& state) {
  Store st = MakeProblem(state.range(0), 1, 1, {kPrefGaussian});
  st.Criteria[1].Pref[1].S = static_cast<double>(state.range(1));
  for (auto _ : state) {
    ComputePairwise(st);
    benchmark::DoNotOptimize(st.Phi[1][0]);
  }
}

// A cell edit: one criterion (range(1) = its preference function) in one
// scenario, then dimensions, flows and rankings of every action.
void BM_ComputeOneCriterion(benchmark::State& state) {
  Store st = MakeProblem(10000, 10, 1, {static_cast<PrefFunction>(state.range(0))});
  const int k = 3;
  for (auto _ : state) {
    st.Cells[FlatIndex(st, k, 17, 1)].Value += 1;
    Compute(st, k, 1);
    benchmark::DoNotOptimize(st.Phi[1][0]);
  }
}

void BM_UniFlows(benchmark::State& state) {
  Store st = MakeProblem(10000, 1, 1, {static_cast<PrefFunction>(state.range(0))});
  for (auto _ : state) {
    ComputeUniFlows(st, 1, 1);
    benchmark::DoNotOptimize(st.Cells[FlatIndex(st, 1, 1, 1)].UniPhi);
  }
}

}  // namespace

BENCHMARK(BM_Compute)->Args({10000, 10, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComputePairwise)->Args({10000, 10, 1})->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Compute)->Args({1000, 100, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComputePairwise)->Args({1000, 100, 1})->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Compute)->Args({100, 100, 10})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComputePairwise)->Args({100, 100, 10})->Iterations(5)->Unit(benchmark::kMillisecond);
// S = 20 (most pairs saturate), S = 150 and S = 400 (most pairs are near).
BENCHMARK(BM_Gaussian)->Args({10000, 20})->Args({10000, 150})->Args({10000, 400})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GaussianPairwise)->Args({10000, 150})->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComputeOneCriterion)->DenseRange(1, 6)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UniFlows)->DenseRange(1, 6)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
