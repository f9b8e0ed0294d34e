/*
 * Store lookups and item builders for the geometry functions that fill a Picture. Scenario,
 * action, category and dimension lookups clamp their indexes, so a stale tab or id falls back to
 * entry 0 or ends a ranking. AddScales and the Rect, Line and Text builders make PicItems with the
 * struct's defaults. FixedPitchMetrics measures without Qt. PicLines tallies slanted pieces for
 * the replay's crowd test.
 */
#include "views/picture_geometry.h"

#include <algorithm>
#include <cmath>

namespace orv {

int ScenarioOfTab(const Store& st, int tab) {
  // With Ns = 3, tab 7 reads ScenOrder[3]; a stored index outside 0..Ns then gives 0, all
  // scenarios.
  tab = std::clamp(tab, 0, std::clamp(st.Ns, 0, kMaxScenarios));
  int s = st.ScenOrder[tab];
  return s >= 0 && s <= st.Ns && s <= kMaxScenarios ? s : 0;
}

bool HasFlows(const Store& st, int a) {
  auto n = static_cast<std::size_t>(a);
  return a >= 1 && a <= st.Na && n < st.Actions.size() && n < st.PhiPlus.size() &&
         n < st.PhiMinus.size() && n < st.Phi.size();
}

std::vector<int> RankedActions(const Store& st, int s) {
  std::vector<int> ids;
  s = std::clamp(s, 0, std::clamp(st.Ns, 0, kMaxScenarios));
  int n = std::max(st.NaActive, 0);
  ids.reserve(static_cast<std::size_t>(n));
  // Ranking positions start at 1, and the loop also stops early when Order holds fewer rows than
  // NaActive.
  for (int i = 1; i <= n && static_cast<std::size_t>(i) < st.Order.size(); ++i) {
    int a = st.Order[static_cast<std::size_t>(i)][static_cast<std::size_t>(s)];
    // The first id without flows ends the list, even if later positions hold valid ids.
    if (!HasFlows(st, a)) break;
    ids.push_back(a);
  }
  return ids;
}

const TActCat& CategoryOf(const Store& st, int a) {
  // Only the category id is clamped; a must already index Actions.
  int cat = st.Actions[static_cast<std::size_t>(a)].CatID;
  return st.ActCats[static_cast<std::size_t>(cat >= 0 && cat <= kMaxActCatId ? cat : 0)];
}

const std::string& ActionLabel(const Store& st, int a, bool shortNames) {
  const TAction& act = st.Actions[static_cast<std::size_t>(a)];
  return shortNames ? act.Short : act.Name;
}

const TCritCat& DimGroupOf(const Store& st, int j) {
  const auto uj = static_cast<std::size_t>(j);
  const int g = j >= 0 && uj < st.DimGroup.size() ? st.DimGroup[uj] : 0;
  return st.CritCats[static_cast<std::size_t>(g >= 0 && g <= kMaxCritCatId ? g : 0)];
}

const TCluster& DimClusterOf(const Store& st, int j) {
  const int c = DimGroupOf(st, j).ClusterID;
  return st.Clusters[static_cast<std::size_t>(c >= 0 && c <= kMaxClusterId ? c : 0)];
}

void AddScales(std::vector<PicItem>& items, int width, int top, int bottom, int y0) {
  auto polyline = [&](std::initializer_list<PicPoint> pts) {
    PicItem it;
    it.Kind = PicKind::Polyline;
    for (PicPoint p : pts) it.P[static_cast<std::size_t>(it.N++)] = p;
    items.push_back(it);
  };
  polyline({{18, top}, {20, top}, {20, bottom}, {18, bottom}});
  polyline({{width - 18, top}, {width - 20, top}, {width - 20, bottom}, {width - 18, bottom}});
  polyline({{20, y0}, {width - 20, y0}});
  const int scaleY[] = {top, y0, bottom};
  const char* scaleText[] = {"+1", "0", "-1"};
  for (int k = 0; k < 3; ++k) {
    // Labels sit kTextOffset above their level so they centre on it; with width 200 the left ones
    // end at x 18 and the right ones start at 183.
    items.push_back(TextItem(18, scaleY[k] - kTextOffset, scaleText[k], kClWhite, true));
    items.push_back(TextItem(width - 17, scaleY[k] - kTextOffset, scaleText[k], kClWhite));
  }
}

TextMetrics FixedPitchMetrics(int charWidth, int height) {
  TextMetrics tm;
  tm.Width = [charWidth](const std::string& text, bool bold) {
    int chars = 0;
    // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted: "é" is one
    // character, "+1" is 12 pixels, or 14 in bold.
    for (unsigned char c : text) chars += (c & 0xC0) != 0x80;
    return chars * (charWidth + (bold ? 1 : 0));
  };
  tm.Height = height;
  return tm;
}

void PicLines::Add(const PicItem& it) {
  if (it.Kind != PicKind::Polyline) return;
  for (int i = 0; i + 1 < it.N; ++i) {
    const PicPoint a = it.P[static_cast<std::size_t>(i)], b = it.P[static_cast<std::size_t>(i) + 1];
    const double dx = std::abs(static_cast<double>(a.x) - b.x);
    const double dy = std::abs(static_cast<double>(a.y) - b.y);
    if (dx == 0 || dy == 0) continue;
    ++Slanted;
    // For example, (0,0)-(30,10) with pen 2 adds 60 steps.
    Steps += std::max(dx, dy) * std::max(it.PenWidth, 1);
  }
}

// Under the default rounding mode 2.5 gives 2 and 3.5 gives 4.
int RoundEven(double v) { return static_cast<int>(std::nearbyint(v)); }

PicItem RectItem(int x1, int y1, int x2, int y2, TColor pen, int width, TColor fill) {
  PicItem it;
  it.Kind = PicKind::Rect;
  it.P[0] = {x1, y1};
  it.P[1] = {x2, y2};
  it.N = 2;
  it.Pen = pen;
  it.PenWidth = width;
  it.Filled = true;
  it.Brush = fill;
  return it;
}

PicItem LineItem(int x1, int y1, int x2, int y2, TColor pen, int width) {
  PicItem it;
  it.Kind = PicKind::Polyline;
  it.P[0] = {x1, y1};
  it.P[1] = {x2, y2};
  it.N = 2;
  it.Pen = pen;
  it.PenWidth = width;
  return it;
}

PicItem TextItem(int x, int y, std::string text, TColor background, bool rightAligned,
                 bool bold) {
  PicItem it;
  it.Kind = PicKind::Text;
  it.P[0] = {x, y};
  it.N = 1;
  it.Brush = background;
  it.Text = std::move(text);
  it.RightAligned = rightAligned;
  it.Bold = bold;
  return it;
}

}  // namespace orv
