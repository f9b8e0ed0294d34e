// "Propriedades del criterio": one criterion at a time, in display order;
// every field stores at once through the main window's one change path.
// A change of scale kind or scale that would leave evaluations missing asks
// first, naming how many, in every scenario.
#pragma once

#include "dialogs/property_dialog.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

namespace orv {

class CriterionDialog : public PropertyDialog {
  Q_OBJECT
 public:
  explicit CriterionDialog(const DialogContext& ctx, QWidget* parent = nullptr);

  // Shows the criterion at display position pos (1..Nc).
  void LoadData(int pos);
  int position() const { return pos_; }

  QComboBox* criterionCombo;
  QLineEdit* nameEdit;
  QLineEdit* shortNameEdit;
  QPlainTextEdit* descriptionEdit;
  QCheckBox* activeCheck;
  QComboBox* groupCombo;
  QLineEdit* unitEdit;
  QComboBox* kindCombo;
  QSpinBox* decimalsSpin;
  QComboBox* scaleCombo;
  QComboBox* currencyCombo;
  QComboBox* currencyFormatCombo;
  QComboBox* negativeFormatCombo;
  QPushButton* newButton;
  QPushButton* closeButton;

 private:
  int id() const;
  void fillCriterionCombo();
  void fillScaleCombo();
  void showKind();
  void showCurrency();
  void commitTexts() override;
  void chooseCriterion(int index);
  void activeClicked(bool on);
  void chooseGroup(int index);
  void chooseKind(int index);
  void chooseScale(int index);
  void decimalsChanged(int decs);
  class GestureTracker* decimalsGesture_ = nullptr;
  void currencyChanged();
  void newCriterion();
  // Asks before n evaluations become missing; true to go on.
  bool acceptMisses(int n, int scaleId);

  int pos_ = 1;
};

}  // namespace orv
