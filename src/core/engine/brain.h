// The decision maker brain: how far the decision stick can move when every
// dimension's weight may move within its spread around the working weight.
// The six extreme sticks (smallest and largest U, V and W) over the weight
// vectors that raise some dimensions by their spread and lower the others.
#pragma once

#include <array>
#include <vector>

#include "engine/gaia.h"

namespace orv {

// The search visits 2^d - 1 weight vectors: above this many dimensions the
// brain is not offered.
inline constexpr int kBrainMaxDims = 16;

// One spread step of the brain window's "-" and "+": 0.05, never below 0.
double SpreadStep(double spread, bool up);

// What the extremes depend on, one entry per dimension j = 1..d (0-based
// here): the first three components of row j of R, the working weight and
// the spread.
struct BrainInput {
  std::vector<double> U, V, W, Weight, Spread;
  int d() const { return static_cast<int>(Weight.size()); }
  bool operator==(const BrainInput&) const = default;
};

// The six records, each (U, V, W): 1 the smallest U, 2 the largest U, 3 the
// smallest V, 4 the largest V, 5 the smallest W, 6 the largest W (entries
// 0..5 here). Records that nothing beat stay on the stick, 5 and 6 always
// when d <= 2.
struct BrainSticks {
  bool Valid = false;  // false above kBrainMaxDims
  std::array<double, 3> Stick{};
  std::array<std::array<double, 3>, 6> Rec{};
};

// The axes of a criteria-mode plane, with the working weights DimWeight and
// the spreads DimBrainLevel of its scenario.
BrainInput BrainInputOf(const Store& st, const GaiaResult& g);

// The sets of raised dimensions in binary counting order, dimension 1 the
// lowest bit; a set whose weights are all 0 has no stick and is skipped.
BrainSticks BrainExtremes(const BrainInput& in);

// The extremes kept until the axes, weights or spreads change.
class BrainCache {
 public:
  const BrainSticks& Get(const BrainInput& in);
  long Runs() const { return runs_; }

 private:
  BrainInput in_;
  BrainSticks out_;
  bool have_ = false;
  long runs_ = 0;
};

}  // namespace orv
