// Speed of the Network, Rainbow and flow grid windows: geometry (with the
// network's arrows already kept) and paint into a QImage at 1,000 and
// 10,000 ranked actions, the Rainbow also at 10 actions x 10,000
// dimensions, each grid's reset and first paint at 10,000 actions, and a
// walk step at 1,000 x 20 x 3 with the four windows open beside the
// ranking, the Diamond and the walking weights.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QSlider>
#include <QTableView>
#include <QTemporaryDir>
#include <map>
#include <random>

#include "engine/compute.h"
#include "engine/network.h"
#include "files/number_format.h"
#include "model/defaults.h"
#include "model/editing.h"
#include "shell/main_window.h"
#include "views/flow_grids_window.h"
#include "views/paint_support.h"
#include "views/network_window.h"
#include "views/rainbow_window.h"
#include "views/walking_weights_window.h"
#include "bench_problem.h"
#include "view_session.h"
#include "bench_app_run.h"

using namespace orv;

namespace {

// na actions with spread flows in PROMETHEE II order, d dimensions whose
// contributions are spread too, in five categories and three clusters.
Store& Problem(int na, int d) {
  static std::map<std::pair<int, int>, Store> stores;
  auto key = std::make_pair(na, d);
  auto it = stores.find(key);
  if (it != stores.end()) return it->second;
  Store& st = stores[key];
  NewProblem(st, na, d, 1);
  for (int c = 1; c <= 5; ++c) {
    st.ActCats[c].Fill = 0x203040u * c;
    st.ActCats[c].Color = 0x101010u * c;
  }
  std::vector<std::pair<double, double>> f;
  for (int a = 1; a <= na; ++a)
    f.push_back({(a * 7919 % 1000) / 1000.0, (a * 104729 % 997) / 997.0});
  std::stable_sort(f.begin(), f.end(),
                   [](auto& x, auto& y) { return x.first - x.second > y.first - y.second; });
  for (int a = 1; a <= na; ++a) {
    for (int s : {0, 1}) {
      st.PhiPlus[a][s] = f[a - 1].first;
      st.PhiMinus[a][s] = f[a - 1].second;
      st.Phi[a][s] = f[a - 1].first - f[a - 1].second;
      st.Order[a][s] = a;
    }
    st.Actions[a].CatID = a % 6;
    for (int j = 1; j <= d; ++j)
      st.DimPhi[FlatIndex(st, j, a, 1)] = ((a * 7919 + j * 104729) % 2001 - 1000) / 1000.0;
  }
  for (int j = 1; j <= d; ++j) st.DimWeight[j][1] = 1.0 / d;
  st.NaActive = na;
  return st;
}

void GeometryNetwork(benchmark::State& state) {
  const Store& st = Problem(static_cast<int>(state.range(0)), 1);
  NetworkInputs in = MakeNetworkInputs(st, 1);
  const std::vector<NetworkArrow> arrows = NetworkArrows(in.Plus, in.Minus);
  TLocaleEntry fmt = PlainFormat();
  LabelWidths widths;
  const TextMetrics& tm = widths.For(PictureFont());
  for (auto _ : state) {
    benchmark::DoNotOptimize(NetworkGeometry(st, 1, {}, tm, fmt, 450, 450, &arrows));
    widths.EndPicture();
  }
  state.counters["arrows"] = static_cast<double>(arrows.size());
}
BENCHMARK(GeometryNetwork)->ArgName("actions")->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void PaintNetwork(benchmark::State& state) {
  TLocaleEntry fmt = PlainFormat();
  NetworkWindow w(Problem(static_cast<int>(state.range(0)), 1), fmt, nullptr);
  w.CurrentTab = [] { return 1; };
  QImage img;
  w.GetBitmap(img);  // the arrows, once
  for (auto _ : state) {
    w.GetBitmap(img);
    benchmark::DoNotOptimize(img.bits());
  }
  state.counters["arrow_runs"] = w.ArrowRuns();
}
BENCHMARK(PaintNetwork)->ArgName("actions")->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void GeometryRainbow(benchmark::State& state) {
  const Store& st = Problem(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  LabelWidths widths;
  const TextMetrics& tm = widths.For(PictureFont());
  for (auto _ : state) {
    benchmark::DoNotOptimize(RainbowGeometry(st, 1, {}, tm, 543, 327));
    widths.EndPicture();
  }
}
BENCHMARK(GeometryRainbow)->ArgNames({"actions", "dims"})
    ->Args({1000, 10})->Args({10000, 10})->Args({10, 10000})->Unit(benchmark::kMillisecond);

void PaintRainbow(benchmark::State& state) {
  RainbowWindow w(Problem(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))), nullptr);
  w.CurrentTab = [] { return 1; };
  QImage img;
  for (auto _ : state) {
    w.GetBitmap(img);
    benchmark::DoNotOptimize(img.bits());
  }
}
BENCHMARK(PaintRainbow)->ArgNames({"actions", "dims"})
    ->Args({1000, 10})->Args({10000, 10})->Args({10, 10000})->Unit(benchmark::kMillisecond);

// A grid window's rebuild (model reset) and the paint of what it shows.
template <class Window>
void GridResetAndPaint(benchmark::State& state, Window& w, QTableView* grid) {
  w.resize(520, 400);
  QImage img(w.size(), QImage::Format_RGB32);
  for (auto _ : state) {
    w.refill();
    w.render(&img);
    benchmark::DoNotOptimize(img.bits());
  }
  state.counters["rows"] = grid->model()->rowCount();
  state.counters["columns"] = grid->model()->columnCount();
}

void FlowTableResetAndPaint(benchmark::State& state) {
  TLocaleEntry fmt = PlainFormat();
  FlowTableWindow w(Problem(10000, 10), fmt, nullptr);
  w.CurrentTab = [] { return 1; };
  GridResetAndPaint(state, w, w.tableGrid);
}
BENCHMARK(FlowTableResetAndPaint)->Unit(benchmark::kMillisecond);

void FlowMatrixResetAndPaint(benchmark::State& state) {
  TLocaleEntry fmt = PlainFormat();
  FlowMatrixWindow w(Problem(10000, 10), fmt, nullptr);
  w.CurrentTab = [] { return 1; };
  w.showFlowsTab(static_cast<int>(state.range(0)));
  GridResetAndPaint(state, w, w.matrixGrid);
}
BENCHMARK(FlowMatrixResetAndPaint)->ArgName("tab")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------- walk

// The walking weights with the ranking and the Diamond, and some of the
// four windows whose repaint a walk step adds.
struct Session : bench::ViewSession {
  WalkingWeightsWindow* walk = nullptr;

  // extra: 0 none of the four, 1 all four, 2..5 the Network, Rainbow, flow
  // table or flow matrix alone (what each adds to a step).
  explicit Session(int extra)
      : ViewSession(bench::MakeRandomProblem({.na = 1000, .nc = 20, .ns = 3, .named = true}), 1,
                    {WinId::Ranking, WinId::Diamond, WinId::WalkingWeights}) {
    const WinId four[] = {WinId::Network, WinId::Rainbow, WinId::FlowTable, WinId::FlowMatrix};
    std::vector<WinId> more;
    if (extra == 1) more.assign(std::begin(four), std::end(four));
    else if (extra >= 2 && extra <= 5) more.push_back(four[extra - 2]);
    for (WinId id : more) {
      QWidget* win = Open(id);
      if (auto* table = qobject_cast<FlowTableWindow*>(win)) Watch(table->tableGrid->viewport());
      if (auto* matrix = qobject_cast<FlowMatrixWindow*>(win)) {
        matrix->showFlowsTab(1);
        Watch(matrix->matrixGrid->viewport());
      }
    }
    walk = qobject_cast<WalkingWeightsWindow*>(form->Windows().Window(WinId::WalkingWeights));
    QApplication::processEvents();
  }
};

void WalkStep(benchmark::State& state) {
  Session s(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    s.paints.count.clear();
    s.walk->weightSlider->setValue(s.walk->weightSlider->value() == 10 ? 50 : 10);
    s.UntilPainted();
  }
  state.counters["surfaces"] = static_cast<double>(s.surfaces.size());
  // Paints of the last step: one per surface unless something paints twice.
  int paints = 0;
  for (auto [o, n] : s.paints.count) paints += n;
  state.counters["paints"] = paints;
}
// 0: ranking, Diamond and walking weights; 1: the four windows too; 2-5:
// one of the four.
BENCHMARK(WalkStep)->ArgName("with_four")->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) { return orv::bench::RunInApplication(argc, argv); }
