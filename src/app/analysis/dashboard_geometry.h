// The dashboard's curve: a closed chain of four cubic Bézier segments
// through four points.
#pragma once

#include <array>

#include "views/picture_geometry.h"

namespace orv {

struct DashboardCurve {
  PicPoint Centre;
  // Point 3(k - 1) is P_k (k = 1..4), point 12 is P_1 again; points
  // 3(k - 1) + 1 and 3(k - 1) + 2 are the control points of the segment from
  // P_k to the next point.
  std::array<PicPoint, 13> Points{};
};

// The centre is the mean of the points and each control point leans away
// from it, by integer division truncating toward zero.
DashboardCurve DashboardBezier(const std::array<PicPoint, 4>& p);

}  // namespace orv
