// "PROMETHEE V": the constraints of the selection ("Restricciones") and the
// optimal selection beside the user's own ("Solución"). The search runs on
// a worker thread with progress and "Cancelar"; the worker reads only the
// standard form built beforehand on the UI thread.
#pragma once

#include <QPointer>
#include <QWidget>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "engine/promv.h"
#include "files/number_format.h"
#include "model/store.h"
#include "analysis/promv_models.h"
#include "shell/eval_model.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableView;
class QThread;

namespace orv {

class EvalDelegate;
class FrozenGrid;
class ConstraintGridModel;
class SolutionActionsModel;
class SolutionConstraintsModel;

class PromVWindow : public QWidget, public ConstraintEdits, public ShownTab {
  Q_OBJECT
 public:
  // apply(caption, operation) runs an edit of the problem through the
  // shell's change path: recorded for undo, recomputed, marked not saved.
  // False when the operation refused. Without one the window edits and
  // recomputes the store itself.
  using ApplyFn = std::function<bool(const QString& caption, const EditOperation& op)>;
  PromVWindow(Store& st, const TLocaleEntry& fmt, ApplyFn apply, QWidget* mainWindow);
  ~PromVWindow() override;

  // First tab, number boxes and constraint grid from the store; drops a
  // running solve. The shell's refresh after every change but the window's
  // own edits, which redraw what they changed.
  void refill();
  // Opens the action dialog on the action at a display position (the
  // buttons of row 0); set by the shell.
  std::function<void(int pos)> OpenAction;
  bool Solving() const { return job_ != nullptr; }

  // Commands, for the tests.
  void addConstraint();
  void deleteConstraint();
  void resetConstraints();
  void cancelSolve();
  int SelectedConstraint() const { return selectedRow_; }

  // constraintGrid's edits and clicks.
  bool CellValidate(int col, int row, const QString& text) override;
  void comboChanged(int col, int row, int index) override;
  void checkBoxClicked(int col, int row) override;
  void buttonClicked(int col, int row);

  QTabWidget* pageTabs = nullptr;
  QSpinBox* minimumSpin = nullptr;
  QSpinBox* maximumSpin = nullptr;
  QPushButton* addConstraintButton = nullptr;
  QPushButton* deleteConstraintButton = nullptr;
  FrozenGrid* constraintGrid = nullptr;
  QLineEdit* statusEdit = nullptr;
  QLabel* progressLabel = nullptr;
  QPushButton* cancelButton = nullptr;
  QPushButton* resetButton = nullptr;
  QCheckBox* showRankingCheck = nullptr;
  FrozenGrid* actionGrid = nullptr;
  QTableView* solutionConstraintGrid = nullptr;
  ConstraintGridModel* constraintModel = nullptr;
  SolutionActionsModel* actionModel = nullptr;
  SolutionConstraintsModel* solutionConstraintModel = nullptr;

 signals:
  // A solve finished and its result is in the store.
  void Solved();

 protected:
  void hideEvent(QHideEvent* e) override;

 private:
  struct Job {
    SelectionForm form;
    std::atomic<bool> cancel{false};
  };

  void showPage(int index);
  void minimumChanged(int value);
  void maximumChanged(int value);
  void SetBoxes();
  bool Edit(const QString& caption, const EditOperation& op);
  void Solve();
  void Finished(const std::shared_ptr<Job>& job, const SelResult& result);
  void DropSolve();
  void ShowStatus();
  // "Nodos: ...   Mejor: ...   Cota: ...": the best value and the bound as
  // sums of net flows.
  QString ProgressText(const SelProgress& p) const;
  void actionButtonClicked(int col, int row);
  void constraintCellClicked(const QModelIndex& index);

  Store& st_;
  const TLocaleEntry& fmt_;
  ApplyFn apply_;
  std::unique_ptr<SheetHandler> ipHandler_, actHandler_, constrHandler_;
  std::shared_ptr<Job> job_;
  // Every worker still running, dropped ones included: the window cancels
  // and waits for all of them before it goes.
  struct Worker {
    QPointer<QThread> thread;
    std::weak_ptr<Job> job;
  };
  std::vector<Worker> workers_;
  int selectedRow_ = 0;  // a user constraint row, 0 for none
  bool editing_ = false;  // an edit of this window is going through the shell
};

}  // namespace orv
