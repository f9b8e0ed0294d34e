/*
 * Builds the item lists of the scenario pictures: the net flows compared across scenario scales,
 * and the balance-of-power bar chart, plus the hit test that maps a click to a bar. The comparison
 * draws each scale as a green-over-red bar. It places every compared action at ComparisonY of its
 * flow on each scale and joins neighbouring scales with a polyline in the action's category
 * colour, with its name at both outer ends. The balance chart sizes equal bars from the width and
 * the number of listed scenarios, sets each height from its weight, and labels it with the name
 * below and the percentage above.
 */
#include "analysis/scen_geometry.h"

#include <algorithm>
#include <cmath>

namespace orv {

namespace {

double PhiOf(const Store& st, int a, int s) {
  return st.Phi[static_cast<std::size_t>(a)][static_cast<std::size_t>(s)];
}

// The actions the comparison draws: effectively active, in display order,
// with flows to read.
std::vector<int> ComparedActions(const Store& st) {
  std::vector<int> ids;
  ids.reserve(st.ActiveActs.size());
  for (int a : st.ActiveActs)
    if (HasFlows(st, a)) ids.push_back(a);
  return ids;
}

// One scale: green over red, the black pen 2 wide.
void Scale(Picture& pic, int x, int top, int middle, int bottom) {
  // The green part ends at middle and the red one runs 6 past bottom; callers pass as middle about
  // the height of a zero flow plus 5.
  pic.Items.push_back(RectItem(x, top, x + 12, middle, kClBlack, 2, kClGreen));
  pic.Items.push_back(RectItem(x, middle, x + 12, bottom + 6, kClBlack, 2, kClRed));
}

void ScaleLabels(Picture& pic, int xL, int xR, int yTop, int mid, int bottom) {
  pic.Items.push_back(TextItem(xR + 3, yTop, "  1.0", kClWhite));
  pic.Items.push_back(TextItem(xR + 3, mid - 2, "  0.0", kClWhite));
  pic.Items.push_back(TextItem(xR + 3, bottom - 4, " -1.0", kClWhite));
  pic.Items.push_back(TextItem(xL - 3, yTop, "1.0 ", kClWhite, true));
  pic.Items.push_back(TextItem(xL - 3, mid - 2, "0.0 ", kClWhite, true));
  pic.Items.push_back(TextItem(xL - 3, bottom - 4, "-1.0 ", kClWhite, true));
}

PicItem Joint(int x1, int y1, int x2, int y2, TColor pen) {
  PicItem it;
  it.Kind = PicKind::Polyline;
  // Four points: a 12-pixel level stub across the left scale, the slope, and a 12-pixel stub
  // ending at x2; the fifth slot stays empty and N keeps it out of the line.
  it.P = {PicPoint{x1, y1}, {x1 + 12, y1}, {x2 - 12, y2}, {x2, y2}, {}};
  it.N = 4;
  it.Pen = pen;
  it.PenWidth = 2;
  return it;
}

void PairPicture(const Store& st, Picture& pic, int W, int H) {
  // Example H = 405: bottom 395, mid 200, green/red edge at 205; a flow of 0 gives ComparisonY(0,
  // 5, 395) = 200 = mid.
  const int xL = 85, xR = W - 85, top = 5, bottom = H - 10;
  const int mid = (H - 5) / 2, e = mid + 5;
  Scale(pic, xL, 5, e, bottom);
  // The right scale starts 12 before xR, so each Joint's end stub from xR - 12 to xR crosses it.
  Scale(pic, xR - 12, 5, e, bottom);
  ScaleLabels(pic, xL, xR, 0, mid, bottom);
  // The stored pair is kept within the problem; a stale one never indexes
  // past the tables.
  const int ns = std::clamp(st.Ns, 1, kMaxScenarios);
  const int left = std::clamp(st.CompLeft, 1, ns), right = std::clamp(st.CompRight, 1, ns);
  const std::vector<int> acts = ComparedActions(st);
  pic.Items.reserve(pic.Items.size() + 3 * acts.size());
  for (int a : acts) {
    const int yL = ComparisonY(PhiOf(st, a, left), top, bottom);
    const int yR = ComparisonY(PhiOf(st, a, right), top, bottom);
    const TColor fill = CategoryOf(st, a).Fill;
    pic.Items.push_back(Joint(xL, yL, xR, yR, fill));
    const std::string& name = st.Actions[static_cast<std::size_t>(a)].Name;
    pic.Items.push_back(TextItem(xR + 8, yR - kTextOffset, name, fill));
    pic.Items.push_back(TextItem(xL - 6, yL - kTextOffset, name, fill, true));
  }
}

void AllPicture(const Store& st, const TextMetrics& tm, Picture& pic, int W, int H) {
  const int xL = 75, xR = W - 75, top = 30, bottom = H - 10;
  const int mid = (bottom + 30) / 2, l = mid + 5;
  std::vector<int> scens;
  for (int s : st.ActiveScens)
    if (s >= 1 && s <= st.Ns && s <= kMaxScenarios) scens.push_back(s);
  const int n = static_cast<int>(scens.size());
  // The last scale's left edge lands near xR - 13. Example: W = 675 and n = 3 give xR = 600, a gap
  // of (600 - 36 - 76) / 2 = 244, and scales at 75, 331 and 587. With fewer than two scenarios no
  // joint uses gap.
  const int gap = n < 2 ? xR - 100 : (xR - 12 * n - 76) / (n - 1);
  std::vector<int> xs;
  for (int k = 1; k <= n; ++k) {
    const int x = (k - 1) * (gap + 12) + xL;
    xs.push_back(x);
    Scale(pic, x, 30, l, bottom);
    const std::string& name = st.Scenarios[static_cast<std::size_t>(scens[k - 1])].Name;
    pic.Items.push_back(TextItem(x + 6 - tm.Width(name, false) / 2, 7, name, kClWhite));
  }
  // A single scenario gets a second, empty scale at the right edge; its actions have no joints and
  // both names stand at the one height.
  if (n == 1) Scale(pic, xR - 12, 30, l, bottom);
  ScaleLabels(pic, xL, xR, 25, mid, bottom);
  // With no drawable scenario only the scale labels are drawn.
  if (n == 0) return;

  const std::vector<int> acts = ComparedActions(st);
  // n + 1 items per action: n - 1 joints and two names.
  pic.Items.reserve(pic.Items.size() + static_cast<std::size_t>(n + 1) * acts.size());
  std::vector<int> ys(static_cast<std::size_t>(n));
  for (int a : acts) {
    for (int k = 0; k < n; ++k)
      ys[static_cast<std::size_t>(k)] =
          ComparisonY(PhiOf(st, a, scens[static_cast<std::size_t>(k)]), top, bottom);
    const TColor fill = CategoryOf(st, a).Fill;
    const std::string& name = st.Actions[static_cast<std::size_t>(a)].Name;
    pic.Items.push_back(TextItem(xR + 8, ys.back() - kTextOffset, name, fill));
    pic.Items.push_back(TextItem(xL - 6, ys.front() - kTextOffset, name, fill, true));
    for (std::size_t k = 0; k + 1 < ys.size(); ++k)
      pic.Items.push_back(Joint(xs[k], ys[k], xs[k] + gap + 24, ys[k + 1], fill));
  }
}

// Text of a bar clipped to the box (x, top)-(x + B - 1, ...), centred when it
// fits, else from the box's left edge.
PicItem BarText(const TextMetrics& tm, int x, int top, int boxWidth, std::string text,
                bool bold) {
  // Example: a box 91 wide and text 41 wide give offset 25 and clip 66; text wider than the box
  // gives offset 0 and the whole box as clip.
  const int offset = std::max(0, (boxWidth - tm.Width(text, bold)) / 2);
  PicItem it = TextItem(x + offset, top, std::move(text), kClWhite, false, bold);
  it.ClipWidth = std::max(0, boxWidth - offset);
  return it;
}

// Margin, gap between bars, left offset of the first bar.
constexpr int kL = 20, kG = 10, kF = kL + kG;

}  // namespace

int ComparisonY(double x, int top, int bottom) {
  // A NaN or infinite flow is drawn as 0, at the middle; x = 1 gives top and x = -1 gives bottom.
  if (!std::isfinite(x)) x = 0;
  return top + RoundEven((1 - x) * (bottom - top) / 2);
}

Picture ComparisonGeometry(const Store& st, bool pairMode, const TextMetrics& tm, int width,
                           int height) {
  Picture pic;
  pic.Width = width;
  pic.Height = height;
  if (pairMode) PairPicture(st, pic, width, height);
  else AllPicture(st, tm, pic, width, height);
  return pic;
}

Picture BalanceGeometry(const Store& st, const BalanceList& list, const BalanceState& view,
                        const TextMetrics& tm, int width, int height) {
  Picture pic;
  pic.Width = width;
  pic.Height = height;
  const int W = width, H = height, n = list.Count();
  const int yt = kL;
  // A window lower than its labels keeps the base on or under the top.
  const int yb = std::max(yt, H - 10 - tm.Height);
  // A bar's box spans B - 1 pixels: at least one, however narrow the window.
  const int B = n ? std::max(2, (W - kL - kG - kF - 1 + kG) / n - kG) : 0;
  // The width left after the bars and their gaps is split evenly on both sides. Example W = 561, n
  // = 5: B = 510 / 5 - 10 = 92 and X0 = (500 - 460 - 40) / 2 = 0, so the bars start at 30, 132,
  // 234, 336 and 438.
  const int X0 = (W - kL - kG - kF - 1 - n * B - (n - 1) * kG) / 2;
  for (int k = 1; k <= n; ++k) {
    const std::size_t i = static_cast<std::size_t>(k - 1);
    const double w = std::isfinite(list.Weights[i]) ? list.Weights[i] : 0;
    const int x = (k - 1) * (B + kG) + X0 + kF;
    // Weight 1 reaches yt and weight 0 stays at yb; a non-finite weight counts as 0.
    const int y = RoundEven((yt - yb) * w + yb);
    const TScenario& sc = st.Scenarios[static_cast<std::size_t>(list.Scens[i])];
    // A coalition id out of range falls back to coalition 0 for the colours.
    const int coa = sc.CoaID >= 0 && sc.CoaID <= kMaxCoalitionId ? sc.CoaID : 0;
    const TCoalition& c = st.Coalitions[static_cast<std::size_t>(coa)];
    pic.Items.push_back(RectItem(x, y, x + B - 1, yb, c.Color, 1, c.Fill));
    const bool bold = k == view.Selected;
    pic.Items.push_back(BarText(tm, x, H - 5 - tm.Height, B - 1,
                                view.ShortNames ? sc.Short : sc.Name, bold));
    pic.Items.push_back(BarText(tm, x, y - 1 - tm.Height, B - 1,
                                std::to_string(BalancePercent(w)) + "%", false));
  }
  PicItem axis;
  axis.Kind = PicKind::Polyline;
  // Open frame: up the left margin, along the base and up the right margin, with no top line.
  axis.P = {PicPoint{kL, yt}, {kL, yb}, {W - kL, yb}, {W - kL, yt}, {}};
  axis.N = 4;
  pic.Items.push_back(axis);
  return pic;
}

int BalanceBarAt(int n, const TextMetrics& tm, int width, int height, int x, int y) {
  if (n < 1) return 0;
  // Only a click strictly between height / 2 + kL and the line of the names counts.
  if (!(y > height / 2 + kL && y < height - 10 - tm.Height)) return 0;
  const int span = width - 2 * kL - kG;
  if (span <= 0) return 1;
  // x is measured from kL + kG / 2 = 25 and scaled by n over span. Example: width 550 and n = 5
  // give span 500; x = 130 gives 525 / 500 = 1, so position 2; x = 10 gives -75 / 500, truncated
  // to 0, so position 1.
  const long long num = static_cast<long long>(x - kL - kG / 2) * n;
  // trunc toward zero, as the positions are defined; outside the bars the
  // nearest one.
  const long long p = num / span + 1;
  return static_cast<int>(std::clamp<long long>(p, 1, n));
}

}  // namespace orv
