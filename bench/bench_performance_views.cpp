// The performance and adviser windows at 10,000 actions x 10 criteria: the
// I-O picture's geometry with the frontier kept, and an adviser choice from
// the list through the shell's recomputation to both drawings repainted,
// beside the full computation of the same problem.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QTemporaryDir>
#include <random>

#include "analysis/adviser_window.h"
#include "analysis/perf_geometry.h"
#include "engine/compute.h"
#include "engine/performance.h"
#include "files/number_format.h"
#include "files/problem_file.h"
#include "model/editing.h"
#include "shell/main_window.h"
#include "shell/ui_seam.h"
#include "views/paint_support.h"

using namespace orv;

namespace {

constexpr int kActions = 10000, kCriteria = 10;

// Random evaluations, criteria 1-5 in the cluster "In", 6-10 in "Out", every
// 100th action in the category "Ref".
Store MakeProblem() {
  Store st;
  NewProblem(st, kActions, kCriteria, 1);
  st.LastCluster = 2;
  st.LastCritCat = 2;
  st.LastActCat = 1;
  for (int k = 1; k <= 2; ++k) {
    st.Clusters[k] = st.Clusters[0];
    st.Clusters[k].Name = k == 1 ? "In" : "Out";
    st.ClusterOrder[k] = k;
    st.CritCats[k] = st.CritCats[0];
    st.CritCats[k].ClusterID = k;
    st.CritCatOrder[k] = k;
  }
  st.ActCats[1] = st.ActCats[0];
  st.ActCats[1].Name = "Ref";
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
  st.CurrentTab = 1;
  Compute(st, -1, -1);
  return st;
}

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

class QuietUi : public UiSeam {
 public:
  bool AskYesNo(QWidget*, const QString&) override { return true; }
  void ShowError(QWidget*, const QString& text) override { qWarning("%s", qPrintable(text)); }
  QString OpenFileName(QWidget*, const QString&, const QString&, const QString&) override {
    return file;
  }
  QString file;
};
QuietUi g_ui;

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

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen"
                                                                   : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  UiSeam::Install(&g_ui);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  UiSeam::Install(nullptr);
  return 0;
}
