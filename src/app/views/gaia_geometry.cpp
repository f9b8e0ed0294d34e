/*
 * Works out the GAIA picture as a list of drawing layers, together with the zoom window,
 * scrollbar, plane and rotation arithmetic that the picture depends on. The zoom functions keep a
 * GaiaZoom window of Zoom-th size inside the square from -rho to rho of plane coordinates, and
 * translate it to and from scrollbar positions 0..100. GaiaGeometry reads that window through
 * Mapping to scale plane coordinates into a square drawing area inset 15 pixels. In 3-D the points
 * are put on the chosen plane, turned by the accumulated rotation and projected in perspective; in
 * 2-D they map straight to the screen. Layers are appended in a fixed order: frame and stick
 * inset, projection axis, actions, coordinate axes, criteria, then the stick and brain.
 */
#include "views/gaia_geometry.h"

#include <algorithm>
#include <cmath>

namespace orv {

// ---------------------------------------------------------------- zoom

void ResetGaiaZoom(GaiaZoom& z, double rho) { z = {1, -rho, rho, rho, -rho}; }

// Halves the window around its centre; once Zoom reaches kGaiaMaxZoom it returns false and leaves
// the window unchanged.
bool GaiaZoomIn(GaiaZoom& z) {
  if (z.Zoom >= kGaiaMaxZoom) return false;
  z.Zoom *= 2;
  // h is negative because yT lies above yB. With rho 4 from the whole plane: w = 2 and h = -2, so
  // x becomes -2..2, yT goes 4 → 2, yB goes -4 → -2.
  const double w = (z.xR - z.xL) / 4, h = (z.yB - z.yT) / 4;
  z.xL += w;
  z.xR -= w;
  z.yT += h;
  z.yB -= h;
  return true;
}

// Doubles the window around its centre, then slides it back inside -rho..rho without changing its
// size.
bool GaiaZoomOut(GaiaZoom& z, double rho) {
  if (z.Zoom <= 1) return false;
  z.Zoom /= 2;
  if (z.Zoom == 1) {
    // Straight back to the whole plane: no rounding left over from the steps.
    ResetGaiaZoom(z, rho);
    return true;
  }
  const double w = (z.xR - z.xL) / 2, h = (z.yB - z.yT) / 2;  // h < 0: y grows upwards
  z.xL -= w;
  z.xR += w;
  z.yT -= h;
  z.yB += h;
  // Each shift keeps the width or height and pins the crossing edge. With rho 4 and x from 2..4 at
  // Zoom 4: Zoom 2 gives 1..5, xR > 4, so the window becomes 0..4.
  if (z.xL < -rho) {
    z.xR = z.xR - z.xL - rho;
    z.xL = -rho;
  }
  if (z.xR > rho) {
    z.xL = rho - (z.xR - z.xL);
    z.xR = rho;
  }
  if (z.yB < -rho) {
    z.yT = -rho + (z.yT - z.yB);
    z.yB = -rho;
  }
  if (z.yT > rho) {
    z.yB = rho + (z.yB - z.yT);
    z.yT = rho;
  }
  return true;
}

// How far the window's lower-left corner can travel: full width 2·rho minus window width
// 2·rho/Zoom. For rho 4 and Zoom 2 that is 8 - 4 = 4. The max keeps a Zoom of 0 from dividing by
// zero.
double GaiaScrollSpan(const GaiaZoom& z, double rho) {
  return 2 * rho - 2 * rho / std::max(z.Zoom, 1);
}

std::array<int, 2> GaiaThumbs(const GaiaZoom& z, double rho) {
  const double sp = GaiaScrollSpan(z, rho);
  // The negated comparison also yields {0, 0} when sp is NaN.
  if (z.Zoom <= 1 || !(sp > 0)) return {0, 0};
  // The inner clamp keeps huge values inside int range before the cast; the outer clamp pins the
  // result to 0..100. The vertical thumb is reversed, because 0 is the top of the bar while y
  // grows upwards. For rho 4, Zoom 2, xL 0 and yB -4, the thumbs are 100 and 100.
  auto thumb = [](double v) {
    return std::clamp(static_cast<int>(std::nearbyint(std::clamp(v, -1.0, 101.0))), 0, 100);
  };
  return {thumb((z.xL + rho) * 100 / sp), 100 - thumb((z.yB + rho) * 100 / sp)};
}

// Inverse of the horizontal thumb. The width is taken again from Zoom, so drift from earlier steps
// is dropped. With p 50, rho 4, Zoom 2: xL = 2 - 4 = -2 and xR = 2.
void GaiaScrollH(GaiaZoom& z, double rho, int p) {
  z.xL = p * GaiaScrollSpan(z, rho) / 100 - rho;
  z.xR = z.xL + 2 * rho / z.Zoom;
}

// p counts from the top: p 0 with rho 4 and Zoom 2 gives yB = 0 and yT = 4, the upper half.
void GaiaScrollV(GaiaZoom& z, double rho, int p) {
  z.yB = (100 - p) * GaiaScrollSpan(z, rho) / 100 - rho;
  z.yT = z.yB + 2 * rho / z.Zoom;
}

// ---------------------------------------------------------------- plane

GaiaPoint3 GaiaOnPlane(GaiaPlane p, double u, double v, double w) {
  // Makes the two shown components X and Y, and the third one Z. Each reordering is a quarter
  // turn, with one sign flipped, so the triple keeps its orientation.
  switch (p) {
    case GaiaPlane::UW: return {u, w, -v};
    case GaiaPlane::WV: return {w, v, -u};
    default: return {u, v, w};
  }
}

// Adds the entries of d for the two components the plane shows, then multiplies by 100. For
// example, 0.5 and 0.2 give 70.
double GaiaPlaneQuality(const std::array<double, 3>& d, GaiaPlane p) {
  switch (p) {
    case GaiaPlane::UW: return (d[0] + d[2]) * 100;
    case GaiaPlane::WV: return (d[1] + d[2]) * 100;
    default: return (d[0] + d[1]) * 100;
  }
}

double GaiaSpaceQuality(const std::array<double, 3>& d) { return (d[0] + d[1] + d[2]) * 100; }

std::array<const char*, 2> GaiaAxisNames(GaiaPlane p) {
  switch (p) {
    case GaiaPlane::UW: return {"U", "W"};
    case GaiaPlane::WV: return {"W", "V"};
    default: return {"U", "V"};
  }
}

// Under 66.66 gives red, 66.66 up to under 75 gives green, and 75 or more gives lime; so 70 is
// green.
TColor GaiaQualityColour(double quality) {
  if (quality < 66.66) return kClRed;
  if (quality < 75) return kClGreen;
  return kClLime;
}

std::string GaiaShareText(double quality, const TLocaleEntry& fmt) {
  return FormatFixed(quality, 1, fmt) + "%";
}

std::string GaiaQualityText(double quality, const TLocaleEntry& fmt) {
  return "Calidad : " + GaiaShareText(quality, fmt);
}

// ---------------------------------------------------------------- 3-D

GaiaRotation GaiaRotate(const GaiaRotation& r, int axis, double a) {
  // The result is step·r, so GaiaTurn applies r's earlier turns first and this one last.
  const double c = std::cos(a), s = std::sin(a);
  // The step as a matrix; the product puts it after the earlier turns.
  GaiaRotation step = kGaiaNoRotation;
  // Axis 0 mixes Y and Z (1, 2), axis 1 mixes X and Z (0, 2), and axis 2 mixes X and Y (0, 1).
  const int i = axis == 0 ? 1 : 0, k = axis == 2 ? 1 : 2;  // the two coordinates it mixes
  step[static_cast<std::size_t>(3 * i + i)] = c;
  step[static_cast<std::size_t>(3 * i + k)] = -s;
  step[static_cast<std::size_t>(3 * k + i)] = s;
  step[static_cast<std::size_t>(3 * k + k)] = c;
  // Zeroed because the loop below sums into it.
  GaiaRotation out{};
  for (std::size_t row = 0; row < 3; ++row)
    for (std::size_t col = 0; col < 3; ++col)
      for (std::size_t t = 0; t < 3; ++t) out[3 * row + col] += step[3 * row + t] * r[3 * t + col];
  return out;
}

// r is a row-major 3×3 matrix, multiplied by p as a column.
GaiaPoint3 GaiaTurn(const GaiaRotation& r, GaiaPoint3 p) {
  return {r[0] * p.X + r[1] * p.Y + r[2] * p.Z, r[3] * p.X + r[4] * p.Y + r[5] * p.Z,
          r[6] * p.X + r[7] * p.Y + r[8] * p.Z};
}

// ---------------------------------------------------------------- drawing

namespace {

// Far beyond any drawing area, well inside int.
constexpr double kFar = 1e6;

// NaN and infinity give 0. Other values are clamped to ±1e6 before rounding, so the conversion to
// int stays in range.
int SafeRound(double v) {
  if (!std::isfinite(v)) return 0;
  return RoundEven(std::clamp(v, -kFar, kFar));
}

}  // namespace

// Maps xL to Left and xR to Right linearly. With -4..4 onto 15..285, x = 0 gives 135 + 15 = 150. A
// zero span returns Left instead of dividing by zero.
int GaiaPicture::ScreenX(double x) const {
  const double span = xR - xL;
  if (span == 0) return Left;
  return SafeRound((x - xL) / span * (Right - Left)) + Left;
}

// Maps yT to Top and yB to Bottom. Since yT is the larger value, larger y lands higher on screen.
int GaiaPicture::ScreenY(double y) const {
  const double span = yB - yT;
  if (span == 0) return Top;
  return SafeRound((y - yT) / span * (Bottom - Top)) + Top;
}

// The eye sits at Z = 5·rho, so points with larger Z are enlarged. The third value is the symbol
// half-size, 6 at Z = 0, ranging over 4..8 for Z in -rho..rho. At Z = rho, f = 1.25 and the size
// is 8.
GaiaPerspective GaiaPicture::Project(GaiaPoint3 p, double rho) const {
  const double E = 5 * rho, f = E / (E - p.Z);
  return {ScreenX(p.X * f), ScreenY(p.Y * f), SafeRound(2 * p.Z / rho) + 6};
}

// Draws the inset in a quarter-size box at the given corner (1 top-left, 2 top-right, 3
// bottom-left, 4 bottom-right). Any other corner yields no items.
std::vector<PicItem> GaiaStickInset(int left, int top, int right, int bottom, int corner,
                                    double sx, double sy, bool hasStick) {
  std::vector<PicItem> items;
  if (corner < 1 || corner > 4) return items;
  const int qx = (right - left) / 4, qy = (bottom - top) / 4;
  const bool atRight = corner == 2 || corner == 4, atBottom = corner == 3 || corner == 4;
  const int x0 = atRight ? right - qx : left, x1 = atRight ? right : left + qx;
  const int y0 = atBottom ? bottom - qy : top, y1 = atBottom ? bottom : top + qy;
  // g is a margin of one tenth of the box width. dx and dy are h·cos60° and h·sin60°, so the
  // floor's side edges lean at 60 degrees.
  const int g = (x1 - x0) / 10, h = ((y1 - y0) / 2) / 2;
  const int dx = static_cast<int>(h * 0.5), dy = static_cast<int>(h * std::sqrt(0.75));
  const int cx = (x0 + x1 - dx) / 2, yb = y1 - g - dy / 2;

  PicItem floor;
  floor.Kind = PicKind::Polyline;
  floor.P = {PicPoint{x0 + g, y1 - g}, {x1 - g - dx, y1 - g}, {x1 - g, y1 - g - dy},
             {x0 + g + dx, y1 - g - dy}, {x0 + g, y1 - g}};
  floor.N = 5;
  items.push_back(floor);
  for (PicItem axis : {LineItem(cx, y1 - g, cx + dx, y1 - g - dy, kClBlack, 1),
                       LineItem(x0 + g + dx / 2, yb, x1 - g - dx / 2, yb, kClBlack, 1)}) {
    axis.Dotted = true;
    items.push_back(axis);
  }
  // Without a finite stick, only the floor and its dotted axes are drawn.
  if (!hasStick || !std::isfinite(sx) || !std::isfinite(sy)) return items;

  // The third component squared; a unit stick rounded past 1 stands on the floor.
  const double z2 = std::max(0.0, 1 - sx * sx - sy * sy);
  double X = 0, Y = 0, Z = z2;
  const double ax = std::fabs(sx), ay = std::fabs(sy);
  // Scales so that the larger floor component becomes 1, filling the floor. For sx 0.5 and sy
  // 0.25: z2 = 0.6875, X = 1, Y = 0.5, Z = 1.375. A zero stick keeps Z = z2 unscaled.
  if (ax > 0 || ay > 0) {
    const double by = ax >= ay ? ax : ay;
    X = sx / by;
    Y = sy / by;
    Z = z2 / by;
  }
  // Caps the height for steep sticks; for example, sx 0.1 and sy 0 would give 9.9.
  Z = std::min(Z, 8.0);
  const PicPoint B{cx + dx / 2, yb};
  // X runs along the floor's half-width. Y runs along the slanted side, moving right by dx/2 and
  // up by dy/2 per unit. The 0.95 keeps the tip inside the floor.
  const PicPoint T{B.x + static_cast<int>(0.95 * X * ((x1 - x0 - 2 * g - dx) / 2) +
                                          0.95 * Y * (dx / 2)),
                   yb - static_cast<int>(0.95 * Y * (dy / 2))};
  const int H = static_cast<int>(0.95 * Z * (dy / 2));
  items.push_back(LineItem(B.x, B.y, T.x, T.y, kClRed, 1));
  PicItem up = LineItem(T.x, T.y, T.x, T.y - H, kClRed, 1);
  up.Dotted = true;
  items.push_back(up);
  items.push_back(LineItem(T.x, T.y - H, B.x, B.y, kClRed, 2));
  return items;
}

// Takes four of the brain records and the two components of the plane. Each is joined to both the
// stick end s and the origin o, and the four points are closed with Bézier segments.
std::vector<PicItem> GaiaBrainItems(const GaiaPicture& pic, const BrainSticks& b, GaiaPlane p,
                                    PicPoint o, PicPoint s) {
  // Four records and the two components the plane shows.
  std::array<int, 4> rec{0, 3, 1, 2};
  std::array<int, 2> comp{0, 1};
  if (p == GaiaPlane::UW) rec = {0, 4, 1, 5}, comp = {0, 2};
  if (p == GaiaPlane::WV) rec = {2, 4, 3, 5}, comp = {2, 1};
  std::array<PicPoint, 5> P;
  int sumX = 0, sumY = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    const auto& r = b.Rec[static_cast<std::size_t>(rec[i])];
    P[i] = {pic.ScreenX(r[static_cast<std::size_t>(comp[0])]),
            pic.ScreenY(r[static_cast<std::size_t>(comp[1])])};
    sumX += P[i].x;
    sumY += P[i].y;
  }
  // Repeating the first point lets the fourth segment close the loop.
  P[4] = P[0];
  const PicPoint C{sumX / 4, sumY / 4};
  std::vector<PicItem> items;
  for (std::size_t i = 0; i < 4; ++i) {
    items.push_back(LineItem(s.x, s.y, P[i].x, P[i].y, kClRed, 2));
    items.push_back(LineItem(o.x, o.y, P[i].x, P[i].y, kClRed, 1));
  }
  for (std::size_t i = 0; i < 4; ++i) {
    PicItem seg;
    seg.Kind = PicKind::Bezier;
    seg.N = 4;
    seg.Pen = kClRed;
    seg.PenWidth = 2;
    seg.P[0] = P[i];
    // Control points are pushed away from the centroid C, so each segment bulges outwards. With
    // P[i] (10,0), P[i+1] (0,10) and C (0,0), they are (10,5) and (5,10).
    seg.P[1] = {P[i].x + (P[i + 1].x - C.x) / 2, P[i].y + (P[i + 1].y - C.y) / 2};
    seg.P[2] = {P[i + 1].x + (P[i].x - C.x) / 2, P[i + 1].y + (P[i].y - C.y) / 2};
    seg.P[3] = P[i + 1];
    items.push_back(seg);
  }
  return items;
}

int GaiaActionLabelSide(int X, int C) {
  // Halves of the way to the origin alternate, so that labels of points
  // near the origin point away from it and those near the edges inwards.
  if (X < C / 2) return 1;
  // With C 150: below 75 gives 1, 75..149 gives -1, 150..224 gives 1, and from 225 on gives -1.
  if (X < C) return -1;
  if (X < (3 * C) / 2) return 1;
  return -1;
}

// Side 1 when the end is right of the origin C. The vertical offset is 1 when the end is lower on
// screen than D, and -15 otherwise.
std::array<int, 2> GaiaVariableLabelPlace(int X, int Y, int C, int D) {
  return {C < X ? 1 : -1, D < Y ? 1 : -15};
}

namespace {

// Positive sides put the text 9 pixels right of X. Other sides put it 9 pixels left, with
// TextItem's last flag set.
void PushText(std::vector<PicItem>& items, int X, int y, int side, const std::string& text) {
  if (side > 0) items.push_back(TextItem(X + 9, y, text, kClWhite));
  else items.push_back(TextItem(X - 9, y, text, kClWhite, true));
}

PicItem Frame(int l, int t, int r, int b, TColor pen) {
  PicItem it;
  it.Kind = PicKind::Polyline;
  it.P = {PicPoint{l, t}, {r, t}, {r, b}, {l, b}, {l, t}};
  it.N = 5;
  it.Pen = pen;
  return it;
}

// Both a valid action number 1..Na and an index within st.Actions.
bool Known(const Store& st, int a) {
  return a >= 1 && a <= st.Na && static_cast<std::size_t>(a) < st.Actions.size();
}

// The drawing square, its clipping and the plane-to-screen mapping.
GaiaPicture Mapping(const GaiaViewState& view, int width, int height) {
  GaiaPicture pic;
  pic.Width = width;
  pic.Height = height;
  // The drawing square uses the smaller side. For 400×300 the plot spans 15..285 and the clip
  // spans 2..298.
  const int S = std::min(width, height);
  pic.Left = pic.Top = 15;
  pic.Right = pic.Bottom = S - 15;
  pic.Clipped = true;
  pic.ClipFrom = {2, 2};
  pic.ClipTo = {S - 2, S - 2};
  pic.xL = view.Zoom.xL;
  pic.xR = view.Zoom.xR;
  pic.yT = view.Zoom.yT;
  pic.yB = view.Zoom.yB;
  return pic;
}

}  // namespace

// Needs an available result, a known action with coordinates, and membership in g.Acts. The
// mapping here is the plain 2-D one, without rotation.
bool GaiaLocatedPoint(const Store& st, const GaiaResult& g, const GaiaViewState& view, int width,
                      int height, PicPoint& at) {
  const int a = view.Located;
  if (!g.Available || a == 0 || !Known(st, a) || static_cast<std::size_t>(a) >= g.U.size() ||
      std::find(g.Acts.begin(), g.Acts.end(), a) == g.Acts.end())
    return false;
  const GaiaPicture pic = Mapping(view, width, height);
  const auto ua = static_cast<std::size_t>(a);
  const GaiaPoint3 p = GaiaOnPlane(view.Plane, g.U[ua], g.V[ua], g.W[ua]);
  at = {pic.ScreenX(p.X), pic.ScreenY(p.Y)};
  // True only when the point falls within the clip square, half-open at its far edges.
  return at.x >= pic.ClipFrom.x && at.x < pic.ClipTo.x && at.y >= pic.ClipFrom.y &&
         at.y < pic.ClipTo.y;
}

GaiaPicture GaiaGeometry(const Store& st, const GaiaResult& g, const GaiaViewState& view,
                         int width, int height) {
  GaiaPicture pic = Mapping(view, width, height);
  const double rho = g.Radius;
  // A zero window span would leave ScreenX and ScreenY with nothing to scale, so it counts as
  // unavailable as well.
  pic.Available = g.Available && std::isfinite(rho) && rho > 0 && pic.xR != pic.xL &&
                  pic.yB != pic.yT;

  if (!pic.Available) {
    PicLayer& l = pic.Layers.emplace_back();
    l.Items.push_back(Frame(pic.Left, pic.Top, pic.Right, pic.Bottom, kClBlack));
    l.Items.push_back(TextItem(pic.Left + 10, pic.Top + 10, "Plano GAIA no disponible", kClWhite));
    return pic;
  }

  const GaiaPlane plane = view.Plane;
  const bool in3d = view.View3D;
  // Displayed coordinates: on the plane, turned in 3-D.
  auto shown = [&](double u, double v, double w) {
    const GaiaPoint3 p = GaiaOnPlane(plane, u, v, w);
    return in3d ? GaiaTurn(view.Rotation, p) : p;
  };
  // Screen point and symbol half-size: in perspective in 3-D.
  auto screen = [&](GaiaPoint3 p) {
    return in3d ? pic.Project(p, rho) : GaiaPerspective{pic.ScreenX(p.X), pic.ScreenY(p.Y), 6};
  };
  auto actAt = [&](int a) {
    const auto ua = static_cast<std::size_t>(a);
    return shown(g.U[ua], g.V[ua], g.W[ua]);
  };
  auto varAt = [&](int j) {
    const auto uj = static_cast<std::size_t>(j);
    return shown(g.AxisU[uj], g.AxisV[uj], g.AxisW[uj]);
  };
  // Drops actions that are unknown to the store or have no coordinates, so actAt can index g.U,
  // g.V and g.W directly.
  std::vector<int> acts;
  acts.reserve(g.Acts.size());
  for (int a : g.Acts)
    if (Known(st, a) && static_cast<std::size_t>(a) < g.U.size()) acts.push_back(a);

  // The origin's screen point anchors every axis and decides which side labels go on. Project
  // gives the same point for the origin, since Z = 0 makes f = 1.
  const int C = pic.ScreenX(0), D = pic.ScreenY(0);

  // Frame, only while the whole plane is shown; the stick inset in its corner.
  if (view.Zoom.Zoom == 1) {
    PicLayer& l = pic.Layers.emplace_back();
    l.Items.push_back(Frame(pic.Left, pic.Top, pic.Right, pic.Bottom, kClBlack));
    if (!in3d && plane == GaiaPlane::UV && view.StickCorner != 0) {
      auto inset = GaiaStickInset(pic.Left, pic.Top, pic.Right, pic.Bottom, view.StickCorner,
                                  g.Stick[0], g.Stick[1], g.HasStick);
      l.Items.insert(l.Items.end(), inset.begin(), inset.end());
    }
  }

  // The shown axis through the whole plane and the projections onto it.
  const int j0 = view.ShownAxis;
  // Projection lines are drawn only in 2-D, and only when the chosen criterion is in 1..m and both
  // actions and criteria are shown.
  if (!in3d && j0 >= 1 && j0 <= g.m && view.ShowActions && view.ShowCriteria) {
    const GaiaPoint3 c = varAt(j0);
    const double cu = c.X, cv = c.Y, L = cu * cu + cv * cv;
    if (L > 0) {
      PicLayer& l = pic.Layers.emplace_back();
      double x1, y1, x2, y2;
      // The line runs along whichever component is larger, so it crosses the whole square without
      // dividing by a small value.
      if (std::fabs(cv) < std::fabs(cu)) {
        x1 = -rho, y1 = -rho * cv / cu, x2 = rho, y2 = rho * cv / cu;
      } else {
        x1 = rho * cu / cv, y1 = rho, x2 = -rho * cu / cv, y2 = -rho;
      }
      l.Items.push_back(LineItem(pic.ScreenX(x1), pic.ScreenY(y1), pic.ScreenX(x2),
                                 pic.ScreenY(y2), g.VarStyle[static_cast<std::size_t>(j0)].Pen, 1));
      for (int a : acts) {
        const GaiaPoint3 p = actAt(a);
        // t is the scalar projection onto the axis direction. For axis (1,0) and point (2,3), t =
        // 2 and the foot is (2,0).
        const double t = (p.X * cu + p.Y * cv) / L;
        PicItem dots = LineItem(pic.ScreenX(p.X), pic.ScreenY(p.Y), pic.ScreenX(t * cu),
                                pic.ScreenY(t * cv), kClGrey, 1);
        dots.Dotted = true;
        dots.Brush = kClWhite;
        l.Items.push_back(dots);
      }
    }
  }

  // Actions: labels first, symbols over them.
  if (view.ShowActions) {
    PicLayer& l = pic.Layers.emplace_back();
    l.Items.reserve(acts.size());
    l.Symbols.reserve(acts.size());
    for (int a : acts) {
      const GaiaPerspective at = screen(actAt(a));
      PushText(l.Items, at.x, at.y - kTextOffset, GaiaActionLabelSide(at.x, C),
               ActionLabel(st, a, view.ShortActions));
      const TActCat& cat = CategoryOf(st, a);
      l.Symbols.push_back({at.x, at.y, at.r, cat.Shape, cat.Color, cat.Fill});
    }
  }

  // Coordinate axes, their names and the zoom.
  {
    PicLayer& l = pic.Layers.emplace_back();
    if (in3d) {
      const char* names[] = {"U", "V", "W"};
      for (int k = 0; k < 3; ++k) {
        const GaiaPoint3 end = GaiaTurn(view.Rotation, {k == 0 ? rho : 0, k == 1 ? rho : 0,
                                                        k == 2 ? rho : 0});
        const GaiaPerspective e = pic.Project(end, rho);
        // Each rotated unit axis, scaled to rho, is projected and joined to the origin.
        l.Items.push_back(LineItem(C, D, e.x, e.y, kClSilver, 1));
        l.Items.push_back(TextItem(e.x - 2, e.y + 2, names[k], kClWhite, true));
      }
    } else {
      l.Items.push_back(LineItem(pic.ScreenX(-rho), D, pic.ScreenX(rho), D, kClSilver, 1));
      l.Items.push_back(LineItem(C, pic.ScreenY(rho), C, pic.ScreenY(-rho), kClSilver, 1));
      const auto names = GaiaAxisNames(plane);
      l.Items.push_back(TextItem(pic.ScreenX(rho) - 2, D + 2, names[0], kClWhite, true));
      l.Items.push_back(TextItem(C - 2, pic.ScreenY(rho) + 2, names[1], kClWhite, true));
    }
    // Zoom 4 shows "Zoom:400%".
    l.Items.push_back(TextItem(pic.Right - 5, pic.Top + 2,
                               "Zoom:" + std::to_string(100 * view.Zoom.Zoom) + "%", kClWhite,
                               true));
  }

  // Variables: labels, then the axes with their end symbols.
  if (view.ShowCriteria && g.m >= 1) {
    PicLayer& l = pic.Layers.emplace_back();
    const auto m = static_cast<std::size_t>(g.m);
    l.Items.reserve(2 * m);
    l.Symbols.reserve(m);
    // Variables are numbered 1..m, so index 0 stays unused. Two loops place all labels before all
    // axis lines.
    std::vector<GaiaPerspective> ends(m + 1);
    for (std::size_t j = 1; j <= m; ++j) {
      ends[j] = screen(varAt(static_cast<int>(j)));
      const auto place = GaiaVariableLabelPlace(ends[j].x, ends[j].y, C, D);
      PushText(l.Items, ends[j].x, ends[j].y + place[1], place[0],
               view.ShortCriteria ? g.VarShort[j] : g.VarName[j]);
    }
    for (std::size_t j = 1; j <= m; ++j) {
      const GaiaVarStyle& sty = g.VarStyle[j];
      l.Items.push_back(LineItem(C, D, ends[j].x, ends[j].y, sty.Pen, 1));
      l.Symbols.push_back({ends[j].x, ends[j].y, ends[j].r, sty.Shape, sty.Color, sty.Fill});
    }
  }

  // The decision stick, and the brain around it in two dimensions.
  if (view.ShowStick && g.HasStick) {
    PicLayer& l = pic.Layers.emplace_back();
    const GaiaPerspective at = screen(shown(g.Stick[0], g.Stick[1], g.Stick[2]));
    l.Items.push_back(LineItem(C, D, at.x, at.y, kClRed, 4));
    PicItem end;
    end.Kind = PicKind::Ellipse;
    // The bounding box of a circle with the perspective half-size.
    end.P[0] = {at.x - at.r, at.y - at.r};
    end.P[1] = {at.x + at.r, at.y + at.r};
    end.N = 2;
    end.Pen = kClRed;
    end.Filled = true;
    end.Brush = kClRed;
    l.Items.push_back(end);
    // The brain is drawn only in 2-D and only when it is present and valid.
    if (!in3d && view.Brain && view.Brain->Valid) {
      auto brain = GaiaBrainItems(pic, *view.Brain, plane, {C, D}, {at.x, at.y});
      l.Items.insert(l.Items.end(), brain.begin(), brain.end());
    }
  }

  // Only marked in 2-D, because GaiaLocatedPoint ignores the rotation.
  pic.LocatedShown = !in3d && GaiaLocatedPoint(st, g, view, width, height, pic.LocatedAt);
  return pic;
}

}  // namespace orv
