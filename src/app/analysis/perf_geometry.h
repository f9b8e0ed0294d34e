// The "Eficiencia I-O" picture: every effectively active action in the
// input-output plane of the current scenario, with the efficient frontier.
#pragma once

#include "engine/performance.h"
#include "views/picture_geometry.h"

namespace orv {

inline constexpr const char* kPerfInputAxis = "<<< Mejor    Input      Peor >>>";
inline constexpr const char* kPerfOutputAxis = "<<< Peor      Output    Mejor >>>";

struct PerfPictureState {
  int Scenario = 0;
  bool ShortNames = false;
  // The frontier of Scenario, kept by the window until the data change.
  const TFrontier* Frontier = nullptr;
};

// Position of an input (X) or output (Y) value in a plane of side 'side'.
int PerfX(double v, int side);
int PerfY(double w, int side);
// Left edge offset of a label of width textWidth for a symbol at x, with
// M = PerfX(0): right of it left of M div 2 and from M to 3M div 2, else left.
int PerfLabelDx(int x, int m, int textWidth);

Picture PerfIoGeometry(const Store& st, const PerfPictureState& view, const TextMetrics& tm,
                       int width, int height);

}  // namespace orv
