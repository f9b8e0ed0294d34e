// "PROMETHEE Rainbow": the net flow of every ranked action split into the
// contributions of the dimensions, for the selected tab's scenario.
#pragma once

#include "views/paint_support.h"
#include "views/picture_window.h"
#include "views/rainbow_geometry.h"

namespace orv {

class RainbowWindow : public PictureWindow {
  Q_OBJECT
 public:
  RainbowWindow(const Store& st, QWidget* mainWindow);

  Picture Geometry(int width, int height) const override;
  // No "Localizar" to refill: a repaint.
  void Refresh() override;
  RainbowState ViewState() const;
  void toggleCriteria();
  void toggleShortActionNames();
  void toggleShortCriterionNames();

  QAction* showCriteriaAction = nullptr;
  QMenu* shortNamesMenu = nullptr;
  QAction* shortActionsAction = nullptr;
  QAction* shortCriteriaAction = nullptr;

 private:
  mutable LabelWidths widths_;
};

}  // namespace orv
