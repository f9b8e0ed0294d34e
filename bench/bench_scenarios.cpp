// Speed of the scenario windows: the comparison's geometry at 10,000 actions
// x 10 scenarios ("Todos escenarios"), its paint at 1,000 x 10, and one step
// of the balance of power's track bar at 1,000 actions x 10 criteria x 10
// scenarios, from the move until the balance, the comparison and the
// ranking (on the aggregate) have repainted in the real main window. Beside
// it, in the same run: the same step with the full computation.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QSlider>
#include <map>
#include <random>

#include "analysis/balance_window.h"
#include "analysis/scen_comparison_window.h"
#include "analysis/scen_geometry.h"
#include "engine/compute.h"
#include "engine/scenario_balance.h"
#include "files/number_format.h"
#include "model/editing.h"
#include "shell/main_window.h"
#include "views/paint_support.h"
#include "views/picture_replay.h"
#include "view_session.h"
#include "bench_app_run.h"

using namespace orv;

namespace {

// na actions on nc criteria in ns scenarios that rank them differently, in
// five categories.
void MakeProblem(Store& st, int na, int nc, int ns) {
  NewProblem(st, na, nc, ns);
  st.LastActCat = 5;
  for (int c = 1; c <= 5; ++c) {
    st.ActCats[c].Name = "Cat" + std::to_string(c);
    st.ActCats[c].Fill = 0x203040u * static_cast<unsigned>(c);
    st.ActCats[c].Color = 0x101010u * static_cast<unsigned>(c);
  }
  std::mt19937_64 gen(2024);
  std::uniform_real_distribution<double> value(0, 1000);
  for (int a = 1; a <= na; ++a) st.Actions[a].CatID = a % 6;
  for (int s = 1; s <= ns; ++s) {
    st.Scenarios[s].Weight = s;
    for (int c = 1; c <= nc; ++c) {
      TPrefParams& t = st.Criteria[c].Pref[s];
      t.PrefFn = static_cast<PrefFunction>(1 + (c + s) % 5);
      t.Q = 20;
      t.P = 200;
      t.Weight = 1 + (c * s) % 4;
      for (int a = 1; a <= na; ++a) {
        TEvalCell& cell = st.Cells[FlatIndex(st, c, a, s)];
        cell.Value = value(gen);
        cell.Missing = false;
      }
    }
  }
  Compute(st, -1, -1);
}

Store& Problem(int na, int nc, int ns) {
  static std::map<std::tuple<int, int, int>, Store> stores;
  auto key = std::make_tuple(na, nc, ns);
  auto it = stores.find(key);
  if (it != stores.end()) return it->second;
  MakeProblem(stores[key], na, nc, ns);
  return stores[key];
}

void ComparisonGeometryAll(benchmark::State& state) {
  const Store& st = Problem(static_cast<int>(state.range(0)), 1, 10);
  const TextMetrics tm = PictureMetrics(PictureFont());
  std::size_t items = 0;
  for (auto _ : state) {
    Picture pic = ComparisonGeometry(st, false, tm, 538, 430);
    items = pic.Items.size();
    benchmark::DoNotOptimize(pic);
  }
  state.counters["items"] = static_cast<double>(items);
}
BENCHMARK(ComparisonGeometryAll)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void ComparisonGeometryPair(benchmark::State& state) {
  const Store& st = Problem(static_cast<int>(state.range(0)), 1, 10);
  const TextMetrics tm = PictureMetrics(PictureFont());
  for (auto _ : state) benchmark::DoNotOptimize(ComparisonGeometry(st, true, tm, 538, 430));
}
BENCHMARK(ComparisonGeometryPair)->Arg(10000)->Unit(benchmark::kMillisecond);

// Geometry and replay into a bitmap of the window's drawing area, as a paint
// does.
void ComparisonPaint(benchmark::State& state) {
  const Store& st = Problem(static_cast<int>(state.range(0)), 1, 10);
  const bool pair = state.range(1) != 0;
  const QFont font = PictureFont();
  const TextMetrics tm = PictureMetrics(font);
  PictureCache cache;
  QImage image(538, 430, QImage::Format_RGB32);
  for (auto _ : state) {
    QPainter p(&image);
    p.setFont(font);
    ReplayPicture(p, ComparisonGeometry(st, pair, tm, image.width(), image.height()), &cache);
    cache.Sweep();
  }
  state.SetLabel(pair ? "Par a Par" : "Todos escenarios");
}
BENCHMARK(ComparisonPaint)->Args({1000, 0})->Args({1000, 1})->Unit(benchmark::kMillisecond);

// The balance of power over the views a step of its track bar repaints.
struct BalanceSession : bench::ViewSession {
  BalanceOfPowerWindow* balance = nullptr;

  // "Todos": the ranking shows the aggregate the weights move.
  BalanceSession()
      : ViewSession(Problem(1000, 10, 10), 0,
                    {WinId::Ranking, WinId::ScenComparison, WinId::BalanceOfPower}) {
    balance = qobject_cast<BalanceOfPowerWindow*>(form->Windows().Window(WinId::BalanceOfPower));
  }
};

std::unique_ptr<BalanceSession> g_session;  // goes before the application
BalanceSession& S() {
  if (!g_session) g_session = std::make_unique<BalanceSession>();
  return *g_session;
}

// One step of the track bar, 30 % <-> 60 % for the first scenario: write
// back, Compute(0, -1), RedrawWins, the three repaints.
void BalanceStep(benchmark::State& state) {
  BalanceSession& s = S();
  if (!s.balance || s.open.size() != 3) {
    state.SkipWithError("the three windows did not open");
    return;
  }
  for (auto _ : state) {
    s.paints.count.clear();
    s.balance->weightSlider->setValue(s.balance->weightSlider->value() == 30 ? 60 : 30);  // as a drag
    s.UntilPainted();
  }
  state.counters["painted"] = static_cast<double>(s.paints.count.size());
}
BENCHMARK(BalanceStep)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same step with the full computation the weights do not need.
void BalanceStepFullCompute(benchmark::State& state) {
  BalanceSession& s = S();
  bool high = false;
  for (auto _ : state) {
    s.paints.count.clear();
    high = !high;
    BalanceList list = BalanceScenarios(s.form->St());
    MoveBalanceWeight(list, 1, high ? 60 : 30);
    WriteBackBalance(s.form->St(), list);
    s.form->Compute(-1, -1);
    s.form->UpdateStatus(false);
    s.form->RedrawWins();
    s.UntilPainted();
  }
  state.counters["painted"] = static_cast<double>(s.paints.count.size());
}
BENCHMARK(BalanceStepFullCompute)->Unit(benchmark::kMillisecond);

// The step's recomputation alone, both ways.
void RecomputeAfterScenarioWeights(benchmark::State& state) {
  Store st = Problem(1000, 10, 10);
  const int whichCrit = static_cast<int>(state.range(0));
  bool high = false;
  for (auto _ : state) {
    high = !high;
    st.Scenarios[1].Weight = high ? 60 : 30;
    Compute(st, whichCrit, -1);
  }
  state.SetLabel(whichCrit == 0 ? "Compute(0, -1)" : "Compute(-1, -1)");
}
BENCHMARK(RecomputeAfterScenarioWeights)->Arg(0)->Arg(-1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return orv::bench::RunInApplication(argc, argv, nullptr, [] { g_session.reset(); }); }
