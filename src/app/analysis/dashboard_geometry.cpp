#include "analysis/dashboard_geometry.h"

#include <algorithm>
#include <climits>

namespace orv {

namespace {

// Wide sums, so that points anywhere in the int range neither overflow nor
// wrap: a control point beyond that range stops at its edge.
int Narrow(long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); }

}  // namespace

DashboardCurve DashboardBezier(const std::array<PicPoint, 4>& p) {
  DashboardCurve c;
  long long sx = 0, sy = 0;
  for (PicPoint q : p) {
    sx += q.x;
    sy += q.y;
  }
  const long long cx = sx / 4, cy = sy / 4;
  c.Centre = {Narrow(cx), Narrow(cy)};
  for (std::size_t k = 0; k < 4; ++k) {
    const PicPoint A = p[k], B = p[(k + 1) % 4];
    c.Points[3 * k] = A;
    c.Points[3 * k + 1] = {Narrow(A.x + (B.x - cx) / 2), Narrow(A.y + (B.y - cy) / 2)};
    c.Points[3 * k + 2] = {Narrow(B.x + (A.x - cx) / 2), Narrow(B.y + (A.y - cy) / 2)};
  }
  c.Points[12] = p[0];
  return c;
}

}  // namespace orv
