// "PROMETHEE Rainbow": the net flow of every ranked action split into the
// contributions of the dimensions, for the selected tab's scenario.
#pragma once

#include "views/paint_support.h"
#include "views/picture_window.h"
#include "views/rainbow_geometry.h"

namespace orv {

class TFRainbow : public TFPicture {
  Q_OBJECT
 public:
  TFRainbow(const Store& st, QWidget* mainWindow);

  Picture Geometry(int width, int height) const override;
  // No "Localizar" to refill: a repaint.
  void Refresh() override;
  RainbowState ViewState() const;
  void ShowCritMenuClick();
  void ShortActionsClick();
  void ShortCriteriaClick();

  QAction* ShowCritMenu = nullptr;
  QMenu* ShortNamesMenu = nullptr;
  QAction* ShortActions = nullptr;
  QAction* ShortCriteria = nullptr;

 private:
  mutable LabelWidths widths_;
};

}  // namespace orv
