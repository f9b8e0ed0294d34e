// The main window's file commands: new, open (ordinary, legacy, recent),
// save, save as, templates, the settings file and leaving. A problem is read
// into the store only when the whole file was read; a failed save leaves the
// file on disk as it was.
#include <QDialog>
#include <QDir>
#include <QFileInfo>

#include "doc/load.h"
#include "files/problem_file.h"
#include "files/settings_file.h"
#include "model/editing.h"
#include "shell/main_window.h"
#include "shell/new_problem_dialog.h"
#include "shell/recovery.h"
#include "shell/texts.h"
#include "shell/ui_seam.h"
#include "views/qt_convert.h"

namespace orv {

bool MainWindow::ConfirmLoss() {
  if (ses_.IsSaved) return true;
  if (!Ui().AskYesNo(this, txt::kConfirmLoss)) return false;
  // The changes are given up: their copy goes too.
  recovery_->Discard();
  return true;
}

bool MainWindow::ReadFile(const QString& path, bool legacy, bool quiet, QString* error) {
  try {
    // A file without its own number format keeps the one in use.
    KeepLocale();
    ReadProblemFile(st_, S(path), legacy);
    return true;
  } catch (const std::exception& e) {
    if (error) *error = QString::fromUtf8(e.what());
    if (!quiet) Ui().ShowError(this, QString::fromUtf8(e.what()));
    return false;
  }
}

bool MainWindow::WriteFile(const QString& path) {
  try {
    KeepLocale();
    WriteProblemFile(st_, S(path));
    return true;
  } catch (const std::exception& e) {
    Ui().ShowError(this, QString::fromUtf8(e.what()));
    return false;
  }
}

void MainWindow::AfterOpen(const QString& path, bool addRecent) {
  ses_.CurrentFile = S(path);
  settings_.DataPath = S(QFileInfo(path).absolutePath());
  StartHistory(true);
  if (addRecent) {
    AddRecentFile(settings_.RecentFiles, S(path));
    RefreshRecentMenu();
  }
  PrepSheet();
  RedrawWins();
}

void MainWindow::newProblem() {
  if (!ConfirmLoss()) return;
  NewProblemDialog dlg(this);
  if (Ui().Exec(dlg) != QDialog::Accepted) return;
  // The dialog refuses sizes beyond the rule; the model checks once more.
  if (!NewProblem(st_, dlg.Actions(), dlg.Criteria(), dlg.Scenarios())) {
    Ui().ShowMessage(this, QStringLiteral("El problema es demasiado grande."));
    return;
  }
  ses_.CurrentFile.clear();
  KeepLocale();  // no number format of its own: the one in use stays
  StartHistory(false);
  FillSheet();
  RedrawWins();
}

void MainWindow::openProblem() {
  if (!ConfirmLoss()) return;
  QString path = Ui().OpenFileName(this, QStringLiteral("Abrir"), Q(settings_.DataPath),
                                   txt::kProblemFilter);
  if (path.isEmpty() || !QFileInfo::exists(path)) return;
  if (ReadFile(path, false)) AfterOpen(path, true);
}

void MainWindow::openLegacyProblem() {
  if (!ConfirmLoss()) return;
  QString path = Ui().OpenFileName(this, QStringLiteral("Abrir Ostrel (legacy) archivo"),
                                   lastLegacyDir_, txt::kProblemFilter);
  if (path.isEmpty() || !QFileInfo::exists(path)) return;
  lastLegacyDir_ = QFileInfo(path).absolutePath();
  if (ReadFile(path, true)) AfterOpen(path, true);
}

void MainWindow::LoadRecentFile(int i) {
  if (i < 1 || i > kNumRecent) return;
  QString path = Q(settings_.RecentFiles[i - 1]);
  if (path == txt::kRecentEmpty) return;
  if (!ConfirmLoss()) return;
  if (!QFileInfo::exists(path)) return;
  // The list does not remember the mode: a legacy file fails the ordinary
  // reader and is then read as legacy.
  QString error;
  if (ReadFile(path, false, true, &error) || ReadFile(path, true, true)) {
    AfterOpen(path, true);
    return;
  }
  Ui().ShowError(this, error);
}

QString MainWindow::AskSaveName(const QString& filter, const QString& suffix) {
  QString path = Ui().SaveFileName(this, QStringLiteral("Guardar como"), Q(settings_.DataPath),
                                   filter, suffix);
  if (path.isEmpty()) return {};
  if (QFileInfo(path).suffix().isEmpty()) path += "." + suffix;
  if (QFileInfo::exists(path) && !Ui().AskYesNo(this, txt::kConfirmOverwrite)) return {};
  return path;
}

void MainWindow::save() {
  if (ses_.CurrentFile.empty()) {
    saveAs();
    return;
  }
  if (WriteFile(Q(ses_.CurrentFile))) MarkSaved();
  UpdateStatus(ses_.IsSaved);
}

void MainWindow::saveAs() {
  QString path = AskSaveName(txt::kProblemFilter, QStringLiteral("qzg"));
  if (!path.isEmpty() && WriteFile(path)) {
    MarkSaved();
    ses_.CurrentFile = S(path);
    settings_.DataPath = S(QFileInfo(path).absolutePath());
    AddRecentFile(settings_.RecentFiles, S(path));
    RefreshRecentMenu();
  }
  UpdateStatus(ses_.IsSaved);
}

void MainWindow::MarkSaved() {
  ses_.SavedVersion = history_.Version();
  ses_.IsSaved = true;
  recovery_->Discard();
}

void MainWindow::saveTemplate() {
  QString path = AskSaveName(txt::kTemplateFilter, QStringLiteral("qzt"));
  if (path.isEmpty()) return;
  // The problem itself is not saved by writing a template.
  WriteFile(path);
  UpdateStatus(ses_.IsSaved);
}

void MainWindow::loadTemplate() {
  if (!ConfirmLoss()) return;
  QString path = Ui().OpenFileName(this, QStringLiteral("Cargar una plantilla"),
                                   Q(settings_.DataPath), txt::kTemplateFilter);
  if (path.isEmpty() || !QFileInfo::exists(path)) return;
  if (!ReadFile(path, false)) return;
  ses_.CurrentFile.clear();
  StartHistory(false);
  PrepSheet();
  RedrawWins();
}

bool MainWindow::SaveIniFile() {
  try {
    QDir().mkpath(folders_.Settings + "/Images");
    WriteSettingsFile(S(SettingsFile()), settings_);
    return true;
  } catch (const std::exception&) {
    Ui().ShowError(this, txt::kIniNotSaved);
    return false;
  }
}

void MainWindow::exitProgram() {
  if (!ConfirmLoss()) return;
  exiting_ = true;
  close();
}

}  // namespace orv
