/*
 * Builds the PROMETHEE Diamond as a flat list of picture items: the square outline turned by 45
 * degrees, a net-flow scale down its vertical centre line, then a cone, dot, leader and label for
 * each ranked action. The located action is drawn a second time after all others, so its thick
 * cone and marked label lie on top.
 */
#include "views/diamond_geometry.h"

#include <algorithm>

namespace orv {

// With d = 100, flows (0, 1) land at (55, 5), the top corner; (1, 0) at (55, 105), the bottom; (0,
// 0) at (5, 55), the left corner. The added 5 is the margin.
PicPoint DiamondPoint(double phiMinus, double phiPlus, int d) {
  return {RoundEven((phiPlus + phiMinus) * d / 2 + 5),
          RoundEven((1 - (phiPlus - phiMinus)) * d / 2) + 5};
}

namespace {

void DiamondAction(const Store& st, int s, const DiamondState& view, int D, int a, int pos,
                   bool located, Picture& pic) {
  const auto ua = static_cast<std::size_t>(a);
  const auto us = static_cast<std::size_t>(s);
  double p = st.PhiPlus[ua][us], m = st.PhiMinus[ua][us];
  int c = D / 2;
  // Labels alternate by rank position between two columns 70 pixels apart, odd positions on the
  // right.
  int d = 70 * (pos % 2);
  const TActCat& cat = CategoryOf(st, a);
  PicPoint at = DiamondPoint(m, p, D);

  // The cone covers the flow pairs this action dominates.
  PicItem cone;
  cone.Kind = PicKind::Polyline;
  // Only the first three points are used (N = 3): from the point with zero positive flow, through
  // the action, to the point with negative flow 1.
  cone.P = {DiamondPoint(m, 0, D), at, DiamondPoint(1, p, D), PicPoint{}, PicPoint{}};
  cone.N = 3;
  cone.Pen = cat.Fill;
  cone.PenWidth = located ? 5 : 2;
  pic.Items.push_back(cone);

  PicItem point;
  point.Kind = PicKind::Ellipse;
  point.P[0] = {at.x - 3, at.y - 3};
  point.P[1] = {at.x + 3, at.y + 3};
  point.N = 2;
  point.Pen = cat.Color;
  point.Filled = true;
  point.Brush = cat.Fill;
  pic.Items.push_back(point);

  // A dotted white line runs from the dot to the scale; a solid line in the category fill then
  // carries on to the label.
  PicItem dots = LineItem(at.x, at.y, c - 1, at.y, kClWhite, 1);
  dots.Dotted = true;
  dots.Brush = cat.Fill;
  pic.Items.push_back(dots);
  pic.Items.push_back(LineItem(c - 1, at.y, c + 35 + d, at.y, cat.Fill, 1));

  const std::string& label = ActionLabel(st, a, view.ShortNames);
  pic.Items.push_back(TextItem(c + 40 + d, at.y - kTextOffset, located ? label + " <" : label,
                               cat.Fill, false, located));
}

}  // namespace

Picture DiamondGeometry(const Store& st, int s, const DiamondState& view, int width, int height0) {
  Picture pic;
  pic.Width = width;
  pic.Height = height0;
  std::vector<int> ranked = RankedActions(st, s);
  pic.Items.reserve(16 + 5 * (ranked.size() + 1));
  // The 10 leaves a 5-pixel margin on each side of the smaller side; c is the vertical centre
  // line.
  int D = std::min(width, height0) - 10;
  int c = D / 2;
  auto& items = pic.Items;

  PicItem outline;
  outline.Kind = PicKind::Polyline;
  outline.P = {PicPoint{c + 5, 5}, {D + 5, c + 5}, {c + 5, D + 5}, {5, c + 5}, {c + 5, 5}};
  outline.N = 5;
  items.push_back(outline);

  items.push_back(RectItem(c, 5, c + 12, c + 5, kClBlack, 2, kClGreen));
  items.push_back(RectItem(c, c + 5, c + 12, D + 6, kClBlack, 2, kClRed));
  for (int y : {c + 5, c / 2 + 5, (3 * c) / 2 + 5})
    items.push_back(LineItem(c - 1, y, c + 11, y, kClBlack, 2));
  items.push_back(TextItem(c + 15, 0, "+1.0", kClWhite));
  items.push_back(TextItem(c + 15, c - 2, " 0.0", kClWhite));
  items.push_back(TextItem(c + 15, D - 4, "-1.0", kClWhite));

  for (std::size_t i = 0; i < ranked.size(); ++i)
    DiamondAction(st, s, view, D, ranked[i], static_cast<int>(i) + 1, false, pic);
  for (std::size_t i = 0; view.Located != 0 && i < ranked.size(); ++i)
    if (ranked[i] == view.Located) {
      DiamondAction(st, s, view, D, ranked[i], static_cast<int>(i) + 1, true, pic);
      break;
    }
  return pic;
}

}  // namespace orv
