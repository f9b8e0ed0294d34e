// The bank adviser: one chosen action placed among the actions of a reference
// category, on the flows computed within that subset (AdviserPhi,
// DimAdviserPhi; ComputeAdviser in compute.h recomputes them alone).
#pragma once

#include <vector>

#include "model/change.h"
#include "model/store.h"

namespace orv {

// Where the chosen action stands among the reference actions in scenario
// index s.
struct TAdviserStrip {
  double Phi = 0;         // AdviserPhi of the chosen action
  int Rank = 1;           // 1 + reference actions with a strictly greater flow
  int Above = 0;          // nearest reference action strictly above, 0 none
  int Below = 0;          // nearest reference action strictly below, 0 none
  std::vector<int> Refs;  // the reference actions, id order (a line each)
};

// Reference actions: effectively active actions of category AdvCategory (the
// members of the subset the flows were computed in). The chosen action, when
// it is one of them, has its own flow and so never counts against itself.
TAdviserStrip AdviserStrip(const Store& st, int s);

// The action at 1-based position index of ActiveActs, the index first
// clamped to 1..NaActive; 0 when no action is active.
int AdviserActionAt(const Store& st, int& index);

// New adviser choice: an action id (1..Na) and a category id
// (0..LastActCat). Refuses ids outside the tables; nothing to do when both
// are as they are.
Change SetAdviserChoice(Store& st, int action, int category);

}  // namespace orv
