// The aggregated preference degrees of every ordered pair of actions: what
// the flows of one scenario average. Row sums divided by n - 1 give PhiPlus,
// column sums PhiMinus (up to rounding in the order of the additions).
#pragma once

#include <functional>
#include <vector>

#include "model/store.h"

namespace orv {

// pi(acts[i], acts[j]) at i * n + j for scenario s (1..Ns), n = acts.size():
// the mean of the unicriterion preferences of acts[i] over acts[j] over the
// criteria whose own Active is set, weighted by their weights in s as the
// flows weigh them. A missing evaluation gives no preference either way; the
// diagonal is 0. All 0 when the weights sum to 0 (the flows then keep their
// previous values). progress, when given, sees the fraction done after each
// criterion and returns false to stop: the result is then empty.
std::vector<double> PreferenceMatrix(const Store& st, int s, const std::vector<int>& acts,
                                     const std::function<bool(double)>& progress = {});

}  // namespace orv
