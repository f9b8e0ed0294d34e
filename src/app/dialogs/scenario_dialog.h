// "Propriedades del escenario": entry 0 stands for all scenarios (its name,
// short name, weight and activity cannot change, and it cannot be deleted),
// then the scenarios in display order. Texts, activity and coalition store at
// once; the weight when the dialog saves: on another entry and on "Cerrar".
#pragma once

#include "dialogs/property_dialog.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace orv {

class ScenarioDialog : public PropertyDialog {
  Q_OBJECT
 public:
  explicit ScenarioDialog(const DialogContext& ctx, QWidget* parent = nullptr);

  // Shows the entry at display position pos (0 = all scenarios, 1..Ns).
  void LoadData(int pos);
  // The entry shown: the tab the table selects afterwards.
  int position() const { return pos_; }

  QComboBox* scenarioCombo;
  QLineEdit* nameEdit;
  QLineEdit* shortNameEdit;
  QPlainTextEdit* descriptionEdit;
  QCheckBox* activeCheck;
  QLineEdit* weightEdit;
  QComboBox* coalitionCombo;
  QPushButton* newButton;
  QPushButton* deleteButton;
  QPushButton* closeButton;

 private:
  int id() const;
  void fillScenarioCombo();
  void commitTexts() override;
  // The weight box, read in the current format; a box that is empty, not a
  // number or negative keeps the stored weight.
  void Save();
  bool storePending() override {
    Save();
    return true;
  }
  void chooseScenario(int index);
  void activeClicked(bool on);
  void chooseCoalition(int index);
  void deleteScenario();

  int pos_ = 0;
};

}  // namespace orv
