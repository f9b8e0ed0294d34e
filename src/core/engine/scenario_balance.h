// The scenarios as voices of a group: the weights the balance of power shows
// and moves, and the pair of scenarios the comparison draws.
//
// The balance works on a list rebuilt from the store whenever it is needed:
// the scenarios that are active and whose coalition is active, in display
// order, with their working weights (each Weight over the list's total). A
// move or "Igualar" changes the working weights; WriteBackBalance then stores
// 100 x each working weight in the listed scenarios' Weight. Scenario weights
// enter no statistic and no unicriterion flow, so the write-back is a Weights
// change (Compute(0, -1)).
#pragma once

#include <vector>

#include "model/change.h"
#include "model/store.h"

namespace orv {

struct BalanceList {
  std::vector<int> Scens;        // scenario ids, in display order
  std::vector<double> Weights;   // working weights, one per listed scenario
  int Count() const { return static_cast<int>(Scens.size()); }
};

// Whether scenario s (1..Ns) is one the balance lists.
bool BalanceListed(const ProblemInputs& st, int s);
// The listed scenarios and their working weights: normalised by their sum
// when it is positive, else as they are.
BalanceList BalanceScenarios(const ProblemInputs& st);

// A working weight as the track bar and the bars' labels show it: 100 x w
// rounded half to even.
int BalancePercent(double w);
// A selected position (1-based) kept within the list: 1..n, 1 when empty.
int ClampBalancePosition(int pos, const BalanceList& list);

struct BalanceMove {
  bool Moved = false;  // false: the position is the weight's own, nothing to do
  int Position = 0;    // where the track bar stands afterwards (99 when the
                       // selected scenario held all the weight)
};
// The track bar of the scenario at list position sel (1-based) moved to
// position (0..100): the selected weight becomes position / 100 (cut at 1),
// the others share the rest in their former proportions. When the selected
// scenario held all the weight the others have no proportions to keep: it
// gets 0.99 and they keep theirs (the next rebuild gives it 100 % again).
BalanceMove MoveBalanceWeight(BalanceList& list, int sel, int position);
// "Igualar": every listed scenario weighs 1/n.
void EqualBalanceWeights(BalanceList& list);

// Stores Weight := 100 x working weight for each listed scenario; the others
// keep theirs. Change: Weights; refused when the list is empty, does not
// match the problem (a scenario not listed now), a weight is not finite, or
// no Weight would change.
Change WriteBackBalance(ProblemInputs& st, const BalanceList& list);

// The scenarios compared side by side (ids 1..Ns). Change: Settings;
// refused for an id outside 1..Ns or when both are already these.
Change SetComparedScenarios(ProblemInputs& st, int left, int right);

}  // namespace orv
