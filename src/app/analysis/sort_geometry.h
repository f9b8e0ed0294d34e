// The "Visual Sort" picture: the profiles and the chosen action in the
// PROMETHEE diamond, with the class bands on the net-flow scale.
#pragma once

#include "engine/sort.h"
#include "views/picture_geometry.h"

namespace orv {

struct SortPictureState {
  int Scenario = 0;  // 0: no preference parameters, diamond and scales only
  int Selected = 0;  // action drawn in bold on top, 0 for none
  bool ShortNames = false;
  // SortAssign of the selected action when it is assigned, otherwise
  // SortReference: the profiles' flows and the class bands.
  TSortAssignment Result;
};

// Height of a net flow x on the scale of a diamond of side d.
int SortScaleY(double x, int d);

Picture SortGeometry(const Store& st, const SortPictureState& view, int width, int height);

}  // namespace orv
