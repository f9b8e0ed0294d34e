#include "analysis/promv_window.h"

#include <QCheckBox>
#include <QElapsedTimer>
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
#include <chrono>
#include <cmath>

#include "analysis/constraint_dialog.h"
#include "analysis/frozen_grid.h"
#include "analysis/promv_models.h"
#include "doc/recompute.h"
#include "shell/eval_delegate.h"
#include "shell/ui_seam.h"

namespace orv {

namespace {

// Button clicks of the grids. Their edits reach the window through the
// constraint model, never through Apply.
class ButtonHandler : public SheetHandler {
 public:
  explicit ButtonHandler(std::function<void(int, int)> click) : click_(std::move(click)) {}
  bool Apply(const QString&, const EditOperation&) override { return false; }
  void NotANumber(const QString&) override {}
  void ButtonClick(int col, int row) override {
    if (click_) click_(col, row);
  }
  void FoldClick(int) override {}

 private:
  std::function<void(int, int)> click_;
};

QString Q(const std::string& s) { return QString::fromStdString(s); }

void SetStatusColour(QLineEdit* ed, bool red) {
  QPalette pal = ed->palette();
  pal.setColor(QPalette::Text, red ? QColor(0xFF, 0, 0) : QColor(0, 0, 0));
  ed->setPalette(pal);
}

}  // namespace

PromVWindow::PromVWindow(Store& st, const TLocaleEntry& fmt, ApplyFn apply, QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Window), st_(st), fmt_(fmt), apply_(std::move(apply)) {
  setObjectName(QStringLiteral("TFProm5"));
  setWindowTitle(QStringLiteral("PROMETHEE V"));
  resize(765, 450);  // layout slot 8

  PCPr5 = new QTabWidget(this);
  PCPr5->setObjectName(QStringLiteral("PCPr5"));
  auto* constr = new QWidget;
  constr->setObjectName(QStringLiteral("TSConstr"));
  auto* optim = new QWidget;
  optim->setObjectName(QStringLiteral("TSOptim"));
  PCPr5->addTab(constr, QStringLiteral("Restricciones"));
  PCPr5->addTab(optim, QStringLiteral("Solución"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(PCPr5);

  // --- "Restricciones"
  EdMin = new QSpinBox;
  EdMin->setObjectName(QStringLiteral("EdMin"));
  EdMax = new QSpinBox;
  EdMax->setObjectName(QStringLiteral("EdMax"));
  for (QSpinBox* b : {EdMin, EdMax}) {
    b->setMinimum(1);
    // A typed number counts once it is complete (Enter or leaving the box).
    b->setKeyboardTracking(false);
  }
  BtAddCst = new QPushButton(QStringLiteral("Adicionar"));
  BtAddCst->setObjectName(QStringLiteral("BtAddCst"));
  BtDelCst = new QPushButton(QStringLiteral("Eliminar"));
  BtDelCst->setObjectName(QStringLiteral("BtDelCst"));
  auto* group = new QGroupBox(QStringLiteral("Restricciones"));
  auto* groupBox = new QHBoxLayout(group);
  groupBox->addWidget(BtAddCst);
  groupBox->addWidget(BtDelCst);
  auto* count = new QHBoxLayout;
  count->addWidget(new QLabel(QStringLiteral("Número de alternativas por seleccionar:")));
  count->addWidget(new QLabel(QStringLiteral("Mínimo:")));
  count->addWidget(EdMin);
  count->addWidget(new QLabel(QStringLiteral("Máximo:")));
  count->addWidget(EdMax);
  count->addStretch();
  count->addWidget(group);

  IPModel = new ConstraintGridModel(st_, fmt_, this);
  IPModel->SetHandler(this);
  IPGrid = new FrozenGrid(3, 2);
  IPGrid->setObjectName(QStringLiteral("IPGrid"));
  IPGrid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed);
  ipHandler_ = std::make_unique<ButtonHandler>([this](int c, int r) { ButtonClick(c, r); });
  IPGrid->SetDelegates([this](QObject* parent) { return new EvalDelegate(*ipHandler_, parent); });
  IPGrid->SetRowHeight(22);
  IPGrid->SetDefaultColumnWidth(70);
  IPGrid->setModel(IPModel);
  auto* constrBox = new QVBoxLayout(constr);
  constrBox->addLayout(count);
  constrBox->addWidget(IPGrid, 1);

  // --- "Solución"
  EdStatus = new QLineEdit;
  EdStatus->setObjectName(QStringLiteral("EdStatus"));
  EdStatus->setReadOnly(true);
  EdStatus->setMaximumWidth(180);
  LblProgress = new QLabel;
  LblProgress->setObjectName(QStringLiteral("LblProgress"));
  BtCancel = new QPushButton(QStringLiteral("Cancelar"));
  BtCancel->setObjectName(QStringLiteral("BtCancel"));
  BtCancel->setVisible(false);
  BtReset = new QPushButton(QStringLiteral("Reset"));
  BtReset->setObjectName(QStringLiteral("BtReset"));
  CBShowRanking = new QCheckBox(QStringLiteral("Desplegar ordenamiento PROMETHEE II"));
  CBShowRanking->setObjectName(QStringLiteral("CBShowRanking"));
  CBShowRanking->setEnabled(false);
  auto* statusRow = new QHBoxLayout;
  statusRow->addWidget(new QLabel(QStringLiteral("Status:")));
  statusRow->addWidget(EdStatus);
  statusRow->addWidget(LblProgress);
  statusRow->addWidget(BtCancel);
  statusRow->addStretch();
  statusRow->addWidget(BtReset);
  statusRow->addWidget(CBShowRanking);

  ActModel = new SolutionActionsModel(st_, fmt_, this);
  actHandler_ = std::make_unique<ButtonHandler>([this](int c, int r) { ActButtonClick(c, r); });
  ActGrid = new FrozenGrid(2, 2);
  ActGrid->setObjectName(QStringLiteral("ActGrid"));
  ActGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ActGrid->SetDelegates(
      [this](QObject* parent) { return new EvalDelegate(*actHandler_, parent); });
  ActGrid->SetRowHeight(22);
  ActGrid->SetDefaultColumnWidth(64);
  ActGrid->setModel(ActModel);
  ActGrid->SetColumnWidth(0, 100);
  ActGrid->SetColumnWidth(1, 25);

  ConstrModel = new SolutionConstraintsModel(st_, fmt_, this);
  constrHandler_ = std::make_unique<ButtonHandler>(nullptr);
  auto* constrDelegate = new EvalDelegate(*constrHandler_, this);
  ConstrGrid = new QTableView;
  ConstrGrid->setObjectName(QStringLiteral("ConstrGrid"));
  ConstrGrid->horizontalHeader()->hide();
  ConstrGrid->verticalHeader()->hide();
  ConstrGrid->verticalHeader()->setDefaultSectionSize(22);
  ConstrGrid->horizontalHeader()->setDefaultSectionSize(60);
  ConstrGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ConstrGrid->setItemDelegate(constrDelegate);
  ConstrGrid->setModel(ConstrModel);
  connect(ConstrModel, &QAbstractItemModel::modelReset, this, [this] {
    if (ConstrModel->rowCount() < 1) return;
    ConstrGrid->setSpan(0, 1, 1, 3);
    ConstrGrid->setSpan(0, 4, 1, 3);
    ConstrGrid->setColumnWidth(0, 100);
    ConstrGrid->setColumnWidth(2, 30);
    ConstrGrid->setColumnWidth(5, 30);
  });

  auto* grids = new QHBoxLayout;
  grids->addWidget(ActGrid, 0);
  grids->addWidget(ConstrGrid, 1);
  ActGrid->setMinimumWidth(100 + 25 + 3 * 64 + 24);
  auto* optimBox = new QVBoxLayout(optim);
  optimBox->addLayout(statusRow);
  optimBox->addLayout(grids, 1);

  connect(PCPr5, &QTabWidget::currentChanged, this, &PromVWindow::PCPr5Change);
  connect(EdMin, &QSpinBox::valueChanged, this, &PromVWindow::EdMinChange);
  connect(EdMax, &QSpinBox::valueChanged, this, &PromVWindow::EdMaxChange);
  connect(BtAddCst, &QPushButton::clicked, this, &PromVWindow::BtAddCstClick);
  connect(BtDelCst, &QPushButton::clicked, this, &PromVWindow::BtDelCstClick);
  connect(BtReset, &QPushButton::clicked, this, &PromVWindow::BtResetClick);
  connect(BtCancel, &QPushButton::clicked, this, &PromVWindow::BtCancelClick);
  connect(IPGrid, &FrozenGrid::CellClicked, this, &PromVWindow::IPGridClickCell);
}

PromVWindow::~PromVWindow() {
  // No worker may post to a dead window.
  for (Worker& w : workers_)
    if (auto job = w.job.lock()) job->cancel = true;
  for (Worker& w : workers_)
    if (w.thread) w.thread->wait();
}

// ---------------------------------------------------------------- filling

void PromVWindow::FormShow() {
  if (editing_) return;
  DropSolve();
  {
    QSignalBlocker block(PCPr5);
    PCPr5->setCurrentIndex(0);
  }
  SetBoxes();
  IPGrid->ClearColumnWidths();
  IPModel->Reset();
  IPGrid->SetColumnWidth(0, 25);
  IPGrid->SetColumnWidth(1, 100);
  IPGrid->SetColumnWidth(IPModel->RelationCol(), 40);
  IPGrid->SetColumnWidth(IPModel->RhsCol(), 70);
  selectedRow_ = 0;
}

void PromVWindow::SetBoxes() {
  // The change handlers must not see the form filling the boxes.
  QSignalBlocker bMin(EdMin), bMax(EdMax);
  const int n = std::max(st_.NaActive, 1);
  EdMin->setMaximum(n);
  EdMax->setMaximum(n);
  if (st_.NConstraints >= 2) {
    EdMin->setValue(static_cast<int>(std::nearbyint(st_.Constraints[1].B)));
    EdMax->setValue(static_cast<int>(std::nearbyint(st_.Constraints[2].B)));
  }
}

// ---------------------------------------------------------------- edits

bool PromVWindow::Edit(const QString& caption, const EditOperation& op) {
  // A change of the problem makes a running search pointless.
  DropSolve();
  // The shell's refresh after the change must not refill the grid being
  // edited: the window redraws what changed itself.
  editing_ = true;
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

void PromVWindow::EdMinChange(int value) {
  Edit(QStringLiteral("mínimo"), [value](Store& st) { return SetSelectionMin(st, value); });
  SetBoxes();  // what was stored, the other bound included
}

void PromVWindow::EdMaxChange(int value) {
  Edit(QStringLiteral("máximo"), [value](Store& st) { return SetSelectionMax(st, value); });
  SetBoxes();
}

void PromVWindow::BtAddCstClick() {
  if (st_.NConstraints >= kMaxConstraints) return;
  if (Edit(QStringLiteral("adicionar restricción"), [](Store& st) { return AddConstraint(st); }))
    IPModel->Reset();
}

void PromVWindow::BtDelCstClick() {
  const int r = selectedRow_;
  if (r < 3 || r > st_.NConstraints) return;
  const QString question = QStringLiteral("Eliminar restricción \"") +
                           Q(st_.Constraints[r].Name) + QStringLiteral("\". Confirmar");
  if (!Ui().ConfirmPlain(this, QStringLiteral("Confirmar"), question)) return;
  if (!Edit(QStringLiteral("eliminar restricción"),
            [r](Store& st) { return DeleteConstraint(st, r); }))
    return;
  if (selectedRow_ > st_.NConstraints) selectedRow_ = 0;
  IPModel->Reset();
}

bool PromVWindow::CellValidate(int col, int row, const QString& text) {
  if (row < 3 || row > st_.NConstraints) return false;
  const int a = IPModel->ActionAt(col);
  if (!a && col != IPModel->RhsCol()) return false;
  double v = 0;
  if (!ParseNumber(text.trimmed().toStdString(), fmt_, v) || !std::isfinite(v)) return false;
  // The same value again is no change, and no refusal either.
  Edit(QStringLiteral("restricción"),
       [row, a, v](Store& st) { return SetConstraintValue(st, row, a, v); });
  IPModel->RedrawRow(row);
  return true;
}

void PromVWindow::ComboChange(int col, int row, int index) {
  if (row < 3 || row > st_.NConstraints || col != IPModel->RelationCol()) return;
  if (index < 0 || index > 2) return;
  Edit(QStringLiteral("restricción"),
       [row, index](Store& st) { return SetConstraintRelation(st, row, index - 1); });
  IPModel->RedrawRow(row);
}

void PromVWindow::CheckBoxClick(int col, int row) {
  if (col != 0 || row < 3 || row > st_.NConstraints) return;
  const bool on = !st_.Constraints[row].Active;
  Edit(QStringLiteral("restricción"),
       [row, on](Store& st) { return SetConstraintActive(st, row, on); });
  IPModel->RedrawRow(row);
}

void PromVWindow::ButtonClick(int col, int row) {
  // Row 0's action buttons wait for the action dialog.
  if (col != 1 || row < 3 || row > st_.NConstraints) return;
  const TConstraint& k = st_.Constraints[row];
  ConstraintTexts texts{k.Name, k.Short, k.Desc, k.Active};
  ConstraintDialog dlg(texts, this);
  Ui().Exec(dlg);
  // What the dialog holds when it closes is one step.
  Edit(QStringLiteral("restricción"),
       [row, &texts](Store& st) { return SetConstraintTexts(st, row, texts); });
  IPModel->RedrawRow(row);
}

void PromVWindow::IPGridClickCell(const QModelIndex& index) {
  const int r = index.row();
  selectedRow_ = r >= 3 && r <= st_.NConstraints ? r : 0;
}

// ---------------------------------------------------------------- solving

void PromVWindow::PCPr5Change(int index) {
  if (index == 1 && st_.PromVDirty && !job_) Solve();
}

void PromVWindow::Solve() {
  EdStatus->setText(QStringLiteral("Se calcula..."));
  SetStatusColour(EdStatus, false);
  LblProgress->clear();
  BtCancel->setVisible(true);
  BtReset->setEnabled(false);
  ActModel->Clear();
  ConstrModel->Clear();

  auto job = std::make_shared<Job>();
  job->form = BuildSelectionForm(st_, PromVScenario(st_));
  job_ = job;
  std::erase_if(workers_, [](const Worker& w) { return w.thread.isNull(); });
  QThread* thread = QThread::create([this, job] {
    SelControl control;
    control.cancel = &job->cancel;
    // A few reports a second, whatever the size of a node.
    auto last = std::chrono::steady_clock::now();
    control.progressEvery = 64;
    control.progress = [this, job, &last](std::int64_t nodes, bool has, double best) {
      const auto now = std::chrono::steady_clock::now();
      if (now - last < std::chrono::milliseconds(200)) return;
      last = now;
      QMetaObject::invokeMethod(this, [this, job, nodes, has, best] {
        if (job != job_) return;
        QString text = QStringLiteral("Nodos: ") + Q(FormatFixed(static_cast<double>(nodes), 0, fmt_));
        if (has) text += QStringLiteral("   Mejor: ") + Q(FormatFixed(best, 4, fmt_));
        LblProgress->setText(text);
      }, Qt::QueuedConnection);
    };
    const SelResult result = SolveSelection(job->form, control);
    QMetaObject::invokeMethod(this, [this, job, result] { Finished(job, result); },
                              Qt::QueuedConnection);
  });
  connect(thread, &QThread::finished, thread, &QObject::deleteLater);
  workers_.push_back({thread, job});
  thread->start();
}

void PromVWindow::Finished(const std::shared_ptr<Job>& job, const SelResult& result) {
  if (job != job_) return;  // the problem changed meanwhile: the result is stale
  job_.reset();
  StoreSelection(st_, job->form, result);
  BtCancel->setVisible(false);
  BtReset->setEnabled(true);
  ShowStatus();
  ActModel->Fill();
  ConstrModel->Fill();
  emit Solved();
}

void PromVWindow::ShowStatus() {
  const auto status = static_cast<SelStatus>(st_.PromVStatus);
  if (status == SelStatus::Optimal) {
    EdStatus->setText(QStringLiteral("Terminado!"));
  } else {
    EdStatus->setText(status == SelStatus::Infeasible ? QStringLiteral("Sin solución factible")
                                                      : QStringLiteral("Interrumpido"));
  }
  SetStatusColour(EdStatus, status != SelStatus::Optimal);
  LblProgress->setText(QStringLiteral("Nodos: ") +
                       Q(FormatFixed(static_cast<double>(st_.PromVNodes), 0, fmt_)));
}

void PromVWindow::BtCancelClick() {
  // The worker stops at the next node and reports its best selection.
  if (job_) job_->cancel = true;
}

void PromVWindow::DropSolve() {
  if (!job_) return;
  job_->cancel = true;
  job_.reset();
  st_.PromVDirty = true;
  BtCancel->setVisible(false);
  BtReset->setEnabled(true);
  EdStatus->clear();
  LblProgress->clear();
}

void PromVWindow::hideEvent(QHideEvent* e) {
  if (!e->spontaneous()) DropSolve();
  QWidget::hideEvent(e);
}

// ---------------------------------------------------------------- comparison

void PromVWindow::ActButtonClick(int col, int row) {
  const int a = ActModel->ActionAt(row);
  if (col != 4 || !a || !ActionEffActive(st_, a) || job_) return;
  if (a >= static_cast<int>(st_.CompareSelection.size())) return;
  st_.CompareSelection[a] = st_.CompareSelection[a] == 1 ? 0 : 1;
  EvaluateComparison(st_);
  ActModel->Toggled(a);
  ConstrModel->RedrawComparison();
}

void PromVWindow::BtResetClick() {
  if (job_ || !ActModel->Filled()) return;
  st_.CompareSelection = st_.OptimalSelection;
  EvaluateComparison(st_);
  ActModel->Fill();
  ConstrModel->RedrawComparison();
}

}  // namespace orv
