// "Preselección de pesos": the five weight presets as a tool window beside
// the main window. A preset's button gives the scenario shown its weights;
// "Actualizar" names the preset and keeps the scenario's weights in it. Both
// are changes of the problem through the one change path; on "Todos", which
// has no weights of its own, the buttons are off.
#pragma once

#include <QDialog>
#include <QWidget>
#include <array>

#include "dialogs/dialog_support.h"
#include "views/shown_tab.h"

class QLineEdit;
class QPushButton;

namespace orv {

// "Actualizar Preset": the preset's name.
class PresetNameDialog : public QDialog {
  Q_OBJECT
 public:
  PresetNameDialog(const QString& name, QWidget* parent = nullptr);
  QLineEdit* nameEdit;
};

class PresetsWindow : public QWidget, public ShownTab {
  Q_OBJECT
 public:
  PresetsWindow(const Store& st, ApplyChange apply, QWidget* parent = nullptr);

  // Names and the tab's state again.
  void Refresh();

  std::array<QPushButton*, kNumPresets> presetButtons{};
  std::array<QPushButton*, kNumPresets> updateButtons{};

 private:
  void applyPreset(int k);
  void updatePreset(int k);
  const Store& st_;
  ApplyChange apply_;
};

}  // namespace orv
