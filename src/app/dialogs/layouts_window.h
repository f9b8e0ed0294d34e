// "Layouts": a tool window with a button per stored layout (load it) and its
// "Actualizar" (name it and store the windows in it), then "Reset layout"
// and "Cerrar todas las ventanas". What each does to the windows is the
// shell's (window_slots.h); this window keeps the names and the buttons.
//
// "Actualizar Layout" (LayoutNameDialog): the name of a layout.
#pragma once

#include <QDialog>
#include <QWidget>
#include <array>
#include <functional>

#include "files/settings_file.h"

class QLineEdit;
class QPushButton;

namespace orv {

class LayoutNameDialog : public QDialog {
  Q_OBJECT
 public:
  explicit LayoutNameDialog(const QString& name, QWidget* parent = nullptr);
  QString Name() const;

  QLineEdit* nameEdit;

 public slots:
  // Refused, with the reason, for an empty name or one with control
  // characters: the settings file could not read it back.
  void accept() override;
};

class LayoutsWindow : public QWidget {
  Q_OBJECT
 public:
  struct Hooks {
    std::function<void(int)> load;   // layout 0..4 onto the screen
    std::function<void(int)> store;  // the windows into layout 0..4
    std::function<void()> reset;
    std::function<void()> closeAll;
  };
  LayoutsWindow(std::array<TLayoutInfo, kNumLayouts>& layouts, Hooks hooks,
                QWidget* mainWindow);

  // The buttons take the layouts' names (after the settings are read).
  void refill();
  void loadLayout(int n);
  // Asks the name; on "Actualizar" stores the name and the windows.
  void updateLayout(int n);

  std::array<QPushButton*, kNumLayouts> layoutButtons{};
  std::array<QPushButton*, kNumLayouts> updateButtons{};
  QPushButton* resetButton;
  QPushButton* closeAllButton;

 private:
  std::array<TLayoutInfo, kNumLayouts>& layouts_;
  Hooks hooks_;
};

}  // namespace orv
