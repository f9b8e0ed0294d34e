// The property dialogs of actions, criteria and scenarios, the scales
// dialog, the grouping dialogs and the ordering dialog, opened from the
// table's name buttons, the "Modelo" and "Control" menus and the status bar. Every change made in them is one step through Apply, which
// recomputes, marks the problem unsaved and redraws as it goes; what is left
// for the end is the table's tabs after the scenario dialog.
#include <QFileInfo>
#include <QTableView>

#include "dialogs/action_dialog.h"
#include "dialogs/criterion_dialog.h"
#include "dialogs/grouping_dialog.h"
#include "dialogs/scales_dialog.h"
#include "dialogs/scenario_dialog.h"
#include "dialogs/sort_dialog.h"
#include "shell/main_window.h"
#include "shell/ui_seam.h"

namespace orv {

using namespace sheet;

namespace {

DialogContext ContextOf(MainWindow& w) {
  return {w.St(), w.NumberFormat(),
          [&w](const QString& caption, const EditOperation& op) { return w.Apply(caption, op); },
          w.Sess().CurrentTab,
          [&w](const QString& caption, const EditOperation& op, long long gesture) {
            return w.ApplyInGesture(caption, op, gesture);
          }};
}

void ShowGrouping(MainWindow& w, Grouping g) {
  w.CommitEditor();
  GroupingDialog dlg(ContextOf(w), g, &w);
  Ui().Exec(dlg);
}

}  // namespace

void MainWindow::showActionDialog(int pos) {
  CommitEditor();
  // Pictures named relative to the problem are looked for beside its file.
  const QString file = QString::fromStdString(ses_.CurrentFile);
  const PictureFolders folders{file.isEmpty() ? QString() : QFileInfo(file).absolutePath(),
                               folders_.Documents, folders_.Settings};
  ActionDialog dlg(ContextOf(*this), folders, this);
  dlg.LoadData(pos);
  Ui().Exec(dlg);
}

void MainWindow::showCriterionDialog(int pos) {
  CommitEditor();
  CriterionDialog dlg(ContextOf(*this), this);
  dlg.LoadData(pos);
  Ui().Exec(dlg);
}

void MainWindow::showScenarioDialog() {
  CommitEditor();
  ScenarioDialog dlg(ContextOf(*this), this);
  dlg.LoadData(ses_.CurrentTab);
  Ui().Exec(dlg);
  // The table shows the entry the dialog ended on, under the names it left.
  RebuildTabs();
  SelectTab(dlg.position());
  RedrawWins();
}

void MainWindow::showScalesDialog() {
  CommitEditor();
  ScalesDialog dlg(ContextOf(*this), this);
  Ui().Exec(dlg);
}

void MainWindow::editActions() {
  const int row = mainGrid->currentIndex().row();
  showActionDialog(row >= kFirstActionRow ? row - kFirstActionRow + 1 : 1);
}

void MainWindow::editCriteria() {
  const int col = mainGrid->currentIndex().column();
  showCriterionDialog(col >= kFirstCritCol ? col - kFirstCritCol + 1 : 1);
}

// The grouping dialogs and "Clasificar".
void MainWindow::showCategoriesDialog() { ShowGrouping(*this, Grouping::ActCat); }
void MainWindow::showGroupsDialog() { ShowGrouping(*this, Grouping::CritCat); }
void MainWindow::showClustersDialog() { ShowGrouping(*this, Grouping::Cluster); }
void MainWindow::showCoalitionsDialog() { ShowGrouping(*this, Grouping::Coalition); }

void MainWindow::showClassesDialog() {
  ShowGrouping(*this, Grouping::Class);
  // The sorting window starts again from its first page.
  Windows().Redraw(WinId::PromSort);
}

void MainWindow::showSortDialog() {
  CommitEditor();
  SortDialog dlg(ContextOf(*this), this);
  Ui().Exec(dlg);
}

}  // namespace orv
