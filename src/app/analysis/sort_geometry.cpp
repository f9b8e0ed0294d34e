/*
 * Builds the item list of the sorting picture: a diamond outline with a +1/0/-1 scale, a cone for
 * each profile, the class bands on the vertical axis and, for an assigned action, a thicker cone
 * with a line and a label out to the class names. Sizes derive from d, the smaller side less 10,
 * through SortScaleY and DiamondPoint.
 */
#include "analysis/sort_geometry.h"

#include <algorithm>

#include "views/diamond_geometry.h"

namespace orv {

// x = 1 maps to 5 and x = -1 to d + 5, the diamond's top and bottom vertices; with d = 390, x = 0
// gives 200 = q + 5.
int SortScaleY(double x, int d) { return RoundEven((1 - x) * d / 2) + 5; }

namespace {

// The flow cone of a point (p, m), its dot and the white dotted line to the
// scale; as the profiles and, thicker, the chosen action are drawn.
void Cone(double p, double m, int d, const TActCat& cat, int width, Picture& pic) {
  const int q = d / 2;
  const PicPoint at = DiamondPoint(m, p, d);
  PicItem cone;
  cone.Kind = PicKind::Polyline;
  cone.P = {DiamondPoint(m, 0, d), at, DiamondPoint(1, p, d), PicPoint{}, PicPoint{}};
  cone.N = 3;
  cone.Pen = cat.Fill;
  cone.PenWidth = width;
  pic.Items.push_back(cone);

  PicItem dot;
  dot.Kind = PicKind::Ellipse;
  dot.P[0] = {at.x - 3, at.y - 3};
  dot.P[1] = {at.x + 3, at.y + 3};
  dot.N = 2;
  dot.Pen = cat.Color;
  dot.Filled = true;
  dot.Brush = cat.Fill;
  pic.Items.push_back(dot);

  // Level from the point to q - 1, just left of the scale bars that start at q.
  PicItem dots = LineItem(at.x, at.y, q - 1, at.y, kClWhite, 1);
  dots.Dotted = true;
  dots.Brush = kClLightBlue;
  pic.Items.push_back(dots);
}

}  // namespace

Picture SortGeometry(const Store& st, const SortPictureState& view, int width, int height) {
  Picture pic;
  pic.Width = width;
  pic.Height = height;
  const int d = std::min(width, height) - 10;
  const int q = d / 2;
  auto& items = pic.Items;

  PicItem outline;
  outline.Kind = PicKind::Polyline;
  // Five points close the diamond: top, right, bottom, left and top again, inset 5.
  outline.P = {PicPoint{q + 5, 5}, {d + 5, q + 5}, {q + 5, d + 5}, {5, q + 5}, {q + 5, 5}};
  outline.N = 5;
  items.push_back(outline);
  items.push_back(TextItem(q + 15, 0, "+1.0", kClWhite));
  items.push_back(TextItem(q + 15, q - 2, " 0.0", kClWhite));
  items.push_back(TextItem(q + 15, d - 4, "-1.0", kClWhite));
  // With no valid scenario the outline and labels alone are drawn.
  if (view.Scenario < 1 || view.Scenario > st.Ns) return pic;

  const TSortAssignment& r = view.Result;
  const std::size_t np = std::min(st.ProfileActs.size(), r.ProfPhiPlus.size());
  for (std::size_t i = 0; i < np; ++i)
    Cone(r.ProfPhiPlus[i], r.ProfPhiMinus[i], d, CategoryOf(st, st.ProfileActs[i]), 2, pic);

  const int K = std::clamp(st.LastClass, 0, kMaxClassId);
  for (int j = 0; j <= K; ++j) {
    const TClass& cl = st.Classes[j];
    items.push_back(RectItem(q, SortScaleY(r.SortBandLow[j], d), q + 12,
                             SortScaleY(r.SortBandHigh[j], d), kClBlack, 1, cl.Color));
    const double mid = (r.SortBandLow[j] + r.SortBandHigh[j]) / 2;
    items.push_back(TextItem(q + 40, SortScaleY(mid, d) - kTextOffset,
                             view.ShortNames ? cl.Short : cl.Name, cl.Color));
    if (j < K) {
      const int cat = cl.CatID >= 0 && cl.CatID <= kMaxActCatId ? cl.CatID : 0;
      // The bar between class j and j + 1, filled with class j's category fill; a category id out
      // of range uses 0.
      items.push_back(RectItem(q, SortScaleY(r.SortBandLow[j + 1], d), q + 12,
                               SortScaleY(r.SortBandHigh[j], d), kClBlack, 1,
                               st.ActCats[cat].Fill));
    }
  }

  const int a = view.Selected;
  if (a < 1 || a > st.Na || !r.Assigned) return pic;
  const TActCat& cat = CategoryOf(st, a);
  Cone(r.RefPhiPlus, r.RefPhiMinus, d, cat, 5, pic);
  // The dot's height, as Cone uses the same DiamondPoint arguments.
  const int y = DiamondPoint(r.RefPhiMinus, r.RefPhiPlus, d).y;
  // Ends at q + 35 for an even class count K + 1 and at q + 105 for an odd one; K = 2 gives q +
  // 105.
  items.push_back(LineItem(q - 1, y, q + 35 + 70 * ((K + 1) % 2), y, cat.Fill, 1));
  items.push_back(
      TextItem(q + 110, y - kTextOffset, ActionLabel(st, a, view.ShortNames), cat.Fill, false, true));
  return pic;
}

}  // namespace orv
