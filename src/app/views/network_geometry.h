// The PROMETHEE network of the current scenario as a Picture: the ranked
// actions as boxes placed by their net flow (up) and by phi+ + phi-
// (across), joined by the arrows of NetworkArrows.
#pragma once

#include <span>
#include <vector>

#include "engine/network.h"
#include "files/number_format.h"
#include "views/picture_geometry.h"

namespace orv {

struct NetworkState {
  int Located = 0;  // only checked in "Localizar"; nothing is highlighted
  bool ShortNames = false;
  bool ShowFlows = true;  // "Mostrar flujos"
};

// What the arrows are computed from: two networks with equal inputs (bit
// for bit) have the same arrows.
struct NetworkInputs {
  int Scenario = 0;
  std::vector<int> Ranked;  // action ids in PROMETHEE II order
  std::vector<double> Plus, Minus;
  bool operator==(const NetworkInputs& o) const;
};
NetworkInputs MakeNetworkInputs(const Store& st, int s);

// The arrow from (x1, y1) to (x2, y2): the line, then the two barbs from its
// middle as the picture always drew them.
struct ArrowShape {
  PicPoint Mid, Barb1, Barb2;
};
ArrowShape ArrowBarbs(int x1, int y1, int x2, int y2);

// Where the action at each position sits in a width by height area.
std::vector<PicPoint> NetworkPositions(std::span<const double> plus, std::span<const double> minus,
                                       int width, int height);

// The whole picture. arrows are positions in RankedActions(st), as
// NetworkArrows gives them for MakeNetworkInputs(st); null while they are
// still being computed (the boxes alone are drawn). Flow texts use fmt.
Picture NetworkGeometry(const Store& st, int s, const NetworkState& view, const TextMetrics& tm,
                        const TLocaleEntry& fmt, int width, int height,
                        const std::vector<NetworkArrow>* arrows);

}  // namespace orv
