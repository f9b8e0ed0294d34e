/*
 * Default implementation of the UI seam: each method opens the matching Qt dialog or message box
 * and hands back its answer. Current and Install decide which UiSeam object the program's Ui()
 * calls reach. g_current starts at a file-local default; a subclass installed with Install takes
 * every call until Install(nullptr) puts the default back. Yes/No questions default to No, and the
 * save dialogs never confirm overwriting.
 */
#include "shell/ui_seam.h"

#include <QDesktopServices>
#include <QDialog>
#include <QUrl>
#include <QFileDialog>
#include <QMessageBox>

namespace orv {

namespace {
// Lives for the whole program, so Current always has an object to return, including after
// Install(nullptr).
UiSeam g_default;
UiSeam* g_current = &g_default;
}  // namespace

bool UiSeam::AskYesNo(QWidget* parent, const QString& text) {
  // No is the default button, so pressing Enter answers No; any result other than Yes counts as
  // No.
  return QMessageBox::question(parent, QStringLiteral("Orvanta"), text,
                               QMessageBox::Yes | QMessageBox::No,
                               QMessageBox::No) == QMessageBox::Yes;
}

bool UiSeam::Confirm(QWidget* parent, const QString& caption, const QString& text) {
  return QMessageBox::question(parent, caption, text, QMessageBox::Yes | QMessageBox::No,
                               QMessageBox::No) == QMessageBox::Yes;
}

bool UiSeam::ConfirmPlain(QWidget* parent, const QString& caption, const QString& text) {
  // Built by hand, unlike Confirm, so the box carries no icon; No stays the default.
  QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Yes | QMessageBox::No, parent);
  box.setDefaultButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

bool UiSeam::OpenUrl(const QUrl& url) { return QDesktopServices::openUrl(url); }

void UiSeam::ShowError(QWidget* parent, const QString& text) {
  QMessageBox::critical(parent, QStringLiteral("Error"), text);
}

void UiSeam::ShowMessage(QWidget* parent, const QString& text) {
  QMessageBox::information(parent, QStringLiteral("Orvanta"), text);
}

QString UiSeam::OpenFileName(QWidget* parent, const QString& caption, const QString& dir,
                             const QString& filter) {
  return QFileDialog::getOpenFileName(parent, caption, dir, filter);
}

QString UiSeam::SaveFileName(QWidget* parent, const QString& caption, const QString& dir,
                             const QString& filter, const QString& defaultSuffix) {
  QFileDialog dlg(parent, caption, dir, filter);
  dlg.setAcceptMode(QFileDialog::AcceptSave);
  dlg.setOption(QFileDialog::DontConfirmOverwrite);
  dlg.setDefaultSuffix(defaultSuffix);
  // A rejected dialog and an empty selection both give an empty string, which callers read as a
  // cancel.
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return {};
  return dlg.selectedFiles().first();
}

namespace {
// Shared by OpenFileNameIn and SaveFileNameIn. A non-empty *selected preselects that filter.
// *selected is rewritten only when a file is accepted, so after a cancel it keeps the value passed
// in. In open mode only an existing file can be accepted.
QString FileDialog(QWidget* parent, const QString& caption, const QString& dir,
                   const QString& filter, QString* selected, bool save) {
  QFileDialog dlg(parent, caption, dir, filter);
  if (save) {
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setOption(QFileDialog::DontConfirmOverwrite);
  } else {
    dlg.setFileMode(QFileDialog::ExistingFile);
  }
  if (selected && !selected->isEmpty()) dlg.selectNameFilter(*selected);
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return {};
  if (selected) *selected = dlg.selectedNameFilter();
  return dlg.selectedFiles().first();
}
}  // namespace

QString UiSeam::OpenFileNameIn(QWidget* parent, const QString& caption, const QString& dir,
                               const QString& filter, QString* selected) {
  return FileDialog(parent, caption, dir, filter, selected, false);
}

QString UiSeam::SaveFileNameIn(QWidget* parent, const QString& caption, const QString& dir,
                               const QString& filter, QString* selected) {
  return FileDialog(parent, caption, dir, filter, selected, true);
}

QString UiSeam::FolderName(QWidget* parent, const QString& caption, const QString& dir) {
  return QFileDialog::getExistingDirectory(parent, caption, dir);
}

int UiSeam::Exec(QDialog& dialog) { return dialog.exec(); }

UiSeam& UiSeam::Current() { return *g_current; }

// The pointer is not owned: an installed seam must outlive its use or be replaced before it is
// destroyed.
void UiSeam::Install(UiSeam* seam) { g_current = seam ? seam : &g_default; }

}  // namespace orv
