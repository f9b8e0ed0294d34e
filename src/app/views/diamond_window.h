// "PROMETHEE Diamond": flows of the selected tab's scenario in the turned
// unit square, kept square.
#pragma once

#include "views/diamond_geometry.h"
#include "views/picture_window.h"

namespace orv {

class DiamondWindow : public PictureWindow {
  Q_OBJECT
 public:
  DiamondWindow(const Store& st, QWidget* mainWindow);

  Picture Geometry(int width, int height) const override;
  DiamondState ViewState() const;

 protected:
  void resizeEvent(QResizeEvent* e) override;
};

}  // namespace orv
