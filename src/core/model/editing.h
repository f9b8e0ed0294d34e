// Structural edits of the problem: a new problem, the built-in sample, and
// adding, duplicating and deleting actions, criteria and scenarios.
//
// Every operation leaves the store consistent and computed: counts and active
// lists rebuilt from the activity rules, display orders permutations, cells
// re-laid, every result table recomputed. The caller only redraws. A refusal
// (size rule, last items protected, bad id) returns false and changes nothing.
#pragma once

#include <string>

#include "model/store.h"

namespace orv {

// Replaces the problem by a new one of na actions, nc criteria and ns
// scenarios with every default, computed. Refused when the sizes break
// NewProblemSizeOk.
bool NewProblem(Store& st, int na, int nc, int ns);

// Replaces the problem by the car purchase sample, computed. Picture paths
// are documentsFolder + "Images/<file>"; a missing trailing '/' is added.
void LoadSampleProblem(Store& st, const std::string& documentsFolder = "");

// Appends a criterion; duplicate copies criterion sourceId (an id, 1..Nc).
bool AddCriterion(Store& st, bool duplicate, int sourceId = 0);
// Removes criterion k; the last criterion is never removed.
bool DeleteCriterion(Store& st, int k);

// Appends an action; duplicate copies action sourceId (an id, 1..Na).
bool AddAction(Store& st, bool duplicate, int sourceId = 0);
// Removes action a; at least two actions always remain.
bool DeleteAction(Store& st, int a);

// Appends a scenario; duplicate copies ScenOrder[CurrentTab] (the aggregate
// tab has nothing to copy and gives a plain new scenario). Selects the new
// scenario's tab.
bool AddScenario(Store& st, bool duplicate);
// Removes scenario t (1..Ns) while another remains. pos is a display
// position (usually CurrentTab) kept pointing at an existing tab.
bool DeleteScenario(Store& st, int t, int& pos);

}  // namespace orv
