// Speed of the main window: start-up on the sample problem, opening a
// problem of 1,000 actions x 100 criteria and one of 10,000 x 10, one typed
// evaluation until the table has repainted, and the paint of a full viewport.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "engine/compute.h"
#include "files/problem_file.h"
#include "model/editing.h"
#include "shell/main_window.h"
#include "shell/ui_seam.h"
#include "bench_app_run.h"
#include "bench_problem.h"

using namespace orv;

namespace {

using bench::Dir;
using bench::Folders;

bench::QuietUi g_ui;

// A 1,000 x 100 x 1 problem with varied evaluations, written once.
const QString& BigFile() {
  static QString path = [] {
    Store st;
    NewProblem(st, 1000, 100, 1);
    for (int c = 1; c <= st.Nc; ++c)
      for (int a = 1; a <= st.Na; ++a) {
        TEvalCell& e = st.Cells[FlatIndex(st, c, a, 1)];
        e.Value = (a * 37 + c * 11) % 101;
        e.Missing = false;
      }
    Compute(st, -1, -1);
    QString p = Dir().filePath("big.qzg");
    WriteProblemFile(st, p.toStdString());
    return p;
  }();
  return path;
}

void BM_StartUpToShownWindow(benchmark::State& state) {
  for (auto _ : state) {
    MainWindow form(Folders(), PlainFormat());
    form.show();
    QApplication::processEvents();
    form.mainGrid->viewport()->repaint();
    form.Sess().IsSaved = true;
  }
}
BENCHMARK(BM_StartUpToShownWindow)->Unit(benchmark::kMillisecond);

// "Abrir" on file until the table has painted, over and over.
void OpenAndShow(benchmark::State& state, const QString& file) {
  MainWindow form(Folders(), PlainFormat());
  form.show();
  QApplication::processEvents();
  g_ui.file = file;
  for (auto _ : state) {
    form.Sess().IsSaved = true;
    form.openProblem();
    form.mainGrid->viewport()->repaint();
  }
  form.Sess().IsSaved = true;
}

void BM_OpenBigProblemAndShowTable(benchmark::State& state) { OpenAndShow(state, BigFile()); }
BENCHMARK(BM_OpenBigProblemAndShowTable)->Unit(benchmark::kMillisecond);

// The 10,000 x 10 problem of the command-line benchmark.
void BM_OpenTenThousandProblemAndShowTable(benchmark::State& state) {
  static const QString file = [] {
    const QString p = Dir().filePath("ten-thousand.qzg");
    bench::WriteTenThousandProblem(p.toStdString());
    return p;
  }();
  OpenAndShow(state, file);
}
BENCHMARK(BM_OpenTenThousandProblemAndShowTable)->Unit(benchmark::kMillisecond);

void BM_TypedEvaluationBigProblem(benchmark::State& state) {
  MainWindow form(Folders(), PlainFormat());
  form.resize(1200, 800);
  form.show();
  QApplication::processEvents();
  g_ui.file = BigFile();
  form.openProblem();
  form.activateWindow();
  QApplication::setActiveWindow(&form);
  QApplication::processEvents();
  QTableView* v = form.mainGrid;
  QModelIndex ix = form.model->index(sheet::kFirstActionRow + 3, sheet::kFirstCritCol + 2);
  int n = 0;
  for (auto _ : state) {
    // The commit of a typed value (what the editor's Enter runs), then the
    // repaint that shows the new colours and statistics.
    form.model->setData(ix, QString::number(200 + (n++ % 50)), Qt::EditRole);
    v->viewport()->repaint();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  if (form.St().Cells[FlatIndex(form.St(), form.model->CritAt(ix.column()),
                                form.model->ActionAt(ix.row()), 1)].Value < 200)
    state.SkipWithError("the typed value was not stored");
  form.Sess().IsSaved = true;
}
BENCHMARK(BM_TypedEvaluationBigProblem)->Unit(benchmark::kMillisecond);

void BM_PaintFullViewportBigProblem(benchmark::State& state) {
  MainWindow form(Folders(), PlainFormat());
  form.resize(1200, 800);
  form.show();
  QApplication::processEvents();
  g_ui.file = BigFile();
  form.openProblem();
  QTableView* v = form.mainGrid;
  int step = 0;
  for (auto _ : state) {
    // Scrolling: each paint shows another page of rows and columns.
    v->verticalScrollBar()->setValue((step * 37) % v->verticalScrollBar()->maximum());
    v->horizontalScrollBar()->setValue((step * 7) % v->horizontalScrollBar()->maximum());
    ++step;
    v->viewport()->repaint();
  }
  form.Sess().IsSaved = true;
}
BENCHMARK(BM_PaintFullViewportBigProblem)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return orv::bench::RunInApplication(argc, argv, &g_ui); }
