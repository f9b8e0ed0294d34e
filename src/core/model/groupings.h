// The grouping tables (action categories, criteria groups, clusters,
// coalitions, sorting classes): new entries, deletion with every reference
// renumbered, the fields the dialogs edit, the activity switches with their
// cascades, the "grouped" switches and the action filter.
//
// As everywhere in the model, an operation changes the inputs only, says what
// it changed and refuses (ChangeKind::None) without changing anything: a bad
// id, entry 0 where it is built in, a full table, a value equal to the stored
// one, or a change that would leave fewer than two effectively active
// actions, no effectively active criterion or no active scenario.
#pragma once

#include <string>

#include "model/change.h"
#include "model/store.h"

namespace orv {

enum class Grouping { ActCat, CritCat, Cluster, Coalition, Class };

// Highest id of a table and its count (LastActCat ...).
int MaxGroupingId(Grouping g);
int LastGroupingId(const ProblemInputs& st, Grouping g);

// Appends entry Last + 1 with the table's defaults ("new" + id, ...), at the
// end of its display order. Refused at the table's highest id.
Change NewGrouping(Store& st, Grouping g);

// A category that a sorting class names cannot be deleted.
bool CategoryInUse(const ProblemInputs& st, int cat);

// Removes entry id (1..Last) of the table: every reference to it becomes 0
// ("ninguno"), every reference above it goes down by one, its display
// position goes and the records above move down one id.
//   category:  actions' CatID, AdvCategory, classes' CatID (refused while a
//              class names it)
//   group:     criteria's CatID
//   cluster:   groups' ClusterID, PerfInput, PerfOutput
//   coalition: scenarios' CoaID (0..Ns)
// Refused when what it leaves breaks the protection of the last active items.
Change DeleteActCat(Store& st, int id);
Change DeleteCritCat(Store& st, int id);
Change DeleteCluster(Store& st, int id);
Change DeleteCoalition(Store& st, int id);
Change DeleteClass(Store& st, int id);
Change DeleteGrouping(Store& st, Grouping g, int id);

// The record of entry id as a dialog edited it. Entry 0 keeps its name (and
// a coalition's short name); a category's sorting-profile fields are not the
// dialog's and stay. Active goes through the cascade below. The change says
// what the fields that differ need: names, colours, shapes and Show nothing;
// Grouped, ToSort, a group's cluster, group and cluster names (the
// dimensions carry them) Compute(0, -1); a category's Active and a class's
// category Compute(-1, -1).
Change SetActCat(Store& st, int id, const TActCat& next);
Change SetCritCat(Store& st, int id, const TCritCat& next);
Change SetCluster(Store& st, int id, const TCluster& next);
Change SetCoalition(Store& st, int id, const TCoalition& next);
Change SetClass(Store& st, int id, const TClass& next);

// Activity with its cascade: a category sets its actions' own Active too; a
// cluster its groups and their criteria; a group its criteria; a coalition
// its scenarios (refused with a single scenario).
Change SetGroupingActive(Store& st, Grouping g, int id, bool active);
Change SetGroupingShow(Store& st, Grouping g, int id, bool show);
// Grouped of a group, cluster or coalition (refused for a coalition with a
// single scenario).
Change SetGroupingGrouped(Store& st, Grouping g, int id, bool grouped);

// "Activar todos": every action and category; every criterion, group and
// cluster; every scenario and coalition.
enum class ActivationPage { Actions, Criteria, Scenarios };
Change ActivateAll(Store& st, ActivationPage page);
// "Desagrupar todos": every group and cluster (criteria), or every coalition.
Change UngroupAll(Store& st, bool criteria);

// "Clone": a new group after the last one carrying cluster id's name, short
// name and fill, in that cluster, active, shown, not grouped. Refused at the
// highest group id.
Change CloneClusterToGroup(Store& st, int id);

// ---------------------------------------------------------------- filter

// Bound kinds of FilterMinType and FilterMaxType: 0 strict, 1 inclusive,
// 2 no bound.
inline constexpr int kBoundStrict = 0, kBoundInclusive = 1, kBoundNone = 2;

struct CriterionFilter {
  bool Filtered = false;
  double FilterMin = 0, FilterMax = 0;
  int FilterMinType = kBoundStrict, FilterMaxType = kBoundStrict;
};
CriterionFilter FilterOf(const TCriterion& cr);
// The filter of criterion c; a bound that is not finite or a kind outside
// 0..2 is refused. Nothing is computed.
Change SetCriterionFilter(Store& st, int c, const CriterionFilter& f);
// Filtered of every criterion.
Change SetAllFiltered(Store& st, bool on);

// Whether value passes the bounds of cr.
bool PassesFilter(const TCriterion& cr, double value);

struct FilterOutcome {
  int Deactivated = 0;
  int Remaining = 0;    // effectively active actions after the filter
  bool TooFew = false;  // refused: fewer than two would stay active
};
// "Filtrar" in scenario s (1..Ns): every action whose own Active is on and
// whose known evaluation on a filtered criterion misses a bound is switched
// off; missing evaluations never filter and nothing is switched on. Refused
// (out->TooFew) when fewer than two effectively active actions would stay,
// and when nothing is switched off (out->Deactivated 0).
Change Filter(Store& st, int s, FilterOutcome* out = nullptr);

}  // namespace orv
