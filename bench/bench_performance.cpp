// Performance analysis and the bank adviser at 10,000 actions x 10 criteria:
// the efficient frontier on random values and in its worst case (every
// action on the frontier), and the recomputation after an adviser choice,
// each beside the full computation of the same problem.
#include <benchmark/benchmark.h>

#include <cmath>
#include "bench_problem.h"
#include "engine/adviser.h"
#include "engine/compute.h"
#include "engine/performance.h"
#include "model/store.h"

namespace {

using namespace orv;

constexpr int kActions = 10000, kCriteria = 10;

Store MakeProblem() { return bench::MakePerformanceProblem(kActions, kCriteria); }

void BM_FullCompute(benchmark::State& state) {
  Store st = MakeProblem();
  for (auto _ : state) {
    Compute(st, -1, -1);
    benchmark::DoNotOptimize(st.Phi[1][0]);
  }
}

void BM_FrontierRandom(benchmark::State& state) {
  const Store st = MakeProblem();
  std::size_t points = 0;
  for (auto _ : state) {
    TFrontier f = EfficientFrontier(st, 1);
    points = f.Points.size();
    benchmark::DoNotOptimize(f.Points.data());
  }
  state.counters["points"] = static_cast<double>(points);
}

// Every action on a quarter circle: each candidate scans every later one.
void BM_FrontierWorst(benchmark::State& state) {
  Store st = MakeProblem();
  for (int a = 1; a <= st.Na; ++a) {
    const double t = (a - 1) * (M_PI / 2) / (st.Na - 1);
    st.PerfIn[a][1] = std::cos(t) - 0.5;
    st.PerfOut[a][1] = std::sin(t) - 0.5;
  }
  std::size_t points = 0;
  for (auto _ : state) {
    TFrontier f = EfficientFrontier(st, 1);
    points = f.Points.size();
    benchmark::DoNotOptimize(f.Points.data());
  }
  state.counters["points"] = static_cast<double>(points);
}

// A new chosen action, alternating between two, and the recomputation.
void BM_AdviserChoice(benchmark::State& state) {
  Store st = MakeProblem();
  int k = 0;
  for (auto _ : state) {
    SetAdviserChoice(st, ++k % 2 ? 1 : 2, 1);
    ComputeAdviser(st);
    benchmark::DoNotOptimize(st.AdviserPhi[1][1]);
  }
}

}  // namespace

BENCHMARK(BM_FullCompute)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrontierRandom)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrontierWorst)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AdviserChoice)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
