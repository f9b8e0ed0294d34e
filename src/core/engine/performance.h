// Performance analysis: the input and output clusters and the efficient
// frontier of the input-output plane. The performance values themselves come
// from ComputePerformance (compute.h).
#pragma once

#include <vector>

#include "model/change.h"
#include "model/store.h"

namespace orv {

// The efficient frontier of scenario index s.
struct TFrontier {
  // Effectively active actions by decreasing PerfIn, equal values in id order.
  std::vector<int> Candidates;
  // Frontier points, in the order the line joins them; the first candidate
  // starts it (empty when no action is active).
  std::vector<int> Points;
};

// F1 is the first candidate; a later candidate q joins after the last point p
// when PerfOut(q) > PerfOut(p) and no candidate after q lies strictly beyond
// the line from p to q:
//   (In_p - In_q)(Out_r - Out_p) - (In_p - In_r)(Out_q - Out_p) <= 0.
// The scan of the later candidates stops at the first one beyond the line.
TFrontier EfficientFrontier(const Store& st, int s);

// Input and output clusters by id (0..LastCluster; the lists translate
// through ClusterOrder). Refuses ids outside the table; nothing to do when
// both are as they are.
Change SetPerfClusters(Store& st, int input, int output);

}  // namespace orv
