// The main window's exchange with spreadsheets: "Importar..." and
// "Exportar..." through their dialogs, and "Pegar" of a tab-separated block
// on the evaluation cells. Imports and pastes are changes of the problem:
// read whole first, then stored through Apply as one undo step.
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QFileInfo>
#include <QTableView>
#include <climits>

#include "dialogs/export_dialog.h"
#include "dialogs/import_dialog.h"
#include "files/delimited.h"
#include "files/file_io.h"
#include "shell/main_window.h"
#include "shell/ui_seam.h"
#include "views/qt_convert.h"

namespace orv {

void MainWindow::importData() {
  CommitEditor();
  // "Todos" aggregates the scenarios: it has no cells to import into.
  if (ses_.CurrentTab < 1 || ses_.CurrentTab > st_.Ns) return;
  ImportDialog dlg(st_, this);
  dlg.Folder = Q(settings_.DataPath);
  dlg.OnNew = [this] { newProblem(); };
  if (Ui().Exec(dlg) != QDialog::Accepted) return;
  ImportChoice c = dlg.Choice();
  // "Nuevo..." may have replaced the problem: its first tab is the one shown.
  c.Options.Scen = st_.ScenOrder[ses_.CurrentTab];
  StagedTable table;
  try {
    table = ParseImportTable(st_, ReadWholeFile(S(c.File)), c.Options, fmt_, S(c.File));
  } catch (const std::exception& e) {
    Ui().ShowError(this, QString::fromUtf8(e.what()));
    return;
  }
  Apply(QStringLiteral("importar datos"),
        [&table](Store& st) { return ApplyImportTable(st, table); });
}

void MainWindow::exportData() {
  CommitEditor();
  ExportDialog dlg(st_, st_.ScenOrder[ses_.CurrentTab], this);
  dlg.Folder = Q(settings_.DataPath);
  dlg.Write = [this, &dlg](const ExportChoice& c) {
    try {
      WriteExportFile(st_, c.Options, fmt_, S(c.File));
      return true;
    } catch (const std::exception& e) {
      Ui().ShowError(&dlg, QString::fromUtf8(e.what()));
      return false;
    }
  };
  Ui().Exec(dlg);
}

void MainWindow::pasteTable() {
  // Ctrl+V in an open editor comes here only for a block (the delegate
  // closes the editor first); a single value goes into the editor.
  QModelIndexList list = mainGrid->selectionModel()->selectedIndexes();
  if (list.isEmpty() && mainGrid->currentIndex().isValid()) list << mainGrid->currentIndex();
  int row = INT_MAX, col = INT_MAX;
  for (const QModelIndex& ix : list) {
    row = std::min(row, ix.row());
    col = std::min(col, ix.column());
  }
  // Positions of the evaluation cells; 0 for any other cell.
  const int actPos = list.isEmpty() || row < sheet::kFirstActionRow ? 0 : row - sheet::kFirstActionRow + 1;
  const int critPos = list.isEmpty() || col < sheet::kFirstCritCol ? 0 : col - sheet::kFirstCritCol + 1;
  StagedTable block;
  try {
    block = ParsePasteBlock(st_, st_.ScenOrder[ses_.CurrentTab], actPos, critPos,
                            S(QApplication::clipboard()->text()), fmt_);
  } catch (const PasteError& e) {
    Ui().ShowError(this, QString::fromUtf8(e.what()));
    return;
  }
  Apply(QStringLiteral("pegar"), [&block](Store& st) { return ApplyImportTable(st, block); });
}

}  // namespace orv
