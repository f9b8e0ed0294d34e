// "Importar XMCDA..." and "Exportar XMCDA...": a folder of XMCDA v3 files read
// as a new problem (after the question "Abrir" asks), and the scenario of
// the tab written with its results, off the UI thread under a progress
// dialog with "Cancelar" (the preference matrix of a large problem takes a
// while). A refused folder changes nothing.
#include <QFileInfo>
#include <memory>

#include "engine/compute.h"
#include "files/xmcda.h"
#include "shell/long_run.h"
#include "shell/main_window.h"
#include "shell/texts.h"
#include "shell/ui_seam.h"
#include "views/qt_convert.h"

namespace orv {

void MainWindow::importXmcda() {
  CommitEditor();
  if (!ConfirmLoss()) return;
  const QString dir = Ui().FolderName(this, txt::kXmcdaImportCaption, Q(settings_.DataPath));
  if (dir.isEmpty()) return;
  XmcdaImport in;
  try {
    // The new problem keeps the number format in use, as a new one does.
    KeepLocale();
    in = ReadXmcdaFolder(S(dir), &st_.Inputs());
  } catch (const std::exception& e) {
    Ui().ShowError(this, QString::fromUtf8(e.what()));
    return;
  }
  st_ = std::move(in.Problem);
  // Not a problem file: "Guardar" asks for a name.
  ses_.CurrentFile.clear();
  settings_.DataPath = S(QFileInfo(dir).absolutePath());
  StartHistory(false);
  FillSheet();
  RedrawWins();
  if (!in.Skipped.empty()) Ui().ShowMessage(this, Q(SkippedMessage(in.Skipped)));
}

void MainWindow::exportXmcda() {
  CommitEditor();
  const QString dir = Ui().FolderName(this, txt::kXmcdaExportCaption, Q(settings_.DataPath));
  if (dir.isEmpty()) return;
  // "Todos" has no parameters of its own: the first tab's scenario then.
  const int s =
      st_.ScenOrder[ses_.CurrentTab >= 1 && ses_.CurrentTab <= st_.Ns ? ses_.CurrentTab : 1];
  try {
    if (XmcdaFolderState(S(dir)) == FolderState::NotEmpty &&
        !Ui().AskYesNo(this, txt::XmcdaFolderNotEmpty(dir)))
      return;
  } catch (const std::exception& e) {
    Ui().ShowError(this, QString::fromUtf8(e.what()));
    return;
  }

  // Written from a copy: the event loop runs meanwhile, and a computation
  // ending then would change the store; one still running is done again on it.
  auto copy = std::make_unique<Store>(st_);
  const bool stale = ComputeRunning();
  LongRun run;
  std::string error;
  const std::string target = S(dir);
  RunWithProgress(this, txt::kXmcdaExporting, QStringLiteral("XmcdaProgress"), run, [&] {
    try {
      if (stale) orv::Compute(*copy, -1, -1);
      const std::vector<XmcdaFile> files = FormatXmcda(*copy, s, [&run](double f) {
        run.percent = static_cast<int>(90 * f);
        return !run.cancel;
      });
      if (files.empty() || run.cancel) return;
      run.percent = 90;
      WriteXmcdaFolder(files, target, true);
    } catch (const std::exception& e) {
      error = e.what();
    }
  });
  settings_.DataPath = S(QFileInfo(dir).absolutePath());
  if (!error.empty()) Ui().ShowError(this, QString::fromUtf8(error));
}

}  // namespace orv
