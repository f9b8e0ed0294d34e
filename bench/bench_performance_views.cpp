// The performance and adviser windows at 10,000 actions x 10 criteria: the
// I-O picture's geometry with the frontier kept, and an adviser choice from
// the list through the shell's recomputation to both drawings repainted,
// beside the full computation of the same problem.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QTemporaryDir>

#include "analysis/adviser_window.h"
#include "analysis/perf_geometry.h"
#include "bench_problem.h"
#include "engine/compute.h"
#include "engine/performance.h"
#include "files/number_format.h"
#include "files/problem_file.h"
#include "model/editing.h"
#include "shell/main_window.h"
#include "shell/ui_seam.h"
#include "views/paint_support.h"
#include "bench_app_run.h"

using namespace orv;

namespace {

constexpr int kActions = 10000, kCriteria = 10;

Store MakeProblem() { return bench::MakePerformanceProblem(kActions, kCriteria); }

const Store& Problem() {
  static const Store st = MakeProblem();
  return st;
}

void BM_FullCompute(benchmark::State& state) {
  Store st = Problem();
  for (auto _ : state) {
    Compute(st, -1, -1);
    benchmark::DoNotOptimize(st.Phi[1][0]);
  }
}
BENCHMARK(BM_FullCompute)->Unit(benchmark::kMillisecond);

// The window's geometry call: kept label widths, the frontier computed once.
void BM_IoGeometryFrontierKept(benchmark::State& state) {
  const Store& st = Problem();
  const TFrontier f = EfficientFrontier(st, 1);
  LabelWidths widths;
  const QFont font = PictureFont();
  for (auto _ : state) {
    Picture pic = PerfIoGeometry(st, {1, false, &f}, widths.For(font), 600, 600);
    widths.EndPicture();
    benchmark::DoNotOptimize(pic.Items.data());
  }
}
BENCHMARK(BM_IoGeometryFrontierKept)->Unit(benchmark::kMillisecond);

bench::QuietUi g_ui;

// A choice in "Alternativa:" as a person makes it, the shell's recomputation
// and redraw, then both drawings painted.
void BM_AdviserChoiceToRepaint(benchmark::State& state) {
  QTemporaryDir dir;
  const QString path = dir.filePath("adviser.qzg");
  WriteProblemFile(Problem(), path.toStdString());
  MainWindow form({dir.filePath("settings"), dir.filePath("docs")}, PlainFormat());
  form.show();
  QApplication::processEvents();
  g_ui.file = path;
  form.openProblem();
  form.Windows().Show(WinId::BankAdviser);
  auto* adv = qobject_cast<BankAdviserWindow*>(form.Windows().Window(WinId::BankAdviser));
  QApplication::processEvents();
  int k = 0;
  for (auto _ : state) {
    const int index = ++k % 2;
    adv->actionCombo->setCurrentIndex(index);
    emit adv->actionCombo->activated(index);
    adv->barsBox->repaint();
    adv->stripBox->repaint();
  }
  if (form.St().AdvAction != form.St().ActiveActs[static_cast<std::size_t>(k % 2)])
    state.SkipWithError("the choice did not reach the store");
  form.Sess().IsSaved = true;
}
BENCHMARK(BM_AdviserChoiceToRepaint)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return orv::bench::RunInApplication(argc, argv, &g_ui); }
