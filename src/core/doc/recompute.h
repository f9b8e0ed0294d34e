// The cheapest recomputation after a change that leaves the same store as a
// full Compute(-1, -1):
//   Names                    nothing
//   Cell, Criterion          Compute(k, s): that criterion in that scenario,
//                            then everything downstream
//   Weights, Activity        Compute(0, -1): no unicriterion flow changes
//   ActionActivity,
//   Structure                Compute(-1, -1), the tables sized first
#pragma once

#include "model/change.h"
#include "model/store.h"

namespace orv {

void ComputeAfterChange(Store& st, const Change& change);

}  // namespace orv
