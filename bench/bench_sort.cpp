// PROMETHEE Sort at the size limit: 10,000 actions x 10 criteria x 1
// scenario, four classes whose categories hold 20 profiles, every other
// action sorted. The full computation with the sorting beside the same
// computation with nothing to sort (the reference, same run), and a change
// of the sort window: the profile list and the assignment alone.
#include <benchmark/benchmark.h>

#include <random>

#include "engine/compute.h"
#include "engine/sort.h"
#include "model/defaults.h"
#include "model/store.h"

namespace {

using namespace orv;

constexpr int kNa = 10000, kNc = 10, kProfiles = 20, kSortCat = 5;

Store MakeSortProblem() {
  Store st;
  st.Na = kNa;
  st.Nc = kNc;
  st.Ns = 1;
  SizeTables(st);
  SetBuiltInGroupings(st);
  SetDefaultClass(st, "Clase", "C0");
  for (int a = 1; a <= kNa; ++a) st.ActOrder[a] = a;
  for (int c = 1; c <= kNc; ++c) st.CritOrder[c] = c;
  for (int s = 0; s <= 1; ++s) st.ScenOrder[s] = s;
  st.LastActCat = kSortCat;
  for (int k = 1; k <= kSortCat; ++k) {
    st.ActCats[k] = st.ActCats[0];
    st.ActCatOrder[k] = k;
    st.ActCats[k].ProfID = k - 1;
  }
  st.ActCats[kSortCat].ToSort = true;
  st.LastClass = 3;
  for (int j = 0; j <= 3; ++j) st.Classes[j].CatID = j + 1;
  std::mt19937_64 gen(4242);
  std::uniform_real_distribution<double> value(0, 1000), share(0, 1);
  for (int a = 1; a <= kNa; ++a)
    st.Actions[a].CatID = a <= kProfiles ? 1 + (a - 1) / (kProfiles / 4) : kSortCat;
  const int fns[] = {1, 3, 5, 6, 4, 2};
  for (int c = 1; c <= kNc; ++c) {
    TPrefParams& t = st.Criteria[c].Pref[1];
    t.PrefFn = static_cast<PrefFunction>(fns[c % 6]);
    t.Min = c % 2 == 0;
    t.Q = 20 + 30 * share(gen);
    t.P = t.Q + 50 + 200 * share(gen);
    t.S = 50 + 150 * share(gen);
    t.Weight = 1 + c % 3;
    for (int a = 1; a <= kNa; ++a) {
      TEvalCell& cell = st.Cells[FlatIndex(st, c, a, 1)];
      cell = TEvalCell{};
      cell.Missing = false;
      // Profile k of each band sits higher on every criterion.
      cell.Value = a <= kProfiles ? 100.0 * ((a - 1) / 5 + 1) + 40 * ((a - 1) % 5) : value(gen);
    }
  }
  Compute(st, -1, -1);
  return st;
}

void BM_ComputeWithSort(benchmark::State& state) {
  Store st = MakeSortProblem();
  st.SortLimitProfiles = state.range(0) != 0;
  for (auto _ : state) {
    Compute(st, -1, -1);
    benchmark::DoNotOptimize(st.SortRes.data());
  }
}
BENCHMARK(BM_ComputeWithSort)->Arg(1)->Arg(0)->ArgName("limiting")->Unit(benchmark::kMillisecond);

// The reference: the same problem with no sortable category.
void BM_ComputeNothingToSort(benchmark::State& state) {
  Store st = MakeSortProblem();
  st.ActCats[kSortCat].ToSort = false;
  for (auto _ : state) {
    Compute(st, -1, -1);
    benchmark::DoNotOptimize(st.SortRes.data());
  }
}
BENCHMARK(BM_ComputeNothingToSort)->Unit(benchmark::kMillisecond);

// A window change (order, profile kind, distance, class move, categories
// in or out): the profile list and the assignment, no Compute.
void BM_WindowChange(benchmark::State& state) {
  Store st = MakeSortProblem();
  st.SortLimitProfiles = state.range(0) != 0;
  for (auto _ : state) {
    st.SortDistance = (st.SortDistance + 1) % 3;
    RefreshSort(st);
    benchmark::DoNotOptimize(st.SortRes.data());
  }
}
BENCHMARK(BM_WindowChange)->Arg(1)->Arg(0)->ArgName("limiting")->Unit(benchmark::kMillisecond);

// One action for the picture, as the window asks after a selection.
void BM_SortAssignOne(benchmark::State& state) {
  Store st = MakeSortProblem();
  for (auto _ : state) benchmark::DoNotOptimize(SortAssign(st, kNa, 1));
}
BENCHMARK(BM_SortAssignOne)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
