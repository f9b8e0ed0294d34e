/*
 * Builds the network picture from each ranked action's phi+ and phi- in the scenario: x from their
 * sum, y from their difference, both scaled into the area with margins. For each ranked action in
 * turn it emits the arrows leaving it, a dot and a filled box with the name and optionally the
 * flows, so later boxes cover earlier ones. NetworkInputs holds the scenario, ranking and flows,
 * so a caller can tell bit for bit whether arrows computed earlier still apply.
 */
#include "views/network_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace orv {

namespace {

// Far outside any drawing area, but never beyond an int.
int Pixel(double v) {
  // NaN maps to 0; the clamp keeps the rounded value inside int.
  if (std::isnan(v)) return 0;
  return RoundEven(std::clamp(v, -1e6, 1e6));
}

// memcmp over raw storage, so for doubles 0.0 and -0.0 differ and identical NaN bits match; empty
// vectors match on size alone and never reach memcmp.
template <class T>
bool SameBits(const std::vector<T>& a, const std::vector<T>& b) {
  return a.size() == b.size() &&
         (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

}  // namespace

bool NetworkInputs::operator==(const NetworkInputs& o) const {
  // Bit for bit: a NaN equals itself and nothing is recomputed for it.
  return Scenario == o.Scenario && SameBits(Ranked, o.Ranked) && SameBits(Plus, o.Plus) &&
         SameBits(Minus, o.Minus);
}

// Flows are copied in ranking order, so Plus[i] and Minus[i] belong to Ranked[i]; PhiPlus is
// indexed [action][scenario].
NetworkInputs MakeNetworkInputs(const Store& st, int s) {
  NetworkInputs in;
  in.Scenario = s;
  in.Ranked = RankedActions(st, s);
  in.Plus.reserve(in.Ranked.size());
  in.Minus.reserve(in.Ranked.size());
  const auto us = static_cast<std::size_t>(s);
  for (int a : in.Ranked) {
    in.Plus.push_back(st.PhiPlus[static_cast<std::size_t>(a)][us]);
    in.Minus.push_back(st.PhiMinus[static_cast<std::size_t>(a)][us]);
  }
  return in;
}

ArrowShape ArrowBarbs(int x1, int y1, int x2, int y2) {
  ArrowShape a;
  // The integer midpoint truncates toward zero, e.g. (3 + 6) / 2 = 4.
  const int mx = (x1 + x2) / 2, my = (y1 + y2) / 2;
  a.Mid = {mx, my};
  // A vertical line has no slope for atan. The barbs go 10 px to each side and 6 px back from the
  // middle: y1 = 100, y2 = 0 (pointing up) gives dy = 6, barbs below the middle.
  if (x1 == x2) {
    const int dy = y1 > y2 ? 6 : -6;
    a.Barb1 = {mx + 10, my + dy};
    a.Barb2 = {mx - 10, my + dy};
    return a;
  }
  // g is pi/4, or 3pi/4 when pointing left, minus the line's slope angle. A rightward horizontal
  // line gives g = pi/4 and c = s = trunc(6.36) = 6, so the barbs are (mx-6, my+6) and (mx-6,
  // my-6).
  const double g = (x1 > x2 ? 3 * std::numbers::pi / 4 : std::numbers::pi / 4) -
                   std::atan(static_cast<double>(y1 - y2) / (x1 - x2));
  const int c = static_cast<int>(std::trunc(9 * std::cos(g)));
  const int s = static_cast<int>(std::trunc(9 * std::sin(g)));
  a.Barb1 = {mx - c, my + s};
  a.Barb2 = x1 > x2 ? PicPoint{mx + s, my + c} : PicPoint{mx - s, my - c};
  return a;
}

std::vector<PicPoint> NetworkPositions(std::span<const double> plus, std::span<const double> minus,
                                       int width, int height) {
  const std::size_t n = std::min(plus.size(), minus.size());
  std::vector<PicPoint> at(n);
  if (n == 0) return at;
  // The band never shrinks below [0, 1]: the written start values.
  double sMin = 1, sMax = 0;
  for (std::size_t i = 0; i < n; ++i) {
    sMin = std::min(sMin, plus[i] + minus[i]);
    sMax = std::max(sMax, plus[i] + minus[i]);
  }
  // The first ranked action's net flow maps to y = 20 and the last one's to height - 20.
  const double top = plus[0] - minus[0], bottom = plus[n - 1] - minus[n - 1];
  // Equal sums or equal first and last net flows leave the axis without a
  // scale: those actions go on its middle.
  const bool across = sMax != sMin, upright = top != bottom;
  for (std::size_t i = 0; i < n; ++i) {
    const double sum = plus[i] + minus[i], net = plus[i] - minus[i];
    // With width 450, the smallest sum goes to x = 60 and the largest to 450 - 120 + 60 = 390.
    at[i].x = across ? Pixel((sum - sMin) * (width - 120) / (sMax - sMin) + 60) : width / 2;
    // Net flows outside [bottom, top] land outside the margins; Pixel only clamps to ±1e6.
    at[i].y = upright ? Pixel((1 - (net - bottom) / (top - bottom)) * (height - 40)) + 20
                      : height / 2;
  }
  return at;
}

Picture NetworkGeometry(const Store& st, int s, const NetworkState& view, const TextMetrics& tm,
                        const TLocaleEntry& fmt, int width, int height,
                        const std::vector<NetworkArrow>* arrows) {
  Picture pic;
  pic.Width = width;
  pic.Height = height;
  // The arrows index this ranking, so it must be the same one they were computed from.
  const std::vector<int> ranked = RankedActions(st, s);
  const std::size_t n = ranked.size();
  if (n == 0) return pic;
  const auto us = static_cast<std::size_t>(s);
  std::vector<double> plus(n), minus(n);
  for (std::size_t i = 0; i < n; ++i) {
    plus[i] = st.PhiPlus[static_cast<std::size_t>(ranked[i])][us];
    minus[i] = st.PhiMinus[static_cast<std::size_t>(ranked[i])][us];
  }
  const std::vector<PicPoint> at = NetworkPositions(plus, minus, width, height);
  const std::size_t nArrows = arrows ? arrows->size() : 0;
  // Up to four items per action (dot, box, two texts) and two per arrow (line, barbs).
  pic.Items.reserve(4 * n + 2 * nArrows);

  const int t = kTextOffset, h = tm.Height;
  // Arrows are taken in one forward pass and must be sorted by From. One whose From lies below i,
  // or whose To lies outside the ranking, is skipped.
  std::size_t next = 0;  // first arrow not drawn yet
  for (std::size_t i = 0; i < n; ++i) {
    const int a = ranked[i];
    const TActCat& cat = CategoryOf(st, a);
    const PicPoint p = at[i];

    // The arrows keep the pen the previous box left: its category's
    // outline, width 1 (the first action's, the last box of a paint).
    const TColor pen = CategoryOf(st, ranked[i == 0 ? n - 1 : i - 1]).Color;
    for (; arrows && next < nArrows && (*arrows)[next].From <= static_cast<int>(i); ++next) {
      const NetworkArrow& arrow = (*arrows)[next];
      if (arrow.From != static_cast<int>(i) || arrow.To < 0 || static_cast<std::size_t>(arrow.To) >= n)
        continue;
      const PicPoint q = at[static_cast<std::size_t>(arrow.To)];
      pic.Items.push_back(LineItem(p.x, p.y, q.x, q.y, pen, 1));
      const ArrowShape shape = ArrowBarbs(p.x, p.y, q.x, q.y);
      PicItem barbs;
      barbs.Kind = PicKind::Polyline;
      // The polyline uses the first N = 3 of P's five points.
      barbs.P = {shape.Barb1, shape.Mid, shape.Barb2, PicPoint{}, PicPoint{}};
      barbs.N = 3;
      barbs.Pen = pen;
      pic.Items.push_back(barbs);
    }

    PicItem point;
    point.Kind = PicKind::Ellipse;
    // The dot is the ellipse in the 6 by 6 box centred on p.
    point.P[0] = {p.x - 3, p.y - 3};
    point.P[1] = {p.x + 3, p.y + 3};
    point.N = 2;
    point.Pen = cat.Color;
    point.Filled = true;
    point.Brush = cat.Fill;
    pic.Items.push_back(point);

    const std::string& name = ActionLabel(st, a, view.ShortNames);
    const int wN = tm.Width(name, false);
    if (view.ShowFlows) {
      std::string flows = "Phi+: " + FormatFixed(plus[i], 2, fmt) +
                          "  Phi-: " + FormatFixed(minus[i], 2, fmt);
      const int wF = tm.Width(flows, false);
      // Two text lines of height h, starting at p.y - t - h/2, with a 1 px frame. The box width
      // follows the flows text only, and the name is centred over it.
      pic.Items.push_back(RectItem(p.x - wF / 2 - 3, p.y - t - h / 2 - 1, p.x + wF / 2 + 3,
                                   p.y - t + (3 * h) / 2 + 1, cat.Color, 1, cat.Fill));
      pic.Items.push_back(TextItem(p.x - wF / 2, p.y - t + h / 2, std::move(flows), cat.Fill));
      pic.Items.push_back(TextItem(p.x - wN / 2, p.y - t - h / 2, name, cat.Fill));
    } else {
      // Without flows the box fits the name: wN plus 3 px each side, one line of height h.
      pic.Items.push_back(RectItem(p.x - wN / 2 - 3, p.y - t - 1, p.x + wN / 2 + 3,
                                   p.y - t + h + 1, cat.Color, 1, cat.Fill));
      pic.Items.push_back(TextItem(p.x - wN / 2, p.y - t, name, cat.Fill));
    }
  }
  return pic;
}

}  // namespace orv
