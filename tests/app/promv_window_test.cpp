// The PROMETHEE V window as a person meets it: opened by its command, the
// constraint grid edited through the view, the number boxes, adding and
// deleting constraints, the solve on the solution tab with its progress and
// "Cancelar", the comparison buttons and "Reset".
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QScrollBar>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <cmath>
#include <deque>
#include <memory>
#include <random>

#include "analysis/frozen_grid.h"
#include "dialogs/action_dialog.h"
#include "analysis/promv_models.h"
#include "analysis/promv_window.h"
#include "engine/compute.h"
#include "engine/promv.h"
#include "files/problem_file.h"
#include "model/defaults.h"
#include "model/editing.h"
#include "shell/analysis_windows.h"
#include "shell/main_window.h"
#include "fake_ui.h"
#include "analysis/analysis_texts.h"

using namespace orv;
using orv::test::FakeUi;

namespace {

// Text of a cell as the grid shows it.
QString Cell(QAbstractItemModel* m, int row, int col, int role = Qt::DisplayRole) {
  return m->data(m->index(row, col), role).toString();
}

// A solve that runs for a long time: 40 actions under four equalities with
// coefficients 0..99 and half their sums on the right (a market split),
// which branch and bound settles only after a great many nodes.
// na actions on two criteria with seeded values, computed.
void SeededProblem(Store& st, int na, std::mt19937& rng) {
  NewProblem(st, na, 2, 1);
  std::uniform_real_distribution<double> v(0, 100);
  for (int a = 1; a <= st.Na; ++a)
    for (int c = 1; c <= st.Nc; ++c) {
      TEvalCell& cell = st.Cells[FlatIndex(st, c, a, 1)];
      cell.Value = v(rng);
      cell.Missing = false;
    }
  Compute(st, -1, -1);
}

void MakeLongSearch(Store& st) {
  std::mt19937 rng(11);
  SeededProblem(st, 40, rng);
  std::uniform_int_distribution<int> coef(0, 99);
  for (int r = 0; r < 4; ++r) {
    AddConstraint(st);
    TConstraint& k = st.Constraints[st.NConstraints];
    k.LGE = 0;
    double sum = 0;
    for (int a = 1; a <= st.Na; ++a) sum += k.A[a] = coef(rng);
    k.B = std::floor(sum / 2);
  }
}

// 240 actions with net flows, Min 1 and Max 240, and one budget row.
void MakeWide(Store& st) {
  std::mt19937 rng(5);
  SeededProblem(st, 240, rng);
  AddConstraint(st);
  TConstraint& k = st.Constraints[st.NConstraints];
  k.LGE = -1;
  for (int a = 1; a <= st.Na; ++a) k.A[a] = 1 + a % 9;
  k.B = 300;
}

// The frozen rows and columns of a grid where they belong: each part shows
// cell (0, 0) of its own in its top left corner, and the main area shows
// none of them.
bool FrozenIntact(FrozenGrid* g, int rows, int cols) {
  bool ok = g->Corner()->isVisible() && g->Top()->isVisible() && g->Left()->isVisible();
  for (QTableView* part : {g->Corner(), g->Top(), g->Left()}) {
    ok = ok && part->verticalScrollBar()->value() == (part == g->Left() ? g->verticalScrollBar()->value() : 0);
    ok = ok && part->horizontalScrollBar()->value() == (part == g->Top() ? g->horizontalScrollBar()->value() : 0);
  }
  ok = ok && g->Corner()->indexAt(QPoint(2, 2)) == g->model()->index(0, 0);
  ok = ok && g->Top()->indexAt(QPoint(2, 2)).row() == 0;
  ok = ok && g->Left()->indexAt(QPoint(2, 2)).column() == 0;
  for (int r = 0; r < rows; ++r) ok = ok && g->isRowHidden(r) && !g->Top()->isRowHidden(r);
  for (int c = 0; c < cols; ++c) ok = ok && g->isColumnHidden(c) && !g->Left()->isColumnHidden(c);
  return ok;
}

}  // namespace

class PromVWindowTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  std::unique_ptr<MainWindow> form_;
  FakeUi ui_;

  // The main window on a problem, saved, with the tab of scenario 1.
  MainWindow& Form(void (*make)(Store&) = nullptr) {
    form_ = std::make_unique<MainWindow>(
        ShellFolders{dir_.filePath("settings"), dir_.filePath("docs")}, PlainFormat());
    if (make) make(form_->St());
    else LoadSampleProblem(form_->St());
    form_->GetReady(1);
    form_->UpdateStatus(true);
    form_->show();
    if (!QTest::qWaitForWindowExposed(form_.get())) qWarning("main window not exposed");
    return *form_;
  }
  PromVWindow* Open() {
    form_->Windows().Action(WinId::PromV)->trigger();
    auto* w = qobject_cast<PromVWindow*>(form_->Windows().Window(WinId::PromV));
    if (w && !QTest::qWaitForWindowExposed(w)) qWarning("window not exposed");
    return w;
  }
  // Turns to "Solución" and waits for the solve.
  bool SolveShown(PromVWindow* w) {
    QSignalSpy solved(w, &PromVWindow::Solved);
    w->pageTabs->setCurrentIndex(1);
    return solved.count() > 0 || solved.wait(20000);
  }
  void TypeInBox(QSpinBox* box, const QString& text) {
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
  }
  // Clicks the middle of a cell in whichever part of the frozen grid shows it.
  void ClickCell(FrozenGrid* g, int row, int col) {
    QTableView* part = g;
    const bool topRow = row < 3, leftCol = col < 2;
    if (topRow && leftCol) part = g->Corner();
    else if (topRow) part = g->Top();
    else if (leftCol) part = g->Left();
    const QModelIndex idx = g->model()->index(row, col);
    part->scrollTo(idx);
    QTest::mouseClick(part->viewport(), Qt::LeftButton, {}, part->visualRect(idx).center());
  }

 private slots:
  void init() {
    ui_.otherwise = false;
    UiSeam::Install(&ui_);
  }
  void cleanup() {
    if (form_) form_->Sess().IsSaved = true;
    form_.reset();
    UiSeam::Install(nullptr);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  void opensFromMenuAndToolBarAndSolvesTheSample() {
    MainWindow& form = Form();
    QAction* command = form.Windows().Action(WinId::PromV);
    QVERIFY(command->isEnabled());
    QCOMPARE(command->shortcut(), QKeySequence(Qt::ALT | Qt::Key_0));
    QVERIFY(form.viewToolbar->actions().contains(command));
    QWidget* hidden = form.Windows().Window(WinId::PromV);
    QVERIFY(hidden && !hidden->isVisible());
    PromVWindow* w = Open();
    QVERIFY(w && w->isVisible());
    QCOMPARE(w->windowTitle(), txt::kPromVCaption);
    QCOMPARE(w->objectName(), QStringLiteral("TFProm5"));
    QCOMPARE(w->size(), QSize(765, 450));
    QCOMPARE(w->pageTabs->tabText(0), QStringLiteral("Restricciones"));
    QCOMPARE(w->pageTabs->tabText(1), QStringLiteral("Solución"));

    // The constraint grid as laid out: 6 actions + 4 columns, rows 0..3.
    QAbstractItemModel* ip = w->constraintModel;
    QCOMPARE(ip->columnCount(), 10);
    QCOMPARE(ip->rowCount(), 4);
    QCOMPARE(Cell(ip, 1, 1), QStringLiteral("Flujo Neto"));
    QCOMPARE(Cell(ip, 3, 1), QStringLiteral("Budget"));
    QCOMPARE(Cell(ip, 3, 2), QString::fromStdString(FormatFixed(25500, 2, form.NumberFormat())));
    QCOMPARE(Cell(ip, 3, 8), QStringLiteral("<="));
    QCOMPARE(Cell(ip, 3, 9), QString::fromStdString(FormatFixed(55000, 2, form.NumberFormat())));
    const int a1 = form.St().ActOrder[1];
    QCOMPARE(Cell(ip, 1, 2), QString::fromStdString(FormatFixed(form.St().Phi[a1][1], 4, form.NumberFormat())));
    QCOMPARE(w->minimumSpin->value(), 2);
    QCOMPARE(w->maximumSpin->value(), 2);

    Store expect = form.St();
    SolveAndStoreSelection(expect, expect.ScenOrder[1]);
    QVERIFY(SolveShown(w));
    QCOMPARE(w->statusEdit->text(), QStringLiteral("Terminado!"));
    QVERIFY(form.St().OptimalSelection == expect.OptimalSelection);
    QCOMPARE(form.St().OptimalValue, expect.OptimalValue);
    QVERIFY(!form.St().PromVDirty);
    QAbstractItemModel* act = w->actionModel;
    QCOMPARE(act->rowCount(), 8);
    QCOMPARE(Cell(act, 0, 3), QStringLiteral("Optimo"));
    QCOMPARE(Cell(act, 1, 2), QStringLiteral("Total:"));
    int si = 0;
    for (int r = 2; r < 8; ++r) si += Cell(act, r, 3) == QStringLiteral("Si");
    QCOMPARE(si, 2);
    QAbstractItemModel* cg = w->solutionConstraintModel;
    QCOMPARE(cg->rowCount(), 5);
    QCOMPARE(Cell(cg, 0, 1), QStringLiteral("Optimo"));
    QCOMPARE(w->solutionConstraintGrid->columnSpan(0, 1), 3);
    QCOMPARE(w->solutionConstraintGrid->columnSpan(0, 4), 3);
    QCOMPARE(Cell(cg, 4, 0), QStringLiteral("Budget"));
    QCOMPARE(Cell(cg, 4, 1), QString::fromStdString(FormatFixed(expect.OptimalLHS[3], 2, form.NumberFormat())));

    // Closing hides; the command shows it again on its first tab.
    w->close();
    QVERIFY(!form.Windows().WindowOpen(WinId::PromV));
    command->trigger();
    QVERIFY(w->isVisible());
    QCOMPARE(w->pageTabs->currentIndex(), 0);
  }

  void addAndDeleteConstraints() {
    MainWindow& form = Form([](Store& st) { NewProblem(st, 4, 2, 1); });
    PromVWindow* w = Open();
    QVERIFY(form.Sess().IsSaved);
    QTest::mouseClick(w->addConstraintButton, Qt::LeftButton);
    QCOMPARE(form.St().NConstraints, 3);
    QVERIFY(!form.Sess().IsSaved);  // kept with the problem: not saved
    QCOMPARE(w->constraintModel->rowCount(), 4);
    QCOMPARE(Cell(w->constraintModel, 3, 1), QStringLiteral("restricción 3"));
    QCOMPARE(Cell(w->constraintModel, 3, 6), QStringLiteral(">="));
    for (int c = 2; c <= 5; ++c) QCOMPARE(Cell(w->constraintModel, 3, c), QString::fromStdString(FormatFixed(0, 2, form.NumberFormat())));
    QCOMPARE(Cell(w->constraintModel, 3, 7), QString::fromStdString(FormatFixed(0, 2, form.NumberFormat())));
    while (form.St().NConstraints < kMaxConstraints) w->addConstraint();
    QTest::mouseClick(w->addConstraintButton, Qt::LeftButton);  // the 51st: nothing
    QCOMPARE(form.St().NConstraints, 50);
    QCOMPARE(w->constraintModel->rowCount(), 51);

    // "Eliminar" without a selected row does nothing and asks nothing.
    QTest::mouseClick(w->deleteConstraintButton, Qt::LeftButton);
    QCOMPARE(form.St().NConstraints, 50);
    QVERIFY(ui_.questions.isEmpty());

    form.St().Constraints[4].Name = "cuatro";
    form.St().Constraints[5].Name = "cinco";
    ClickCell(w->constraintGrid, 4, 3);
    QCOMPARE(w->SelectedConstraint(), 4);
    ui_.answers = {false, true};
    QTest::mouseClick(w->deleteConstraintButton, Qt::LeftButton);  // No
    QCOMPARE(form.St().NConstraints, 50);
    QTest::mouseClick(w->deleteConstraintButton, Qt::LeftButton);  // Yes
    QCOMPARE(ui_.questions.value(0), QStringLiteral("Eliminar restricción \"cuatro\". Confirmar"));
    QCOMPARE(ui_.captions.value(0), QStringLiteral("Confirmar"));
    QCOMPARE(form.St().NConstraints, 49);
    QCOMPARE(form.St().NConstraints2, 49);
    QCOMPARE(Cell(w->constraintModel, 4, 1), QStringLiteral("cinco"));
    QCOMPARE(w->constraintModel->rowCount(), 50);
  }

  // The window's edits are steps of the one change path: undone and redone
  // to the same bytes from the main window's commands, the window refilled
  // from the store; an edit that changes nothing records nothing.
  void editsAreUndoSteps() {
    MainWindow& form = Form();
    PromVWindow* w = Open();
    const std::string original = FormatProblemFile(form.St());
    w->comboChanged(w->constraintModel->RelationCol(), 3, form.St().Constraints[3].LGE + 1);  // as it is
    w->checkBoxClicked(1, 3);  // not the active box
    QCOMPARE(form.Hist().UndoCount(), 0);
    QVERIFY(form.Sess().IsSaved);

    const int a = w->constraintModel->ActionAt(3);
    QVERIFY(w->CellValidate(3, 3, QStringLiteral("31000")));
    QTest::mouseClick(w->addConstraintButton, Qt::LeftButton);
    TypeInBox(w->maximumSpin, "4");
    QCOMPARE(form.Hist().UndoCount(), 3);
    QCOMPARE(form.undoItem->text(), QStringLiteral("Deshacer máximo"));
    const std::string edited = FormatProblemFile(form.St());

    while (form.undoItem->isEnabled()) form.undoItem->trigger();
    QCOMPARE(FormatProblemFile(form.St()), original);
    QVERIFY(form.Sess().IsSaved);
    QCOMPARE(w->constraintModel->rowCount(), 4);
    QCOMPARE(w->maximumSpin->value(), 2);
    QCOMPARE(Cell(w->constraintModel, 3, 3), QString::fromStdString(FormatFixed(form.St().Constraints[3].A[a], 2, form.NumberFormat())));

    while (form.redoItem->isEnabled()) form.redoItem->trigger();
    QCOMPARE(FormatProblemFile(form.St()), edited);
    QCOMPARE(w->constraintModel->rowCount(), 5);
    QCOMPARE(w->maximumSpin->value(), 4);
    QCOMPARE(form.St().Constraints[3].A[a], 31000.0);
  }

  void numberBoxesFollowEachOther() {
    MainWindow& form = Form([](Store& st) { NewProblem(st, 6, 2, 1); });
    PromVWindow* w = Open();
    QCOMPARE(w->minimumSpin->value(), 1);
    QCOMPARE(w->maximumSpin->value(), 6);
    QCOMPARE(w->maximumSpin->maximum(), 6);
    TypeInBox(w->maximumSpin, "3");
    QCOMPARE(form.St().Constraints[2].B, 3.0);
    TypeInBox(w->minimumSpin, "5");  // above Max: Max follows
    QCOMPARE(w->maximumSpin->value(), 5);
    QCOMPARE(form.St().Constraints[1].B, 5.0);
    QCOMPARE(form.St().Constraints[2].B, 5.0);
    TypeInBox(w->maximumSpin, "2");  // below Min: Min follows
    QCOMPARE(w->minimumSpin->value(), 2);
    QCOMPARE(form.St().Constraints[1].B, 2.0);
    QVERIFY(!form.Sess().IsSaved);

    // A non-number never reaches the store.
    form.Sess().IsSaved = true;
    TypeInBox(w->minimumSpin, "x");
    QCOMPARE(form.St().Constraints[1].B, 2.0);
    QCOMPARE(form.St().Constraints[2].B, 2.0);
  }

  void gridEditsThroughTheView() {
    MainWindow& form = Form();
    PromVWindow* w = Open();
    FrozenGrid* g = w->constraintGrid;
    auto type = [&](int row, int col, const QString& text) {
      const QModelIndex idx = w->constraintModel->index(row, col);
      g->scrollTo(idx);
      g->setCurrentIndex(idx);
      g->edit(idx);
      QLineEdit* edit = nullptr;
      for (QLineEdit* e : g->viewport()->findChildren<QLineEdit*>())
        if (e->isVisible()) edit = e;
      QVERIFY2(edit, "no editor opened");
      edit->selectAll();
      QTest::keyClicks(edit, text);
      QTest::keyClick(edit, Qt::Key_Return);
      QApplication::processEvents();
    };
    const int a = w->constraintModel->ActionAt(3);
    type(3, 3, "31000");
    QCOMPARE(form.St().Constraints[3].A[a], 31000.0);
    QVERIFY(!form.Sess().IsSaved);
    type(3, 3, "mucho");  // refused, the old value stays
    QCOMPARE(form.St().Constraints[3].A[a], 31000.0);
    type(3, 9, "60000");
    QCOMPARE(form.St().Constraints[3].B, 60000.0);

    // The active box, then "n/a" in the solution and silver in the grid.
    ClickCell(g, 3, 0);
    QVERIFY(!form.St().Constraints[3].Active);
    QCOMPARE(w->constraintModel->data(w->constraintModel->index(3, 2), Qt::ForegroundRole).value<QColor>(),
             QColor(0xC0, 0xC0, 0xC0));
    QVERIFY(SolveShown(w));
    QCOMPARE(Cell(w->solutionConstraintModel, 4, 1), QStringLiteral("n/a"));
    QCOMPARE(Cell(w->solutionConstraintModel, 4, 4), QStringLiteral("n/a"));
  }

  void toggleReevaluatesWithoutSolvingAndResetRestores() {
    MainWindow& form = Form();
    PromVWindow* w = Open();
    QVERIFY(SolveShown(w));
    const long long nodes = form.St().PromVNodes;
    QSignalSpy solved(w, &PromVWindow::Solved);
    // The first unselected active action: selecting it breaks Max = 2.
    int row = 2;
    while (Cell(w->actionModel, row, 4) != QStringLiteral("No")) ++row;
    ClickCell(w->actionGrid, row, 4);
    QCOMPARE(Cell(w->actionModel, row, 4), QStringLiteral("Yes"));
    QVERIFY(!form.St().CompareFeasible);
    QCOMPARE(w->actionModel->data(w->actionModel->index(0, 4), Qt::BackgroundRole).value<QBrush>().color(),
             QColor(0xFF, 0, 0));
    QCOMPARE(form.St().CompareLHS[2], 3.0);
    QCOMPARE(w->solutionConstraintModel->data(w->solutionConstraintModel->index(3, 4), Qt::ForegroundRole).value<QColor>(),
             QColor(0xFF, 0, 0));
    QCOMPARE(solved.count(), 0);
    QCOMPARE(form.St().PromVNodes, nodes);
    QTest::mouseClick(w->resetButton, Qt::LeftButton);
    QCOMPARE(Cell(w->actionModel, row, 4), QStringLiteral("No"));
    QVERIFY(form.St().CompareSelection == form.St().OptimalSelection);
    QVERIFY(form.St().CompareFeasible);
    QCOMPARE(form.St().CompareValue, form.St().OptimalValue);
  }

  void noFeasibleSelectionShowsIt() {
    MainWindow& form = Form();
    form.St().Constraints[3].B = 100;  // no two cars that cheap
    PromVWindow* w = Open();
    QVERIFY(SolveShown(w));
    QCOMPARE(w->statusEdit->text(), QStringLiteral("Sin solución factible"));
    QCOMPARE(w->statusEdit->palette().color(QPalette::Text), QColor(0xFF, 0, 0));
    for (int a = 1; a <= form.St().Na; ++a) QCOMPARE(form.St().OptimalSelection[a], 0);
    QCOMPARE(form.St().OptimalValue, 0.0);
  }

  void longSearchShowsProgressAndStopsOnCancel() {
    MainWindow& form = Form(MakeLongSearch);
    PromVWindow* w = Open();
    QSignalSpy solved(w, &PromVWindow::Solved);
    w->pageTabs->setCurrentIndex(1);
    QCOMPARE(w->statusEdit->text(), QStringLiteral("Se calcula..."));
    QVERIFY(w->cancelButton->isVisible());
    // The window keeps answering: the node count grows while the search runs.
    QTRY_VERIFY_WITH_TIMEOUT(w->progressLabel->text().startsWith(QStringLiteral("Nodos: ")), 10000);
    const QString first = w->progressLabel->text();
    QTRY_VERIFY_WITH_TIMEOUT(w->progressLabel->text() != first, 10000);
    QVERIFY(w->Solving());
    QTest::mouseClick(w->cancelButton, Qt::LeftButton);
    QVERIFY(solved.wait(10000));
    QCOMPARE(w->statusEdit->text(), QStringLiteral("Interrumpido"));
    QVERIFY(w->progressLabel->text().startsWith(QStringLiteral("Nodos: ")));
    QCOMPARE(w->statusEdit->palette().color(QPalette::Text), QColor(0xFF, 0, 0));
    QCOMPARE(form.St().PromVStatus, static_cast<int>(SelStatus::Interrupted));
    QVERIFY(!w->cancelButton->isVisible());
    // Nothing feasible was found before the stop: every action 0.
    for (int a = 1; a <= form.St().Na; ++a) QCOMPARE(form.St().OptimalSelection[a], 0);
  }

  // A click on a "Comparar" button and a typed coefficient, far down and
  // far right, leave the frozen parts of both grids in place, and so does
  // a second problem; the buttons of row 0 open the action dialog.
  void frozenPartsStayAfterClicksAndEdits() {
    MainWindow& form = Form(MakeWide);
    PromVWindow* w = Open();
    FrozenGrid* g = w->constraintGrid;
    QVERIFY(FrozenIntact(g, 3, 2));

    const QModelIndex far = w->constraintModel->index(3, 200);
    g->scrollTo(far);
    g->setCurrentIndex(far);
    g->edit(far);
    QLineEdit* edit = nullptr;
    for (QLineEdit* e : g->viewport()->findChildren<QLineEdit*>())
      if (e->isVisible()) edit = e;
    QVERIFY(edit);
    edit->selectAll();
    QTest::keyClicks(edit, "2");
    QTest::keyClick(edit, Qt::Key_Return);
    QApplication::processEvents();
    QCOMPARE(form.St().Constraints[3].A[w->constraintModel->ActionAt(200)], 2.0);
    QVERIFY(FrozenIntact(g, 3, 2));

    QVERIFY(SolveShown(w));
    QVERIFY(FrozenIntact(w->actionGrid, 2, 2));
    const int row = 200;
    const QString before = Cell(w->actionModel, row, 4);
    ClickCell(w->actionGrid, row, 4);
    QVERIFY(Cell(w->actionModel, row, 4) != before);
    QVERIFY(FrozenIntact(w->actionGrid, 2, 2));
    w->actionGrid->grab().save(QDir::temp().filePath("orv_promv_actions.png"));

    // The action dialog on the action of a row 0 button.
    int opened = 0;
    ui_.onExec = [&](QDialog& d) {
      auto* dlg = qobject_cast<ActionDialog*>(&d);
      if (dlg && dlg->position() == 5) ++opened;
      return int(QDialog::Rejected);
    };
    w->pageTabs->setCurrentIndex(0);
    ClickCell(g, 0, 6);  // column 6: the action at position 5
    QCOMPARE(opened, 1);
    QVERIFY(FrozenIntact(g, 3, 2));

    // Another problem in the same window.
    MakeWide(form.St());
    form.RedrawWins();
    QVERIFY(FrozenIntact(g, 3, 2));
    QVERIFY(SolveShown(w));
    QVERIFY(FrozenIntact(w->actionGrid, 2, 2));
  }

  void changeOfTheProblemDropsARunningSolve() {
    MainWindow& form = Form(MakeLongSearch);
    PromVWindow* w = Open();
    QSignalSpy solved(w, &PromVWindow::Solved);
    w->pageTabs->setCurrentIndex(1);
    QVERIFY(w->Solving());
    form.RedrawWins();
    QVERIFY(!w->Solving());
    QCOMPARE(w->pageTabs->currentIndex(), 0);
    QVERIFY(form.St().PromVDirty);
    QTest::qWait(300);
    QCOMPARE(solved.count(), 0);  // the dropped result never arrives
  }
};

QTEST_MAIN(PromVWindowTest)
#include "promv_window_test.moc"
