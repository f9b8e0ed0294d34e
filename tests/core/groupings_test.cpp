// The grouping tables, activity with its cascades, the action filter and the
// display orders.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "doc/recompute.h"
#include "engine/compute.h"
#include "files/problem_file.h"
#include "model/editing.h"
#include "model/groupings.h"
#include "model/ordering.h"
#include "model/store.h"

namespace orv {
namespace {

// Each call returns a new Store loaded with the sample problem, so edits made by one test never
// reach another.
Store Sample() {
  Store st;
  LoadSampleProblem(st);
  return st;
}

// Sample categories: 1 "Luxury cars" (actions 2, 4), 2 "Tourism cars"
// (actions 1, 3), "ninguno" (actions 5, 6).
std::vector<bool> OwnActive(const Store& st) {
  // Result index 0 is action 1. It reads the Active flag stored on each action, so actions
  // switched off through a category show as false here.
  std::vector<bool> v;
  for (int a = 1; a <= st.Na; ++a) v.push_back(st.Actions[a].Active);
  return v;
}

// Category 1 holds actions 2 and 4. Switching it off unticks both, marks the category inactive and
// reports an ActionActivity change. Switching it on ticks every member, so action 4, which was off
// before the category was, ends up on as well.
TEST(GroupingActivity, CategoryOffUnticksItsActionsAndOnTicksThemAll) {
  Store st = Sample();
  // Action 4 is off beforehand so the final check proves that "on" ticks all members, not only
  // those that "off" changed.
  ASSERT_TRUE(SetActive(st, ItemKind::Action, 4, false));
  const Change off = SetGroupingActive(st, Grouping::ActCat, 1, false);
  EXPECT_EQ(off.Kind, ChangeKind::ActionActivity);
  EXPECT_EQ(OwnActive(st), (std::vector<bool>{true, false, true, false, true, true}));
  EXPECT_FALSE(st.ActCats[1].Active);
  ASSERT_TRUE(SetGroupingActive(st, Grouping::ActCat, 1, true));
  EXPECT_EQ(OwnActive(st), std::vector<bool>(6, true));
}

TEST(GroupingActivity, CascadesReachOnlyTheirOwnMembers) {
  // Sample groups: 1 ESP (Price), 2 Fuel (Consumption), 3 Space
  // (Habitability), 4 Comfort (Comfort); clusters 1 {1, 2}, 2 {3, 4}; Power
  // in "ninguno".
  Store st = Sample();
  // Group 2 holds only criterion 3, so only criterion 3 goes off and the other four stay on.
  ASSERT_TRUE(SetGroupingActive(st, Grouping::CritCat, 2, false));
  for (int c = 1; c <= st.Nc; ++c) EXPECT_EQ(st.Criteria[c].Active, c != 3) << c;
  // Cluster 2 holds groups 3 and 4. Turning it off cascades to both groups and through them to
  // criteria 4 and 5, while group 1 with Price and "ninguno" with Power stay on. That leaves two
  // effectively active criteria.
  ASSERT_TRUE(SetGroupingActive(st, Grouping::Cluster, 2, false));
  EXPECT_FALSE(st.CritCats[3].Active);
  EXPECT_FALSE(st.CritCats[4].Active);
  EXPECT_TRUE(st.CritCats[1].Active);
  for (int c = 1; c <= st.Nc; ++c) EXPECT_EQ(st.Criteria[c].Active, c <= 2) << c;
  EXPECT_EQ(CountEffActiveCrits(st), 2);
}

// In each case the operation would leave fewer than two active actions, or no active criterion or
// scenario. The call must return a false Change and leave the file text byte for byte as before,
// so a refusal applies nothing partially.
TEST(GroupingActivity, TheLastActiveItemsAreProtected) {
  const struct {
    const char* what;
    std::function<void(Store&)> setUp;
    std::function<Change(Store&)> op;
  } cases[] = {
      {"a category leaving one action",
       [](Store& st) {
         // Actions 2, 4 and 6 stay on. Category 1 holds 2 and 4, so switching it off would leave
         // only action 6.
         for (int a : {1, 3, 5}) st.Actions[a].Active = false;
       },
       [](Store& st) { return SetGroupingActive(st, Grouping::ActCat, 1, false); }},
      {"every criterion's cluster",
       [](Store& st) {
         // Cluster 0 is switched off directly and cluster 1 through the API, so cluster 2 carries
         // the last active criteria.
         st.Clusters[0].Active = false;
         ASSERT_TRUE(SetGroupingActive(st, Grouping::Cluster, 1, false));
       },
       [](Store& st) { return SetGroupingActive(st, Grouping::Cluster, 2, false); }},
      {"the last group", [](Store& st) {
         // Every criterion is moved into group 2, so switching that group off would leave no
         // criterion.
         for (int c = 1; c <= st.Nc; ++c) st.Criteria[c].CatID = 2;
       },
       [](Store& st) { return SetGroupingActive(st, Grouping::CritCat, 2, false); }},
      {"the coalition of every scenario",
       [](Store& st) {
         // A second scenario is added, and LastCoalition is set to 1 so that coalition 1 exists.
         // Putting both scenarios in it means switching it off would deactivate every scenario.
         AddScenario(st, false);
         st.LastCoalition = 1;
         st.Scenarios[1].CoaID = st.Scenarios[2].CoaID = 1;
       },
       [](Store& st) { return SetGroupingActive(st, Grouping::Coalition, 1, false); }},
      {"the category through its record",
       [](Store& st) {
         // Same situation as the first case, but the edit arrives as a whole record through
         // SetActCat.
         for (int a : {1, 3, 5}) st.Actions[a].Active = false;
       },
       [](Store& st) {
         TActCat c = st.ActCats[1];
         c.Active = false;
         return SetActCat(st, 1, c);
       }},
      {"deleting a category whose actions fall into an inactive one",
       [](Store& st) {
         // Category 1 then holds actions 1 to 4 and inactive "ninguno" holds 5 and 6. Deleting
         // category 1 drops its actions into "ninguno", which would leave no active action.
         st.ActCats[0].Active = false;
         st.Actions[1].CatID = st.Actions[3].CatID = 1;
       },
       [](Store& st) { return DeleteActCat(st, 1); }},
      {"deleting the cluster of the only active criteria",
       [](Store& st) {
         // Only cluster 1 stays active. Deleting it moves its groups to inactive cluster 0, so no
         // criterion would stay active.
         st.Clusters[0].Active = false;
         st.Clusters[2].Active = false;
       },
       [](Store& st) { return DeleteCluster(st, 1); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Store st = Sample();
    c.setUp(st);
    // The whole problem serialised as file text is the snapshot, so any field a refused call
    // touched shows up in the comparison.
    const std::string before = FormatProblemFile(st);
    EXPECT_FALSE(c.op(st));
    EXPECT_EQ(FormatProblemFile(st), before);
  }
}

// With a single scenario, switching its coalition off, grouping it, or doing both through the
// record are all refused, and the text stays unchanged.
TEST(GroupingActivity, OneScenarioCoalitionSwitchesChangeNothing) {
  Store st = Sample();
  ASSERT_EQ(st.Ns, 1);
  ASSERT_TRUE(NewGrouping(st, Grouping::Coalition));
  st.Scenarios[1].CoaID = 1;
  const std::string before = FormatProblemFile(st);
  EXPECT_FALSE(SetGroupingActive(st, Grouping::Coalition, 1, false));
  EXPECT_FALSE(SetGroupingGrouped(st, Grouping::Coalition, 1, true));
  TCoalition co = st.Coalitions[1];
  co.Active = false;
  co.Grouped = true;
  EXPECT_FALSE(SetCoalition(st, 1, co));
  EXPECT_EQ(FormatProblemFile(st), before);
}

// Each table is grown through NewGrouping until its last id reaches the limit: 50 for categories,
// groups and clusters, 10 for coalitions and classes. One more call is then refused with nothing
// changed.
TEST(GroupingTables, NewEntriesTakeTheirDefaultsAndStopAtTheLimit) {
  const struct {
    Grouping g;
    int last;
  } cases[] = {{Grouping::ActCat, 50}, {Grouping::CritCat, 50}, {Grouping::Cluster, 50},
               {Grouping::Coalition, 10}, {Grouping::Class, 10}};
  for (const auto& c : cases) {
    // The enum's numeric value labels a failure with the table it came from.
    SCOPED_TRACE(static_cast<int>(c.g));
    Store st = Sample();
    while (LastGroupingId(st, c.g) < c.last) ASSERT_TRUE(NewGrouping(st, c.g));
    const std::string before = FormatProblemFile(st);
    EXPECT_FALSE(NewGrouping(st, c.g));
    EXPECT_EQ(FormatProblemFile(st), before);
  }
  // Defaults of a first new coalition: name and short name "new" plus its id, circle shape, the
  // colours below, and the new id appended at the end of the display order.
  Store st = Sample();
  ASSERT_TRUE(NewGrouping(st, Grouping::Coalition));
  const TCoalition& co = st.Coalitions[1];
  EXPECT_EQ(co.Name, "new1");
  EXPECT_EQ(co.Short, "new1");
  EXPECT_EQ(co.Shape, kShapeCircle);
  EXPECT_EQ(co.Color, 0x000000u);  // black outline
  EXPECT_EQ(co.Fill, 0xFF0000u);   // blue, $00BBGGRR
  EXPECT_EQ(st.CoalOrder[1], 1);
  ASSERT_TRUE(NewGrouping(st, Grouping::Class));
  // A new class takes "Cl" plus its id as short name and a description built from its name.
  const TClass& cl = st.Classes[st.LastClass];
  EXPECT_EQ(cl.Short, "Cl" + std::to_string(st.LastClass));
  EXPECT_EQ(cl.Desc, "This is class " + cl.Name);
}

// After two new categories there are ids 0 to 4. Actions hold {1, 2, 3, 4, 2, 0}. Deleting 2 sends
// actions 2 and 5 to 0 and shifts 3 to 2 and 4 to 3, giving {1, 0, 2, 3, 0, 0}. AdvCategory, the
// class's CatID, the names and the display order shift the same way.
TEST(GroupingTables, DeletingCategoryTwoOfFourRenumbersEveryReference) {
  Store st = Sample();
  ASSERT_TRUE(NewGrouping(st, Grouping::ActCat));
  ASSERT_TRUE(NewGrouping(st, Grouping::ActCat));
  const int cats[] = {1, 2, 3, 4, 2, 0};
  for (int a = 1; a <= 6; ++a) st.Actions[a].CatID = cats[a - 1];
  st.AdvCategory = 4;
  // A class naming category 3 also checks that the class's reference is renumbered. Category 2 is
  // deletable because no class names it.
  st.Classes[0].CatID = 3;
  st.ActCats[3].Name = "third";
  ASSERT_TRUE(DeleteActCat(st, 2));
  std::vector<int> now;
  for (int a = 1; a <= 6; ++a) now.push_back(st.Actions[a].CatID);
  EXPECT_EQ(now, (std::vector<int>{1, 0, 2, 3, 0, 0}));
  EXPECT_EQ(st.LastActCat, 3);
  EXPECT_EQ(st.ActCats[2].Name, "third");
  EXPECT_EQ(st.AdvCategory, 3);
  EXPECT_EQ(st.Classes[0].CatID, 2);
  EXPECT_TRUE(st.ActCats[2].Prof);  // the class's mark moved with it
  EXPECT_EQ((std::vector<int>(st.ActCatOrder.begin(), st.ActCatOrder.begin() + 4)),
            (std::vector<int>{0, 1, 2, 3}));
}

// The display order is 0, 3, 1, 2. Deleting id 1 removes exactly that entry and renumbers 3 to 2
// and 2 to 1, giving 0, 2, 1.
TEST(GroupingTables, DeletingAReorderedEntryRemovesExactlyIt) {
  Store st = Sample();
  ASSERT_TRUE(NewGrouping(st, Grouping::ActCat));
  // Display order 3, 1, 2 after "ninguno".
  st.ActCatOrder[1] = 3;
  st.ActCatOrder[2] = 1;
  st.ActCatOrder[3] = 2;
  ASSERT_TRUE(DeleteActCat(st, 1));
  EXPECT_EQ((std::vector<int>(st.ActCatOrder.begin(), st.ActCatOrder.begin() + 3)),
            (std::vector<int>{0, 2, 1}));
  EXPECT_EQ(st.ActCats[1].Name, "Tourism cars");
}

// Deleting cluster 2 sends every reference to it (PerfInput, group 3) to cluster 0 and shifts
// references to cluster 3 (PerfOutput, group 4) down to 2. The new cluster's default name "new3"
// moves to index 2.
TEST(GroupingTables, ReferencesOfGroupsClustersAndCoalitionsFollow) {
  Store st = Sample();
  // Clusters 1 Economy, 2 Luxury, 3 new; input Luxury, output new.
  ASSERT_TRUE(NewGrouping(st, Grouping::Cluster));
  st.CritCats[4].ClusterID = 3;
  st.PerfInput = 2;
  st.PerfOutput = 3;
  ASSERT_TRUE(DeleteCluster(st, 2));
  EXPECT_EQ(st.PerfInput, 0);
  EXPECT_EQ(st.PerfOutput, 2);
  EXPECT_EQ(st.CritCats[3].ClusterID, 0);
  EXPECT_EQ(st.CritCats[4].ClusterID, 2);
  EXPECT_EQ(st.Clusters[2].Name, "new3");

  ASSERT_TRUE(DeleteCritCat(st, 1));  // ESP: Price to "ninguno", Fuel to 1
  EXPECT_EQ(st.Criteria[1].CatID, 0);
  EXPECT_EQ(st.Criteria[3].CatID, 1);
  EXPECT_EQ(st.CritCats[1].Name, "Fuel");

  // There are three scenarios: scenario 1 is in coalition 1 and scenarios 2 and 3 are in coalition
  // 2. Deleting coalition 1 sends scenario 1 to 0, renumbers coalition 2 to 1 and lowers
  // LastCoalition to 1.
  AddScenario(st, false);
  AddScenario(st, false);
  ASSERT_TRUE(NewGrouping(st, Grouping::Coalition));
  ASSERT_TRUE(NewGrouping(st, Grouping::Coalition));
  st.Scenarios[1].CoaID = 1;
  st.Scenarios[2].CoaID = 2;
  st.Scenarios[3].CoaID = 2;
  ASSERT_TRUE(DeleteCoalition(st, 1));
  EXPECT_EQ(st.Scenarios[1].CoaID, 0);
  EXPECT_EQ(st.Scenarios[2].CoaID, 1);
  EXPECT_EQ(st.LastCoalition, 1);
}

// A category named by a class counts as in use and cannot be deleted. Both refusals leave the text
// unchanged.
TEST(GroupingTables, ACategoryNamedByAClassStays) {
  Store st = Sample();
  st.Classes[0].CatID = 2;
  const std::string before = FormatProblemFile(st);
  EXPECT_TRUE(CategoryInUse(st, 2));
  EXPECT_FALSE(DeleteActCat(st, 2));
  EXPECT_FALSE(DeleteActCat(st, 0));  // "ninguno" is never deleted
  EXPECT_EQ(FormatProblemFile(st), before);
}

// An edit of entry 0 through SetCluster keeps the name "ninguno" but takes the other fields, such
// as Fill.
TEST(GroupingTables, EntryZeroKeepsItsNameAndCloneMakesAGroup) {
  Store st = Sample();
  TCluster cl = st.Clusters[0];
  cl.Name = "renamed";
  cl.Fill = 0x00FF00;
  ASSERT_TRUE(SetCluster(st, 0, cl));
  EXPECT_EQ(st.Clusters[0].Name, "ninguno");
  EXPECT_EQ(st.Clusters[0].Fill, 0x00FF00u);

  // Cloning cluster 2 appends group 5 with the cluster's name and short name and its fill as
  // colour. The group sits in cluster 2, is active and shown but not grouped, and is placed last
  // in the display order.
  ASSERT_TRUE(CloneClusterToGroup(st, 2));
  const TCritCat& g = st.CritCats[st.LastCritCat];
  EXPECT_EQ(st.LastCritCat, 5);
  EXPECT_EQ(g.Name, "Luxury");
  EXPECT_EQ(g.Short, "Lux");
  EXPECT_EQ(g.Color, st.Clusters[2].Fill);
  EXPECT_EQ(g.ClusterID, 2);
  EXPECT_TRUE(g.Active && g.Show && !g.Grouped);
  EXPECT_EQ(st.CritCatOrder[5], 5);
}

// ---------------------------------------------------------------- filter

TEST(ActionFilter, BoundsOfEachKind) {
  // Price (criterion 1): 25.5 38 26 35 15 29.
  const struct {
    // Each bound kind is either strict, inclusive or none. With none, the bound's value is
    // ignored.
    double min, max;
    int minKind, maxKind;
    std::vector<bool> active;
  } cases[] = {
      {25.5, 35, kBoundStrict, kBoundStrict, {false, false, true, false, false, true}},
      {26, 35, kBoundInclusive, kBoundInclusive, {false, false, true, true, false, true}},
      {26, 35, kBoundInclusive, kBoundNone, {false, true, true, true, false, true}},
      {26, 35, kBoundNone, kBoundNone, {true, true, true, true, true, true}},
  };
  for (const auto& c : cases) {
    // The label is a two-digit number made of the min and max bound kinds.
    SCOPED_TRACE(c.minKind * 10 + c.maxKind);
    Store st = Sample();
    // This precondition holds the Price table in the comment above to the sample.
    ASSERT_EQ(st.Cells[FlatIndex(st, 1, 5, 1)].Value, 15);
    // Strict (25.5, 35) keeps only 26 and 29. Inclusive [26, 35] also keeps 35. With no max, 38
    // passes too, and with no bounds every action stays on.
    SetCriterionFilter(st, 1, {true, c.min, c.max, c.minKind, c.maxKind});
    FilterOutcome out;
    const Change ch = Filter(st, 1, &out);
    EXPECT_EQ(OwnActive(st), c.active);
    EXPECT_EQ(out.Remaining, CountEffActiveActs(st));
    // The returned Change is truthy exactly when the filter switched at least one action off.
    EXPECT_EQ(bool(ch), out.Deactivated > 0);
    // The same bounds again switch nothing off and report 0.
    FilterOutcome again;
    EXPECT_FALSE(Filter(st, 1, &again));
    EXPECT_EQ(again.Deactivated, 0);
  }
}

// Action 1 is already off and would pass with 85, yet stays off, so the filter only ever unticks.
// Action 5's missing value is kept rather than filtered. With the max bound kind set to none, the
// 0 max is ignored.
TEST(ActionFilter, MissingNeverFiltersAndNothingIsSwitchedOn) {
  Store st = Sample();
  st.Cells[FlatIndex(st, 2, 5, 1)].Missing = true;  // Power of "Economic"
  st.Actions[1].Active = false;
  SetCriterionFilter(st, 2, {true, 80, 0, kBoundInclusive, kBoundNone});
  FilterOutcome out;
  ASSERT_TRUE(Filter(st, 1, &out));
  // Power 85 90 75 85 (50 missing) 110: only action 3 falls.
  EXPECT_EQ(OwnActive(st), (std::vector<bool>{false, true, false, true, true, true}));
  // Only action 3 falls, and actions 2, 4, 5 and 6 remain.
  EXPECT_EQ(out.Deactivated, 1);
  EXPECT_EQ(out.Remaining, 4);
}

// Strictly above 100 only action 6 (110) passes. One remaining action is too few, so TooFew is set
// and nothing is unticked.
TEST(ActionFilter, RefusesToLeaveFewerThanTwoActions) {
  Store st = Sample();
  SetCriterionFilter(st, 2, {true, 100, 0, kBoundStrict, kBoundNone});
  const std::string before = FormatProblemFile(st);
  FilterOutcome out;
  EXPECT_FALSE(Filter(st, 1, &out));
  EXPECT_TRUE(out.TooFew);
  EXPECT_EQ(FormatProblemFile(st), before);
  EXPECT_FALSE(Filter(st, 0, &out));  // "Todos" has no evaluations
}

// ---------------------------------------------------------------- orders

TEST(Ordering, MovesAtTheEndsDoNothing) {
  // MoveEntry moves the entry at index k and writes its new index back into k. At either end, a
  // move toward that end returns false and leaves the list as it is.
  const struct {
    int k;
    Move m;
    bool moved;
    std::vector<int> list;
    int at;
  } cases[] = {
      {2, Move::First, true, {3, 1, 2, 4}, 0}, {2, Move::Last, true, {1, 2, 4, 3}, 3},
      {2, Move::Up, true, {1, 3, 2, 4}, 1},    {2, Move::Down, true, {1, 2, 4, 3}, 3},
      {0, Move::First, false, {1, 2, 3, 4}, 0}, {0, Move::Up, false, {1, 2, 3, 4}, 0},
      {3, Move::Last, false, {1, 2, 3, 4}, 3}, {3, Move::Down, false, {1, 2, 3, 4}, 3},
  };
  for (const auto& c : cases) {
    std::vector<int> list{1, 2, 3, 4};
    int k = c.k;
    EXPECT_EQ(MoveEntry(list, k, c.m), c.moved);
    EXPECT_EQ(list, c.list);
    EXPECT_EQ(k, c.at);
  }
}

// Keys 0 to 5 give many ties and about one id in five gets NaN. SortIds must give exactly the
// bubble sort's permutation in both directions, which means a stable order with NaN keys placed
// last. key is indexed by id, so key[0] is unused.
TEST(Ordering, StableSortGivesTheBubbleSortsPermutation) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  for (unsigned seed = 1; seed <= 20; ++seed) {
    std::mt19937 rng(seed);
    const int n = 5 + static_cast<int>(rng() % 60);
    std::vector<double> key(n + 1);
    for (int i = 1; i <= n; ++i) key[i] = rng() % 5 == 0 ? kNaN : double(rng() % 6);
    std::vector<int> ids(n);
    for (int i = 0; i < n; ++i) ids[i] = i + 1;
    std::shuffle(ids.begin(), ids.end(), rng);
    for (bool desc : {false, true}) {
      // a and b start from the same shuffled ids, so any difference comes from the two sorts
      // themselves.
      std::vector<int> a = ids, b = ids;
      SortIds(a, NumberKeyLess{&key, desc});
      BubbleSortIds(b, NumberKeyLess{&key, desc});
      ASSERT_EQ(a, b) << "seed " << seed << (desc ? " descending" : " ascending");
      // Missing keys last in both directions.
      bool seenMissing = false;
      for (int id : a) {
        if (std::isnan(key[id])) seenMissing = true;
        else ASSERT_FALSE(seenMissing);
      }
    }
  }
}

// Actions 1 and 3 get the same name and 3 is placed before 1. After sorting by name, 3 still
// precedes 1, which shows that SortIds keeps equal elements in their input order.
TEST(Ordering, EqualNamesKeepTheirOrder) {
  Store st = Sample();
  st.Actions[3].Name = st.Actions[1].Name = "Same";
  std::vector<int> ids = OrdersOf(st).Act;
  std::swap(ids[0], ids[2]);  // 3 before 1
  SortIds(ids, [&st](int a, int b) { return st.Actions[a].Name < st.Actions[b].Name; });
  EXPECT_EQ(ids, (std::vector<int>{5, 2, 4, 3, 1, 6}));
}

// The active actions come first, in the computed ranking of scenario 1 (st.Order[1..4][1]). The
// inactive 5 and 2 follow in the order they held in the input list 6, 5, 4, 3, 2, 1.
TEST(Ordering, NetFlowPutsTheInactiveLastInTheirOrder) {
  Store st = Sample();
  st.Actions[2].Active = false;
  st.Actions[5].Active = false;
  Compute(st, -1, -1);
  const std::vector<int> before{6, 5, 4, 3, 2, 1};
  const std::vector<int> got = OrderByNetFlow(st, 1, before);
  ASSERT_EQ(got.size(), 6u);
  for (int p = 0; p < 4; ++p) EXPECT_EQ(got[p], st.Order[p + 1][1]);
  EXPECT_EQ(got[4], 5);
  EXPECT_EQ(got[5], 2);
}

// ApplyOrders returns no change when nothing differs, and refuses a list with a repeated id. Both
// calls leave the text unchanged.
TEST(Ordering, ApplyWritesTheOrdersAndRefusesWhatIsNoPermutation) {
  Store st = Sample();
  AddScenario(st, false);
  AddScenario(st, false);
  Compute(st, -1, -1);
  WorkingOrders w = OrdersOf(st);
  const std::string before = FormatProblemFile(st);
  EXPECT_FALSE(ApplyOrders(st, w, 1));  // nothing differs
  WorkingOrders bad = w;
  bad.Act[0] = bad.Act[1];
  EXPECT_FALSE(ApplyOrders(st, bad, 1));
  EXPECT_EQ(FormatProblemFile(st), before);

  int k = 0;
  // Scenario 1 moves to the end, giving 0, 2, 3, 1. The criterion at index 4, which is criterion
  // 5, moves to the front. After recomputing, the active lists follow these display orders.
  ASSERT_TRUE(MoveEntry(w.Scen, k, Move::Last));  // the first scenario last
  k = 4;
  ASSERT_TRUE(MoveEntry(w.Crit, k, Move::First));
  const Change ch = ApplyOrders(st, w, 1);
  ASSERT_EQ(ch.Kind, ChangeKind::Orders);
  EXPECT_EQ(ch.Scen, 1);
  EXPECT_EQ((std::vector<int>(st.ScenOrder.begin(), st.ScenOrder.begin() + 4)),
            (std::vector<int>{0, 2, 3, 1}));
  ComputeAfterChange(st, ch);
  EXPECT_EQ(st.ActiveCrits, (std::vector<int>{5, 1, 2, 3, 4}));
  EXPECT_EQ(st.ActiveScens, (std::vector<int>{2, 3, 1}));
}

}  // namespace
}  // namespace orv
