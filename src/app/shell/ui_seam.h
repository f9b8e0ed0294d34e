// Every message box, question, file dialog and modal dialog of the shell goes
// through this seam, so that a test can answer them.
#pragma once

#include <QString>

class QDialog;
class QUrl;
class QWidget;

namespace orv {

class UiSeam {
 public:
  virtual ~UiSeam() = default;
  // Yes/No question; true for Yes.
  virtual bool AskYesNo(QWidget* parent, const QString& text);
  // Yes/No question in a box with its own caption ("Confirmar").
  virtual bool Confirm(QWidget* parent, const QString& caption, const QString& text);
  // The same question in a box without an icon.
  virtual bool ConfirmPlain(QWidget* parent, const QString& caption, const QString& text);
  virtual void ShowError(QWidget* parent, const QString& text);
  virtual void ShowMessage(QWidget* parent, const QString& text);
  // Empty when cancelled. filter uses Qt's form ("Orvanta archivos (*.qzg)").
  virtual QString OpenFileName(QWidget* parent, const QString& caption, const QString& dir,
                               const QString& filter);
  // Never asks about overwriting: the program asks its own question.
  virtual QString SaveFileName(QWidget* parent, const QString& caption, const QString& dir,
                               const QString& filter, const QString& defaultSuffix);
  // The same with a filter preselected: *selected names it on the way in
  // and the filter chosen on the way out.
  virtual QString OpenFileNameIn(QWidget* parent, const QString& caption, const QString& dir,
                                 const QString& filter, QString* selected);
  virtual QString SaveFileNameIn(QWidget* parent, const QString& caption, const QString& dir,
                                 const QString& filter, QString* selected);
  // An existing folder (a new one may be made in the dialog); empty when cancelled.
  virtual QString FolderName(QWidget* parent, const QString& caption, const QString& dir);
  // Hands an address (a web page, a local file) to the desktop.
  virtual bool OpenUrl(const QUrl& url);
  // Shows a modal dialog; returns its result (QDialog::Accepted or Rejected).
  virtual int Exec(QDialog& dialog);

  // The seam in use; a test installs its own and restores the default.
  static UiSeam& Current();
  static void Install(UiSeam* seam);  // nullptr: the default
};

inline UiSeam& Ui() { return UiSeam::Current(); }

}  // namespace orv
