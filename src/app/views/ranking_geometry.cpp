#include "views/ranking_geometry.h"

#include <cstdlib>

namespace orv {

namespace {

// Height of a label line: labels closer than this on one column would be
// written over each other.
constexpr int kLabelHeight = 11;

// Which labels of one column are written: from the top, each that keeps a
// line's height from the one above and from the located action's, which is
// always written.
class LabelColumn {
 public:
  explicit LabelColumn(int reservedY = kNone) : reserved_(reservedY) {}
  bool Take(int y) {
    // Labels come in ranking order, so y grows from call to call: one 8 pixels under the last
    // taken (100, then 108) is refused, and one 11 pixels under it is taken.
    if (last_ != kNone && y - last_ < kLabelHeight) return false;
    // The reserved place is kept free on both sides, so a label at 95 or at 105 is refused when
    // 100 is reserved.
    if (reserved_ != kNone && std::abs(y - reserved_) < kLabelHeight) return false;
    last_ = y;
    return true;
  }

 private:
  static constexpr int kNone = -1000000;
  int last_ = kNone, reserved_;
};

struct Frame {
  int W, H;
  int s;
  const Store& st;
  const RankingState& view;
  Picture& pic;
};

void PartialAction(Frame& f, int a, bool located) {
  const Store& st = f.st;
  const auto ua = static_cast<std::size_t>(a);
  const auto us = static_cast<std::size_t>(f.s);
  int xL = 75, xR = f.W - 75;
  // Phi+ is read on the left scale with 1 at the top: with H = 400, Phi+ = 0.75 gives y = 0.25 *
  // 400 + 5 = 105.
  int yPlus = RoundEven((1 - st.PhiPlus[ua][us]) * f.H + 5);
  // Phi- runs the other way on the right scale, with 0 at the top and 1 at the bottom, matching
  // the marks written at xR + 3.
  int yMinus = RoundEven((1 - (1 - st.PhiMinus[ua][us])) * f.H + 5);
  TColor fill = CategoryOf(st, a).Fill;
  PicItem line;
  line.Kind = PicKind::Polyline;
  line.P = {PicPoint{xL, yPlus}, {xL + 12, yPlus}, {xR - 12, yMinus}, {xR, yMinus}, {}};
  line.N = 4;
  line.Pen = fill;
  line.PenWidth = located ? 5 : 2;
  f.pic.Items.push_back(line);
  const std::string& label = ActionLabel(st, a, f.view.ShortNames);
  if (located) {
    f.pic.Items.push_back(TextItem(xR + 8, yMinus - kTextOffset, label + " <", fill, false, true));
    f.pic.Items.push_back(TextItem(xL - 6, yPlus - kTextOffset, "> " + label, fill, true, true));
  } else {
    f.pic.Items.push_back(TextItem(xR + 8, yMinus - kTextOffset, label, fill));
    f.pic.Items.push_back(TextItem(xL - 6, yPlus - kTextOffset, label, fill, true));
  }
}

// A scale mark in the program's number format, as the flows beside it.
std::string Mark(double v, const TLocaleEntry& fmt) {
  return (v > 0 ? "+" : "") + FormatFixed(v, 1, fmt);
}

void Partial(Frame& f, const TLocaleEntry& fmt, const std::vector<int>& ranked) {
  int W = f.W, H = f.H;
  int xL = 75, xR = W - 75;
  auto& items = f.pic.Items;
  items.push_back(RectItem(xL, 5, xL + 12, H / 2 + 5, kClBlack, 2, kClGreen));
  items.push_back(RectItem(xL, H / 2 + 5, xL + 12, H + 6, kClBlack, 2, kClRed));
  items.push_back(RectItem(xR - 12, 5, xR, H / 2 + 5, kClBlack, 2, kClGreen));
  items.push_back(RectItem(xR - 12, H / 2 + 5, xR, H + 6, kClBlack, 2, kClRed));
  int xm = (W - 12) / 2 + 6;
  items.push_back(LineItem(xm, 5, xm, H / 2 + 5, kClGreen, 3));
  items.push_back(LineItem(xm, H / 2 + 5, xm, H + 6, kClRed, 3));
  const std::string zero = FormatFixed(0, 1, fmt), one = FormatFixed(1, 1, fmt);
  items.push_back(TextItem(xR + 3, 0, " " + zero, kClWhite));
  items.push_back(TextItem(xR + 3, H / 2 - 2, " Phi-", kClWhite));
  items.push_back(TextItem(xR + 3, H - 4, " " + one, kClWhite));
  items.push_back(TextItem(xL - 3, 0, one + " ", kClWhite, true));
  items.push_back(TextItem(xL - 3, H / 2 - 2, "Phi+ ", kClWhite, true));
  items.push_back(TextItem(xL - 3, H - 4, zero + " ", kClWhite, true));
  for (int a : ranked) PartialAction(f, a, false);
  // Drawn from its own flows, ranked or not; an empty ranking shows only
  // the scales.
  if (!ranked.empty() && f.view.Located != 0 && HasFlows(f.st, f.view.Located))
    PartialAction(f, f.view.Located, true);
}

int CompleteY(const Frame& f, int a) {
  const auto ua = static_cast<std::size_t>(a);
  const auto us = static_cast<std::size_t>(f.s);
  // The net flow Phi+ - Phi- maps 1 to the top, 0 to the middle and -1 to the bottom: with H =
  // 400, a net flow of 0.5 gives 0.5 * 200 + 5 = 105.
  return RoundEven((1 - (f.st.PhiPlus[ua][us] - f.st.PhiMinus[ua][us])) * f.H / 2) + 5;
}

// labels: false draws the line alone (its labels would overlap others).
void CompleteAction(Frame& f, const TLocaleEntry& fmt, int a, int pos, bool located,
                    bool labels = true) {
  const Store& st = f.st;
  const auto ua = static_cast<std::size_t>(a);
  const auto us = static_cast<std::size_t>(f.s);
  int xc = (f.W - 10) / 2;
  int y = CompleteY(f, a);
  // Odd positions reach 70 pixels further out on both sides, so neighbours in the ranking put
  // their labels in two separate columns.
  int d = 70 * (pos % 2);
  TColor fill = CategoryOf(st, a).Fill;
  f.pic.Items.push_back(LineItem(xc - 27 - d, y, xc + 35 + d, y, fill, located ? 5 : 2));
  if (!labels) return;
  const std::string& label = ActionLabel(st, a, f.view.ShortNames);
  std::string value = FormatFixed(st.Phi[ua][us], 4, fmt);
  if (located) {
    f.pic.Items.push_back(TextItem(xc + 40 + d, y - kTextOffset, label + " <", fill, false, true));
    f.pic.Items.push_back(TextItem(xc - 29 - d, y - kTextOffset, "> " + value, fill, true, true));
  } else {
    f.pic.Items.push_back(TextItem(xc + 40 + d, y - kTextOffset, label, fill));
    f.pic.Items.push_back(TextItem(xc - 29 - d, y - kTextOffset, std::move(value), fill, true));
  }
}

void Complete(Frame& f, const TLocaleEntry& fmt, const std::vector<int>& ranked) {
  int W = f.W, H = f.H;
  int xc = (W - 10) / 2;
  auto& items = f.pic.Items;
  items.push_back(RectItem(xc, 5, xc + 12, H / 2 + 5, kClBlack, 2, kClGreen));
  items.push_back(RectItem(xc, H / 2 + 5, xc + 12, H + 6, kClBlack, 2, kClRed));
  for (int y : {H / 2 + 5, (H / 2) / 2 + 5, (3 * (H / 2)) / 2 + 5})
    items.push_back(LineItem(xc - 1, y, xc + 11, y, kClBlack, 2));
  items.push_back(TextItem(xc + 15, 0, Mark(1, fmt), kClWhite));
  items.push_back(TextItem(xc + 15, H / 2 - 2, " " + Mark(0, fmt), kClWhite));
  items.push_back(TextItem(xc + 15, H - 4, Mark(-1, fmt), kClWhite));
  // Two columns of labels (odd and even positions); the located action's
  // place is kept free in its column.
  LabelColumn column[2];
  for (std::size_t i = 0; i < ranked.size(); ++i)
    if (ranked[i] == f.view.Located) column[(i + 1) % 2] = LabelColumn(CompleteY(f, ranked[i]));
  for (std::size_t i = 0; i < ranked.size(); ++i) {
    const int pos = static_cast<int>(i) + 1;
    const bool isLocated = ranked[i] == f.view.Located;
    // The located action always keeps its labels and does not move its column's last taken y,
    // since its place was already reserved.
    const bool labels = isLocated || column[pos % 2].Take(CompleteY(f, ranked[i]));
    CompleteAction(f, fmt, ranked[i], pos, false, labels);
  }
  // Only a ranked action has a position to be drawn at.
  for (std::size_t i = 0; f.view.Located != 0 && i < ranked.size(); ++i)
    if (ranked[i] == f.view.Located) {
      CompleteAction(f, fmt, ranked[i], static_cast<int>(i) + 1, true);
      break;
    }
}

}  // namespace

Picture RankingGeometry(const Store& st, int s, const RankingState& view, const TLocaleEntry& fmt,
                        int width, int height0) {
  Picture pic;
  pic.Width = width;
  pic.Height = height0;
  std::vector<int> ranked = RankedActions(st, s);
  // Room for the fixed scale items plus a line and two labels for each action and for the located
  // one.
  pic.Items.reserve(16 + 3 * (ranked.size() + 1));
  // Ten pixels less in height keep the 5-pixel top offset and the lower scale end at H + 6 inside
  // the area.
  Frame f{width, height0 - 10, s, st, view, pic};
  if (view.PartialMode)
    Partial(f, fmt, ranked);
  else
    Complete(f, fmt, ranked);
  return pic;
}

}  // namespace orv
