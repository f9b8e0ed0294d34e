// "Restricción": name, short name, description and activity of one
// PROMETHEE V constraint. The dialog edits a plain copy; the window applies
// it to the problem, as one change, when the dialog closes.
#pragma once

#include <QDialog>

#include "engine/promv.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;

namespace orv {

class ConstraintDialog : public QDialog {
  Q_OBJECT
 public:
  // Every edit goes into texts at once.
  ConstraintDialog(ConstraintTexts& texts, QWidget* parent = nullptr);

  QLineEdit* nameEdit = nullptr;
  QLineEdit* shortNameEdit = nullptr;
  QPlainTextEdit* descriptionEdit = nullptr;
  QCheckBox* activeCheck = nullptr;

 private:
  ConstraintTexts& k_;
};

}  // namespace orv
