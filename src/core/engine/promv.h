// PROMETHEE V: the subset of the effectively active actions that maximises
// the sum of their net flows under the problem's constraints, found by a
// mixed-integer-programming solver (COIN-OR CBC); the evaluation of a
// selection; and the constraint edits of the selection window.
//
// The solve has three steps so that a caller can run it on another thread:
// BuildSelectionForm reads the store, SolveSelection reads only the form,
// StoreSelection writes the result back. The window, orvanta-cli select and
// the reports all go through SolveSelection.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model/change.h"
#include "model/store.h"

namespace orv {

// One active constraint over the variables: sum_i a_i x_i (relation) b,
// judged with the tolerance tol (ConstraintTolerance).
struct SelectionRow {
  int constraint = 0;     // 1..NConstraints
  int lge = 1;            // -1 "<=", 0 "=", 1 ">="
  std::vector<double> a;  // per variable
  double b = 0;
  double tol = 0;
};

// The 0-1 programme: maximise sum phi_i x_i subject to the rows, x in
// {0,1}^n.
struct SelectionForm {
  int n = 0;                   // variables: ActiveActs in display order
  std::vector<int> actionOf;   // per variable: action id
  std::vector<double> phi;     // per variable: net flow
  std::vector<SelectionRow> rows;
  int scenario = 0;            // scenario index of the flows
};

// Builds the programme from the active constraints and the net flows of
// scenario index s (0 = all scenarios aggregated).
SelectionForm BuildSelectionForm(const Store& st, int s);

// Optimal and Infeasible only when proven; Interrupted after a cancel or
// the time limit, with the best selection found so far, if any.
enum class SelStatus { Optimal, Infeasible, Interrupted };

struct SelProgress {
  std::int64_t nodes = 0;
  bool hasBest = false;
  double best = 0;    // the best selection so far: the sum of its net flows
  bool hasBound = false;
  double bound = 0;   // no feasible selection is worth more
};

struct SelOptions {
  double timeLimit = 0;  // seconds; 0: none
  // Read throughout the solve; set from any thread to stop it within a
  // tenth of a second.
  const std::atomic<bool>* cancel = nullptr;
  // From the solving thread, at most about ten times a second, and once at
  // the end.
  std::function<void(const SelProgress&)> progress;
};

struct SelResult {
  SelStatus status = SelStatus::Infeasible;
  bool hasIncumbent = false;
  std::vector<char> x;     // the best selection, per variable
  double value = 0;        // its sum of net flows
  double bound = 0;        // proven upper bound of the value (hasBound)
  bool hasBound = false;
  std::int64_t nodes = 0;  // branch-and-bound nodes
};

SelResult SolveSelection(const SelectionForm& form, const SelOptions& options = {});

// x per action id (-1 not effectively active, 0, 1) from a search result.
// Without an incumbent every effectively active action is 0.
std::vector<int> SelectionFromResult(const Store& st, const SelectionForm& form,
                                     const SelResult& result);

struct SelEvaluation {
  double value = 0;
  std::vector<double> lhs;  // 1..NConstraints, 0 for inactive constraints
  bool feasible = true;
};
// Value, left-hand sides and feasibility of a selection (per action id)
// under the net flows of scenario index s.
SelEvaluation EvaluateSelection(const Store& st, const std::vector<int>& x, int s);
// A row's sum is compared with its right-hand side up to 1e-9 of the
// largest coefficient or right-hand side, so that 0.1 + 0.2 = 0.3 holds.
double ConstraintTolerance(const TConstraint& k);
// "<=" fails when lhs > B + tol, "=" when |lhs - B| > tol, ">=" when
// lhs < B - tol.
bool ConstraintHolds(const TConstraint& k, double lhs);
bool RowHolds(int lge, double lhs, double b, double tol);
// "<=", " =" or ">=" as the grids show the relation.
const char* RelationText(int lge);

// Writes a finished (or interrupted) solve into the store: OptimalSelection,
// CompareSelection (a copy), both evaluations, the status and node count;
// clears PromVDirty.
void StoreSelection(Store& st, const SelectionForm& form, const SelResult& result);
// Re-evaluates CompareSelection into CompareValue, CompareLHS, CompareFeasible.
void EvaluateComparison(Store& st);
// BuildSelectionForm, SolveSelection and StoreSelection in one call.
SelResult SolveAndStoreSelection(Store& st, int s, const SelOptions& options = {});

// Constraint edits. Each returns a Selection change (nothing to compute: the
// optimum is sought again when shown) or refuses without changing anything:
// an index outside the user constraints (3..NConstraints), a value that is
// not finite, the value already there.
// A new user constraint "restricción m": active, ">=", every coefficient 0.
Change AddConstraint(Store& st);
// Removes user constraint k; the ones above move down.
Change DeleteConstraint(Store& st, int k);
// Coefficient of action a in constraint k, or its right-hand side when a = 0.
Change SetConstraintValue(Store& st, int k, int a, double v);
// -1 "<=", 0 "=", 1 ">=".
Change SetConstraintRelation(Store& st, int k, int lge);
Change SetConstraintActive(Store& st, int k, bool active);
// What the "Restricción" dialog edits.
struct ConstraintTexts {
  std::string Name, Short, Desc;
  bool Active = true;
};
Change SetConstraintTexts(Store& st, int k, const ConstraintTexts& texts);
// Min and Max of the cardinality constraints (1 and 2) with the window's
// rules: the other bound follows, both stay within 1..the active actions.
Change SetSelectionMin(Store& st, int min);
Change SetSelectionMax(Store& st, int max);

}  // namespace orv
