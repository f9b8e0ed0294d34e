// The PROMETHEE Rainbow of the current scenario as a Picture: one bar per
// ranked action in PROMETHEE II order, its net flow split into the
// contributions phi_j * w_j of the dimensions, positive ones above zero and
// negative ones below, the largest first.
#pragma once

#include <vector>

#include "views/picture_geometry.h"

namespace orv {

struct RainbowState {
  bool ShowCriteria = true;   // "Mostrar criterios"
  bool ShortActions = false;  // "Nombres cortos" > "Alternativas"
  bool ShortCriteria = false; // "Nombres cortos" > "Criterios"
};

struct Contribution {
  int Dim = 0;
  double Value = 0;
};
// The contributions of action a in scenario s, decreasing; equal values keep
// the earlier dimension first.
std::vector<Contribution> SortedContributions(const Store& st, int a, int s);

// Bar layout for n bars in a drawing area width pixels wide.
struct RainbowLayout {
  int Pitch = 0, Width = 0, Offset = 0;
  int X(int i) const { return (i - 1) * Pitch + Offset + 30; }  // bar i = 1..n
};
RainbowLayout MakeRainbowLayout(int n, int width);

Picture RainbowGeometry(const Store& st, int s, const RainbowState& view, const TextMetrics& tm,
                        int width, int height);

}  // namespace orv
