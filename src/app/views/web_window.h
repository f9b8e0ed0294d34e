// "GAIA Web": the net flows of one chosen action as a web whose spokes point
// along the criteria axes of the GAIA plane, with the decision stick and the
// action's net-flow ring. Opened up to five times side by side; the plane is
// the criteria-mode plane the shell keeps.
#pragma once

#include <functional>

#include "views/one_action_window.h"

class QActionGroup;

namespace orv {

class WebWindow : public OneActionWindow {
  Q_OBJECT
 public:
  using PlaneSource = std::function<const GaiaResult&()>;
  WebWindow(const Store& st, PlaneSource plane, QWidget* mainWindow, int slot);

  Picture Geometry(int width, int height) const override;
  WebState ViewState() const;

  QCheckBox* roundedCheck = nullptr;  // CBRounded
  QAction *fullNamesAction = nullptr, *shortNamesItem = nullptr, *noNamesAction = nullptr;

 private:
  PlaneSource plane_;
};

}  // namespace orv
