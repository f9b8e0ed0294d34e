// "Restricción": name, short name, description and activity of one
// PROMETHEE V constraint, each written into the record as it changes.
#pragma once

#include <QDialog>
#include <functional>

#include "model/store.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;

namespace orv {

class ConstraintDialog : public QDialog {
  Q_OBJECT
 public:
  // changed runs after every change written into k.
  ConstraintDialog(TConstraint& k, std::function<void()> changed, QWidget* parent = nullptr);

  QLineEdit* EdName = nullptr;
  QLineEdit* EdShort = nullptr;
  QPlainTextEdit* MemDesc = nullptr;
  QCheckBox* CBActive = nullptr;

 private:
  TConstraint& k_;
  std::function<void()> changed_;
};

}  // namespace orv
