// The two scenario pictures: the comparison of the net flows on one scale
// per scenario ("Par a Par" and "Todos escenarios"), and the balance of
// power's bars of the scenario weights.
#pragma once

#include "engine/scenario_balance.h"
#include "views/picture_geometry.h"

namespace orv {

// Height of flow x on a scale from top (x = 1) to bottom (x = -1), rounded
// half to even.
int ComparisonY(double x, int top, int bottom);

// pairMode: CompLeft against CompRight ("Par a Par"); otherwise every active
// scenario in display order ("Todos escenarios").
Picture ComparisonGeometry(const Store& st, bool pairMode, const TextMetrics& tm, int width,
                           int height);

struct BalanceState {
  int Selected = 1;  // list position whose name is bold
  bool ShortNames = false;
};

// The bars of the listed scenarios at their working weights over the axis
// frame; with no listed scenario the frame alone.
Picture BalanceGeometry(const Store& st, const BalanceList& list, const BalanceState& view,
                        const TextMetrics& tm, int width, int height);

// The list position (1..n) a click at (x, y) selects, or 0 when the click is
// not in the lower half of the bar area. A click left or right of the bars
// selects the nearest one.
int BalanceBarAt(int n, const TextMetrics& tm, int width, int height, int x, int y);

}  // namespace orv
