// The assistants of the "Modelo" and "Asistentes" menus and of the table's
// preference function row. Each change they make is one step through Apply.
#include <QTimer>

#include "dialogs/hierarchy_dialog.h"
#include "dialogs/pf_wizard_dialog.h"
#include "dialogs/weights_dialog.h"
#include "engine/pf_assistant.h"
#include "model/groupings.h"
#include "model/weighing.h"
#include "shell/main_window.h"
#include "shell/ui_seam.h"

namespace orv {

void MainWindow::showHierarchyAssistant() {
  CommitEditor();
  HierarchyHooks hooks;
  hooks.newCluster = [this] { showClustersDialog(); };
  hooks.newGroup = [this] { showGroupsDialog(); };
  hooks.editCriteria = [this] { showCriterionDialog(1); };
  hooks.deleteCluster = [this](int id) {
    return Apply(QStringLiteral("eliminar cluster"),
                 [id](Store& st) { return DeleteCluster(st, id); });
  };
  HierarchyDialog dlg({st_, fmt_,
                       [this](const QString& caption, const EditOperation& op) {
                         return Apply(caption, op);
                       },
                       ses_.CurrentTab},
                      std::move(hooks), this);
  // Each move went through Apply, which recomputed and redrew what it
  // changed: closing has nothing left to do.
  Ui().Exec(dlg);
}

void MainWindow::showWeighingAssistant() {
  CommitEditor();
  // "Todos" has no weights of its own.
  if (ses_.CurrentTab < 1 || ses_.CurrentTab > st_.Ns) return;
  const int t = st_.ScenOrder[ses_.CurrentTab];
  if (!weighState_) weighState_ = std::make_unique<WeighState>();
  WeighReset(*weighState_, st_, t);
  WeightsDialog dlg(st_, *weighState_, fmt_, this);
  if (Ui().Exec(dlg) != QDialog::Accepted) return;
  const WeighState& ws = *weighState_;
  Apply(QStringLiteral("ponderaciones"), [&ws, t](Store& st) { return ApplyWeighing(st, ws, t); });
}

void MainWindow::prefFunctionAssistant(int k) {
  if (ses_.CurrentTab < 1 || ses_.CurrentTab > st_.Ns) return;
  const int t = st_.ScenOrder[ses_.CurrentTab];
  // Not from inside the list's own commit: the editor is closed first.
  QTimer::singleShot(0, this, [this, k, t] { runPrefFunctionAssistant(k, t); });
}

void MainWindow::runPrefFunctionAssistant(int k, int t) {
  if (k < 1 || k > st_.Nc || t < 1 || t > st_.Ns) return;
  PfWizardDialog dlg(st_, fmt_, this);
  dlg.LoadData(k, t);
  const bool ok = Ui().Exec(dlg) == QDialog::Accepted;
  const PfwState w = dlg.State();
  if (!ok || !Apply(QStringLiteral("función de preferencia"), [k, t, w](Store& st) {
        return ApplyPrefChoice(st, k, t, w.PfwType, w.PfwQ, w.PfwP, w.PfwS, w.PfwAbs);
      })) {
    // The list shows the function stored again.
    for (int j = 1; j <= st_.Nc; ++j)
      if (st_.CritOrder[j] == k) DrawCol(j);
  }
}

}  // namespace orv
