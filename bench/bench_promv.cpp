// The PROMETHEE V search on seeded problems: Min/Max and three user
// constraints (two "<=" with whole positive coefficients, one ">="), at 50,
// 200, 1,000 and 10,000 actions, beside the reference search (states copied
// per node, every sum recomputed) at 50 and 200; and the whole solve (form,
// search, results in the store) at 10,000 actions with Min/Max only.
// Every run stops after 60 s; the counter "capped" says which did.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <random>

#include "engine/promv.h"
#include "model/defaults.h"
#include "model/store.h"

namespace {

using namespace orv;

constexpr double kCapSeconds = 60;

// n actions with net flows in [-1, 1]; Min 1, Max n.
Store MakeProblem(int n, unsigned seed) {
  Store st;
  st.Na = n;
  st.Nc = 1;
  st.Ns = 1;
  SizeTables(st);
  SetBuiltInGroupings(st);
  for (int a = 1; a <= n; ++a) st.ActOrder[a] = a;
  st.CritOrder[1] = 1;
  st.ScenOrder[1] = 1;
  RebuildActive(st);
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> flow(-1, 1);
  for (int a = 1; a <= n; ++a) st.Phi[a][1] = flow(rng);
  SetCardinalityConstraints(st);
  return st;
}

void AddUserConstraints(Store& st, unsigned seed) {
  std::mt19937 rng(seed * 7919u);
  std::uniform_int_distribution<int> coef(1, 100);
  // Budget-like limits at 30% of the totals, and a floor at 20%.
  for (int lge : {-1, -1, 1}) {
    AddConstraint(st);
    TConstraint& k = st.Constraints[st.NConstraints];
    k.LGE = lge;
    double sum = 0;
    for (int a = 1; a <= st.Na; ++a) sum += k.A[a] = coef(rng);
    k.B = std::floor(sum * (lge < 0 ? 0.3 : 0.2));
  }
}

struct Capped {
  std::atomic<bool> cancel{false};
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
  SelControl control;
  Capped() {
    control.cancel = &cancel;
    control.progressEvery = 64;
    control.progress = [this](std::int64_t, bool, double) {
      std::chrono::duration<double> t = std::chrono::steady_clock::now() - start;
      if (t.count() > kCapSeconds) cancel = true;
    };
  }
};

template <bool kReference>
void BM_Select(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Store st = MakeProblem(n, 17);
  AddUserConstraints(st, 17);
  const SelectionForm form = BuildSelectionForm(st, 1);
  std::int64_t nodes = 0;
  bool capped = false;
  double seconds = 0;
  for (auto _ : state) {
    Capped cap;
    const SelResult r = kReference ? SolveSelectionReference(form, cap.control)
                                   : SolveSelection(form, cap.control);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - cap.start).count();
    nodes += r.nodes;
    capped = capped || r.status == SelStatus::Interrupted;
    benchmark::DoNotOptimize(r.cost);
  }
  state.counters["nodes"] = static_cast<double>(nodes) / state.iterations();
  state.counters["nodes_per_s"] = seconds > 0 ? nodes / seconds : 0;
  state.counters["capped"] = capped;
}

void BM_SelectMinMaxOnly(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Store st = MakeProblem(n, 5);
  int positive = 0;
  for (int a = 1; a <= n; ++a) positive += st.Phi[a][1] > 0;
  st.Constraints[1].B = positive / 2;
  st.Constraints[2].B = positive + 10;
  std::int64_t nodes = 0;
  for (auto _ : state) {
    st.PromVDirty = true;
    nodes += SolveAndStoreSelection(st, 1).nodes;
    benchmark::DoNotOptimize(st.OptimalValue);
  }
  state.counters["nodes"] = static_cast<double>(nodes) / state.iterations();
}

}  // namespace

BENCHMARK(BM_Select<false>)
    ->Name("BM_Select")
    ->Arg(50)->Arg(200)->Arg(1000)->Arg(10000)
    ->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Select<true>)
    ->Name("BM_SelectReference")
    ->Arg(50)->Arg(200)
    ->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SelectMinMaxOnly)->Arg(10000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
