// The two weight-sensitivity pictures as plain data: the stability
// intervals of one dimension and the walking weights. The windows replay
// what these return; the tests call them directly.
#pragma once

#include <functional>
#include <string>

#include "engine/sensitivity.h"
#include "files/number_format.h"
#include "views/picture_geometry.h"

namespace orv {

// ---------------------------------------------------------------------------
// "Visual Stability Intervals"

struct WsiViewState {
  bool ShowInterval = true;  // "Nivel de estab."
  int Located = 0;           // action id drawn once more on top, 0 for none
  bool ShortNames = false;
};

// Where the chart sits in a drawing area of width by height pixels.
struct WsiFrame {
  int Left = 0, Right = 0, Top = 0, Bottom = 0;
  int Y1 = 0, Y2 = 0;  // the weight box
  int X(double weight) const;  // weight 0..1 to x
  int Y(double flow) const;    // net flow -1..1 to y
};
WsiFrame MakeWsiFrame(const TextMetrics& tm, int width, int height);

// linesFrom, when given, receives the index of the first item of the action
// lines, which a walk step leaves as they were.
Picture WsiGeometry(const Store& st, const StabilityResult& r, const WsiViewState& view,
                    const TextMetrics& tm, int width, int height,
                    std::size_t* linesFrom = nullptr);

// The text under the chart: "WSI: [ lo% , hi% ]", or empty when the
// interval is hidden.
std::string WsiLabel(const StabilityResult& r, bool showInterval, const TLocaleEntry& fmt);

// ---------------------------------------------------------------------------
// "Walking Weights"

struct WalkViewState {
  int Dim = 1;  // selected dimension, drawn in bold
  bool ShortActions = false;
  bool ShortCriteria = false;
};

// Net-flow bars of the ranked actions in RefOrder above, the working
// weights of the dimensions below, for the current scenario.
Picture WalkGeometry(const Store& st, int s, const WalkViewState& view, const TextMetrics& tm,
                     int width, int height);

// The dimension under a click at (x, y) in the weights half: 1 upwards and
// possibly beyond NDims right of the last bar (the caller clamps); 0 outside
// the band of the bars or with no dimensions.
int WalkDimAt(const Store& st, const TextMetrics& tm, int width, int height, int x, int y);

// The lock drawn over a locked dimension's bar, 16 by 16 from (x, y).
void AddLockPicture(Picture& pic, int x, int y);

}  // namespace orv
