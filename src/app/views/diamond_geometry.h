// The PROMETHEE Diamond of the current scenario as a Picture.
#pragma once

#include "views/picture_geometry.h"

namespace orv {

struct DiamondState {
  int Located = 0;  // action id drawn once more on top, 0 for none
  bool ShortNames = false;
};

// The point of flows (phiMinus, phiPlus) in a diamond of side d: the unit
// square turned by 45 degrees, net flow +1 at the top.
PicPoint DiamondPoint(double phiMinus, double phiPlus, int d);

// The whole picture for a drawing area of width by height0 pixels; the
// diamond uses the smaller side.
Picture DiamondGeometry(const Store& st, int s, const DiamondState& view, int width, int height0);

}  // namespace orv
