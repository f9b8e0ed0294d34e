// Pictures of the PROMETHEE V window opened through its command, for looking
// at them under xvfb-run: promv_shot OUTDIR.
//   promv_constraints.png  "Restricciones" on the sample problem
//   promv_solution.png     "Solución" with the optimum under the "Budget"
//   promv_progress.png     a long search running, its progress and "Cancelar"
//   promv_cancelled.png    the same search stopped by "Cancelar"
//   promv_wide.png         "Restricciones" of 10,000 actions scrolled right
//   promv_compared.png     its "Solución" after a "Comparar" click far down
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <cmath>
#include <random>

#include "analysis/frozen_grid.h"
#include "analysis/promv_window.h"
#include "engine/compute.h"
#include "model/editing.h"
#include "shot_support.h"

using namespace orv;

namespace {

// na actions; with split, four equalities over coefficients 0..99 with
// half their sums on the right (a market split, a long branch and bound),
// else one budget row.
void LongSearch(Store& st, int na, bool split) {
  NewProblem(st, na, 2, 1);
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> v(0, 100);
  for (int a = 1; a <= st.Na; ++a)
    for (int c = 1; c <= st.Nc; ++c) {
      TEvalCell& cell = st.Cells[FlatIndex(st, c, a, 1)];
      cell.Value = v(rng);
      cell.Missing = false;
    }
  Compute(st, -1, -1);
  std::uniform_int_distribution<int> coef(0, 99);
  for (int r = 0; r < (split ? 4 : 1); ++r) {
    AddConstraint(st);
    TConstraint& k = st.Constraints[st.NConstraints];
    k.LGE = split ? 0 : -1;
    double sum = 0;
    for (int a = 1; a <= st.Na; ++a) sum += k.A[a] = split ? coef(rng) : 1 + a % 7;
    k.B = split ? std::floor(sum / 2) : 3 * na;
  }
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  InstallProgramFont();
  const QDir out = shot::OutDir(argc, argv);
  shot::Session session;
  MainWindow& form = session.form;
  if (!session.Show()) return 1;
  auto* w = session.Open<PromVWindow>(WinId::PromV);
  if (!w) return 1;
  w->grab().save(out.filePath("promv_constraints.png"));

  QSignalSpy solved(w, &PromVWindow::Solved);
  w->pageTabs->setCurrentIndex(1);
  if (!solved.count() && !solved.wait(20000)) return 1;
  QTest::qWait(100);
  w->grab().save(out.filePath("promv_solution.png"));

  LongSearch(form.St(), 40, true);
  form.GetReady(1);
  form.RedrawWins();
  w->pageTabs->setCurrentIndex(1);
  QTest::qWait(1500);
  w->grab().save(out.filePath("promv_progress.png"));
  QTest::mouseClick(w->cancelButton, Qt::LeftButton);
  if (!solved.wait(20000)) return 1;
  QTest::qWait(100);
  w->grab().save(out.filePath("promv_cancelled.png"));

  LongSearch(form.St(), 10000, false);
  form.GetReady(1);
  form.RedrawWins();
  QTest::qWait(100);
  w->constraintGrid->horizontalScrollBar()->setValue(w->constraintGrid->horizontalScrollBar()->maximum() / 2);
  QTest::qWait(100);
  w->grab().save(out.filePath("promv_wide.png"));
  w->pageTabs->setCurrentIndex(1);
  if (!solved.wait(60000)) return 1;
  FrozenGrid* g = w->actionGrid;
  const QModelIndex far = g->model()->index(5000, 4);
  g->scrollTo(far);
  QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(far).center());
  QTest::qWait(100);
  w->grab().save(out.filePath("promv_compared.png"));
  form.Sess().IsSaved = true;
  return 0;
}
