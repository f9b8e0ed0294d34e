// PROMETHEE V: the subset of the effectively active actions that maximises
// the sum of their net flows under the problem's constraints, found by an
// implicit enumeration over 0-1 variables; the evaluation of a selection; and
// the constraint edits of the selection window.
//
// The solve has three steps so that a caller can run the search on another
// thread: BuildSelectionForm reads the store, SolveSelection reads only the
// form, StoreSelection writes the result back.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model/change.h"
#include "model/store.h"

namespace orv {

// The 0-1 programme in standard form: minimise sum c_i y_i subject to
// sum_i a_ri y_i >= b_r for every row, y in {0,1}^n, every c_i >= 0.
struct SelectionForm {
  int n = 0;                      // variables: ActiveActs in display order
  int rows = 0;                   // at most 2 x NConstraints (equalities give two)
  std::vector<double> c;          // n costs, >= 0
  std::vector<double> a;          // rows x n, row-major
  std::vector<double> b;          // rows
  std::vector<char> complemented; // per variable: x_i = 1 - y_i
  std::vector<int> actionOf;      // per variable: action id
  int scenario = 0;               // scenario index of the flows
  // Every coefficient and right-hand side whole and small enough for the
  // slacks to be kept as exact 64-bit integers.
  bool whole = false;
};

// Builds the standard form from the active constraints and the net flows of
// scenario index s (0 = all scenarios aggregated).
SelectionForm BuildSelectionForm(const Store& st, int s);

enum class SelStatus { Optimal, Infeasible, Interrupted };

// Per evaluated node: the variable the node branched on (-1 when it was
// pruned or closed) and its cost; for the tests that compare two searches.
struct SelNodeTrace {
  int branch;
  double z;
  bool operator==(const SelNodeTrace&) const = default;
};

struct SelControl {
  // Read before every node; set from any thread to stop the search.
  const std::atomic<bool>* cancel = nullptr;
  // Called every progressEvery nodes with the nodes evaluated so far and the
  // incumbent's cost (original sign: the sum of the net flows); no incumbent
  // yet gives hasBest false.
  std::function<void(std::int64_t nodes, bool hasBest, double best)> progress;
  std::int64_t progressEvery = 256;
  // Stop after this many nodes (0: no limit); acts like a cancel.
  std::int64_t maxNodes = 0;
  std::vector<SelNodeTrace>* trace = nullptr;
};

struct SelResult {
  SelStatus status = SelStatus::Infeasible;
  bool hasIncumbent = false;
  std::vector<char> y;  // the incumbent in the form's variables
  double cost = 0;      // its cost, sum c_i y_i
  std::int64_t nodes = 0;  // every evaluated node, the root included
};

// The search: an explicit stack of frames and one state array with an undo
// trail; memory O(n + rows) besides the form.
SelResult SolveSelection(const SelectionForm& form, const SelControl& control = {});
// The same search with the node states copied into every child and every
// sum recomputed from the fixes of the path; the tests check the fast search
// against it node for node.
SelResult SolveSelectionReference(const SelectionForm& form, const SelControl& control = {});

// x per action id (-1 not effectively active, 0, 1) from a search result.
// Without an incumbent every effectively active action is 0.
std::vector<int> SelectionFromResult(const Store& st, const SelectionForm& form,
                                     const SelResult& result);

struct SelEvaluation {
  double value = 0;
  std::vector<double> lhs;  // 1..NConstraints, 0 for inactive constraints
  bool feasible = true;
};
// Value, left-hand sides and the exact feasibility of a selection (per
// action id) under the net flows of scenario index s.
SelEvaluation EvaluateSelection(const Store& st, const std::vector<int>& x, int s);
// The exact test of one constraint: "<=" fails when lhs > B, "=" when
// lhs != B, ">=" when lhs < B.
bool ConstraintHolds(const TConstraint& k, double lhs);
// "<=", " =" or ">=" as the grids show the relation.
const char* RelationText(int lge);

// Writes a finished (or interrupted) search into the store: OptimalSelection,
// CompareSelection (a copy), both evaluations, the status and node count;
// clears PromVDirty.
void StoreSelection(Store& st, const SelectionForm& form, const SelResult& result);
// Re-evaluates CompareSelection into CompareValue, CompareLHS, CompareFeasible.
void EvaluateComparison(Store& st);
// BuildSelectionForm, SolveSelection and StoreSelection in one call.
SelResult SolveAndStoreSelection(Store& st, int s, const SelControl& control = {});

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
