/*
 * Computes web, profile and related pictures as plain item lists, with no painting.
 * MakeWebDirections turns the GAIA plane's criterion axes into unit directions, split into upper
 * and lower halves and sorted by x. WebVertexOrder runs through the upper list left to right and
 * then the lower list right to left, closing the loop through the centre when needed. WebGeometry
 * places each vertex along its direction at a radius given by the dimension's net flow mapped from
 * −1..1 to 0..1, and draws rings, spokes, labels and the path. ProfileGeometry draws one bar per
 * dimension from the zero line to its net flow, spaced by MakeProfileLayout. ChooseByPosition maps
 * a position to an action.
 */
#include "views/web_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orv {

// ---------------------------------------------------------------- web order

WebDirections MakeWebDirections(const std::vector<double>& axisU,
                                const std::vector<double>& axisV, int m) {
  WebDirections d;
  // m is capped by both axis sizes minus one, since index 0 is unused, and floored at zero. For
  // example, m 5 with axes of size 4 gives 3.
  m = std::max(0, std::min({m, static_cast<int>(axisU.size()) - 1,
                            static_cast<int>(axisV.size()) - 1}));
  const auto M = static_cast<std::size_t>(m) + 1;
  d.ex.assign(M, 0.0);
  d.ey.assign(M, 0.0);
  d.Has.assign(M, false);
  for (int j = 1; j <= m; ++j) {
    const auto uj = static_cast<std::size_t>(j);
    const double L = std::hypot(axisU[uj], axisV[uj]);
    // A zero, NaN or infinite length leaves the dimension without a direction. Has stays false,
    // and the dimension goes into neither list.
    if (!(L > 0) || !std::isfinite(L)) continue;
    d.ex[uj] = axisU[uj] / L;
    d.ey[uj] = axisV[uj] / L;
    d.Has[uj] = true;
    (d.ey[uj] >= 0 ? d.Upper : d.Lower).push_back(j);
  }
  // Each list by x, a later dimension before an earlier one of the same x:
  // the order of inserting each before the first at least as far right, in
  // O(m log m) (ten thousand dimensions).
  const auto byX = [&d](int a, int b) {
    const double xa = d.ex[static_cast<std::size_t>(a)], xb = d.ex[static_cast<std::size_t>(b)];
    // For equal x, the higher dimension number sorts first.
    return xa < xb || (xa == xb && a > b);
  };
  std::sort(d.Upper.begin(), d.Upper.end(), byX);
  std::sort(d.Lower.begin(), d.Lower.end(), byX);
  return d;
}

WebXY WebVertex(const WebDirections& dirs, const std::vector<double>& radius, int j) {
  // Index 0, which WebVertexOrder uses for the centre, maps to the origin. A missing radius gives
  // the origin as well.
  if (j <= 0) return {};
  const auto uj = static_cast<std::size_t>(j);
  const double r = uj < radius.size() ? radius[uj] : 0.0;
  return {r * dirs.ex[uj], r * dirs.ey[uj]};
}

std::vector<int> WebVertexOrder(const WebDirections& dirs, const std::vector<double>& radius) {
  std::vector<int> order;
  order.reserve(dirs.Upper.size() + dirs.Lower.size() + 2);
  order.insert(order.end(), dirs.Upper.begin(), dirs.Upper.end());
  // The lower half is reversed so that the path goes back right to left below the axis, forming
  // one loop.
  order.insert(order.end(), dirs.Lower.rbegin(), dirs.Lower.rend());
  if (order.empty()) return order;
  const int first = order.front();
  const WebXY p0 = WebVertex(dirs, radius, first), pn = WebVertex(dirs, radius, order.back());
  // The loop passes through the centre when one half is empty, or when the first and last vertices
  // point more than 90° apart (dot product below zero). For example, (1,0) and (−1,0.1) give −1.
  // The loop then returns to the first vertex.
  if (dirs.Upper.empty() || dirs.Lower.empty() || p0.x * pn.x + p0.y * pn.y < 0)
    order.push_back(0);
  order.push_back(first);
  return order;
}

std::array<WebXY, 10> WebRoundedStep(WebXY from, WebXY to) {
  const double a0 = std::atan2(from.y, from.x), r0 = std::hypot(from.x, from.y);
  double a1 = std::atan2(to.y, to.x);
  const double r1 = std::hypot(to.x, to.y);
  // Keeps a1 at or below a0, so the arc always turns clockwise. For example, 0.5 to 1.0 rad
  // becomes 0.5 to about −5.28 rad.
  if (a1 > a0) a1 -= 2 * std::numbers::pi;
  std::array<WebXY, 10> pts;
  for (int i = 1; i <= 10; ++i) {
    // Angle and radius move in ten equal steps, so the rounded path spirals between two vertices
    // of different radius.
    const double a = a0 - (a0 - a1) * i / 10, r = r0 + i * (r1 - r0) / 10;
    pts[static_cast<std::size_t>(i - 1)] = {r * std::cos(a), r * std::sin(a)};
  }
  // The last piece ends on the point itself, not a rounding away from it.
  pts[9] = to;
  return pts;
}

// ---------------------------------------------------------------- web picture

namespace {

int Trunc(double v) {
  // Non-finite values become 0. Clamping to ±1e6 keeps the int cast defined, and the cast
  // truncates toward zero.
  if (!std::isfinite(v)) return 0;
  return static_cast<int>(std::clamp(v, -1e6, 1e6));
}

// A path as polylines of at most five points, each starting where the last
// one ended.
void AddPath(std::vector<PicItem>& items, const std::vector<PicPoint>& pts, TColor pen,
             int width) {
  // Stepping by 4 over windows of up to five points makes neighbouring items share an end point.
  // For example, 10 points give items 0–4, 4–8 and 8–9.
  for (std::size_t i = 0; i + 1 < pts.size(); i += 4) {
    PicItem it;
    it.Kind = PicKind::Polyline;
    it.Pen = pen;
    it.PenWidth = width;
    for (std::size_t k = i; k < pts.size() && k <= i + 4; ++k)
      it.P[static_cast<std::size_t>(it.N++)] = pts[k];
    items.push_back(it);
  }
}

PicItem Circle(const WebMapping& map, double r, TColor pen, int width) {
  PicItem it;
  it.Kind = PicKind::Ellipse;
  // The ellipse is given by its bounding corners. Y flips, so map.Y(r) is the top edge.
  it.P[0] = {map.X(-r), map.Y(r)};
  it.P[1] = {map.X(r), map.Y(-r)};
  it.N = 2;
  it.Pen = pen;
  it.PenWidth = width;
  return it;
}

double NetFlow(const Store& st, int a, int s) {
  const auto ua = static_cast<std::size_t>(a);
  // An action outside Phi reads as a flow of 0.
  return ua < st.Phi.size() ? st.Phi[ua][static_cast<std::size_t>(s)] : 0.0;
}

double DimNetFlow(const Store& st, int j, int a, int s) {
  const auto at = static_cast<std::size_t>(FlatIndex(st, j, a, s));
  return at < st.DimPhi.size() ? st.DimPhi[at] : 0.0;
}

}  // namespace

// x = 1 lands 35 px from the right edge and y = 1 at row 15. For example, at width 400, cx is 200
// and X(1) is 365.
int WebMapping::X(double x) const { return cx + Trunc((W - 35 - cx) * x); }
int WebMapping::Y(double y) const { return cy + Trunc((15 - cy) * y); }

WebMapping MakeWebMapping(int width, int height) {
  return {width / 2, height / 2, width, height};
}

Picture WebGeometry(const Store& st, int s, const GaiaResult& plane, const WebState& view,
                    TColor rings, int width, int height) {
  Picture pic;
  pic.Width = width;
  pic.Height = height;
  const WebMapping map = MakeWebMapping(width, height);
  auto& items = pic.Items;

  // Rings; the outer one is the box 35 pixels in from the sides.
  constexpr std::array<std::pair<double, int>, 3> inner{{{0.75, 1}, {0.5, 2}, {0.25, 1}}};
  {
    PicItem outer = Circle(map, 1, rings, 2);
    // The outer ring uses the fixed margins directly, so it fills the box even when the window is
    // not square.
    outer.P[0] = {35, 15};
    outer.P[1] = {width - 35, height - 15};
    items.push_back(outer);
  }
  for (auto [r, w] : inner) items.push_back(Circle(map, r, rings, w));

  const int a = view.Action;
  if (a < 1 || !HasFlows(st, a)) return pic;

  // Maps a net flow in −1..1 to a radius in 0..1. For example, φ 0.2 gives D 0.6, which is drawn
  // green because it is above 0.5.
  const double D = std::fabs((NetFlow(st, a, s) + 1) / 2);
  const TColor piColour = D > 0.5 ? kClGreen : kClRed;
  if (view.ShowStick) {
    PicItem ring = Circle(map, D, piColour, 1);
    ring.Dotted = true;
    items.push_back(ring);
    // Inner rings smaller than D are drawn again after the dotted ring, so they lie on top of it.
    for (auto [r, w] : inner)
      if (r < D) items.push_back(Circle(map, r, rings, w));
  }

  // A plane of the wrong size (another problem) draws no spokes.
  const int d = plane.Available && plane.Mode == kGaiaCriteria ? std::min(st.NDims, plane.m) : 0;
  const WebDirections dirs = MakeWebDirections(plane.AxisU, plane.AxisV, d);
  // A spoke and a label per dimension, the path in items of four segments.
  items.reserve(items.size() + 4 + static_cast<std::size_t>(d) * (view.Rounded ? 5 : 3));
  const auto label = [&](int Xe, int Ye, const std::string& text, bool bold, TColor colour) {
    // Labels sit 9 px outward from the spoke end, below it when the end is below the centre.
    // Labels left of the centre are right-aligned.
    PicItem t = TextItem(map.cx < Xe ? Xe + 9 : Xe - 9, map.cy < Ye ? Ye + 1 : Ye - 15, text,
                         kClWhite, !(map.cx < Xe), bold);
    t.Pen = colour;
    items.push_back(std::move(t));
  };
  for (int j = 1; j <= dirs.m(); ++j) {
    const auto uj = static_cast<std::size_t>(j);
    if (!dirs.Has[uj]) continue;
    const int Xe = map.X(dirs.ex[uj]), Ye = map.Y(dirs.ey[uj]);
    if (view.Labels != WebState::Names::None) {
      const auto& names = view.Labels == WebState::Names::Short ? st.DimShort : st.DimName;
      if (uj < names.size() && !names[uj].empty()) label(Xe, Ye, names[uj], false, kClBlack);
    }
    items.push_back(LineItem(map.cx, map.cy, Xe, Ye, DimClusterOf(st, j).Fill, 2));
  }

  if (view.ShowStick && plane.HasStick) {
    const double L = std::hypot(plane.Stick[0], plane.Stick[1]);
    if (L > 0 && std::isfinite(L)) {
      // The stick is scaled to unit length, so the PI spoke always reaches the outer ring.
      const int Xp = map.X(plane.Stick[0] / L), Yp = map.Y(plane.Stick[1] / L);
      label(Xp, Yp, "PI", true, piColour);
      items.push_back(LineItem(map.cx, map.cy, Xp, Yp, piColour, 5));
    }
  }

  std::vector<double> radius(static_cast<std::size_t>(dirs.m()) + 1, 0.0);
  for (int j = 1; j <= dirs.m(); ++j)
    if (dirs.Has[static_cast<std::size_t>(j)])
      radius[static_cast<std::size_t>(j)] = (DimNetFlow(st, j, a, s) + 1) / 2;
  const std::vector<int> order = WebVertexOrder(dirs, radius);
  if (order.empty()) return pic;
  std::vector<PicPoint> path;
  path.reserve(order.size() * (view.Rounded ? 10 : 1) + 1);
  auto screen = [&map](WebXY p) { return PicPoint{map.X(p.x), map.Y(p.y)}; };
  // The path starts at the first vertex. Each later vertex adds either one point or ten arc
  // points.
  WebXY at = WebVertex(dirs, radius, order.front());
  path.push_back(screen(at));
  for (std::size_t k = 1; k < order.size(); ++k) {
    const WebXY next = WebVertex(dirs, radius, order[k]);
    if (view.Rounded) {
      for (WebXY p : WebRoundedStep(at, next)) path.push_back(screen(p));
    } else {
      path.push_back(screen(next));
    }
    at = next;
  }
  // The grey path is split into polylines six pixels wide.
  AddPath(items, path, kClGrey, 6);
  return pic;
}

// ---------------------------------------------------------------- profile

ProfileLayout MakeProfileLayout(int d, int width) {
  ProfileLayout l;
  if (d <= 0) return l;
  // Many dimensions in a narrow window still get a bar one pixel wide inside
  // its outline (boxes leave out their right edge).
  l.Bar = std::max((width - 51) / d - 10, 2);
  // Centres the bars. For example, width 400 and d 3 give Bar (349/3)−10 = 106 and Offset
  // (400−399)/2 = 0.
  l.Offset = (width - (d * l.Bar + (d - 1) * 10 + 61)) / 2;
  return l;
}

Picture ProfileGeometry(const Store& st, int s, const ProfileState& view, const TextMetrics& tm,
                        int width, int height) {
  Picture pic;
  pic.Width = width;
  pic.Height = height;
  const int top = 20, bottom = height - 20;
  auto Y = [&](double phi) {
    // φ 1 maps to top and φ −1 to bottom. The value is rounded with RoundEven after clamping, and
    // non-finite values map to top.
    const double y = (1 - phi) / 2 * (bottom - top);
    return top + (std::isfinite(y) ? RoundEven(std::clamp(y, -1e6, 1e6)) : 0);
  };
  const int y0 = Y(0);
  const int a = view.Action;
  const bool shown = a >= 1 && HasFlows(st, a);
  // Without a shown action, d is 0, so only the scales are drawn.
  const int d = shown ? std::max(st.NDims, 0) : 0;
  pic.Items.reserve(9 + 3 * static_cast<std::size_t>(d));

  if (shown && view.ShowPhi) {
    const int yp = Y(NetFlow(st, a, s));
    // A silver band across the width, between the zero line and the action's overall net flow.
    pic.Items.push_back(RectItem(20, std::min(y0, yp), width - 20, std::max(y0, yp), kClSilver, 1,
                                 kClSilver));
  }
  AddScales(pic.Items, width, top, bottom, y0);
  if (d == 0) return pic;

  const ProfileLayout layout = MakeProfileLayout(d, width);
  const int B = layout.Bar, h = tm.Height;
  for (int j = 1; j <= d; ++j) {
    const int x = layout.X(j), yv = Y(DimNetFlow(st, j, a, s));
    const TCritCat& group = DimGroupOf(st, j);
    const TColor fill = DimClusterOf(st, j).Fill;
    // The name goes in a box on the other side of the zero line.
    int boxTop;
    // A smaller y means a positive flow. The bar rises from the zero line, and the name box goes
    // below it.
    if (yv < y0) {
      pic.Items.push_back(RectItem(x, yv, x + B - 1, y0, group.Color, 2, fill));
      boxTop = y0 + 5;
    } else {
      pic.Items.push_back(RectItem(x, y0, x + B - 1, yv, group.Color, 2, fill));
      boxTop = y0 - h - 5;
    }
    static const std::string kNone;
    const std::string& name =
        static_cast<std::size_t>(j) < st.DimName.size() ? st.DimName[static_cast<std::size_t>(j)] : kNone;
    // The name is centred in the bar and clipped to the room left inside it. For example, a name
    // wider than the bar starts at x with room B−1.
    const int tx = x + std::max(0, (B - tm.Width(name, false) - 1) / 2);
    const int room = x + B - 1 - tx;
    if (room <= 0 || name.empty()) continue;
    PicItem t = TextItem(tx, boxTop, name, kClWhite);
    t.ClipWidth = room;
    pic.Items.push_back(std::move(t));
  }
  return pic;
}

// ---------------------------------------------------------------- chosen action

ChosenAction ChooseByPosition(const std::vector<int>& activeActs, int iSel) {
  const int n = static_cast<int>(activeActs.size());
  ChosenAction c;
  // iSel is clamped to 1..n, and an empty list gives 0 for both. For example, {4,7,9} with iSel 5
  // gives iSel 3 and iAct 9.
  c.iSel = n == 0 ? 0 : std::clamp(iSel, 1, n);
  c.iAct = n == 0 ? 0 : activeActs[static_cast<std::size_t>(c.iSel - 1)];
  return c;
}

}  // namespace orv
