// "Importar datos": which table file to read into the scenario of the current
// tab, in which layout and with which delimiter. The dialog only chooses; the
// main window reads the file and stores it as one change.
#pragma once

#include <functional>

#include <QDialog>
#include <QString>

#include "files/delimited.h"
#include "model/store.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace orv {

struct ImportChoice {
  ImportOptions Options;  // Scen is the caller's: the scenario of the current tab
  QString File;
};

class ImportDialog : public QDialog {
  Q_OBJECT
 public:
  ImportDialog(const Store& st, QWidget* parent = nullptr);

  // The criteria list from the store (again after "Nuevo...").
  void Load();
  ImportChoice Choice() const;
  // Browse starts here.
  QString Folder;
  // "Nuevo...": the new-problem command.
  std::function<void()> OnNew;

  QRadioButton* completeButton;
  QRadioButton* tableButton;
  QRadioButton* evaluationsButton;
  QRadioButton* criterionButton;
  QComboBox* criterionList;
  QComboBox* fileTypeList;   // "CSV (*.csv)", "TXT (*.txt)"
  QComboBox* delimiterList;  // "espacio", "tab", ";", ","
  QCheckBox* quotesBox;
  QLineEdit* fileNameEdit;
  QPushButton* browseButton;
  QPushButton* importButton;
  QPushButton* newButton;

  // The file dialog of "Browse...".
  void browse();
  // A file type chosen: its delimiter and quoting.
  void setFileType(int index);

 private:
  void updateControls();
  const Store& st_;
  QString file_;
};

// The delimiter lists of both dialogs: "espacio", "tab", ";", ",".
QComboBox* DelimiterList(QWidget* parent);
char DelimiterAt(int index);
int DelimiterIndex(char delimiter);

}  // namespace orv
