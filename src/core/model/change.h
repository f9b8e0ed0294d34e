// What an edit operation changed, so that the one entry of the shell can run
// the cheapest recomputation that gives the same store as a full one, and
// refresh only the part of the table that changed.
#pragma once

namespace orv {

enum class ChangeKind {
  None,            // refused, or nothing to change: the store is as it was
  Names,           // texts only (names, units, descriptions): nothing to compute
  Cell,            // evaluations of criterion Crit in scenario Scen
  Criterion,       // preference parameters of criterion Crit in scenario Scen
  Weights,         // criterion weights of one or more scenarios, or scenario weights
  Activity,        // activity of criteria or scenarios
  ActionActivity,  // activity of actions: every unicriterion flow depends on it
  Structure,       // items added, duplicated, deleted or re-laid
  Sorting,         // sort settings, class order, categories sorted: the sorting only
  Selection,       // PROMETHEE V constraints: nothing computed until the optimum is shown
  Performance,     // input and output clusters: the performance values only
  Adviser,         // the adviser's action or reference category: the adviser flows only
  Settings,        // choices kept with the problem that no result reads (compared scenarios)
  Orders,          // display orders: the active lists only (Scen: the scenario whose tab stays)
};

struct Change {
  ChangeKind Kind = ChangeKind::None;
  int Crit = 0;    // criterion id, where the kind names one; -1 every criterion
  int Scen = 0;    // scenario id, where the kind names one; -1 every scenario
  int Action = 0;  // action id of a one-cell change, else 0

  explicit operator bool() const { return Kind != ChangeKind::None; }
  static Change Refused() { return {}; }
};

}  // namespace orv
