// The PROMETHEE I and II rankings of the current scenario as a Picture.
#pragma once

#include "files/number_format.h"
#include "views/picture_geometry.h"

namespace orv {

struct RankingState {
  bool PartialMode = true;  // PROMETHEE I; false shows PROMETHEE II
  int Located = 0;          // action id drawn once more on top, 0 for none
  bool ShortNames = false;
};

// The whole picture for a drawing area of width by height0 pixels. The
// values use fmt (4 decimals).
Picture RankingGeometry(const Store& st, int s, const RankingState& view, const TLocaleEntry& fmt,
                        int width, int height0);

}  // namespace orv
