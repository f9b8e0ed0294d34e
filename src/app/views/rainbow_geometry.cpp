/*
 * Builds the rainbow picture: one stacked bar per ranked action, each dimension's weighted net
 * flow a band, largest first, with optional dimension labels and the action's name under its bar.
 * SortedContributions gives the bands, MakeRainbowLayout the horizontal placing, and Y maps flows
 * to pixels so that 1 lands on top and -1 on bottom.
 */
#include "views/rainbow_geometry.h"

#include <algorithm>
#include <cmath>

namespace orv {

namespace {

const std::string& DimLabel(const Store& st, int j, bool shortNames) {
  static const std::string kNone;
  const auto& names = shortNames ? st.DimShort : st.DimName;
  // An index outside the name list gives a static empty string, so the returned reference stays
  // valid.
  return static_cast<std::size_t>(j) < names.size() ? names[static_cast<std::size_t>(j)] : kNone;
}

}  // namespace

std::vector<Contribution> SortedContributions(const Store& st, int a, int s) {
  std::vector<Contribution> out;
  const int d = std::max(st.NDims, 0);
  out.reserve(static_cast<std::size_t>(d));
  for (int j = 1; j <= d; ++j) {
    // Outside DimPhi's range the flow is 0, and a dimension without a weight row gets weight 0.
    auto at = static_cast<std::size_t>(FlatIndex(st, j, a, s));
    double phi = at < st.DimPhi.size() ? st.DimPhi[at] : 0.0;
    double w = static_cast<std::size_t>(j) < st.DimWeight.size()
                   ? st.DimWeight[static_cast<std::size_t>(j)][static_cast<std::size_t>(s)]
                   : 0.0;
    double v = phi * w;
    // A value that is not a number has no place in the order: it counts as 0.
    out.push_back({j, std::isnan(v) ? 0.0 : v});
  }
  // Stable, so equal values keep dimension order; largest first puts positive bands before
  // negative ones.
  std::stable_sort(out.begin(), out.end(),
                   [](const Contribution& x, const Contribution& y) { return x.Value > y.Value; });
  return out;
}

RainbowLayout MakeRainbowLayout(int n, int width) {
  RainbowLayout l;
  if (n <= 0) return l;
  // The width less 51 pixels is split into n pitches and the remainder halved as an offset: width
  // 554, n 5 gives Pitch 100, Width 90, Offset (503 - 500) / 2 = 1.
  l.Pitch = (width - 51) / n;
  // A bar is never narrower than one pixel inside its frame.
  l.Width = std::max(l.Pitch - 10, 2);
  l.Offset = (width - 51 - n * l.Pitch) / 2;
  return l;
}

Picture RainbowGeometry(const Store& st, int s, const RainbowState& view, const TextMetrics& tm,
                        int width, int height) {
  Picture pic;
  pic.Width = width;
  pic.Height = height;
  const std::vector<int> ranked = RankedActions(st, s);
  const int n = static_cast<int>(ranked.size());
  const int h = tm.Height;
  const int top = 20, bottom = height - 20;
  auto Y = [&](double phi) {
    double y = (1 - phi) / 2 * (bottom - top);
    // NaN maps to the top, and the clamp keeps very large values inside int range before rounding.
    return top + (std::isnan(y) ? 0 : RoundEven(std::clamp(y, -1e6, 1e6)));
  };
  const int y0 = Y(0);
  const int d = std::max(st.NDims, 0);
  pic.Items.reserve(9 + static_cast<std::size_t>(n) * (3 + 2 * static_cast<std::size_t>(d)));

  auto polyline = [&](std::initializer_list<PicPoint> pts, int penWidth) {
    PicItem it;
    it.Kind = PicKind::Polyline;
    for (PicPoint p : pts) it.P[static_cast<std::size_t>(it.N++)] = p;
    it.PenWidth = penWidth;
    pic.Items.push_back(it);
  };
  AddScales(pic.Items, width, top, bottom, y0);
  // With no ranked actions only the scales remain.
  if (n == 0) return pic;

  const RainbowLayout layout = MakeRainbowLayout(n, width);
  const int B = layout.Width;
  // Dimension labels and their widths do not depend on the action.
  std::vector<int> labelWidth(static_cast<std::size_t>(d) + 1, 0);
  if (view.ShowCriteria)
    for (int j = 1; j <= d; ++j)
      labelWidth[static_cast<std::size_t>(j)] = tm.Width(DimLabel(st, j, view.ShortCriteria), false);

  for (int i = 1; i <= n; ++i) {
    const int a = ranked[static_cast<std::size_t>(i - 1)];
    const int x = layout.X(i);
    const std::vector<Contribution> parts = SortedContributions(st, a, s);
    double sumPlus = 0;
    int negatives = 0;
    for (const Contribution& c : parts) {
      if (c.Value > 0) sumPlus += c.Value;
      if (c.Value < 0) ++negatives;
    }

    // Bands stack downward from the positive total, each as tall as its absolute value, so the bar
    // ends at the net sum: values 0.3, 0.1, -0.2 give bands 0.4 to 0.1, 0.1 to 0.0 and 0.0 to
    // -0.2.
    double p = sumPlus;
    // The frame starts two pixels above the bar's top.
    const int yTop = Y(sumPlus) - 2;
    for (const Contribution& c : parts) {
      const TCritCat& group = DimGroupOf(st, c.Dim);
      const double next = p - std::abs(c.Value);
      pic.Items.push_back(RectItem(x, Y(p), x + B - 1, Y(next), group.Color, 2,
                                   DimClusterOf(st, c.Dim).Fill));
      p = next;
    }

    if (view.ShowCriteria) {
      int rowPlus = top - h / 2 + 1;
      // Zero and positive labels stack down from the top; negative ones are placed so the last
      // ends just above the bottom, the first starting negatives - 1 rows higher.
      int rowMinus = bottom - h / 2 - 1 - (negatives - 1) * (h + 1);
      for (const Contribution& c : parts) {
        int& row = c.Value >= 0 ? rowPlus : rowMinus;
        const int y = row;
        row += h + 1;
        // Rows below the drawing area show nothing.
        if (y >= height || y + h <= 0) continue;
        const int w = labelWidth[static_cast<std::size_t>(c.Dim)];
        pic.Items.push_back(TextItem(x + std::max(0, (B - w - 1) / 2), y,
                                     DimLabel(st, c.Dim, view.ShortCriteria), kClWhite));
      }
    }

    const int yEnd = Y(p);
    // The closed frame runs from two pixels left of the bar to one past its right edge, and from
    // yTop to one below the bar's end.
    polyline({{x - 2, yTop}, {x + B, yTop}, {x + B, yEnd + 1}, {x - 2, yEnd + 1}, {x - 2, yTop}},
             2);

    // The name, cut to the bar's width.
    const std::string& name = ActionLabel(st, a, view.ShortActions);
    const int w = tm.Width(name, false);
    const int tx = x + std::max(0, (B - w - 1) / 2);
    // room is the pixels from the text's start to the bar's right edge: B 90 and a 120-pixel name
    // give tx = x, room 89, so the name is clipped to 89; with no room it is skipped.
    const int room = x + B - 1 - tx;
    if (room <= 0) continue;
    PicItem label = TextItem(tx, yEnd + 5, name, kClWhite);
    if (w > room) label.ClipWidth = room;
    pic.Items.push_back(std::move(label));
  }
  return pic;
}

}  // namespace orv
