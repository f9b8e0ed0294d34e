// Speed of the assistants: the preference function assistant's statistics at
// 10,000 actions against the pair loop, a weight preset applied with its
// recomputation, and the weight grid with 10,000 criteria in 50 groups shown
// and repainted after one typed value.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTableView>

#include "bench_problem.h"
#include "dialogs/weights_dialog.h"
#include "doc/recompute.h"
#include "engine/pf_assistant.h"
#include "model/weighing.h"
#include "bench_app_run.h"

using namespace orv;

namespace {

// The random problem with every evaluation known (the generator leaves its
// cells missing), computed.
Store Known(Store st) {
  for (TEvalCell& c : st.Cells) c.Missing = false;
  Compute(st, -1, -1);
  return st;
}

const Store& Actions10k() {
  static const Store st = Known(bench::MakeRandomProblem({10000, 1, 1}));
  return st;
}

void BM_PfwLoad(benchmark::State& state) {
  const Store& st = Actions10k();
  for (auto _ : state) benchmark::DoNotOptimize(PfwLoad(st, 1, 1).PfwDstd);
}
BENCHMARK(BM_PfwLoad)->Unit(benchmark::kMillisecond);

// The reference: every pair of the 10,000 actions.
void BM_PfwPairLoop(benchmark::State& state) {
  const Store& st = Actions10k();
  for (auto _ : state) benchmark::DoNotOptimize(PfwDiffStatsPairwise(st, 1, 1, 1000).Sum);
}
BENCHMARK(BM_PfwPairLoop)->Unit(benchmark::kMillisecond);

// Two presets applied in turn, each with the recomputation its change asks
// for (no unicriterion flow).
void BM_ApplyPreset(benchmark::State& state) {
  Store st = Known(bench::MakeRandomProblem({int(state.range(0)), int(state.range(1)), 1}));
  for (int c = 1; c <= st.Nc; ++c) {
    st.Presets[1].W[c] = 1 + c % 3;
    st.Presets[2].W[c] = 1 + c % 5;
  }
  int k = 1;
  for (auto _ : state) {
    ComputeAfterChange(st, ApplyPreset(st, k, 1));
    k = 3 - k;
  }
}
BENCHMARK(BM_ApplyPreset)->Args({10000, 10})->Args({1000, 100})->Unit(benchmark::kMillisecond);

// 10,000 criteria in 50 groups of 5 clusters, 10 actions.
Store& Criteria10k() {
  static Store st = [] {
    Store s = Known(bench::MakeRandomProblem({10, 10000, 1}));
    s.LastCluster = 5;
    s.LastCritCat = 50;
    for (int k = 1; k <= 5; ++k) {
      s.Clusters[k] = TCluster{};
      s.Clusters[k].Name = "Cluster " + std::to_string(k);
      s.ClusterOrder[k] = k;
    }
    for (int g = 1; g <= 50; ++g) {
      s.CritCats[g] = TCritCat{};
      s.CritCats[g].Name = "Grupo " + std::to_string(g);
      s.CritCats[g].ClusterID = 1 + (g - 1) / 10;
      s.CritCatOrder[g] = g;
    }
    for (int c = 1; c <= s.Nc; ++c) {
      s.Criteria[c].CatID = 1 + (c - 1) % 50;
      s.Criteria[c].Name = "Criterio " + std::to_string(c);
    }
    Compute(s, -1, -1);
    return s;
  }();
  return st;
}

// Opening: the state reset from the scenario, the dialog made and shown.
void BM_WeightsDialogShown(benchmark::State& state) {
  Store& st = Criteria10k();
  const TLocaleEntry fmt = PlainFormat();
  WeighState ws;
  for (auto _ : state) {
    WeighReset(ws, st, 1);
    WeightsDialog dlg(st, ws, fmt);
    dlg.show();
    dlg.weightGrid->viewport()->repaint();
    QCoreApplication::processEvents();
    benchmark::DoNotOptimize(dlg.model->rowCount());
  }
}
BENCHMARK(BM_WeightsDialogShown)->Unit(benchmark::kMillisecond);

// One value typed in absolute mode, "%": every criterion's weight moves, the
// visible rows repainted.
void BM_WeightsTypedValue(benchmark::State& state) {
  Store& st = Criteria10k();
  const TLocaleEntry fmt = PlainFormat();
  WeighState ws;
  WeighReset(ws, st, 1);
  WeighToAbsolute(ws, st);
  WeightsDialog dlg(st, ws, fmt);
  dlg.show();
  QCoreApplication::processEvents();
  const QModelIndex cell = dlg.model->index(5, weighgrid::kColValue);  // criterion 1
  int v = 0;
  for (auto _ : state) {
    dlg.model->setData(cell, QString::number(1 + v++ % 50), Qt::EditRole);
    dlg.weightGrid->viewport()->repaint();
  }
}
BENCHMARK(BM_WeightsTypedValue)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return orv::bench::RunInApplication(argc, argv); }
