/*
 * Hosts the PROMETHEE V window: a constraints tab whose grid and spin boxes edit the store, and a
 * solution tab that runs the selection search on a worker thread. Every change to the problem goes
 * through Edit, which first drops any running search and sets editing_ so the shell's refill
 * leaves the grid alone; the window then redraws the touched row or resets the model itself.
 * Opening the solution tab starts Solve when PromVDirty is set. The worker posts progress and its
 * result back to the GUI thread, and Finished keeps the result only if its job is still job_.
 * Comparison toggles change the store directly, outside Edit.
 */
#include "analysis/promv_window.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QThread>
#include <QVBoxLayout>
#include <cmath>

#include "analysis/constraint_dialog.h"
#include "analysis/frozen_grid.h"
#include "analysis/promv_models.h"
#include "doc/recompute.h"
#include "shell/eval_delegate.h"
#include "shell/ui_seam.h"
#include "views/qt_convert.h"
#include "analysis/analysis_texts.h"

namespace orv {

namespace {

// Button clicks of the grids. Their edits reach the window through the
// constraint model, never through Apply.
class ButtonHandler : public SheetHandler {
 public:
  // Forwards grid button clicks to a window method. Apply refuses because cell edits reach the
  // window through the constraint model's handler instead. A null callback makes the buttons do
  // nothing.
  explicit ButtonHandler(std::function<void(int, int)> click) : click_(std::move(click)) {}
  bool Apply(const QString&, const EditOperation&) override { return false; }
  void NotANumber(const QString&) override {}
  void buttonClicked(int col, int row) override {
    if (click_) click_(col, row);
  }
  void foldClicked(int) override {}

 private:
  std::function<void(int, int)> click_;
};

}  // namespace

// Shows the node count with no decimals, then the best value and the bound with four decimals,
// each only when the search has one.
QString PromVWindow::ProgressText(const SelProgress& p) const {
  QString text = QStringLiteral("Nodos: ") + Q(FormatFixed(static_cast<double>(p.nodes), 0, fmt_));
  if (p.hasBest) text += QStringLiteral("   Mejor: ") + Q(FormatFixed(p.best, 4, fmt_));
  if (p.hasBound) text += QStringLiteral("   Cota: ") + Q(FormatFixed(p.bound, 4, fmt_));
  return text;
}

namespace {

// Red text marks a status other than Optimal; black is used otherwise.
void SetStatusColour(QLineEdit* ed, bool red) {
  QPalette pal = ed->palette();
  pal.setColor(QPalette::Text, red ? QColor(0xFF, 0, 0) : QColor(0, 0, 0));
  ed->setPalette(pal);
}

}  // namespace

PromVWindow::PromVWindow(Store& st, const TLocaleEntry& fmt, ApplyFn apply, QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Window), st_(st), fmt_(fmt), apply_(std::move(apply)) {
  setObjectName(QStringLiteral("TFProm5"));
  setWindowTitle(txt::kPromVCaption);
  resize(765, 450);  // layout slot 8

  pageTabs = new QTabWidget(this);
  pageTabs->setObjectName(QStringLiteral("PCPr5"));
  auto* constr = new QWidget;
  constr->setObjectName(QStringLiteral("TSConstr"));
  auto* optim = new QWidget;
  optim->setObjectName(QStringLiteral("TSOptim"));
  pageTabs->addTab(constr, QStringLiteral("Restricciones"));
  pageTabs->addTab(optim, QStringLiteral("Solución"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(pageTabs);

  // --- "Restricciones"
  minimumSpin = new QSpinBox;
  minimumSpin->setObjectName(QStringLiteral("EdMin"));
  maximumSpin = new QSpinBox;
  maximumSpin->setObjectName(QStringLiteral("EdMax"));
  // Both boxes have a minimum of 1; SetBoxes later sets their maxima from the number of active
  // actions.
  for (QSpinBox* b : {minimumSpin, maximumSpin}) {
    b->setMinimum(1);
    // A typed number counts once it is complete (Enter or leaving the box).
    b->setKeyboardTracking(false);
  }
  addConstraintButton = new QPushButton(QStringLiteral("Adicionar"));
  addConstraintButton->setObjectName(QStringLiteral("BtAddCst"));
  deleteConstraintButton = new QPushButton(QStringLiteral("Eliminar"));
  deleteConstraintButton->setObjectName(QStringLiteral("BtDelCst"));
  auto* group = new QGroupBox(QStringLiteral("Restricciones"));
  auto* groupBox = new QHBoxLayout(group);
  groupBox->addWidget(addConstraintButton);
  groupBox->addWidget(deleteConstraintButton);
  auto* count = new QHBoxLayout;
  count->addWidget(new QLabel(QStringLiteral("Número de alternativas por seleccionar:")));
  count->addWidget(new QLabel(QStringLiteral("Mínimo:")));
  count->addWidget(minimumSpin);
  count->addWidget(new QLabel(QStringLiteral("Máximo:")));
  count->addWidget(maximumSpin);
  count->addStretch();
  count->addWidget(group);

  constraintModel = new ConstraintGridModel(st_, fmt_, this);
  constraintModel->CurrentTab = [this] { return CurrentTab(); };
  // The window itself receives the constraint grid's edits through the ConstraintEdits interface.
  constraintModel->SetHandler(this);
  constraintGrid = new FrozenGrid(3, 2);
  constraintGrid->setObjectName(QStringLiteral("IPGrid"));
  // Any key starts an editor; the model's flags decide which cells can be edited.
  constraintGrid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed);
  // The delegates keep a reference to this handler, so the window owns it for its whole life.
  ipHandler_ = std::make_unique<ButtonHandler>([this](int c, int r) { buttonClicked(c, r); });
  constraintGrid->SetDelegates([this](QObject* parent) { return new EvalDelegate(*ipHandler_, parent); });
  constraintGrid->SetRowHeight(22);
  constraintGrid->SetDefaultColumnWidth(70);
  constraintGrid->setModel(constraintModel);
  auto* constrBox = new QVBoxLayout(constr);
  constrBox->addLayout(count);
  constrBox->addWidget(constraintGrid, 1);

  // --- "Solución"
  statusEdit = new QLineEdit;
  statusEdit->setObjectName(QStringLiteral("EdStatus"));
  statusEdit->setReadOnly(true);
  statusEdit->setMaximumWidth(180);
  progressLabel = new QLabel;
  progressLabel->setObjectName(QStringLiteral("LblProgress"));
  cancelButton = new QPushButton(QStringLiteral("Cancelar"));
  cancelButton->setObjectName(QStringLiteral("BtCancel"));
  cancelButton->setVisible(false);
  resetButton = new QPushButton(QStringLiteral("Reset"));
  resetButton->setObjectName(QStringLiteral("BtReset"));
  showRankingCheck = new QCheckBox(QStringLiteral("Desplegar ordenamiento PROMETHEE II"));
  showRankingCheck->setObjectName(QStringLiteral("CBShowRanking"));
  showRankingCheck->setEnabled(false);
  auto* statusRow = new QHBoxLayout;
  statusRow->addWidget(new QLabel(QStringLiteral("Status:")));
  statusRow->addWidget(statusEdit);
  statusRow->addWidget(progressLabel);
  statusRow->addWidget(cancelButton);
  statusRow->addStretch();
  statusRow->addWidget(resetButton);
  statusRow->addWidget(showRankingCheck);

  actionModel = new SolutionActionsModel(st_, fmt_, this);
  actHandler_ = std::make_unique<ButtonHandler>([this](int c, int r) { actionButtonClicked(c, r); });
  actionGrid = new FrozenGrid(2, 2);
  actionGrid->setObjectName(QStringLiteral("ActGrid"));
  // Nothing is edited in this grid: the only interaction is the comparison buttons, handled by
  // actionButtonClicked.
  actionGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  actionGrid->SetDelegates(
      [this](QObject* parent) { return new EvalDelegate(*actHandler_, parent); });
  actionGrid->SetRowHeight(22);
  actionGrid->SetDefaultColumnWidth(64);
  actionGrid->setModel(actionModel);
  actionGrid->SetColumnWidth(0, 100);
  actionGrid->SetColumnWidth(1, 25);

  solutionConstraintModel = new SolutionConstraintsModel(st_, fmt_, this);
  // A null click callback: the constraint names in this grid are painted as buttons but do
  // nothing.
  constrHandler_ = std::make_unique<ButtonHandler>(nullptr);
  auto* constrDelegate = new EvalDelegate(*constrHandler_, this);
  solutionConstraintGrid = new QTableView;
  solutionConstraintGrid->setObjectName(QStringLiteral("ConstrGrid"));
  solutionConstraintGrid->horizontalHeader()->hide();
  solutionConstraintGrid->verticalHeader()->hide();
  solutionConstraintGrid->verticalHeader()->setDefaultSectionSize(22);
  solutionConstraintGrid->horizontalHeader()->setDefaultSectionSize(60);
  solutionConstraintGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  solutionConstraintGrid->setItemDelegate(constrDelegate);
  solutionConstraintGrid->setModel(solutionConstraintModel);
  // Spans and widths are set again after each reset, since Clear and Fill both reset the model; an
  // empty model during a solve is skipped. In row 0 the spans join columns 1..3 under Optimo and
  // columns 4..6 under Comparar.
  connect(solutionConstraintModel, &QAbstractItemModel::modelReset, this, [this] {
    if (solutionConstraintModel->rowCount() < 1) return;
    solutionConstraintGrid->setSpan(0, 1, 1, 3);
    solutionConstraintGrid->setSpan(0, 4, 1, 3);
    solutionConstraintGrid->setColumnWidth(0, 100);
    solutionConstraintGrid->setColumnWidth(2, 30);
    solutionConstraintGrid->setColumnWidth(5, 30);
  });

  auto* grids = new QHBoxLayout;
  grids->addWidget(actionGrid, 0);
  grids->addWidget(solutionConstraintGrid, 1);
  // Room for the name column (100), the shape column (25) and three 64-wide columns, plus 24: 341
  // in all.
  actionGrid->setMinimumWidth(100 + 25 + 3 * 64 + 24);
  auto* optimBox = new QVBoxLayout(optim);
  optimBox->addLayout(statusRow);
  optimBox->addLayout(grids, 1);

  // Switching tabs can start a solve through showPage; refill blocks this signal when it selects
  // the first tab.
  connect(pageTabs, &QTabWidget::currentChanged, this, &PromVWindow::showPage);
  connect(minimumSpin, &QSpinBox::valueChanged, this, &PromVWindow::minimumChanged);
  connect(maximumSpin, &QSpinBox::valueChanged, this, &PromVWindow::maximumChanged);
  connect(addConstraintButton, &QPushButton::clicked, this, &PromVWindow::addConstraint);
  connect(deleteConstraintButton, &QPushButton::clicked, this, &PromVWindow::deleteConstraint);
  connect(resetButton, &QPushButton::clicked, this, &PromVWindow::resetConstraints);
  connect(cancelButton, &QPushButton::clicked, this, &PromVWindow::cancelSolve);
  connect(constraintGrid, &FrozenGrid::cellClicked, this, &PromVWindow::constraintCellClicked);
}

PromVWindow::~PromVWindow() {
  // No worker may post to a dead window.
  for (Worker& w : workers_)
    if (auto job = w.job.lock()) job->cancel = true;
  // Every job is cancelled before any thread is waited on, so waiting for one thread does not
  // delay the stop of the others. Entries whose thread pointer is null are skipped.
  for (Worker& w : workers_)
    if (w.thread) w.thread->wait();
}

// ---------------------------------------------------------------- filling

void PromVWindow::refill() {
  // Skips the refill that the shell triggers during the window's own Edit; the window redraws
  // those changes itself.
  if (editing_) return;
  DropSolve();
  {
    // Signals are blocked so that going back to the first tab does not reach showPage.
    QSignalBlocker block(pageTabs);
    pageTabs->setCurrentIndex(0);
  }
  SetBoxes();
  // Widths are cleared before the reset and set after it, because the relation and right-hand-side
  // columns move with Na.
  constraintGrid->ClearColumnWidths();
  constraintModel->Reset();
  constraintGrid->SetColumnWidth(0, 25);
  constraintGrid->SetColumnWidth(1, 100);
  constraintGrid->SetColumnWidth(constraintModel->RelationCol(), 40);
  constraintGrid->SetColumnWidth(constraintModel->RhsCol(), 70);
  // Row numbers may now point to other constraints, so no row stays selected for deletion.
  selectedRow_ = 0;
}

void PromVWindow::SetBoxes() {
  // The change handlers must not see the form filling the boxes.
  QSignalBlocker bMin(minimumSpin), bMax(maximumSpin);
  // At least 1, so the maxima never fall below the minimum of 1 set in the constructor. Example: 4
  // active actions allow 1..4.
  const int n = std::max(st_.NaActive, 1);
  minimumSpin->setMaximum(n);
  maximumSpin->setMaximum(n);
  if (st_.NConstraints >= 2) {
    // The right-hand sides of constraints 1 and 2 fill the boxes, rounded to the nearest integer:
    // 2.6 shows as 3.
    minimumSpin->setValue(static_cast<int>(std::nearbyint(st_.Constraints[1].B)));
    maximumSpin->setValue(static_cast<int>(std::nearbyint(st_.Constraints[2].B)));
  }
}

// ---------------------------------------------------------------- edits

bool PromVWindow::Edit(const QString& caption, const EditOperation& op) {
  // A change of the problem makes a running search pointless.
  DropSolve();
  // The shell's refresh after the change must not refill the grid being
  // edited: the window redraws what changed itself.
  editing_ = true;
  // Without apply_, op changes the store directly and ComputeAfterChange runs only when op returns
  // a change; an empty change counts as refused.
  bool done = false;
  if (apply_) {
    done = apply_(caption, op);
  } else if (const Change change = op(st_)) {
    ComputeAfterChange(st_, change);
    done = true;
  }
  editing_ = false;
  return done;
}

void PromVWindow::minimumChanged(int value) {
  // The result of Edit is ignored: SetBoxes below shows the stored values either way, which undoes
  // a refused value.
  Edit(QStringLiteral("mínimo"), [value](Store& st) { return SetSelectionMin(st, value); });
  SetBoxes();  // what was stored, the other bound included
}

void PromVWindow::maximumChanged(int value) {
  Edit(QStringLiteral("máximo"), [value](Store& st) { return SetSelectionMax(st, value); });
  SetBoxes();
}

void PromVWindow::addConstraint() {
  // At the cap the button does nothing.
  if (st_.NConstraints >= kMaxConstraints) return;
  // The model is reset only on success, since a new row appears.
  if (Edit(QStringLiteral("adicionar restricción"), [](Store& st) { return AddConstraint(st); }))
    constraintModel->Reset();
}

void PromVWindow::deleteConstraint() {
  const int r = selectedRow_;
  // Only user constraint rows can be deleted; 0, meaning nothing is selected, fails this test.
  if (r < 3 || r > st_.NConstraints) return;
  const QString question = QStringLiteral("Eliminar restricción \"") +
                           Q(st_.Constraints[r].Name) + QStringLiteral("\". Confirmar");
  if (!Ui().ConfirmPlain(this, QStringLiteral("Confirmar"), question)) return;
  if (!Edit(QStringLiteral("eliminar restricción"),
            [r](Store& st) { return DeleteConstraint(st, r); }))
    return;
  // A selection past the new last row is cleared; a lower one keeps its row number, which may now
  // hold the next constraint.
  if (selectedRow_ > st_.NConstraints) selectedRow_ = 0;
  constraintModel->Reset();
}

bool PromVWindow::CellValidate(int col, int row, const QString& text) {
  // Returning false makes setData refuse the text.
  if (row < 3 || row > st_.NConstraints) return false;
  const int a = constraintModel->ActionAt(col);
  // Action columns and the right-hand side take numbers, while the relation goes through
  // comboChanged. For the right-hand side a is 0.
  if (!a && col != constraintModel->RhsCol()) return false;
  double v = 0;
  // The text is parsed with the locale format; unparsable, infinite and NaN values are refused.
  if (!ParseNumber(text.trimmed().toStdString(), fmt_, v) || !std::isfinite(v)) return false;
  // The same value again is no change, and no refusal either.
  Edit(QStringLiteral("restricción"),
       [row, a, v](Store& st) { return SetConstraintValue(st, row, a, v); });
  // The row is redrawn either way, so a refused edit shows the stored value again.
  constraintModel->RedrawRow(row);
  return true;
}

void PromVWindow::comboChanged(int col, int row, int index) {
  if (row < 3 || row > st_.NConstraints || col != constraintModel->RelationCol()) return;
  // Combo index 0..2 becomes relation -1..1, the inverse of ListIndexRole.
  if (index < 0 || index > 2) return;
  Edit(QStringLiteral("restricción"),
       [row, index](Store& st) { return SetConstraintRelation(st, row, index - 1); });
  constraintModel->RedrawRow(row);
}

void PromVWindow::checkBoxClicked(int col, int row) {
  if (col != 0 || row < 3 || row > st_.NConstraints) return;
  // The new state is the opposite of the stored state, not of what the view shows.
  const bool on = !st_.Constraints[row].Active;
  Edit(QStringLiteral("restricción"),
       [row, on](Store& st) { return SetConstraintActive(st, row, on); });
  constraintModel->RedrawRow(row);
}

void PromVWindow::buttonClicked(int col, int row) {
  if (row == 0) {
    // The action dialog is modal; the shell's refresh after its edits
    // refills this grid.
    if (constraintModel->ActionAt(col) && OpenAction) OpenAction(col - 1);
    return;
  }
  if (col != 1 || row < 3 || row > st_.NConstraints) return;
  const TConstraint& k = st_.Constraints[row];
  // The dialog works on this local copy of the texts; the store changes only through the Edit
  // below.
  ConstraintTexts texts{k.Name, k.Short, k.Desc, k.Active};
  ConstraintDialog dlg(texts, this);
  Ui().Exec(dlg);
  // What the dialog holds when it closes is one step.
  Edit(QStringLiteral("restricción"),
       [row, &texts](Store& st) { return SetConstraintTexts(st, row, texts); });
  constraintModel->RedrawRow(row);
}

void PromVWindow::constraintCellClicked(const QModelIndex& index) {
  const int r = index.row();
  // Remembers a user constraint row for deleteConstraint; a click anywhere else clears it.
  selectedRow_ = r >= 3 && r <= st_.NConstraints ? r : 0;
}

// ---------------------------------------------------------------- solving

void PromVWindow::showPage(int index) {
  // Solves only when the solution tab opens, the stored solution is out of date and no search is
  // running.
  if (index == 1 && st_.PromVDirty && !job_) Solve();
}

void PromVWindow::Solve() {
  // Busy state: Cancel is shown, Reset is disabled and both solution grids are emptied until
  // Finished fills them.
  statusEdit->setText(QStringLiteral("Se calcula..."));
  SetStatusColour(statusEdit, false);
  progressLabel->clear();
  cancelButton->setVisible(true);
  resetButton->setEnabled(false);
  actionModel->Clear();
  solutionConstraintModel->Clear();

  auto job = std::make_shared<Job>();
  // The form is built on the GUI thread from the current scenario, so the worker reads only the
  // form and never the store.
  job->form = BuildSelectionForm(st_, CurrentScenario(st_));
  job_ = job;
  // Drops the entries whose thread has already ended and been deleted.
  std::erase_if(workers_, [](const Worker& w) { return w.thread.isNull(); });
  QThread* thread = QThread::create([this, job] {
    SelOptions options;
    // The thread's lambda holds the job, so the cancel flag lives as long as the worker reads it.
    options.cancel = &job->cancel;
    options.progress = [this, job](const SelProgress& p) {
      // Progress is posted to the GUI thread; reports from a job that is no longer current are
      // dropped.
      QMetaObject::invokeMethod(this, [this, job, p] {
        if (job == job_) progressLabel->setText(ProgressText(p));
      }, Qt::QueuedConnection);
    };
    const SelResult result = SolveSelection(job->form, options);
    // The result reaches Finished on the GUI thread, where the stale-job test runs.
    QMetaObject::invokeMethod(this, [this, job, result] { Finished(job, result); },
                              Qt::QueuedConnection);
  });
  // The thread deletes itself when it ends, which is why Solve and the destructor test entries for
  // null.
  connect(thread, &QThread::finished, thread, &QObject::deleteLater);
  // workers_ holds the job only weakly (the destructor locks it), so a dropped job ends with its
  // thread.
  workers_.push_back({thread, job});
  thread->start();
}

void PromVWindow::Finished(const std::shared_ptr<Job>& job, const SelResult& result) {
  if (job != job_) return;  // the problem changed meanwhile: the result is stale
  job_.reset();
  // The result is stored against job->form, the form the search actually solved.
  StoreSelection(st_, job->form, result);
  cancelButton->setVisible(false);
  resetButton->setEnabled(true);
  ShowStatus();
  // What was proven before the stop: the best value beside the bound.
  if (result.status == SelStatus::Interrupted)
    progressLabel->setText(ProgressText({result.nodes, result.hasIncumbent, result.value,
                                         result.hasBound, result.bound}));
  // Fill sets every comparison button back to Si or No and shows the rows again.
  actionModel->Fill();
  solutionConstraintModel->Fill();
  emit Solved();
}

void PromVWindow::ShowStatus() {
  const auto status = static_cast<SelStatus>(st_.PromVStatus);
  if (status == SelStatus::Optimal) {
    statusEdit->setText(QStringLiteral("Terminado!"));
  } else {
    // Any status other than Optimal or Infeasible is shown as Interrumpido.
    statusEdit->setText(status == SelStatus::Infeasible ? QStringLiteral("Sin solución factible")
                                                      : QStringLiteral("Interrumpido"));
  }
  SetStatusColour(statusEdit, status != SelStatus::Optimal);
  // Node count from the store; after an interrupted search, Finished then replaces this text with
  // the best value and the bound.
  progressLabel->setText(QStringLiteral("Nodos: ") +
                       Q(FormatFixed(static_cast<double>(st_.PromVNodes), 0, fmt_)));
}

void PromVWindow::cancelSolve() {
  // The worker stops at the next node and reports its best selection.
  if (job_) job_->cancel = true;
}

void PromVWindow::DropSolve() {
  // Unlike cancelSolve, this forgets the job, so Finished discards its result. It also marks the
  // solution dirty, so the next visit to the solution tab solves again.
  if (!job_) return;
  job_->cancel = true;
  job_.reset();
  st_.PromVDirty = true;
  cancelButton->setVisible(false);
  resetButton->setEnabled(true);
  statusEdit->clear();
  progressLabel->clear();
}

void PromVWindow::hideEvent(QHideEvent* e) {
  // Only a hide caused by the program drops the search; a spontaneous hide, one reported by the
  // window system, leaves it running.
  if (!e->spontaneous()) DropSolve();
  QWidget::hideEvent(e);
}

// ---------------------------------------------------------------- comparison

void PromVWindow::actionButtonClicked(int col, int row) {
  const int a = actionModel->ActionAt(row);
  // Acts only on comparison cells of active actions, and never while a search runs, since Finished
  // would overwrite the selections.
  if (col != 4 || !a || !ActionEffActive(st_, a) || job_) return;
  if (a >= static_cast<int>(st_.CompareSelection.size())) return;
  // 1 becomes 0 and any other value becomes 1; for example -1 turns into 1.
  st_.CompareSelection[a] = st_.CompareSelection[a] == 1 ? 0 : 1;
  // The evaluation runs before the redraws, which read the comparison fields from the store.
  EvaluateComparison(st_);
  actionModel->Toggled(a);
  solutionConstraintModel->RedrawComparison();
}

void PromVWindow::resetConstraints() {
  // There is nothing to reset while a search runs or before the first result.
  if (job_ || !actionModel->Filled()) return;
  st_.CompareSelection = st_.OptimalSelection;
  EvaluateComparison(st_);
  // Fill, not Toggled: every button goes back to Si or No.
  actionModel->Fill();
  solutionConstraintModel->RedrawComparison();
}

}  // namespace orv
