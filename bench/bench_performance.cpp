// Performance analysis and the bank adviser at 10,000 actions x 10 criteria:
// the efficient frontier on random values and in its worst case (every
// action on the frontier), and the recomputation after an adviser choice,
// each beside the full computation of the same problem.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "engine/adviser.h"
#include "engine/compute.h"
#include "engine/performance.h"
#include "model/defaults.h"
#include "model/store.h"

namespace {

using namespace orv;

constexpr int kActions = 10000, kCriteria = 10;

// Random evaluations; criteria 1-5 in cluster 1 (input), 6-10 in cluster 2
// (output); every 100th action in category 1, the adviser's reference group.
Store MakeProblem() {
  Store st;
  st.Na = kActions;
  st.Nc = kCriteria;
  st.Ns = 1;
  SizeTables(st);
  SetBuiltInGroupings(st);
  SetDefaultClass(st, "Clase", "C0");
  for (int a = 1; a <= st.Na; ++a) st.ActOrder[a] = a;
  for (int c = 1; c <= st.Nc; ++c) st.CritOrder[c] = c;
  for (int s = 0; s <= st.Ns; ++s) st.ScenOrder[s] = s;
  st.LastCluster = 2;
  st.LastCritCat = 2;
  st.LastActCat = 1;
  for (int k = 1; k <= 2; ++k) {
    st.Clusters[k] = st.Clusters[0];
    st.ClusterOrder[k] = k;
    st.CritCats[k] = st.CritCats[0];
    st.CritCats[k].ClusterID = k;
    st.CritCatOrder[k] = k;
  }
  st.ActCats[1] = st.ActCats[0];
  st.ActCatOrder[1] = 1;
  for (int a = 100; a <= st.Na; a += 100) st.Actions[a].CatID = 1;
  std::mt19937_64 gen(12345);
  std::uniform_real_distribution<double> value(0, 1000);
  for (int c = 1; c <= st.Nc; ++c) {
    st.Criteria[c].CatID = c <= 5 ? 1 : 2;
    TPrefParams& t = st.Criteria[c].Pref[1];
    t.PrefFn = static_cast<orv::PrefFunction>(1 + c % 5);
    t.Q = 20;
    t.P = 150;
    t.Weight = 1 + c % 3;
    for (int a = 1; a <= st.Na; ++a) {
      TEvalCell& cell = st.Cells[FlatIndex(st, c, a, 1)];
      cell.Missing = false;
      cell.Value = value(gen);
    }
  }
  st.PerfInput = 1;
  st.PerfOutput = 2;
  Compute(st, -1, -1);
  return st;
}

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
