// "Perfil de  la alternativa": the net flow of one chosen action on every
// dimension, as bars, for the selected tab's scenario. Opened up to five
// times side by side.
#pragma once

#include "views/one_action_window.h"
#include "views/paint_support.h"

namespace orv {

class ProfileWindow : public OneActionWindow {
  Q_OBJECT
 public:
  ProfileWindow(const Store& st, QWidget* mainWindow, int slot);

  Picture Geometry(int width, int height) const override;
  ProfileState ViewState() const;

 private:
  mutable LabelWidths widths_;
};

}  // namespace orv
