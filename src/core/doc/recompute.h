// The cheapest recomputation after a change that leaves the same store as a
// full Compute(-1, -1):
//   Names                    nothing
//   Cell, Criterion          Compute(k, s): that criterion in that scenario,
//                            then everything downstream
//   Weights, Activity        Compute(0, -1): no unicriterion flow changes (scenario
//                            weights enter neither statistics nor unicriterion flows)
//   ActionActivity,
//   Structure                Compute(-1, -1), the tables sized first
//   Sorting                  RefreshSort: no flow depends on the sort settings
//   Selection                nothing (the optimum is sought when shown)
//   Performance              ComputePerformance: the clusters feed nothing else
//   Adviser                  ComputeAdviser: the adviser flows, then Compute(0, -1)
//   Settings                 nothing
//   Orders                   RebuildActive: the active lists follow the display orders
#pragma once

#include "model/change.h"
#include "model/store.h"

namespace orv {

// What to compute after a change: Compute(WhichCrit, WhichSc), the tables
// sized first when SizeFirst. The shell runs it itself so that a long
// computation can go to another thread.
struct Recomputation {
  bool Needed = false;
  bool SizeFirst = false;
  bool SortOnly = false;  // RefreshSort instead of Compute
  int WhichCrit = 0;
  int WhichSc = 0;
  bool PerformanceOnly = false;  // ComputePerformance instead of Compute
  bool AdviserOnly = false;      // ComputeAdviser instead of Compute
  bool ListsOnly = false;        // RebuildActive instead of Compute
};
Recomputation RecomputationFor(const Change& change);

void ComputeAfterChange(Store& st, const Change& change);

}  // namespace orv
