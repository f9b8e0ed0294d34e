// The base of the two per-action pictures (the action profile, the GAIA web):
// a drawing area over a panel with the action list and the "Phi" check box,
// the slot number the window was opened in, and the chosen action kept by
// its position among the active actions across changes.
#pragma once

#include "views/picture_window.h"
#include "views/web_geometry.h"

class QCheckBox;
class QComboBox;
class QHBoxLayout;

namespace orv {

class OneActionWindow : public PictureWindow {
  Q_OBJECT
 public:
  OneActionWindow(const Store& st, QWidget* mainWindow, const QString& caption, int slot,
                  int clientWidth, int clientHeight, const QString& phiCaption);

  int Slot() const { return slot_; }
  int iSel() const { return chosen_.iSel; }
  int iAct() const { return chosen_.iAct; }

  // After a change: the position cut to the active actions, the list
  // refilled when its names changed, a repaint.
  void Refresh() override;
  void chooseAction(int index);  // CBActions, 0-based

  QComboBox* actionsCombo = nullptr;  // CBActions
  QCheckBox* phiCheck = nullptr;      // CBPhi
  QHBoxLayout* panelLayout = nullptr;

 private:
  int slot_;
  ChosenAction chosen_;
  QStringList names_;
};

}  // namespace orv
