// Speed of the picture windows: the ranking and Diamond painted offscreen
// into a QImage with 1,000 ranked actions, and their geometry at 10,000.
// The same paint with nothing ranked (scales only) is the reference.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <map>

#include "files/number_format.h"
#include "model/editing.h"
#include "views/diamond_window.h"
#include "views/ranking_window.h"
#include "bench_app_run.h"

using namespace orv;

namespace {

// na actions with spread flows, ranked in id order, in five categories.
Store& Problem(int na) {
  // One problem per size, kept for the whole run, so each size is built once; references into the
  // map stay valid as other sizes are added.
  static std::map<int, Store> stores;
  auto it = stores.find(na);
  if (it != stores.end()) return it->second;
  Store& st = stores[na];
  // At least two actions exist even for na = 0, but only na are filled and active, so the 0 case
  // paints scales with nothing ranked.
  NewProblem(st, std::max(na, 2), 1, 1);
  for (int c = 1; c <= 5; ++c) st.ActCats[c].Fill = 0x203040u * c;
  for (int a = 1; a <= na; ++a) {
    // Flows spread over [0, 1) by modular steps; a = 1 gives plus 0.919, minus 44/997 ≈ 0.044, Phi
    // ≈ 0.875.
    double plus = (a * 7919 % 1000) / 1000.0, minus = (a * 104729 % 997) / 997.0;
    for (int s : {0, 1}) {
      st.PhiPlus[a][s] = plus;
      st.PhiMinus[a][s] = minus;
      st.Phi[a][s] = plus - minus;
      // Both scenarios get the same flows, and rank r is action r.
      st.Order[a][s] = a;
    }
    // a % 6 puts every sixth action in category 0 and the rest in categories 1..5.
    st.Actions[a].CatID = a % 6;
  }
  st.NaActive = na;
  return st;
}

void PaintRanking(benchmark::State& state) {
  TLocaleEntry fmt = PlainFormat();
  RankingWindow w(Problem(static_cast<int>(state.range(0))), fmt, nullptr);
  // The window's current tab is fixed at 1.
  w.CurrentTab = [] { return 1; };
  w.showRankingTab(static_cast<int>(state.range(1)));
  // Locating an action before timing makes each paint include the located action.
  w.locateAction(2);
  QImage img;
  for (auto _ : state) {
    w.GetBitmap(img);
    benchmark::DoNotOptimize(img.bits());
  }
}
// The {0, 0} case, with nothing ranked, is the reference for the scales alone.
BENCHMARK(PaintRanking)->ArgNames({"actions", "tab"})
    ->Args({0, 0})->Args({1000, 0})->Args({1000, 1})->Args({10000, 0})->Unit(benchmark::kMillisecond);

void PaintDiamond(benchmark::State& state) {
  DiamondWindow w(Problem(static_cast<int>(state.range(0))), nullptr);
  w.CurrentTab = [] { return 1; };
  w.locateAction(2);
  QImage img;
  for (auto _ : state) {
    w.GetBitmap(img);
    benchmark::DoNotOptimize(img.bits());
  }
}
BENCHMARK(PaintDiamond)->ArgName("actions")->Arg(0)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void GeometryRanking(benchmark::State& state) {
  const Store& st = Problem(10000);
  TLocaleEntry fmt = PlainFormat();
  // Tab 0 sets the first field of the view state, so both tabs' geometry is timed on a 471 x 440
  // area.
  RankingState view{state.range(0) == 0, 5, false};
  for (auto _ : state) benchmark::DoNotOptimize(RankingGeometry(st, 1, view, fmt, 471, 440));
}
BENCHMARK(GeometryRanking)->ArgName("tab")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void GeometryDiamond(benchmark::State& state) {
  const Store& st = Problem(10000);
  for (auto _ : state) benchmark::DoNotOptimize(DiamondGeometry(st, 1, {5, false}, 450, 450));
}
BENCHMARK(GeometryDiamond)->Unit(benchmark::kMillisecond);

}  // namespace

// Passes no UI seam.
int main(int argc, char** argv) { return orv::bench::RunInApplication(argc, argv); }
