/*
 * Builds Picture item lists for preference-function graphs: the wizard's threshold graph
 * (PfwGraphGeometry) and the small type icons (PfwTypePicture). Both map plot coordinates through
 * Frame, with x from 0 to the extent and y from 0 to 1, into pixels inside a 5-pixel margin, then
 * add two axes and the function curve. In absolute mode the graph also adds blue marks for the
 * difference statistics and green boxes spanning each used threshold and its suggestion.
 */
#include "dialogs/pf_wizard_geometry.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace orv {

namespace {

constexpr int kMargin = 5;

// Plot coordinates to pixels; whatever is not a number lands on the axis.
struct Frame {
  int width, height;
  double extent;
  int X(double x) const {
    // Scales x across the inner width. With width 240, extent 10 and x 5, this gives 5 + 0.5 * 230
    // = 120. A zero extent makes the result non-finite, which lands it on the axis at 5. The clamp
    // keeps huge values within ten widths before rounding.
    double px = kMargin + x / extent * (width - 2 * kMargin);
    if (!std::isfinite(px)) px = kMargin;
    return RoundEven(std::clamp(px, -10.0 * width, 10.0 * width));
  }
  // y = 0 is the bottom edge, height - 5, and y = 1 is the top, 5. With height 140, y = 0.5 gives
  // 135 - 65 = 70.
  int Y(double y) const { return RoundEven(height - kMargin - y * (height - 2 * kMargin)); }
};

// A polyline of any length as lines between neighbours.
void Path(Picture& pic, const Frame& f, const std::vector<std::pair<double, double>>& pts,
          TColor pen, int width) {
  // Fewer than two points add nothing.
  for (std::size_t i = 1; i < pts.size(); ++i)
    pic.Items.push_back(LineItem(f.X(pts[i - 1].first), f.Y(pts[i - 1].second),
                                 f.X(pts[i].first), f.Y(pts[i].second), pen, width));
}

void Axes(Picture& pic, const Frame& f) {
  const int left = kMargin, bottom = f.height - kMargin;
  pic.Items.push_back(LineItem(left, kMargin, left, bottom, kClBlack, 1));
  pic.Items.push_back(LineItem(left, bottom, f.width - kMargin, bottom, kClBlack, 1));
}

void Function(Picture& pic, const Frame& f, int fn, double q, double p, double s, int pen) {
  // The rightmost plotted point is at the extent, so each curve reaches the right edge at full
  // preference.
  const double x = f.extent;
  switch (fn) {
    case kPrefUsual: Path(pic, f, {{0, 1}, {x, 1}}, kClRed, pen); break;
    case kPrefUShape: Path(pic, f, {{0, 0}, {q, 0}, {q, 1}, {x, 1}}, kClRed, pen); break;
    case kPrefVShape: Path(pic, f, {{0, 0}, {p, 1}, {x, 1}}, kClRed, pen); break;
    case kPrefLevel:
      Path(pic, f, {{0, 0}, {q, 0}, {q, 0.5}, {p, 0.5}, {p, 1}, {x, 1}}, kClRed, pen);
      break;
    case kPrefLinear: Path(pic, f, {{0, 0}, {q, 0}, {p, 1}, {x, 1}}, kClRed, pen); break;
    case kPrefGaussian: {
      std::vector<std::pair<double, double>> pts;
      // 26 samples from 0 to the extent; a non-positive s gives a flat line at 1.
      for (int i = 0; i <= 25; ++i) {
        const double d = x * i / 25;
        pts.emplace_back(d, s > 0 ? 1 - std::exp(-d * d / (2 * s * s)) : 1.0);
      }
      Path(pic, f, pts, kClRed, pen);
      break;
    }
    default: break;
  }
}

// A box between x1 and x2 (either order) and heights y1..y2.
void Box(Picture& pic, const Frame& f, double x1, double x2, double y1, double y2, TColor pen,
         int width) {
  int a = f.X(x1), b = f.X(x2);
  if (a > b) std::swap(a, b);
  // Y(y2) is the upper pixel because larger y plots higher; each far edge is extended by one
  // pixel.
  PicItem r = RectItem(a, f.Y(y2), b + 1, f.Y(y1) + 1, pen, width, kClWhite);
  r.Filled = false;
  pic.Items.push_back(r);
}

}  // namespace

Picture PfwGraphGeometry(const PfwState& w, int width, int height) {
  Picture pic;
  pic.Width = width;
  pic.Height = height;
  const Frame f{width, height, PfwGraphExtent(w)};
  Axes(pic, f);
  const int t = w.PfwType;
  // Difference marks and threshold boxes are drawn only for absolute thresholds; percentage mode
  // shows just the axes and the curve.
  if (w.PfwAbs) {
    for (double d : {w.PfwDmin, w.PfwDave, w.PfwRange}) {
      PicItem line = LineItem(f.X(d), f.Y(0), f.X(d), f.Y(1), kClBlue, 1);
      line.Dotted = true;
      pic.Items.push_back(line);
    }
    // The blue box spans the minimum difference to the range, with a thicker tick at the mean
    // difference.
    Box(pic, f, w.PfwDmin, w.PfwRange, 0.45, 0.55, kClBlue, 2);
    pic.Items.push_back(LineItem(f.X(w.PfwDave), f.Y(0.45), f.X(w.PfwDave), f.Y(0.55), kClBlue, 2));
    // Q is marked only for the types whose curve uses it; the box runs from the chosen to the
    // suggested value, with a tick down to the axis.
    if (t == kPrefUShape || t == kPrefLevel || t == kPrefLinear) {
      Box(pic, f, w.PfwQ, w.PfwSuggQ, 0.05, 0.1, kClGreen, 1);
      pic.Items.push_back(LineItem(f.X(w.PfwQ), f.Y(0.05), f.X(w.PfwQ), f.Y(0), kClGreen, 1));
    }
    if (t == kPrefVShape || t == kPrefLevel || t == kPrefLinear) {
      Box(pic, f, w.PfwP, w.PfwSuggP, 0.9, 0.95, kClGreen, 1);
      pic.Items.push_back(LineItem(f.X(w.PfwP), f.Y(0.95), f.X(w.PfwP), f.Y(1), kClGreen, 1));
    }
    if (t == kPrefGaussian) Box(pic, f, w.PfwS, w.PfwSuggS, 0.375, 0.425, kClGreen, 1);
  }
  // The curve is added last, with a 3-pixel pen, so it sits on top of the marks.
  Function(pic, f, t, w.PfwQ, w.PfwP, w.PfwS, 3);
  return pic;
}

Picture PfwTypePicture(int fn, int width, int height) {
  Picture pic;
  pic.Width = width;
  pic.Height = height;
  // Icons use a unit extent with fixed q 0.3, p 0.7 and s 0.3, so each type has the same fixed
  // shape.
  const Frame f{width, height, 1.0};
  Axes(pic, f);
  Function(pic, f, fn, 0.3, 0.7, 0.3, 2);
  return pic;
}

}  // namespace orv
