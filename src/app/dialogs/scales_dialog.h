// "Escalas cualitativas": lists, creates, edits and deletes the problem's
// qualitative scales. Name, unit and orientation store at once; the levels
// when the scale is saved (another scale shown, "Nuevo", "Cerrar"), read
// whole first: a value that is not a number names its level, stores nothing
// and keeps the dialog on that scale. Lowering the level count hides levels
// without losing them.
#pragma once

#include <array>


#include "dialogs/property_dialog.h"
#include "model/properties.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableWidget;

namespace orv {

class ScalesDialog : public PropertyDialog {
  Q_OBJECT
 public:
  explicit ScalesDialog(const DialogContext& ctx, QWidget* parent = nullptr);

  // Shows scale id (1..NScales).
  void LoadData(int id);
  int scaleId() const { return id_; }
  // Stores the shown scale; false (message shown, nothing stored) when a
  // level's value is not a number.
  bool saveScale();

  QComboBox* scaleCombo;
  QLineEdit* nameEdit;
  QLineEdit* unitEdit;
  QRadioButton* minRadio;
  QRadioButton* maxRadio;
  QSpinBox* levelCountSpin;
  QTableWidget* levelGrid;
  QPushButton* newButton;
  QPushButton* deleteButton;
  QPushButton* closeButton;
  QPushButton* builderButton;

 private:
  void fillScaleCombo();
  // The grid from the levels held: rows 1..count editable, the rest empty.
  void showLevels();
  void commitTexts() override;
  bool storePending() override { return saveScale(); }
  void chooseShownScale(int index);
  void orientationClicked();
  void levelCountChanged(int n);
  void cellEdited(int row, int column);
  void newScale();
  void deleteScale();

  int id_ = 1;
  // The levels as the grid holds them, hidden ones included; levels above
  // filled_ have never been shown and get their defaults when they come.
  ScaleLevelsInput levels_;
  int filled_ = 0;
  bool filling_ = false;
};

}  // namespace orv
