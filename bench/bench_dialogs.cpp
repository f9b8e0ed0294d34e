// Speed of the property dialogs at the size limits: a criterion of 10,000
// actions in 10 scenarios switched to a qualitative scale (the count the
// question needs, the marking, the recomputation of every scenario), and the
// action dialog opened on 10,000 actions.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "dialogs/action_dialog.h"
#include "doc/recompute.h"
#include "engine/compute.h"
#include "model/editing.h"
#include "model/properties.h"
#include "bench_app_run.h"

using namespace orv;

namespace {

// 10,000 actions x 1 criterion x 10 scenarios, evaluated 0..9 (so that some
// values match no level of "5-point"), qualitative on "9-point".
const Store& Big() {
  static const Store st = [] {
    Store s;
    NewProblem(s, 10000, 1, 10);
    for (int sc = 1; sc <= s.Ns; ++sc)
      for (int a = 1; a <= s.Na; ++a) {
        TEvalCell& e = s.Cells[FlatIndex(s, 1, a, sc)];
        e.Value = (a * 7 + sc) % 10;
        e.Missing = false;
      }
    s.Criteria[1].ScaleType = stQual;
    s.Criteria[1].ScaleID = 4;
    Compute(s, -1, -1);
    return s;
  }();
  return st;
}

// The reference: one full recomputation of the same problem.
void BM_FullCompute(benchmark::State& state) {
  Store st = Big();
  for (auto _ : state) Compute(st, -1, -1);
}
BENCHMARK(BM_FullCompute)->Unit(benchmark::kMillisecond);

// Choosing "5-point": count (the question), mark, recompute.
void BM_ChooseScale(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    Store st = Big();
    state.ResumeTiming();
    benchmark::DoNotOptimize(CountLevelMisses(st, 1, 3));
    ComputeAfterChange(st, SetCriterionScale(st, 1, 3));
  }
}
BENCHMARK(BM_ChooseScale)->Unit(benchmark::kMillisecond);

// A numeric criterion made qualitative on its scale.
void BM_SwitchToQualitative(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    Store st = Big();
    st.Criteria[1].ScaleType = stNum;
    state.ResumeTiming();
    benchmark::DoNotOptimize(CountLevelMisses(st, 1, ScaleOfKind(st, 1)));
    ComputeAfterChange(st, SetScaleType(st, 1, stQual));
  }
}
BENCHMARK(BM_SwitchToQualitative)->Unit(benchmark::kMillisecond);

// The action dialog made, filled on the first action and shown, as the
// table's name button opens it.
void BM_OpenActionDialog(benchmark::State& state) {
  const Store& st = Big();
  const TLocaleEntry fmt = PlainFormat();
  int tab = 1;
  DialogContext ctx{st, fmt,
                    [](const QString&, const std::function<Change(Store&)>&) { return false; },
                    tab};
  for (auto _ : state) {
    ActionDialog dlg(ctx, PictureFolders{});
    dlg.LoadData(1);
    dlg.show();
    QCoreApplication::processEvents();
    benchmark::DoNotOptimize(dlg.actionCombo->count());
  }
}
BENCHMARK(BM_OpenActionDialog)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return orv::bench::RunInApplication(argc, argv); }
