// The one change path at the size limits: one typed evaluation until the
// table has repainted (the undo step recorded), undo and redo until the table
// and the open views have repainted, and what recording a step costs.
#include <benchmark/benchmark.h>

#include <algorithm>

#include <QApplication>
#include <QFile>
#include <QTableView>
#include <QTemporaryDir>

#include "doc/history.h"
#include "engine/compute.h"
#include "files/problem_file.h"
#include "model/editing.h"
#include "shell/analysis_windows.h"
#include "shell/main_window.h"
#include "shell/ui_seam.h"
#include "bench_app_run.h"

using namespace orv;

namespace {

using bench::Dir;
using bench::Folders;

bench::QuietUi g_ui;

Store BigStore(int na, int nc) {
  Store st;
  NewProblem(st, na, nc, 1);
  for (int c = 1; c <= st.Nc; ++c) {
    st.Criteria[c].Pref[1].PrefFn = static_cast<PrefFunction>(1 + c % 6);
    for (int a = 1; a <= st.Na; ++a) {
      TEvalCell& e = st.Cells[FlatIndex(st, c, a, 1)];
      e.Value = (a * 37 + c * 11) % 101;
      e.Missing = false;
    }
  }
  Compute(st, -1, -1);
  return st;
}

// A problem of na x nc x 1 with varied evaluations, written once.
QString BigFile(int na, int nc) {
  const QString p = Dir().filePath(QStringLiteral("big%1x%2.qzg").arg(na).arg(nc));
  if (!QFile::exists(p)) WriteProblemFile(BigStore(na, nc), p.toStdString());
  return p;
}

struct Window {
  MainWindow form{Folders(), PlainFormat()};
  Window(int na, int nc, bool views) {
    form.resize(1200, 800);
    form.show();
    QApplication::processEvents();
    g_ui.file = BigFile(na, nc);
    form.openProblem();
    if (views)
      for (WinId id : {WinId::Ranking, WinId::Diamond, WinId::Gaia}) form.Windows().Show(id);
    QApplication::processEvents();
  }
  ~Window() { form.Sess().IsSaved = true; }
  void Repaint(bool views) {
    // What the event loop does between two commands: items dropped from the
    // windows' menus go.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    form.mainGrid->viewport()->repaint();
    if (!views) return;
    for (WinId id : {WinId::Ranking, WinId::Diamond, WinId::Gaia})
      if (QWidget* w = form.Windows().Window(id); w && form.Windows().WindowOpen(id)) w->repaint();
  }
};

// Typed into the 4th row of the 3rd criterion, as the editor's Enter does.
void BM_TypedEvaluation(benchmark::State& state) {
  Window w(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), false);
  QModelIndex ix = w.form.model->index(sheet::kFirstActionRow + 3, sheet::kFirstCritCol + 2);
  int n = 0;
  for (auto _ : state) {
    w.form.model->setData(ix, QString::number(200 + (n++ % 50)), Qt::EditRole);
    w.Repaint(false);
  }
  if (!w.form.undoItem->isEnabled()) state.SkipWithError("no step was recorded");
}
BENCHMARK(BM_TypedEvaluation)->Args({1000, 100})->Args({10000, 10})->Unit(benchmark::kMillisecond);

// Undo, then redo, of one typed evaluation with the ranking, Diamond and
// GAIA windows open (third argument 1) or the table alone (0); each
// iteration is one command and its repaints.
void BM_UndoRedoEvaluation(benchmark::State& state) {
  const bool views = state.range(2) != 0;
  Window w(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), views);
  QModelIndex ix = w.form.model->index(sheet::kFirstActionRow + 3, sheet::kFirstCritCol + 2);
  w.form.model->setData(ix, QStringLiteral("250"), Qt::EditRole);
  bool undo = true;
  for (auto _ : state) {
    (undo ? w.form.undoItem : w.form.redoItem)->trigger();
    undo = !undo;
    w.Repaint(views);
  }
}
BENCHMARK(BM_UndoRedoEvaluation)
    ->Args({1000, 100, 1})
    ->Args({10000, 10, 1})
    ->Args({1000, 100, 0})
    ->Args({10000, 10, 0})
    ->Unit(benchmark::kMillisecond);

// The same for a structural step (an action deleted; the problems are at the
// size limit, so a new one would be refused): a full computation and a
// rebuilt table.
void BM_UndoRedoDeleteAction(benchmark::State& state) {
  Window w(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), true);
  w.form.SelectedActionPos = 4;
  w.form.deleteAction();
  if (!w.form.undoItem->isEnabled()) state.SkipWithError("no step was recorded");
  bool undo = true;
  for (auto _ : state) {
    (undo ? w.form.undoItem : w.form.redoItem)->trigger();
    undo = !undo;
    w.Repaint(true);
  }
}
BENCHMARK(BM_UndoRedoDeleteAction)->Args({1000, 100})->Args({10000, 10})->Unit(benchmark::kMillisecond);

// What a step costs: the snapshot before a typed evaluation, the evaluation
// and the record (the chunks it changed); its size in bytes beside the size
// of the whole inputs.
void BM_RecordStep(benchmark::State& state) {
  Store st = BigStore(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  History h;
  h.Clear(st.Inputs());
  int n = 0;
  for (auto _ : state) {
    InputSnapshot before = h.Take(st.Inputs());
    const Change what = SetEvaluation(st, 3, 4, 1, 200 + (n++ % 50), false);
    h.Record("evaluación", std::move(before), what, st.Inputs());
  }
  state.counters["KB per step"] =
      static_cast<double>(h.Bytes()) / std::max(1, h.UndoCount()) / 1024;
  state.counters["MB inputs"] = static_cast<double>(InputBytes(st.Inputs())) / (1 << 20);
}
BENCHMARK(BM_RecordStep)->Args({1000, 100})->Args({10000, 10})->Unit(benchmark::kMillisecond);

// Reference in the same run: the full computation.
void BM_FullCompute(benchmark::State& state) {
  Store st = BigStore(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) Compute(st, -1, -1);
}
BENCHMARK(BM_FullCompute)->Args({1000, 100})->Args({10000, 10})->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return orv::bench::RunInApplication(argc, argv, &g_ui); }
