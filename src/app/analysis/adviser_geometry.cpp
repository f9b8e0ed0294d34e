/*
 * Builds the adviser's two pictures as item lists for a painter to draw later: one bar per
 * dimension showing the chosen action's adviser flow between +1 and -1, and a horizontal strip
 * from -1 to +1 that places the action's Phi among the reference actions and its neighbours below
 * and above. Both fill the background first, then draw the fixed scales, then the data, so later
 * items cover earlier ones. They read only the Store and the view state, and measure text through
 * the given metrics.
 */
#include "analysis/adviser_geometry.h"

#include <algorithm>

namespace orv {

namespace {

// The background: a box of the face colour over the whole area.
void FillFace(Picture& pic, TColor face) {
  pic.Items.push_back(RectItem(0, 0, pic.Width, pic.Height, face, 1, face));
}

// Points are stored in the given order, with N counting them as they go.
PicItem Polyline(std::initializer_list<PicPoint> pts, int width = 1) {
  PicItem it;
  it.Kind = PicKind::Polyline;
  for (PicPoint p : pts) it.P[static_cast<std::size_t>(it.N++)] = p;
  it.PenWidth = width;
  return it;
}

}  // namespace

std::string AdviserRankText(const Store& st, const TAdviserStrip& strip,
                            const TLocaleEntry& fmt) {
  // Gives, for example, "Rango: 3 de 12 - Phi: 0.1234", with Phi to four decimals in the given
  // number format.
  return "Rango: " + std::to_string(strip.Rank) + " de " +
         std::to_string(st.AdvCount) + " - Phi: " + FormatFixed(strip.Phi, 4, fmt);
}

Picture AdviserBarsGeometry(const Store& st, const AdviserPictureState& view,
                            const TextMetrics& tm, int width, int height) {
  Picture pic;
  pic.Width = width;
  pic.Height = height;
  const int W = width, H = height, h = tm.Height;
  // The scenario is clamped to 0..Ns, so an out-of-range view cannot index past the tables.
  const int s = std::clamp(view.Scenario, 0, st.Ns);
  const int nd = std::max(st.NDims, 0);
  constexpr int gap = 10;
  // At least a pixel wide, however many dimensions share the width.
  const int barW = nd > 0 ? std::max(1, (W - 51) / nd - 10) : 1;
  const int x0 = (W - (nd * barW + (nd - 1) * gap + 61)) / 2;
  const int top = 20, bottom = H - 20;
  // Maps +1 to top, 0 to the middle and -1 to bottom; with H=440, Y(0) = 200+20 = 220.
  const auto Y = [&](double v) { return RoundEven((1 - v) / 2 * (bottom - top)) + top; };
  const int y0 = Y(0);
  FillFace(pic, view.Face);

  // Two bracket scales, at x 18..20 on the left and W-20..W-18 on the right, spanning +1 to -1.
  pic.Items.push_back(Polyline({{18, top}, {20, top}, {20, bottom}, {18, bottom}}));
  pic.Items.push_back(
      Polyline({{W - 18, top}, {W - 20, top}, {W - 20, bottom}, {W - 18, bottom}}));
  const std::pair<const char*, int> marks[] = {{"+1", top}, {"0", y0}, {"-1", bottom}};
  for (auto [text, y] : marks) {
    pic.Items.push_back(TextItem(18, y - kTextOffset, text, view.Face, true));
    pic.Items.push_back(TextItem(W - 17, y - kTextOffset, text, view.Face));
  }
  pic.Items.push_back(LineItem(20, y0, W - 20, y0, kClBlack, 1));

  const int act = st.AdvAction;
  // With no valid adviser action, the picture keeps only the background and the scales.
  if (act < 1 || act > st.Na) return pic;
  for (int d = 1; d <= nd; ++d) {
    const std::size_t fi = static_cast<std::size_t>(FlatIndex(st, d, act, s));
    // A flow missing from the table draws a bar of zero height on the zero line.
    const int v = fi < st.DimAdviserPhi.size() ? Y(st.DimAdviserPhi[fi]) : y0;
    const int x = (d - 1) * (barW + gap) + x0 + 30;
    // The group and cluster ids are clamped to their table bounds before indexing.
    const int group = std::clamp(st.DimGroup[static_cast<std::size_t>(d)], 0, kMaxCritCatId);
    const TCritCat& grp = st.CritCats[static_cast<std::size_t>(group)];
    const TCluster& clu =
        st.Clusters[static_cast<std::size_t>(std::clamp(grp.ClusterID, 0, kMaxClusterId))];
    // The box leaves out its right edge: a bar of width 1 still shows.
    const int right = x + std::max(barW - 1, 1);
    int labelTop;
    // A positive flow rises from the zero line with its name below the axis; a negative one hangs
    // below with its name above. The label always sits on the side away from the bar.
    if (v < y0) {
      pic.Items.push_back(RectItem(x, v, right, y0, grp.Color, 2, clu.Fill));
      labelTop = y0 + 5;
    } else {
      pic.Items.push_back(RectItem(x, y0, right, v, grp.Color, 2, clu.Fill));
      labelTop = y0 - h - 5;
    }
    const std::string& name = view.ShortNames ? st.DimShort[static_cast<std::size_t>(d)]
                                              : st.DimName[static_cast<std::size_t>(d)];
    // Centres the name in the bar; a name wider than the bar starts at the bar's left edge and is
    // clipped to its width.
    const int off = std::max(0, (barW - tm.Width(name, false) - 1) / 2);
    PicItem label = TextItem(x + off, labelTop, name, view.Face);
    label.ClipWidth = std::max(0, barW - 1 - off);  // inside the label box
    pic.Items.push_back(label);
  }
  return pic;
}

Picture AdviserStripGeometry(const Store& st, const AdviserPictureState& view,
                             const TextMetrics& tm, const TLocaleEntry& fmt, int width,
                             int height) {
  Picture pic;
  pic.Width = width;
  pic.Height = height;
  const int W = width, H = height, h = tm.Height;
  const int left = 20, right = W - 20, top = 24, bottom = H - 24;
  // Maps -1 to the left edge and +1 to the right edge, so 0 falls at the midpoint.
  const auto X = [&](double v) { return left + RoundEven((v + 1) * (right - left) / 2); };
  const int xm = W / 2, ym = H / 2;
  FillFace(pic, view.Face);
  // The negative half is filled red and the positive half green.
  pic.Items.push_back(RectItem(left, top, xm, bottom, kClBlack, 1, kClRed));
  pic.Items.push_back(RectItem(xm, top, right, bottom, kClBlack, 1, kClGreen));
  pic.Items.push_back(TextItem(17, ym - (h / 2 + 1), "-1", view.Face, true));
  pic.Items.push_back(TextItem(W - 17, ym - (h / 2 + 1), "+1", view.Face));

  const TAdviserStrip r = AdviserStrip(st, std::clamp(view.Scenario, 0, st.Ns));
  // Uses the same clamp as the strip computation, so the flows read match the scenario it used.
  const int s = std::clamp(view.Scenario, 0, st.Ns);
  const auto phiOf = [&](int a) { return st.AdviserPhi[static_cast<std::size_t>(a)][s]; };
  for (int i : r.Refs) {
    const int x = X(phiOf(i));
    pic.Items.push_back(LineItem(x, top, x, bottom, kClBlack, 1));
  }
  // Below and Above are action ids, with 0 meaning none. Each gets a leader line running down past
  // the strip, a 2 px hook turned outward, and its name beside it.
  if (r.Below) {
    const int x = X(phiOf(r.Below));
    pic.Items.push_back(Polyline({{x, top}, {x, bottom + h}, {x - 2, bottom + h}}));
    pic.Items.push_back(
        TextItem(x - 3, bottom + 3, st.Actions[static_cast<std::size_t>(r.Below)].Name,
                 view.Face, true));
  }
  if (r.Above) {
    const int x = X(phiOf(r.Above));
    pic.Items.push_back(Polyline({{x, top}, {x, bottom + h}, {x + 2, bottom + h}}));
    pic.Items.push_back(TextItem(
        x + 4, bottom + 3, st.Actions[static_cast<std::size_t>(r.Above)].Name, view.Face));
  }
  const int xa = X(r.Phi);
  const std::string text = AdviserRankText(st, r, fmt);
  const int tw = tm.Width(text, false);
  // The rank text is centred on the marker, shifted left to fit the right edge, then right to fit
  // the left edge; the left edge wins when the text is wider than W.
  int tx = xa - tw / 2;
  if (tx + tw > W) tx = W - tw;
  tx = std::max(tx, 0);
  pic.Items.push_back(TextItem(tx, top - h - 4, text, view.Face));
  // An unfilled box 4 px wide around the action's position, reaching a pixel above the strip and
  // two below it.
  PicItem marker = RectItem(xa - 2, top - 1, xa + 2, bottom + 2, kClBlack, 2, view.Face);
  marker.Filled = false;
  pic.Items.push_back(marker);
  return pic;
}

}  // namespace orv
