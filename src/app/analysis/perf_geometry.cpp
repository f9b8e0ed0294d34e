/*
 * Lays out the input-output picture for one scenario inside a square whose side is the smaller of
 * width and height. The picture holds a frame with two axis captions, the efficient frontier drawn
 * in red, and a symbol plus a name label for each effectively active action. PerfX and PerfY share
 * one value-to-pixel mapping, so both axes use the same margin-inset range. PerfLabelDx chooses
 * which side of its symbol a label goes on.
 */
#include "analysis/perf_geometry.h"

#include <algorithm>

namespace orv {

namespace {
constexpr int kMargin = 40;
}  // namespace

int PerfX(double v, int side) {
  const int x0 = kMargin, x1 = side - kMargin;
  // Larger values land further left. For side 480 the span is 40..440: v=1 gives 40, v=0 gives
  // 240, and v=-1 gives 440.
  return RoundEven((1 - v) / 2 * (x1 - x0)) + x0;
}

// Uses the same mapping, so w=1 lands at the top edge y0, because screen y grows downward.
int PerfY(double w, int side) { return PerfX(w, side); }

int PerfLabelDx(int x, int m, int textWidth) {
  // The label side flips at m/2, m and 3m/2. With m=240 and a label 50 wide: x=100 gives 9, x=200
  // gives -59, x=300 gives 9, and x=400 gives -59.
  if (x < m / 2) return 9;
  if (x < m) return -textWidth - 9;
  if (x < 3 * m / 2) return 9;
  return -textWidth - 9;
}

Picture PerfIoGeometry(const Store& st, const PerfPictureState& view, const TextMetrics& tm,
                       int width, int height) {
  Picture pic;
  pic.Width = width;
  pic.Height = height;
  const int side = std::min(width, height);
  const int x0 = kMargin, y0 = kMargin, x1 = side - kMargin, y1 = side - kMargin;
  // Keeps the scenario within 0..Ns before it indexes the PerfIn and PerfOut columns.
  const int s = std::clamp(view.Scenario, 0, st.Ns);
  // The pixel for value 0, which is the middle of the plane; the input caption and the label bands
  // are measured from it.
  const int m = PerfX(0, side);

  PicItem frame;
  frame.Kind = PicKind::Polyline;
  // Five points, with the last repeating the first, so the polyline closes.
  frame.P = {PicPoint{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
  frame.N = 5;
  pic.Items.push_back(frame);
  pic.Items.push_back(
      TextItem(m - tm.Width(kPerfInputAxis, false) / 2, y1 + 5, kPerfInputAxis, kClWhite));
  // Drawn upward left of the frame; adding half the text width centres the rotated caption on the
  // row of value 0.
  PicItem out = TextItem(x0 - 20, PerfY(0, side) + tm.Width(kPerfOutputAxis, false) / 2,
                         kPerfOutputAxis, kClWhite);
  out.Upward = true;
  pic.Items.push_back(out);

  const auto at = [&](int a) {
    return PicPoint{PerfX(st.PerfIn[a][s], side), PerfY(st.PerfOut[a][s], side)};
  };
  // From the first frontier point a vertical line runs down to the bottom edge, then segments join
  // consecutive points, and a horizontal line runs from the last point to the right edge.
  if (view.Frontier && !view.Frontier->Points.empty()) {
    const std::vector<int>& f = view.Frontier->Points;
    PicPoint p = at(f[0]);
    pic.Items.push_back(LineItem(p.x, p.y, p.x, y1, kClRed, 1));
    for (std::size_t k = 1; k < f.size(); ++k) {
      const PicPoint q = at(f[k]);
      pic.Items.push_back(LineItem(p.x, p.y, q.x, q.y, kClRed, 1));
      p = q;
    }
    pic.Items.push_back(LineItem(p.x, p.y, x1, p.y, kClRed, 1));
  }

  // Action ids start at 1, so PerfIn needs Na+1 rows; a shorter PerfIn caps the loop, which keeps
  // at(a) inside the table.
  const int rows = std::min(st.Na, static_cast<int>(st.PerfIn.size()) - 1);
  for (int a = 1; a <= rows; ++a) {
    if (!ActionEffActive(st, a)) continue;
    const PicPoint p = at(a);
    const std::string& label = ActionLabel(st, a, view.ShortNames);
    const int dx = PerfLabelDx(p.x, m, tm.Width(label, false));
    pic.Items.push_back(TextItem(p.x + dx, p.y - kTextOffset, label, kClWhite));
    const TActCat& cat = CategoryOf(st, a);
    pic.Symbols.push_back({p.x, p.y, 6, cat.Shape, cat.Color, cat.Fill});
  }
  return pic;
}

}  // namespace orv
