/*
 * Keeps the grouping tables: action categories, criteria groups, clusters, coalitions and sorting
 * classes, each stored by id 0..Last in a fixed array, most with a parallel display order. New
 * entries go in at Last + 1. A deletion first moves every reference through Renumbered, then
 * RemoveEntry shifts the records and the order down. Every activity switch runs inside Cascade,
 * which snapshots all activity flags in an ActivitySave and puts them back when nothing changed or
 * the protection rule breaks. The dialog setters rank the fields that differ into a ChangeKind and
 * pass a changed Active to SetGroupingActive through StoreRecord. Filter switches off actions
 * whose evaluations miss the filtered criteria's bounds.
 */
#include "model/groupings.h"

#include <array>
#include <cmath>
#include <vector>

namespace orv {

namespace {

constexpr TColor kBlack = 0x000000;
constexpr TColor kBlue = 0xFF0000;  // $00BBGGRR

// Builds default labels by appending the id, e.g. Numbered("new", 3) gives "new3" and
// Numbered("Cl", 3) gives "Cl3".
std::string Numbered(const char* word, int id) { return word + std::to_string(id); }

// A reference after entry d went: d itself to "ninguno", those above down.
int Renumbered(int ref, int d) { return ref == d ? 0 : ref > d ? ref - 1 : ref; }

// Removes entry d from a display order 0..last and from the records; the
// ids above d go down by one in both.
template <class Records, class Order>
void RemoveEntry(Records& recs, Order* order, int& last, int d) {
  // A null order skips all display-order work; DeleteClass relies on this because classes keep no
  // display order.
  if (order) {
    Order& o = *order;
    // Only positions 1..last are searched, so position 0 is never moved. When d appears nowhere,
    // pos stays 0 and no shift happens.
    int pos = 0;
    for (int p = 1; p <= last; ++p)
      if (o[p] == d) pos = p;
    // Example: order {0,2,1,3}, last 3, d 1. pos is 2, the shift gives {0,2,3,3}, clearing gives
    // {0,2,3,0}, renumbering gives {0,1,2,0}.
    if (pos)
      for (int p = pos; p < last; ++p) o[p] = o[p + 1];
    o[last] = 0;
    // Stops before last because that slot now holds 0.
    for (int p = 0; p < last; ++p)
      if (o[p] > d) --o[p];
  }
  // The records above d move down one id. The old last slot is reset to a default record, then
  // last drops by one. The caller must ensure 1 <= d <= last.
  for (int id = d; id < last; ++id) recs[id] = recs[id + 1];
  recs[last] = typename Records::value_type{};
  --last;
}

template <class Order>
void AppendToOrder(Order& order, int id) {
  // Only correct because the caller has just made id the new Last, so positions 0..id-1 are
  // already filled.
  order[id] = id;  // the new entry is the last one: position id
}

// The only shapes the record setters accept; any other value refuses the whole edit.
bool ValidShape(TShapeType s) { return s == kShapeSquare || s == kShapeDiamond || s == kShapeCircle; }

// Effectively active actions when category d's actions went to "ninguno".
int ActsWithCategoryGone(const ProblemInputs& st, int d) {
  int n = 0;
  for (int a = 1; a <= st.Na; ++a) {
    const TAction& act = st.Actions[a];
    // Trial count for deleting category d without changing anything: d's actions are treated as
    // moved to 0, and an out-of-range category counts as inactive.
    const int cat = act.CatID == d ? 0 : act.CatID;
    if (act.Active && cat >= 0 && cat <= kMaxActCatId && st.ActCats[cat].Active) ++n;
  }
  return n;
}

// Every category that a class names marks its profile with the class's
// index: the classes' categories are the sorting profiles.
void RebuildProfileMarks(ProblemInputs& st) {
  // All marks are cleared first so a category that no class names loses its mark. When two classes
  // name one category, the higher class index ends up in ProfID.
  for (TActCat& c : st.ActCats) c.Prof = false;
  for (int k = 0; k <= st.LastClass; ++k) {
    const int cat = st.Classes[k].CatID;
    // A class whose category lies outside 0..LastActCat marks nothing.
    if (cat < 0 || cat > st.LastActCat) continue;
    st.ActCats[cat].Prof = true;
    st.ActCats[cat].ProfID = k;
  }
}

// The rule every activity edit here keeps: at least two effectively active actions, one
// effectively active criterion and one active scenario.
bool ProtectionHolds(const ProblemInputs& st) {
  return CountEffActiveActs(st) >= 2 && CountEffActiveCrits(st) >= 1 && CountActiveScens(st) >= 1;
}

// The activity flags a cascade may touch, kept to put back a refused change.
struct ActivitySave {
  // acts and crits are indexed by id and sized Na + 1 and Nc + 1 at save time, with slot 0 always
  // stored as false. The other tables are saved at full capacity.
  std::vector<char> acts, crits;
  std::array<bool, kMaxScenarios + 1> scens{};
  std::array<bool, kMaxActCatId + 1> cats{};
  std::array<bool, kMaxCritCatId + 1> groups{};
  std::array<bool, kMaxClusterId + 1> clusters{};
  std::array<bool, kMaxCoalitionId + 1> coals{};

  explicit ActivitySave(const ProblemInputs& st) {
    for (int a = 0; a <= st.Na; ++a) acts.push_back(static_cast<char>(a && st.Actions[a].Active));
    for (int c = 0; c <= st.Nc; ++c) crits.push_back(static_cast<char>(c && st.Criteria[c].Active));
    for (int s = 0; s <= kMaxScenarios; ++s) scens[s] = st.Scenarios[s].Active;
    for (int i = 0; i <= kMaxActCatId; ++i) cats[i] = st.ActCats[i].Active;
    for (int i = 0; i <= kMaxCritCatId; ++i) groups[i] = st.CritCats[i].Active;
    for (int i = 0; i <= kMaxClusterId; ++i) clusters[i] = st.Clusters[i].Active;
    for (int i = 0; i <= kMaxCoalitionId; ++i) coals[i] = st.Coalitions[i].Active;
  }
  void Restore(ProblemInputs& st) const {
    // Restore walks 1..Na and 1..Nc, so Na and Nc must not change between the snapshot and the
    // restore.
    for (int a = 1; a <= st.Na; ++a) st.Actions[a].Active = acts[a];
    for (int c = 1; c <= st.Nc; ++c) st.Criteria[c].Active = crits[c];
    for (int s = 0; s <= kMaxScenarios; ++s) st.Scenarios[s].Active = scens[s];
    for (int i = 0; i <= kMaxActCatId; ++i) st.ActCats[i].Active = cats[i];
    for (int i = 0; i <= kMaxCritCatId; ++i) st.CritCats[i].Active = groups[i];
    for (int i = 0; i <= kMaxClusterId; ++i) st.Clusters[i].Active = clusters[i];
    for (int i = 0; i <= kMaxCoalitionId; ++i) st.Coalitions[i].Active = coals[i];
  }
  // Takes a fresh snapshot and compares it with this one, field by field.
  bool Same(const ProblemInputs& st) const { return ActivitySave(st).Equal(*this); }
  bool Equal(const ActivitySave& o) const {
    return acts == o.acts && crits == o.crits && scens == o.scens && cats == o.cats &&
           groups == o.groups && clusters == o.clusters && coals == o.coals;
  }
};

// Runs a cascade of activity; puts everything back when it changed nothing
// or broke the protection of the last active items.
template <class F>
Change Cascade(Store& st, ChangeKind kind, F&& f) {
  const ActivitySave before(st);
  f();
  // A cascade that changed nothing returns None before the protection check runs.
  if (before.Same(st)) return {};
  if (!ProtectionHolds(st)) {
    // Every saved flag is written back, not only the ones f touched, so the whole cascade undoes
    // as a unit.
    before.Restore(st);
    return {};
  }
  // Matches ActivityChange and ActionActivityChange: criterion -1 for action activity, 0
  // otherwise, and -1 as the third field.
  return {kind, kind == ChangeKind::ActionActivity ? -1 : 0, -1};
}

Change ActivityChange() { return {ChangeKind::Activity, 0, -1}; }
Change ActionActivityChange() { return {ChangeKind::ActionActivity, -1, -1}; }

}  // namespace

int MaxGroupingId(Grouping g) {
  switch (g) {
    case Grouping::ActCat: return kMaxActCatId;
    case Grouping::CritCat: return kMaxCritCatId;
    case Grouping::Cluster: return kMaxClusterId;
    case Grouping::Coalition: return kMaxCoalitionId;
    case Grouping::Class: return kMaxClassId;
  }
  // Reached only for a value outside the enumeration.
  return 0;
}

int LastGroupingId(const ProblemInputs& st, Grouping g) {
  switch (g) {
    case Grouping::ActCat: return st.LastActCat;
    case Grouping::CritCat: return st.LastCritCat;
    case Grouping::Cluster: return st.LastCluster;
    case Grouping::Coalition: return st.LastCoalition;
    case Grouping::Class: return st.LastClass;
  }
  return 0;
}

// ---------------------------------------------------------------- new

namespace {

// Stores record as entry id, the new last one.
template <class Records>
void AddEntry(Records& recs, int& last, int id, const typename Records::value_type& record) {
  recs[static_cast<std::size_t>(id)] = record;
  last = id;
}

}  // namespace

Change NewGrouping(Store& st, Grouping g) {
  // The next free id is Last + 1; at the table's capacity the add is refused and nothing is
  // stored.
  const int id = LastGroupingId(st, g) + 1;
  if (id > MaxGroupingId(g)) return {};
  const std::string name = Numbered("new", id);
  switch (g) {
    case Grouping::ActCat: {
      TActCat c;
      c.Name = name;
      c.Shape = kShapeSquare;
      c.Color = kBlack;
      c.Fill = kBlue;
      AddEntry(st.ActCats, st.LastActCat, id, c);
      // The display order is extended only after AddEntry has made id the new Last, which
      // AppendToOrder needs.
      AppendToOrder(st.ActCatOrder, id);
      return {ChangeKind::Names};
    }
    case Grouping::CritCat: {
      TCritCat c;
      c.Name = c.Short = name;
      c.Color = kBlue;
      AddEntry(st.CritCats, st.LastCritCat, id, c);
      AppendToOrder(st.CritCatOrder, id);
      return {ChangeKind::Names};
    }
    case Grouping::Cluster: {
      TCluster c;
      c.Name = c.Short = name;
      c.Shape = kShapeDiamond;
      c.Fill = kBlue;
      AddEntry(st.Clusters, st.LastCluster, id, c);
      AppendToOrder(st.ClusterOrder, id);
      return {ChangeKind::Names};
    }
    case Grouping::Coalition: {
      TCoalition c;
      c.Name = c.Short = name;
      c.Shape = kShapeCircle;
      c.Color = kBlack;
      c.Fill = kBlue;
      AddEntry(st.Coalitions, st.LastCoalition, id, c);
      AppendToOrder(st.CoalOrder, id);
      return {ChangeKind::Names};
    }
    case Grouping::Class: {
      TClass c;
      c.Name = name;
      c.Short = Numbered("Cl", id);
      c.Desc = "This is class " + c.Name;
      c.Color = kBlue;
      AddEntry(st.Classes, st.LastClass, id, c);
      // Classes have no display order. The marks are rebuilt so that whichever category the new
      // class names becomes a profile carrying its index.
      RebuildProfileMarks(st);
      return ActionActivityChange();
    }
  }
  return {};
}

// ---------------------------------------------------------------- delete

bool CategoryInUse(const ProblemInputs& st, int cat) {
  // Class 0 is scanned too, so a category named by the built-in class is also in use.
  for (int k = 0; k <= st.LastClass; ++k)
    if (st.Classes[k].CatID == cat) return true;
  return false;
}

Change DeleteActCat(Store& st, int id) {
  if (id < 1 || id > st.LastActCat || CategoryInUse(st, id)) return {};
  // The trial count runs before anything is touched, so a refusal needs no undo.
  if (ActsWithCategoryGone(st, id) < 2) return {};
  // References are renumbered before RemoveEntry moves the records. Deleting category 2 of 4 turns
  // CatID 2 into 0 and 3 into 2, and leaves 1 as it is.
  for (int a = 1; a <= st.Na; ++a) st.Actions[a].CatID = Renumbered(st.Actions[a].CatID, id);
  st.AdvCategory = Renumbered(st.AdvCategory, id);
  for (int k = 0; k <= st.LastClass; ++k) st.Classes[k].CatID = Renumbered(st.Classes[k].CatID, id);
  RemoveEntry(st.ActCats, &st.ActCatOrder, st.LastActCat, id);
  // Classes' CatIDs have moved, so the profile marks are rebuilt from them.
  RebuildProfileMarks(st);
  return ActionActivityChange();
}

Change DeleteCritCat(Store& st, int id) {
  if (id < 1 || id > st.LastCritCat) return {};
  // The old CatIDs, the removed record and the display order are kept because this deletion is
  // applied first and checked afterwards.
  std::vector<int> before(st.Nc + 1);
  for (int c = 1; c <= st.Nc; ++c) before[c] = st.Criteria[c].CatID;
  for (int c = 1; c <= st.Nc; ++c) st.Criteria[c].CatID = Renumbered(before[c], id);
  const TCritCat gone = st.CritCats[id];
  const std::array<int, kMaxCritCatId + 1> order = st.CritCatOrder;
  RemoveEntry(st.CritCats, &st.CritCatOrder, st.LastCritCat, id);
  if (CountEffActiveCrits(st) < 1) {
    for (int c = 1; c <= st.Nc; ++c) st.Criteria[c].CatID = before[c];
    // Reopens slot id: after the removal LastCritCat is one lower. With old last 4 and id 2, slot
    // 4 takes slot 3, slot 3 takes slot 2, then slot 2 gets the saved record back.
    for (int i = st.LastCritCat + 1; i > id; --i) st.CritCats[i] = st.CritCats[i - 1];
    st.CritCats[id] = gone;
    ++st.LastCritCat;
    st.CritCatOrder = order;
    return {};
  }
  return ActivityChange();
}

Change DeleteCluster(Store& st, int id) {
  if (id < 1 || id > st.LastCluster) return {};
  // Would the groups of the cluster, moved to "ninguno", leave a criterion?
  int active = 0;
  // Stops at the first active criterion that would stay effective once the groups of cluster id
  // fall to cluster 0.
  for (int c = 1; c <= st.Nc && !active; ++c) {
    const TCriterion& cr = st.Criteria[c];
    if (!cr.Active || cr.CatID < 0 || cr.CatID > kMaxCritCatId) continue;
    const TCritCat& g = st.CritCats[cr.CatID];
    const int cl = g.ClusterID == id ? 0 : g.ClusterID;
    if (g.Active && cl >= 0 && cl <= kMaxClusterId && st.Clusters[cl].Active) ++active;
  }
  if (!active) return {};
  for (int g = 0; g <= st.LastCritCat; ++g)
    st.CritCats[g].ClusterID = Renumbered(st.CritCats[g].ClusterID, id);
  // PerfInput and PerfOutput hold cluster ids too, so they follow the same renumbering.
  st.PerfInput = Renumbered(st.PerfInput, id);
  st.PerfOutput = Renumbered(st.PerfOutput, id);
  RemoveEntry(st.Clusters, &st.ClusterOrder, st.LastCluster, id);
  return ActivityChange();
}

Change DeleteCoalition(Store& st, int id) {
  if (id < 1 || id > st.LastCoalition) return {};
  // Scenario 0, the aggregate, is renumbered as well as scenarios 1..Ns.
  for (int s = 0; s <= st.Ns; ++s) st.Scenarios[s].CoaID = Renumbered(st.Scenarios[s].CoaID, id);
  RemoveEntry(st.Coalitions, &st.CoalOrder, st.LastCoalition, id);
  return ActivityChange();
}

Change DeleteClass(Store& st, int id) {
  if (id < 1 || id > st.LastClass) return {};
  // The null pointer only gives RemoveEntry an Order type; classes have no display order to
  // update.
  RemoveEntry(st.Classes, static_cast<std::array<int, 1>*>(nullptr), st.LastClass, id);
  // ProfID stores class indices, which just shifted, so the marks are rebuilt.
  RebuildProfileMarks(st);
  return ActionActivityChange();
}

Change DeleteGrouping(Store& st, Grouping g, int id) {
  switch (g) {
    case Grouping::ActCat: return DeleteActCat(st, id);
    case Grouping::CritCat: return DeleteCritCat(st, id);
    case Grouping::Cluster: return DeleteCluster(st, id);
    case Grouping::Coalition: return DeleteCoalition(st, id);
    case Grouping::Class: return DeleteClass(st, id);
  }
  return {};
}

// ---------------------------------------------------------------- activity

Change SetGroupingActive(Store& st, Grouping g, int id, bool active) {
  // Id 0, the built-in entry, is accepted here.
  if (id < 0 || id > LastGroupingId(st, g)) return {};
  switch (g) {
    case Grouping::ActCat:
      return Cascade(st, ChangeKind::ActionActivity, [&] {
        st.ActCats[id].Active = active;
        for (int a = 1; a <= st.Na; ++a)
          if (st.Actions[a].CatID == id) st.Actions[a].Active = active;
      });
    case Grouping::CritCat:
      return Cascade(st, ChangeKind::Activity, [&] {
        st.CritCats[id].Active = active;
        for (int c = 1; c <= st.Nc; ++c)
          if (st.Criteria[c].CatID == id) st.Criteria[c].Active = active;
      });
    case Grouping::Cluster:
      return Cascade(st, ChangeKind::Activity, [&] {
        st.Clusters[id].Active = active;
        // A cluster reaches its criteria through its groups: each group in the cluster, and each
        // criterion of that group, takes the new flag.
        for (int g2 = 0; g2 <= st.LastCritCat; ++g2) {
          if (st.CritCats[g2].ClusterID != id) continue;
          st.CritCats[g2].Active = active;
          for (int c = 1; c <= st.Nc; ++c)
            if (st.Criteria[c].CatID == g2) st.Criteria[c].Active = active;
        }
      });
    case Grouping::Coalition:
      // Refused with a single scenario. The cascade touches scenarios 1..Ns only, never the
      // aggregate.
      if (st.Ns < 2) return {};
      return Cascade(st, ChangeKind::Activity, [&] {
        st.Coalitions[id].Active = active;
        for (int s = 1; s <= st.Ns; ++s)
          if (st.Scenarios[s].CoaID == id) st.Scenarios[s].Active = active;
      });
    case Grouping::Class:
      // Classes have no activity switch.
      return {};
  }
  return {};
}

Change SetGroupingShow(Store& st, Grouping g, int id, bool show) {
  if (id < 0 || id > LastGroupingId(st, g)) return {};
  bool* flag = nullptr;
  switch (g) {
    case Grouping::ActCat: flag = &st.ActCats[id].Show; break;
    case Grouping::CritCat: flag = &st.CritCats[id].Show; break;
    case Grouping::Cluster: flag = &st.Clusters[id].Show; break;
    case Grouping::Coalition: flag = &st.Coalitions[id].Show; break;
    case Grouping::Class: return {};
  }
  // An unchanged flag gives None, so callers see no change.
  if (*flag == show) return {};
  *flag = show;
  return {ChangeKind::Names};
}

Change SetGroupingGrouped(Store& st, Grouping g, int id, bool grouped) {
  if (id < 0 || id > LastGroupingId(st, g)) return {};
  bool* flag = nullptr;
  switch (g) {
    case Grouping::CritCat: flag = &st.CritCats[id].Grouped; break;
    case Grouping::Cluster: flag = &st.Clusters[id].Grouped; break;
    case Grouping::Coalition:
      if (st.Ns < 2) return {};
      flag = &st.Coalitions[id].Grouped;
      break;
    // Categories and classes have no Grouped flag.
    default: return {};
  }
  if (*flag == grouped) return {};
  *flag = grouped;
  return ActivityChange();
}

Change ActivateAll(Store& st, ActivationPage page) {
  switch (page) {
    case ActivationPage::Actions:
      // Entry 0 of each table is included. When everything was already active, Cascade returns
      // None.
      return Cascade(st, ChangeKind::ActionActivity, [&] {
        for (int a = 1; a <= st.Na; ++a) st.Actions[a].Active = true;
        for (int i = 0; i <= st.LastActCat; ++i) st.ActCats[i].Active = true;
      });
    case ActivationPage::Criteria:
      return Cascade(st, ChangeKind::Activity, [&] {
        for (int c = 1; c <= st.Nc; ++c) st.Criteria[c].Active = true;
        for (int i = 0; i <= st.LastCritCat; ++i) st.CritCats[i].Active = true;
        for (int i = 0; i <= st.LastCluster; ++i) st.Clusters[i].Active = true;
      });
    case ActivationPage::Scenarios:
      return Cascade(st, ChangeKind::Activity, [&] {
        for (int s = 1; s <= st.Ns; ++s) st.Scenarios[s].Active = true;
        for (int i = 0; i <= st.LastCoalition; ++i) st.Coalitions[i].Active = true;
      });
  }
  return {};
}

Change UngroupAll(Store& st, bool criteria) {
  bool changed = false;
  auto clear = [&changed](bool& f) {
    // Records whether any flag was on before clearing it, so an all-clear table gives None.
    changed |= f;
    f = false;
  };
  if (criteria) {
    for (int i = 0; i <= st.LastCritCat; ++i) clear(st.CritCats[i].Grouped);
    for (int i = 0; i <= st.LastCluster; ++i) clear(st.Clusters[i].Grouped);
  } else {
    for (int i = 0; i <= st.LastCoalition; ++i) clear(st.Coalitions[i].Grouped);
  }
  return changed ? ActivityChange() : Change{};
}

Change CloneClusterToGroup(Store& st, int id) {
  // Id 0 may be cloned. The refusal at capacity is checked before anything is written.
  if (id < 0 || id > st.LastCluster || st.LastCritCat >= kMaxCritCatId) return {};
  const TCluster& cl = st.Clusters[id];
  const int g = st.LastCritCat + 1;
  TCritCat c;
  c.Name = cl.Name;
  c.Short = cl.Short;
  // The cluster's fill becomes the group's colour; every other field keeps the TCritCat default.
  c.Color = cl.Fill;
  c.ClusterID = id;
  st.CritCats[g] = c;
  st.LastCritCat = g;
  AppendToOrder(st.CritCatOrder, g);
  return {ChangeKind::Names};
}

// ---------------------------------------------------------------- records

namespace {

// Entry 0 keeps its built-in name.
template <class Rec>
void KeepBuiltInName(const Rec& stored, Rec& next, int id) {
  // Whatever name the dialog sends for entry 0 is overwritten by the stored one.
  if (id == 0) next.Name = stored.Name;
}

// The kind a record edit needs: the strongest of the fields that differ.
ChangeKind Stronger(ChangeKind a, ChangeKind b) {
  auto rank = [](ChangeKind k) {
    // Ranks ActionActivity above Activity above Names above everything else; on a tie the first
    // argument wins.
    return k == ChangeKind::ActionActivity ? 3 : k == ChangeKind::Activity ? 2
                                            : k == ChangeKind::Names       ? 1
                                                                           : 0;
  };
  return rank(a) >= rank(b) ? a : b;
}

// Stores next (whose Active is not its own business) as record rec, then
// runs the activity cascade when Active differs; all or nothing.
template <class Rec>
Change StoreRecord(Store& st, Grouping g, int id, Rec& rec, Rec next, ChangeKind kind) {
  const bool active = next.Active;
  // The record is stored with its old Active so that SetGroupingActive sees the real difference
  // and can run the cascade itself.
  next.Active = rec.Active;
  const Rec before = rec;
  rec = next;
  // Without an activity change, the field kind alone decides; None means nothing needs
  // recomputing.
  if (active == before.Active) return kind == ChangeKind::None ? Change{} : Change{kind, 0, -1};
  const Change cascade = SetGroupingActive(st, g, id, active);
  // A refused cascade, whether it changed nothing or broke the protection, puts the record back,
  // so the field edits are refused too.
  if (!cascade) {
    rec = before;
    return {};
  }
  // The stronger of the field kind and the cascade kind, with the cascade's criterion value.
  return {Stronger(kind, cascade.Kind), cascade.Crit, -1};
}

}  // namespace

Change SetActCat(Store& st, int id, const TActCat& next) {
  if (id < 0 || id > st.LastActCat || !ValidShape(next.Shape)) return {};
  TActCat& rec = st.ActCats[id];
  TActCat n = next;
  KeepBuiltInName(rec, n, id);
  // The sorting-profile fields are always taken from the stored record; the dialog's values for
  // them are ignored.
  n.ProfB = rec.ProfB;
  n.ProfC = rec.ProfC;
  n.Prof = rec.Prof;
  n.ProfID = rec.ProfID;
  ChangeKind kind = ChangeKind::None;
  if (n.Name != rec.Name || n.Shape != rec.Shape || n.Color != rec.Color || n.Fill != rec.Fill ||
      n.Show != rec.Show)
    kind = ChangeKind::Names;
  // Set after the Names test so that ToSort raises the kind to Activity.
  if (n.ToSort != rec.ToSort) kind = ChangeKind::Activity;
  return StoreRecord(st, Grouping::ActCat, id, rec, n, kind);
}

Change SetCritCat(Store& st, int id, const TCritCat& next) {
  if (id < 0 || id > st.LastCritCat || next.ClusterID < 0 || next.ClusterID > st.LastCluster)
    return {};
  TCritCat& rec = st.CritCats[id];
  TCritCat n = next;
  KeepBuiltInName(rec, n, id);
  ChangeKind kind = ChangeKind::None;
  if (n.Color != rec.Color || n.Show != rec.Show) kind = ChangeKind::Names;
  // Name and short name changes need Activity, while colour and Show only need Names.
  if (n.Name != rec.Name || n.Short != rec.Short || n.Grouped != rec.Grouped) kind = ChangeKind::Activity;
  if (n.ClusterID != rec.ClusterID) {
    // Another cluster may switch the group's criteria off.
    const int old = rec.ClusterID;
    // Trial only: the new cluster is set, the effectively active criteria are counted, and the old
    // cluster is put back before any refusal or store.
    rec.ClusterID = n.ClusterID;
    const bool ok = CountEffActiveCrits(st) >= 1;
    rec.ClusterID = old;
    if (!ok) return {};
    kind = ChangeKind::Activity;
  }
  return StoreRecord(st, Grouping::CritCat, id, rec, n, kind);
}

Change SetCluster(Store& st, int id, const TCluster& next) {
  if (id < 0 || id > st.LastCluster || !ValidShape(next.Shape)) return {};
  TCluster& rec = st.Clusters[id];
  TCluster n = next;
  KeepBuiltInName(rec, n, id);
  ChangeKind kind = ChangeKind::None;
  if (n.Shape != rec.Shape || n.Fill != rec.Fill || n.Show != rec.Show) kind = ChangeKind::Names;
  if (n.Name != rec.Name || n.Short != rec.Short || n.Grouped != rec.Grouped) kind = ChangeKind::Activity;
  return StoreRecord(st, Grouping::Cluster, id, rec, n, kind);
}

Change SetCoalition(Store& st, int id, const TCoalition& next) {
  if (id < 0 || id > st.LastCoalition || !ValidShape(next.Shape)) return {};
  TCoalition& rec = st.Coalitions[id];
  TCoalition n = next;
  KeepBuiltInName(rec, n, id);
  // Entry 0 keeps its short name as well as its name.
  if (id == 0) n.Short = rec.Short;
  // With a single scenario, Grouped and Active are pinned to the stored values, so neither can
  // cause an Activity change or a cascade.
  if (st.Ns < 2) n.Grouped = rec.Grouped;
  ChangeKind kind = ChangeKind::None;
  if (n.Name != rec.Name || n.Short != rec.Short || n.Shape != rec.Shape || n.Color != rec.Color ||
      n.Fill != rec.Fill || n.Show != rec.Show)
    kind = ChangeKind::Names;
  if (n.Grouped != rec.Grouped) kind = ChangeKind::Activity;
  if (st.Ns < 2) n.Active = rec.Active;
  return StoreRecord(st, Grouping::Coalition, id, rec, n, kind);
}

Change SetClass(Store& st, int id, const TClass& next) {
  // The class's category must exist; category 0 is allowed.
  if (id < 0 || id > st.LastClass || next.CatID < 0 || next.CatID > st.LastActCat) return {};
  TClass& rec = st.Classes[id];
  ChangeKind kind = ChangeKind::None;
  if (next.Name != rec.Name || next.Short != rec.Short || next.Desc != rec.Desc ||
      next.Color != rec.Color)
    kind = ChangeKind::Names;
  if (next.CatID != rec.CatID) kind = ChangeKind::ActionActivity;
  if (kind == ChangeKind::None) return {};
  // The whole record is replaced at once; classes have no Active cascade.
  rec = next;
  if (kind == ChangeKind::ActionActivity) {
    RebuildProfileMarks(st);
    return ActionActivityChange();
  }
  return {kind};
}

// ---------------------------------------------------------------- filter

CriterionFilter FilterOf(const TCriterion& cr) {
  return {cr.Filtered, cr.FilterMin, cr.FilterMax, cr.FilterMinType, cr.FilterMaxType};
}

Change SetCriterionFilter(Store& st, int c, const CriterionFilter& f) {
  // Non-finite bounds are refused even when their kind is kBoundNone.
  if (c < 1 || c > st.Nc || !std::isfinite(f.FilterMin) || !std::isfinite(f.FilterMax)) return {};
  auto kindOk = [](int k) { return k >= kBoundStrict && k <= kBoundNone; };
  if (!kindOk(f.FilterMinType) || !kindOk(f.FilterMaxType)) return {};
  TCriterion& cr = st.Criteria[c];
  const CriterionFilter old = FilterOf(cr);
  if (old.Filtered == f.Filtered && old.FilterMin == f.FilterMin && old.FilterMax == f.FilterMax &&
      old.FilterMinType == f.FilterMinType && old.FilterMaxType == f.FilterMaxType)
    return {};
  cr.Filtered = f.Filtered;
  cr.FilterMin = f.FilterMin;
  cr.FilterMax = f.FilterMax;
  cr.FilterMinType = f.FilterMinType;
  cr.FilterMaxType = f.FilterMaxType;
  // Only Names: nothing is computed, and the bounds act only when Filter runs.
  return {ChangeKind::Names};
}

Change SetAllFiltered(Store& st, bool on) {
  bool changed = false;
  for (int c = 1; c <= st.Nc; ++c) {
    // Counts as a change only when some criterion's flag actually flips.
    changed |= st.Criteria[c].Filtered != on;
    st.Criteria[c].Filtered = on;
  }
  return changed ? Change{ChangeKind::Names} : Change{};
}

bool PassesFilter(const TCriterion& cr, double v) {
  // kBoundNone matches neither test and passes. A NaN value fails any strict or inclusive bound
  // because its comparisons are false. With a strict minimum of 10, the value 10 fails; with an
  // inclusive minimum it passes.
  if (cr.FilterMinType == kBoundStrict && !(v > cr.FilterMin)) return false;
  if (cr.FilterMinType == kBoundInclusive && !(v >= cr.FilterMin)) return false;
  if (cr.FilterMaxType == kBoundStrict && !(v < cr.FilterMax)) return false;
  if (cr.FilterMaxType == kBoundInclusive && !(v <= cr.FilterMax)) return false;
  return true;
}

Change Filter(Store& st, int s, FilterOutcome* out) {
  FilterOutcome local;
  // Writes to a local outcome when out is null, so the body never tests for null. The outcome is
  // reset on every call.
  FilterOutcome& r = out ? *out : local;
  r = {};
  // Only scenarios 1..Ns; the aggregate is refused with an empty outcome.
  if (s < 1 || s > st.Ns) return {};
  std::vector<int> filtered;
  for (int c = 1; c <= st.Nc; ++c)
    if (st.Criteria[c].Filtered) filtered.push_back(c);
  std::vector<int> off;
  for (int a = 1; a <= st.Na; ++a) {
    // Only the action's own Active is consulted; an action already off is never counted in off.
    if (!st.Actions[a].Active) continue;
    for (int c : filtered) {
      const TEvalCell& cell = st.Cells[FlatIndex(st, c, a, s)];
      // A missing evaluation never filters. The first failing criterion is enough, and break stops
      // the action being added twice.
      if (!cell.Missing && !PassesFilter(st.Criteria[c], cell.Value)) {
        off.push_back(a);
        break;
      }
    }
  }
  for (int a : off) st.Actions[a].Active = false;
  // The switch-offs are applied before counting, because the effective count depends on the stored
  // flags.
  const int remaining = CountEffActiveActs(st);
  if (remaining < 2) {
    // Undone as a unit; Remaining then reports the count with every action restored.
    for (int a : off) st.Actions[a].Active = true;
    r.TooFew = true;
    r.Remaining = CountEffActiveActs(st);
    return {};
  }
  r.Deactivated = static_cast<int>(off.size());
  r.Remaining = remaining;
  // Nothing switched off gives None, though Remaining and Deactivated are still filled in.
  if (off.empty()) return {};
  return ActionActivityChange();
}

}  // namespace orv
