// Every change a user can make to a problem: a new problem, the built-in
// sample, the edits of the evaluation table, and adding, duplicating and
// deleting actions, criteria and scenarios.
//
// An edit operation changes the inputs only and says what it changed; it
// computes nothing. The caller (the shell's one entry, or
// ComputeAfterChange) runs the recomputation that the change kind needs. A
// refusal (size rule, last items protected, bad id, a value that does not
// apply) returns ChangeKind::None and changes nothing.
#pragma once

#include <string>

#include "model/change.h"
#include "model/store.h"

namespace orv {

// Replaces the problem by a new one of na actions, nc criteria and ns
// scenarios with every default, computed. Refused when the sizes break
// NewProblemSizeOk.
bool NewProblem(Store& st, int na, int nc, int ns);

// Replaces the problem by the car purchase sample, computed. Picture paths
// are documentsFolder + "Images/<file>"; a missing trailing '/' is added.
void LoadSampleProblem(Store& st, const std::string& documentsFolder = "");

// The table's edits. k is a criterion id, a an action id, s a scenario id
// (1..Ns): the aggregate has nothing to edit.

// One evaluation: a value, or missing. A qualitative criterion takes only
// the values of its scale's levels. Change: Cell.
Change SetEvaluation(Store& st, int k, int a, int s, double value, bool missing);
// One qualitative evaluation by level number, 0 for missing. Change: Cell.
Change SetEvaluationLevel(Store& st, int k, int a, int s, int level);

enum class PrefParam { Weight, Q, P, S };
// A weight (Change: Weights) or a threshold (Change: Criterion). A threshold
// the preference function does not use is refused, as is a number that is
// not finite, and so is a Q or P that would leave Q above P for Level or
// Linear (ThresholdsCrossed).
Change SetPrefParam(Store& st, int k, int s, PrefParam which, double v);
// Preference function 1..6; refused when the criterion's Q and P would be
// crossed under it. Change: Criterion.
Change SetPrefFunction(Store& st, int k, int s, int fn);
// Direction: min true minimises. Change: Criterion.
Change SetMinMax(Store& st, int k, int s, bool min);
// Thresholds absolute (true) or in percent (false). Change: Criterion.
Change SetThresholdMode(Store& st, int k, int s, bool absolute);
// The unit text of criterion k. Change: Names.
Change SetUnit(Store& st, int k, const std::string& unit);

enum class ItemKind { Action, Criterion, Scenario };
// Activity of one action, criterion or scenario. Refused when it would leave
// fewer than two effectively active actions, or no active criterion or
// scenario. Change: ActionActivity for actions, Activity otherwise.
Change SetActive(Store& st, ItemKind kind, int id, bool active);

// Structural edits; each gives Change: Structure.

// Appends a criterion; duplicate copies criterion sourceId (an id, 1..Nc).
Change AddCriterion(Store& st, bool duplicate, int sourceId = 0);
// Removes criterion k; the last criterion is never removed.
Change DeleteCriterion(Store& st, int k);

// Appends an action; duplicate copies action sourceId (an id, 1..Na).
Change AddAction(Store& st, bool duplicate, int sourceId = 0);
// Removes action a; at least two actions always remain.
Change DeleteAction(Store& st, int a);

// Appends scenario Ns + 1 at the last position; duplicate copies scenario
// sourceId (an id; 0, the aggregate, has nothing to copy and gives a plain
// new scenario).
Change AddScenario(Store& st, bool duplicate, int sourceId = 0);
// Removes scenario t (1..Ns) while another remains. pos is a display
// position (the selected tab) kept pointing at an existing tab.
Change DeleteScenario(Store& st, int t, int& pos);

}  // namespace orv
