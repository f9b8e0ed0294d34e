// "Exportar datos": which tables of which scenario go to which delimited
// text file. The dialog only chooses (and asks before replacing a file); the
// main window writes the file.
#pragma once

#include <QDialog>
#include <functional>
#include <QString>

#include "files/delimited.h"
#include "model/store.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace orv {

struct ExportChoice {
  ExportOptions Options;
  QString File;
};

class ExportDialog : public QDialog {
  Q_OBJECT
 public:
  // scen: the scenario of the current tab, 0 on "Todos".
  ExportDialog(const Store& st, int scen, QWidget* parent = nullptr);

  ExportChoice Choice() const;
  // Browse starts here.
  QString Folder;
  // "Ok" writes through this; when it refuses (and has said why) the dialog
  // stays open with every choice.
  std::function<bool(const ExportChoice&)> Write;

  QCheckBox* evaluationsBox;
  QCheckBox* preferencesBox;
  QCheckBox* uniFlowsBox;
  QCheckBox* rankingBox;
  QComboBox* scenarioList;   // by id, entry 0 the aggregate
  QComboBox* fileTypeList;   // "Otro", ".txt", ".csv", ".prn"
  QComboBox* delimiterList;  // "espacio", "tab", ";", ","
  QComboBox* quotesList;     // "No", "Si"
  QLineEdit* fileNameEdit;
  QPushButton* browseButton;
  QPushButton* okButton;

  void browse();
  // A file type chosen: its delimiter and quoting.
  void setFileType(int index);
  // The name with the file type's extension when it has none.
  QString FileName() const;

 public slots:
  // Asks before replacing an existing file; stays open on No.
  void accept() override;
};

}  // namespace orv
