// The arrows of the PROMETHEE network: the PROMETHEE I outranking relation
// of the ranked actions, without the arrows that follow by transitivity
// through an action ranked in between.
#pragma once

#include <atomic>
#include <span>
#include <vector>

namespace orv {

// a outranks b in PROMETHEE I: at least as strong and at most as weak.
inline bool Outranks(double plusA, double minusA, double plusB, double minusB) {
  return plusA >= plusB && minusA <= minusB;
}

// Positions (0-based, in ranking order) of an arrow's two ends.
struct NetworkArrow {
  int From = 0, To = 0;
  bool operator==(const NetworkArrow&) const = default;
};

// plus[i] and minus[i] are the flows of the action at position i. An arrow
// goes from i to each later j that i outranks unless some k strictly
// between them has i outranking k and k outranking j. Arrows come sorted by
// From, then To (the drawing order).
//
// The same set as the definition's triple loop, in O(n^2 log n): for each i
// the later positions are walked once, and a Fenwick tree over the rank of
// phi- keeps the largest phi+ of the actions i outranks seen so far, so
// "some k outranks j" is one prefix maximum. When cancel is given and set,
// the run stops early and returns what it has (the caller discards it).
std::vector<NetworkArrow> NetworkArrows(std::span<const double> plus,
                                        std::span<const double> minus,
                                        const std::atomic<bool>* cancel = nullptr);

}  // namespace orv
