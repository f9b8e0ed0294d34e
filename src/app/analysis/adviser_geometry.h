// The bank adviser's two drawings: a bar per dimension with the chosen
// action's net flow within the adviser subset, and the strip that places it
// among the reference actions.
#pragma once

#include <string>

#include "engine/adviser.h"
#include "files/number_format.h"
#include "views/picture_geometry.h"

namespace orv {

struct AdviserPictureState {
  int Scenario = 0;
  bool ShortNames = false;
  TColor Face = 0xF0F0F0;  // the window's button-face colour, the background
};

// The strip's text: "Rango: " + rank + " de " + AdvCount + " - Phi: " + phi
// with 4 decimals.
std::string AdviserRankText(const Store& st, const TAdviserStrip& strip, const TLocaleEntry& fmt);

// Bars (width by height): scales "+1", "0", "-1" on both sides, the zero
// line, then a bar per dimension; no dimension, scales and zero line only.
Picture AdviserBarsGeometry(const Store& st, const AdviserPictureState& view,
                            const TextMetrics& tm, int width, int height);

// The strip: red and green halves, a line per reference action, the nearest
// above and below with their names, the rank text and the marker.
Picture AdviserStripGeometry(const Store& st, const AdviserPictureState& view,
                             const TextMetrics& tm, const TLocaleEntry& fmt, int width,
                             int height);

}  // namespace orv
