/*
 * Builds the two weight-sensitivity charts as Picture items. WsiGeometry places a flow scale from
 * +1 to -1 above a weight box from 0% to 100%, marks the current weight and its stability
 * interval, and draws each action from its Rest flow at weight 0 to its Crit flow at weight 1.
 * WalkGeometry splits the area at half height: net-flow bars above, working-weight bars below.
 * WalkDimAt maps clicks back using the same kM and kG constants, so the two functions must change
 * together.
 */
#include "views/sensitivity_geometry.h"

#include <algorithm>
#include <cmath>

namespace orv {

namespace {

PicItem Dotted(PicItem it, TColor gap) {
  it.Dotted = true;
  it.Brush = gap;
  return it;
}

PicItem Polyline(std::initializer_list<PicPoint> pts, TColor pen, int width) {
  PicItem it;
  it.Kind = PicKind::Polyline;
  // Points fill P in list order and N counts them; each list passed here has four or five points.
  for (PicPoint p : pts) it.P[static_cast<std::size_t>(it.N++)] = p;
  it.Pen = pen;
  it.PenWidth = width;
  return it;
}

PicItem Circle(int x, int y, int r, TColor outline, TColor fill) {
  PicItem it;
  it.Kind = PicKind::Ellipse;
  it.P[0] = {x - r, y - r};
  it.P[1] = {x + r, y + r};
  it.N = 2;
  it.Pen = outline;
  it.Filled = true;
  it.Brush = fill;
  return it;
}

// A text whose middle is at x.
PicItem CentredText(const TextMetrics& tm, int x, int y, std::string text) {
  int w = tm.Width(text, false);
  return TextItem(x - w / 2, y, std::move(text), kClWhite);
}

// The text cut, whole characters at a time, to fit maxWidth; empty when not
// even a character would fit (a thousand one-pixel bars keep no labels).
std::string FitText(const TextMetrics& tm, std::string text, bool bold, int maxWidth) {
  // Below half a line height no character is expected to fit, so the text is dropped without being
  // measured.
  if (maxWidth < tm.Height / 2) return {};
  while (!text.empty() && tm.Width(text, bold) > maxWidth) {
    std::size_t cut = text.size() - 1;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    text.resize(cut);
  }
  return text;
}

// A label centred in the box x..x+width-1 starting at top, black on white.
void BoxLabel(Picture& pic, const TextMetrics& tm, int x, int width, int top, std::string text,
              bool bold = false) {
  // The box runs from x to x + width - 1, so the text is given width - 1 pixels.
  text = FitText(tm, std::move(text), bold, width - 1);
  if (text.empty()) return;
  int w = tm.Width(text, bold);
  pic.Items.push_back(TextItem(x + std::max(0, (width - 1 - w) / 2), top, std::move(text),
                               kClWhite, false, bold));
}

std::string Percent(double w) { return std::to_string(RoundEven(100.0 * w)) + "%"; }

double WorkingWeight(const Store& st, int j, int s) {
  double w = st.DimWeight[static_cast<std::size_t>(j)][static_cast<std::size_t>(s)];
  // Negative, zero, NaN and infinite weights all count as 0, which draws a bar with no height at
  // the baseline.
  return w > 0 && std::isfinite(w) ? w : 0.0;
}

}  // namespace

// ---------------------------------------------------------------------------
// Stability intervals

int WsiFrame::X(double weight) const { return Left + RoundEven((Right - Left) * weight); }

// Flow 1 maps to Top and -1 to Bottom: with Top 20 and Bottom 250, flow 0 gives 20 + 115 = 135. X
// in the same way maps weight 0 to Left and 1 to Right.
int WsiFrame::Y(double flow) const {
  return Top + RoundEven((1 - flow) / 2 * (Bottom - Top));
}

WsiFrame MakeWsiFrame(const TextMetrics& tm, int width, int height) {
  constexpr int M = 20;
  WsiFrame f;
  f.Left = M;
  // Room on the right for the action labels.
  f.Right = width - M - tm.Width("xxxxxxxxxxxx", false);
  f.Top = M;
  // The 50 pixels under the chart hold the weight percentage, the weight box from Bottom + 19 to
  // Bottom + 30, and the scale texts under it.
  f.Bottom = height - 50;
  f.Y1 = f.Bottom + 19;
  f.Y2 = f.Bottom + 30;
  return f;
}

namespace {

void WsiAction(Picture& pic, const Store& st, const WsiFrame& f, const StabilityLine& line,
               bool shortNames, bool located) {
  const TActCat& cat = CategoryOf(st, line.Action);
  int yR = f.Y(line.Rest), yC = f.Y(line.Crit);
  // Each line joins the action's Rest flow at weight 0 to its Crit flow at weight 1, with a dot at
  // each end.
  pic.Items.push_back(LineItem(f.Left, yR, f.Right, yC, cat.Fill, located ? 5 : 2));
  pic.Items.push_back(Circle(f.Left, yR, 3, cat.Color, cat.Fill));
  pic.Items.push_back(Circle(f.Right, yC, 3, cat.Color, cat.Fill));
  const std::string& label = ActionLabel(st, line.Action, shortNames);
  pic.Items.push_back(
      TextItem(f.Right + 10, yC - 6, located ? label + " <" : label, cat.Fill, false, located));
}

}  // namespace

Picture WsiGeometry(const Store& st, const StabilityResult& r, const WsiViewState& view,
                    const TextMetrics& tm, int width, int height, std::size_t* linesFrom) {
  Picture pic;
  pic.Width = width;
  pic.Height = height;
  pic.Items.reserve(32 + 4 * (r.Lines.size() + 1));
  auto& items = pic.Items;
  const WsiFrame f = MakeWsiFrame(tm, width, height);
  const int top = f.Top, bottom = f.Bottom, left = f.Left, right = f.Right;
  const int y0 = f.Y(0);

  // Flow scales on both sides.
  items.push_back(Polyline({{18, top}, {20, top}, {20, bottom}, {18, bottom}}, kClBlack, 1));
  items.push_back(
      Polyline({{right + 2, top}, {right, top}, {right, bottom}, {right + 2, bottom}}, kClBlack, 1));
  const std::pair<int, const char*> marks[] = {{top, "+1"}, {y0, "0"}, {bottom, "-1"}};
  for (auto [y, text] : marks) {
    items.push_back(TextItem(18, y - kTextOffset, text, kClWhite, true));
    items.push_back(TextItem(right + 3, y - kTextOffset, text, kClWhite));
  }
  items.push_back(Dotted(LineItem(20, y0, right, y0, kClBlack, 1), kClWhite));

  // The weight box and its scale.
  items.push_back(RectItem(left, f.Y1, right, f.Y2 - 1, kClBlack, 1, kClWhite));
  const int xq1 = (3 * left + right) / 4, xq3 = (3 * right + left) / 4;
  items.push_back(LineItem((left + right) / 2, f.Y1, (left + right) / 2, f.Y2 - 1, kClBlack, 1));
  items.push_back(LineItem(xq3, f.Y1, xq3, f.Y2 - 1, kClSilver, 1));
  items.push_back(LineItem(xq1, f.Y1, xq1, f.Y2 - 1, kClSilver, 1));
  items.push_back(CentredText(tm, (left + right) / 2, f.Y2, "Peso"));
  items.push_back(CentredText(tm, xq1, f.Y2, "25%"));
  items.push_back(CentredText(tm, xq3, f.Y2, "75%"));
  items.push_back(CentredText(tm, left, f.Y2, "0%"));
  items.push_back(CentredText(tm, right, f.Y2, "100%"));
  // This is set here as well, so the early return for Dim 0 still reports where the frame items
  // end.
  if (linesFrom) *linesFrom = items.size();
  if (r.Dim == 0) return pic;  // no dimension: the empty chart

  const int xw = f.X(r.Weight);
  // The current weight is shown as a vertical line, green above the zero flow and red below, and
  // again as a black mark in the weight box.
  items.push_back(LineItem(xw, top, xw, y0, kClGreen, 3));
  items.push_back(LineItem(xw, y0, xw, bottom, kClRed, 3));

  if (view.ShowInterval) {
    const int xlo = f.X(r.Lo), xhi = f.X(r.Hi);
    items.push_back(Dotted(LineItem(xlo, top, xlo, bottom, kClBlue, 1), kClWhite));
    items.push_back(Dotted(LineItem(xhi, top, xhi, bottom, kClBlue, 1), kClWhite));
    // The interval also fills the weight box in blue from Lo to Hi, under the weight mark drawn
    // after it.
    items.push_back(RectItem(xlo, f.Y1, xhi, f.Y2 - 2, kClBlue, 1, kClBlue));
  }

  items.push_back(LineItem(xw, f.Y1, xw, f.Y2 - 2, kClBlack, 3));
  items.push_back(CentredText(tm, xw, bottom + 3, Percent(r.Weight)));

  if (linesFrom) *linesFrom = items.size();
  const StabilityLine* located = nullptr;
  for (const StabilityLine& line : r.Lines) {
    if (!HasFlows(st, line.Action)) continue;
    WsiAction(pic, st, f, line, view.ShortNames, false);
    // The pointer into r.Lines is used after the loop, so r must not change during the call; if
    // the action appears more than once, the last match is drawn thick on top.
    if (line.Action == view.Located) located = &line;
  }
  if (located) WsiAction(pic, st, f, *located, view.ShortNames, true);
  return pic;
}

std::string WsiLabel(const StabilityResult& r, bool showInterval, const TLocaleEntry& fmt) {
  if (!showInterval) return {};
  return "WSI: [ " + FormatFixed(100 * r.Lo, 2, fmt) + "% , " + FormatFixed(100 * r.Hi, 2, fmt) +
         "% ]";
}

// ---------------------------------------------------------------------------
// Walking weights

namespace {

constexpr int kM = 20, kG = 10, kL = 30;

}  // namespace

void AddLockPicture(Picture& pic, int x, int y) {
  pic.Items.push_back(Polyline(
      {{x + 5, y + 7}, {x + 5, y + 3}, {x + 8, y + 1}, {x + 11, y + 3}, {x + 11, y + 7}},
      kClLockLine, 2));
  pic.Items.push_back(RectItem(x + 3, y + 7, x + 14, y + 16, kClLockLine, 1, kClLockBody));
  pic.Items.push_back(LineItem(x + 8, y + 10, x + 8, y + 13, kClLockLine, 1));
}

Picture WalkGeometry(const Store& st, int s, const WalkViewState& view, const TextMetrics& tm,
                     int width, int height) {
  const int W = width, H = height, M = kM, G = kG, L = kL;
  const int mid = H / 2, h = tm.Height;
  const auto us = static_cast<std::size_t>(s);
  const int d = std::max(st.NDims, 0);
  const int k = ClampDim(st, view.Dim);

  // The bars keep the places of the last full computation ("Mejor al peor"
  // moves them): RefOrder, cut where it stops naming actions with flows.
  std::vector<int> ranked;
  const int na = std::max(st.NaActive, 0);
  ranked.reserve(static_cast<std::size_t>(na));
  // RefOrder is read from index 1, and reading stops at its end or at the first action without
  // flows, even if later actions have flows.
  for (int i = 1; i <= na && static_cast<std::size_t>(i) < st.RefOrder.size(); ++i) {
    int a = st.RefOrder[static_cast<std::size_t>(i)][us];
    if (!HasFlows(st, a)) break;
    ranked.push_back(a);
  }
  const int n = static_cast<int>(ranked.size());

  Picture pic;
  pic.Width = W;
  pic.Height = H;
  pic.Items.reserve(32 + 2 * ranked.size() + 4 * static_cast<std::size_t>(d));
  auto& items = pic.Items;

  // Upper half: net flows.
  double F = 0;
  for (int a : ranked) F = std::max(F, std::abs(st.Phi[static_cast<std::size_t>(a)][us]));
  auto y = [&](double phi) {
    // The largest absolute net flow F fills the half: with mid 200, M 20 and F 0.5, a flow of 0.25
    // gives 0.25 * 160 + 20 = 60, and 0 gives 100, the same mid / 2 used when every flow is 0.
    return F > 0 ? RoundEven((F - phi) / (2 * F) * (mid - 2 * M)) + M : mid / 2;
  };
  const int y0 = y(0);
  if (n > 0) {
    // With W 600 and 5 bars, A = 549 / 5 - 10 = 99 and offA = (570 - 566) / 2 = 2, so bar i starts
    // at (i - 1) * 109 + 32.
    int A = (W - M - 31) / n - G;
    const int offA = (W - M - G - (n * A + (n - 1) * G + 31)) / 2;
    const bool dense = A < 1;  // more bars than pixels to space them by G
    if (dense) A = 1;
    for (int i = 1; i <= n; ++i) {
      const int a = ranked[static_cast<std::size_t>(i - 1)];
      // Dense bars are one pixel wide and spread evenly from M + 1 across the width, with no G
      // spacing.
      const int x = dense ? M + 1 + ((i - 1) * (W - 2 * M - 2)) / n : (i - 1) * (A + G) + offA + L;
      const TActCat& cat = CategoryOf(st, a);
      const int ya = y(st.Phi[static_cast<std::size_t>(a)][us]);
      int boxTop;
      // A bar below zero puts its label above the zero line and a bar above zero puts it below, so
      // the label stays off the bar.
      if (ya > y0) {
        items.push_back(RectItem(x, y0, x + A - 1, ya, cat.Color, 1, cat.Fill));
        boxTop = y0 - h - 5;
      } else {
        items.push_back(RectItem(x, ya, x + A - 1, y0, cat.Color, 1, cat.Fill));
        boxTop = y0 + 5;
      }
      BoxLabel(pic, tm, x, A, boxTop, ActionLabel(st, a, view.ShortActions));
    }
  }

  // Lower half: the working weights.
  const int yb = H - h - 10, yt = mid + M;
  if (d > 0) {
    const int B = std::max(1, (W - M - L - 1) / d - G);
    const int offB = (W - M - G - (L + d * B + (d - 1) * G + 1)) / 2;
    for (int j = 1; j <= d; ++j) {
      const auto uj = static_cast<std::size_t>(j);
      const int x = (j - 1) * (B + G) + offB + L;
      const double w = WorkingWeight(st, j, s);
      // Weight 0 sits at the baseline yb and weight 1 at the top of the band, yt = mid + M.
      const int yw = RoundEven((yt - yb) * w + yb);
      int g = j < static_cast<int>(st.DimGroup.size()) ? st.DimGroup[uj] : 0;
      // Group and cluster ids out of range fall back to entry 0 before CritCats and Clusters are
      // indexed.
      if (g < 0 || g > kMaxCritCatId) g = 0;
      const TCritCat& group = st.CritCats[static_cast<std::size_t>(g)];
      int cl = group.ClusterID >= 0 && group.ClusterID <= kMaxClusterId ? group.ClusterID : 0;
      items.push_back(RectItem(x, yw, x + B - 1, yb, group.Color, 1,
                               st.Clusters[static_cast<std::size_t>(cl)].Fill));
      const std::string& name = view.ShortCriteria ? st.DimShort[uj] : st.DimName[uj];
      BoxLabel(pic, tm, x, B, H - h - 5, name, j == k);
      BoxLabel(pic, tm, x, B, yw - h - 1, Percent(w));
      if (uj < st.DimLocked.size() && st.DimLocked[uj]) AddLockPicture(pic, (2 * x + B - 1) / 2 - 8, yt);
    }
  }

  // Frame.
  items.push_back(LineItem(0, mid, W, mid, kClBlack, 1));
  items.push_back(Polyline({{M - 2, M}, {M, M}, {M, mid - M}, {M - 2, mid - M}}, kClBlack, 1));
  items.push_back(
      Polyline({{W - M + 2, M}, {W - M, M}, {W - M, mid - M}, {W - M + 2, mid - M}}, kClBlack, 1));
  items.push_back(LineItem(M, y0, W - M, y0, kClBlack, 1));
  items.push_back(TextItem(M - 2, y0 - kTextOffset, "0", kClWhite, true));
  items.push_back(TextItem(W - M + 3, y0 - kTextOffset, "0", kClWhite));
  items.push_back(Polyline({{M, yt}, {M, yb}, {W - M, yb}, {W - M, yt}}, kClBlack, 1));
  return pic;
}

int WalkDimAt(const Store& st, const TextMetrics& tm, int width, int height, int x, int y) {
  const int d = st.NDims, mid = height / 2, span = width - 2 * kM - kG;
  if (d < 1 || span <= 0) return 0;
  // Only clicks strictly between the top of the weights band and the line above the dimension
  // names count.
  if (!(mid + kM < y && y < height - 10 - tm.Height)) return 0;
  // Splits the span evenly among d dimensions: with width 600 and 4 dimensions the span is 550,
  // and x 300 gives 275 * 4 / 550 + 1 = 3; clicks left of the first bar still give 1.
  return std::max(1, (x - kM - kG / 2) * d / span + 1);
}

}  // namespace orv
