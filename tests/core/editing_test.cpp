/*
 * Tests the problem-store editing operations: creating a problem, adding, duplicating and deleting
 * actions, criteria and scenarios, and loading the built-in sample problem. Each edit runs through
 * Done, which applies the operation and then the recomputation its Change asks for. Consistent
 * then checks the structural invariants and compares every flow with a full Compute on a copy.
 * Refused edits are caught by comparing Fingerprint text before and after the call. A
 * parameterized test applies 150 random edits per seed and mirrors each cell's content in a map
 * keyed by unique names, so any misplaced cell after renumbering shows up as a mismatch.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/compute.h"
#include "doc/recompute.h"
#include "model/editing.h"
#include "model/store.h"

namespace orv {
namespace {

// Compared with the currency string that new criteria take and with the short name given to a
// duplicated currency criterion.
const char* const kEuro = "\xE2\x82\xAC";

// Arguments run criterion, action, scenario, unlike the result tables, which are indexed
// [action][scenario]. The reference lets tests write cells directly, and a Compute call is needed
// afterwards for the flows to match.
TEvalCell& CellOf(Store& st, int c, int a, int s) { return st.Cells[FlatIndex(st, c, a, s)]; }

// An edit as the shell's one entry runs it: the operation, then the
// recomputation its change asks for.
Change Done(Store& st, Change change) {
  // The Change goes to recomputation even when the operation refused it. Tests read success by
  // converting the returned Change to bool.
  ComputeAfterChange(st, change);
  return change;
}

// Everything a refused edit must leave alone, as one comparable text.
std::string Fingerprint(const Store& st) {
  std::ostringstream o;
  // Seventeen significant digits make any double that differs in its last bit print differently,
  // so comparing two texts is an exact comparison.
  o.precision(17);
  o << st.Na << ' ' << st.Nc << ' ' << st.Ns << ' ' << st.NaActive << ' ' << st.NcActive << ' '
    << st.NsActive << ' ' << st.Cells.size() << '\n';
  // Records and order tables are indexed from 1; slot 0 is unused, except for scenarios, where
  // index 0 holds the aggregate.
  for (int a = 1; a <= st.Na; ++a) o << st.Actions[a].Name << '|' << st.ActOrder[a] << '|';
  for (int c = 1; c <= st.Nc; ++c) o << st.Criteria[c].Name << '|' << st.CritOrder[c] << '|';
  for (int s = 0; s <= st.Ns; ++s) o << st.Scenarios[s].Name << '|' << st.ScenOrder[s] << '|';
  for (const TEvalCell& cell : st.Cells)
    o << cell.Value << ',' << cell.Missing << ',' << cell.UniPhi << ';';
  for (int a = 1; a <= st.Na; ++a)
    for (int s = 0; s <= st.Ns; ++s) o << st.Phi[a][s] << ';';
  // Coefficients are read one slot past Na, so a stray value left just beyond the last action also
  // changes the text; the loop is capped at kMaxActions to stay inside A.
  for (std::size_t k = 1; k < st.Constraints.size(); ++k)
    for (int a = 1; a <= std::min(st.Na + 1, kMaxActions); ++a) o << st.Constraints[k].A[a] << ',';
  return o.str();
}

// True only when ids holds each of 1..n exactly once: {3,1,2} with n=3 sorts to {1,2,3} and
// passes, {1,1,3} fails, and a list of the wrong length fails as well.
bool IsPermutation(const std::vector<int>& ids, int n) {
  std::vector<int> sorted = ids;
  std::sort(sorted.begin(), sorted.end());
  std::vector<int> want(n);
  std::iota(want.begin(), want.end(), 1);
  return sorted == want;
}

template <class Container>
std::vector<int> Slice(const Container& order, int from, int to) {
  // Copies the inclusive range [from, to]. For example, Slice(order, 1, Na) returns display
  // positions 1..Na and skips slot 0; to must be below the container's size.
  return std::vector<int>(order.begin() + from, order.begin() + to + 1);
}

// The structural invariants every edit must keep, and results equal to those
// of a full recomputation from scratch.
::testing::AssertionResult Consistent(const Store& st) {
  // Each failure carries a short label, so the test output names the invariant that broke.
  auto fail = [](const std::string& what) { return ::testing::AssertionFailure() << what; };
  // Every per-item table has N+1 rows because index 0 is unused or reserved.
  const std::size_t na1 = st.Na + 1, nc1 = st.Nc + 1;
  if (st.Actions.size() != na1 || st.Criteria.size() != nc1) return fail("record tables");
  if (st.Cells.size() != FlatSize(st)) return fail("cell table size");
  for (auto* t : {&st.PhiPlus, &st.PhiMinus, &st.Phi, &st.PerfIn, &st.PerfScore})
    if (t->size() != na1) return fail("result table size");
  if (st.IsProfile.size() != na1) return fail("IsProfile size");

  // Each order table must hold every id exactly once over positions 1..N.
  if (!IsPermutation(Slice(st.ActOrder, 1, st.Na), st.Na)) return fail("ActOrder");
  if (!IsPermutation(Slice(st.CritOrder, 1, st.Nc), st.Nc)) return fail("CritOrder");
  // Position 0 of the scenario order must keep pointing at the aggregate index 0.
  if (st.ScenOrder[0] != 0) return fail("ScenOrder[0]");
  if (!IsPermutation(Slice(st.ScenOrder, 1, st.Ns), st.Ns)) return fail("ScenOrder");

  // The expected active lists are rebuilt from scratch in display order. Actions and criteria use
  // the effective-activity helpers, since a category can switch an active action off. Scenarios
  // use only their own flag.
  std::vector<int> acts, crits, scens;
  for (int p = 1; p <= st.Na; ++p)
    if (ActionEffActive(st, st.ActOrder[p])) acts.push_back(st.ActOrder[p]);
  for (int p = 1; p <= st.Nc; ++p)
    if (CriterionEffActive(st, st.CritOrder[p])) crits.push_back(st.CritOrder[p]);
  for (int p = 1; p <= st.Ns; ++p)
    if (st.Scenarios[st.ScenOrder[p]].Active) scens.push_back(st.ScenOrder[p]);
  // The stored lists must match in both content and order, not only in count, so an edit that
  // merely adjusts the counts fails here.
  if (st.ActiveActs != acts || st.NaActive != static_cast<int>(acts.size()))
    return fail("active actions");
  if (st.ActiveCrits != crits || st.NcActive != static_cast<int>(crits.size()))
    return fail("active criteria");
  if (st.ActiveScens != scens || st.NsActive != static_cast<int>(scens.size()))
    return fail("active scenarios");

  // Both compared scenarios must be real scenarios 1..Ns, never the aggregate 0.
  if (st.CompLeft < 1 || st.CompLeft > st.Ns || st.CompRight < 1 || st.CompRight > st.Ns)
    return fail("CompLeft/CompRight");
  if (st.AdvAction < 1 || st.AdvAction > st.Na) return fail("AdvAction");
  // The five slots past Na must be zero, so a deletion has to clear the slot it vacates. The loop
  // below applies the same rule to preset weights past Nc.
  for (std::size_t k = 1; k < st.Constraints.size(); ++k)
    for (int a = st.Na + 1; a <= std::min(st.Na + 5, kMaxActions); ++a)
      if (st.Constraints[k].A[a] != 0) return fail("coefficient beyond Na");
  for (int p = 1; p <= kNumPresets; ++p)
    for (int c = st.Nc + 1; c <= std::min(st.Nc + 5, kMaxCriteria); ++c)
      if (st.Presets[p].W[c] != 0) return fail("preset weight beyond Nc");

  // For every scenario index, including the aggregate 0, Order[1..NaActive][s] must rank each
  // active action once. The lambda maps each ranked id to its 1-based position in acts. An id
  // missing from acts maps to acts.size()+1, which is out of range, so the permutation check
  // fails.
  for (int s = 0; s <= st.Ns; ++s)
    if (!IsPermutation([&] {
          std::vector<int> ranked;
          for (int p = 1; p <= st.NaActive; ++p) ranked.push_back(st.Order[p][s]);
          for (int& a : ranked) a = static_cast<int>(std::find(acts.begin(), acts.end(), a) -
                                                      acts.begin()) + 1;
          return ranked;
        }(), st.NaActive))
      return fail("ranking of scenario index " + std::to_string(s));

  // The copy is recomputed from scratch, with -1 for both arguments, the form these tests use for
  // a full recomputation. The live store's flows must then agree with it.
  Store ref = st;
  Compute(ref, -1, -1);
  for (int s = 1; s <= st.Ns; ++s)
    for (int c = 1; c <= st.Nc; ++c)
      for (int a = 1; a <= st.Na; ++a) {
        const TEvalCell& x = st.Cells[FlatIndex(st, c, a, s)];
        const TEvalCell& y = ref.Cells[FlatIndex(ref, c, a, s)];
        // The 1e-12 tolerance allows for incremental and full recomputation summing in a different
        // order.
        if (std::abs(x.UniPhi - y.UniPhi) > 1e-12 || std::abs(x.UniPhiPlus - y.UniPhiPlus) > 1e-12)
          return fail("stale unicriterion flows");
      }
  // Runs from scenario 0, so the aggregate flows are checked too.
  for (int a = 1; a <= st.Na; ++a)
    for (int s = 0; s <= st.Ns; ++s)
      if (std::abs(st.Phi[a][s] - ref.Phi[a][s]) > 1e-12 ||
          std::abs(st.PhiPlus[a][s] - ref.PhiPlus[a][s]) > 1e-12)
        return fail("stale flows of action " + std::to_string(a) + " in scenario index " +
                    std::to_string(s));
  return ::testing::AssertionSuccess();
}

// A small problem with varied evaluations (ties and missing cells included)
// and preference functions.
Store RandomProblem(std::mt19937& rng, int na, int nc, int ns) {
  Store st;
  // EXPECT rather than ASSERT, because a fatal assertion cannot return from a function that
  // returns a Store.
  EXPECT_TRUE(NewProblem(st, na, nc, ns));
  // Values 0..12 produce frequent ties. pct gives a roughly 10% chance of a missing cell and a 50%
  // chance of minimizing.
  std::uniform_int_distribution<int> val(0, 12), fn(1, 6), pct(0, 99);
  for (int c = 1; c <= nc; ++c)
    for (int s = 1; s <= ns; ++s) {
      TPrefParams& p = st.Criteria[c].Pref[s];
      p.PrefFn = static_cast<PrefFunction>(fn(rng));
      p.Min = pct(rng) < 50;
      // Thresholds are fixed for every criterion and scenario; only the function and direction
      // vary.
      p.Q = 1;
      p.P = 4;
      p.S = 2;
      for (int a = 1; a <= na; ++a) {
        TEvalCell& cell = CellOf(st, c, a, s);
        cell.Missing = pct(rng) < 10;
        cell.Value = val(rng);
      }
    }
  // The flows are computed here so that each test starts from a consistent store.
  Compute(st, -1, -1);
  return st;
}

// ---------------------------------------------------------------------------
// New problem

TEST(NewProblem, FillsEveryDefault) {
  Store st;
  ASSERT_TRUE(NewProblem(st, 4, 3, 2));
  // A fresh problem must already satisfy every invariant, including flows matching a full
  // recomputation.
  EXPECT_TRUE(Consistent(st));
  EXPECT_EQ(st.NaActive, 4);
  EXPECT_EQ(st.NcActive, 3);
  EXPECT_EQ(st.NsActive, 2);
    EXPECT_EQ(st.InfPro.ActionsSt, "Alternativas");
  EXPECT_GT(st.InfPro.DateCreated, 40000);

  EXPECT_EQ(st.Actions[3].Name, "action3");
  EXPECT_EQ(st.Actions[3].Short, "A3");
  EXPECT_EQ(st.Actions[3].Desc, "This is action action3");
  EXPECT_EQ(st.Actions[3].Address, "Orvanta HQ");
  EXPECT_EQ(st.Actions[3].Latitude, HomeLocation.Latitude);
  EXPECT_EQ(st.Actions[3].Longitude, HomeLocation.Longitude);

  const TCriterion& cr = st.Criteria[2];
  EXPECT_EQ(cr.Name, "criterion2");
  EXPECT_EQ(cr.Short, "C2");
  EXPECT_EQ(cr.Desc, "This is criterion criterion2");
  EXPECT_EQ(cr.UnitCrit, "unit");
  EXPECT_EQ(cr.CurrSt, kEuro);
  EXPECT_EQ(cr.Decs, 2);
  EXPECT_EQ(cr.ScaleType, stNum);
  // The new problem's scenario 2 gets the same default preference function as the others.
  EXPECT_EQ(cr.Pref[2].PrefFn, 1);
  EXPECT_EQ(cr.Pref[2].P, 2);

  EXPECT_EQ(st.Scenarios[0].Name, "Todos");
  EXPECT_EQ(st.Scenarios[2].Name, "Escenario2");
  EXPECT_EQ(st.Scenarios[2].Desc, "This is Escenario2");
  EXPECT_EQ(st.Scenarios[2].Short, "S2");

  // Every cell of a new problem starts missing.
  for (int s = 1; s <= 2; ++s)
    for (int c = 1; c <= 3; ++c)
      for (int a = 1; a <= 4; ++a) EXPECT_TRUE(CellOf(st, c, a, s).Missing);

  EXPECT_EQ(st.NScales, 4);
  EXPECT_EQ(st.NConstraints, 2);
  EXPECT_EQ(st.Constraints[2].B, 4);  // Máximo = NaActive
  EXPECT_EQ(st.Constraints[1].A[4], 1);
  EXPECT_EQ(st.Presets[5].Name, "<equal weights>");
  EXPECT_EQ(st.Presets[5].W[3], 1);
  EXPECT_EQ(st.Classes[0].Name, "default");
  EXPECT_EQ(st.CompLeft, 1);
  EXPECT_EQ(st.CurrentLocale, 2);
}

TEST(NewProblem, RefusesSizesOutsideTheRule) {
  Store st;
  ASSERT_TRUE(NewProblem(st, 3, 2, 1));
  const std::string before = Fingerprint(st);
  // One action is refused as well: nothing to compare it with.
  const int cases[][3] = {{0, 2, 1}, {1, 2, 1}, {1, 1, 1}, {3, 0, 1}, {3, 2, 0}, {3, 2, 11},
                          {101, 100, 10}, {10001, 1, 1}};
  for (const auto& c : cases) {
    EXPECT_FALSE(NewProblem(st, c[0], c[1], c[2])) << c[0] << "x" << c[1] << "x" << c[2];
    // A refused call must leave the previously created problem untouched.
    EXPECT_TRUE(Fingerprint(st) == before);
  }
}

// ---------------------------------------------------------------------------
// Size rule on additions

TEST(Editing, AdditionsFollowTheSizeRule) {
  enum Op { kCrit, kAct, kScen };
  struct Case { int na, nc, ns; Op op; bool ok; };
  // Each case starts at a limit. Adding an action to 999x100x1 gives 1000*100 = 100,000 cells,
  // which is allowed; adding one to 1000x100x1 gives 100,100, which is refused. Going from 9 to 10
  // scenarios is allowed; going to 11 is not.
  const Case cases[] = {
      {100, 99, 10, kCrit, true},    // 100 * 100 * 10 = 100,000
      {100, 100, 10, kCrit, false},
      {999, 100, 1, kAct, true},
      {1000, 100, 1, kAct, false},
      {10000, 10, 1, kScen, false},  // 200,000 cells
      {2, 2, 9, kScen, true},
      {2, 2, 10, kScen, false},      // scenario capacity
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.na << "x" << c.nc << "x" << c.ns << " op " << c.op);
    Store st;
    ASSERT_TRUE(NewProblem(st, c.na, c.nc, c.ns));
    const std::string before = Fingerprint(st);
    // All three operations go through Done, so recomputation runs even when the addition is
    // refused.
    const bool ok = static_cast<bool>(c.op == kCrit ? Done(st, AddCriterion(st, false))
                                      : c.op == kAct ? Done(st, AddAction(st, false))
                                                     : Done(st, AddScenario(st, false)));
    EXPECT_EQ(ok, c.ok);
    if (c.ok) {
      // On success exactly one dimension grew by one, and the flat table was resized to match.
      EXPECT_EQ(st.Na * st.Nc * st.Ns,
                (c.na + (c.op == kAct)) * (c.nc + (c.op == kCrit)) * (c.ns + (c.op == kScen)));
      EXPECT_EQ(st.Cells.size(), FlatSize(st));
    } else {
      EXPECT_TRUE(Fingerprint(st) == before);
    }
  }
}

TEST(Editing, ProtectedItemsAndBadIdsAreRefused) {
  // Captureless lambdas convert to the plain function pointer in Case. Deleting a scenario also
  // takes a tab position by reference.
  struct Case { const char* what; int na, nc, ns; Change (*op)(Store&); };
  const Case cases[] = {
      {"last criterion", 3, 1, 1, [](Store& s) { return DeleteCriterion(s, 1); }},
      {"last two actions", 2, 2, 1, [](Store& s) { return DeleteAction(s, 1); }},
      {"last scenario", 3, 2, 1, [](Store& s) { int pos = 1; return DeleteScenario(s, 1, pos); }},
      {"criterion id 0", 3, 2, 1, [](Store& s) { return DeleteCriterion(s, 0); }},
      {"action beyond Na", 3, 2, 1, [](Store& s) { return DeleteAction(s, 4); }},
      {"scenario 0", 3, 2, 2, [](Store& s) { int pos = 0; return DeleteScenario(s, 0, pos); }},
      {"duplicate of no criterion", 3, 2, 1, [](Store& s) { return AddCriterion(s, true, 3); }},
      {"duplicate of no action", 3, 2, 1, [](Store& s) { return AddAction(s, true, 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Store st;
    ASSERT_TRUE(NewProblem(st, c.na, c.nc, c.ns));
    const std::string before = Fingerprint(st);
    EXPECT_FALSE(c.op(st));
    EXPECT_TRUE(Fingerprint(st) == before);
  }
}

// ---------------------------------------------------------------------------
// Criteria

TEST(Editing, DuplicatedCriterionCopiesEverythingInEveryScenario) {
  Store st;
  LoadSampleProblem(st);
  // A second scenario is needed so the test can check that the duplicate copies per-scenario data,
  // not only scenario 1.
  ASSERT_TRUE(Done(st, AddScenario(st, true, 1)));  // scenario 2, a copy of 1
  // Adding 100*a gives each action a distinct value, so a copy taken from the wrong row shows up.
  for (int a = 1; a <= st.Na; ++a) CellOf(st, 1, a, 2).Value += 100 * a;
  CellOf(st, 1, 3, 2).Missing = true;
  st.Criteria[1].Pref[2].PrefFn = kPrefGaussian;
  // Recomputes after the direct edits so the source's UniPhi, which the copy must match, is
  // current.
  Compute(st, -1, -1);

  // The sample has five criteria, so the copy gets id 6.
  ASSERT_TRUE(Done(st, AddCriterion(st, true, 1)));
  ASSERT_EQ(st.Nc, 6);
  const TCriterion& copy = st.Criteria[6];
  EXPECT_EQ(copy.Name, "copia de Price");
  EXPECT_EQ(copy.Short, std::string(kEuro) + "2");
  EXPECT_EQ(copy.CatID, 1);
  EXPECT_EQ(copy.ScaleType, stCurr);
  EXPECT_EQ(copy.UnitCrit, "k\xE2\x82\xAC");
  EXPECT_EQ(copy.Decs, 3);
  // Scenario 1 keeps the sample's function 3. Scenario 2 keeps the value 6 that was set through
  // kPrefGaussian above.
  EXPECT_EQ(copy.Pref[1].PrefFn, 3);
  EXPECT_EQ(copy.Pref[2].PrefFn, 6);
  for (int s = 1; s <= 2; ++s)
    for (int a = 1; a <= st.Na; ++a) {
      const TEvalCell& src = CellOf(st, 1, a, s);
      const TEvalCell& dup = CellOf(st, 6, a, s);
      EXPECT_EQ(dup.Missing, src.Missing) << a << "/" << s;
      EXPECT_EQ(dup.Value, src.Value) << a << "/" << s;
      EXPECT_DOUBLE_EQ(dup.UniPhi, src.UniPhi) << a << "/" << s;
    }
  // The duplicate gets no weight in any preset.
  for (int p = 1; p <= kNumPresets; ++p) EXPECT_EQ(st.Presets[p].W[6], 0) << p;
  EXPECT_EQ(st.CritOrder[6], 6);
  EXPECT_EQ(st.NcActive, 6);
  EXPECT_TRUE(Consistent(st));
}

TEST(Editing, NewCriterionHasDefaultsAndNoEvaluations) {
  Store st;
  LoadSampleProblem(st);
  // Action 1's flow in scenario 1, recorded before the addition for the 5/6 check below.
  const double phiBefore = st.Phi[1][1];
  ASSERT_TRUE(Done(st, AddCriterion(st, false)));
  const TCriterion& cr = st.Criteria[6];
  EXPECT_EQ(cr.Name, "criterion6");
  EXPECT_EQ(cr.Short, "C6");
  EXPECT_EQ(cr.CatID, 0);
  EXPECT_EQ(cr.ScaleID, 0);
  EXPECT_EQ(cr.Pref[1].Weight, 1);
  for (int a = 1; a <= st.Na; ++a) EXPECT_TRUE(CellOf(st, 6, a, 1).Missing);
  // A criterion without evaluations still weighs: the other flows shrink by 5/6.
  EXPECT_NEAR(st.Phi[1][1], phiBefore * 5 / 6, 1e-12);
  EXPECT_TRUE(Consistent(st));
}

TEST(Editing, DeletingCriterionRenumbersTheRest) {
  Store st;
  std::mt19937 rng(7);
  st = RandomProblem(rng, 4, 3, 2);
  // Display order (3, 1, 2). After criterion 2 is deleted, old id 3 becomes 2, so the order must
  // become (2, 1).
  st.CritOrder[1] = 3;
  st.CritOrder[2] = 1;
  st.CritOrder[3] = 2;
  st.Criteria[3].Name = "third";
  st.Criteria[3].Pref[2].PrefFn = kPrefLinear;
  // Distinct weights per criterion and preset show whether the weight columns shift with the ids.
  for (int p = 1; p <= kNumPresets; ++p) {
    st.Presets[p].W[1] = 10 + p;
    st.Presets[p].W[2] = 20 + p;
    st.Presets[p].W[3] = 30 + p;
  }
  // Criterion 3's cells are saved in scenario-then-action order, matching the comparison loop
  // after renumbering.
  std::vector<TEvalCell> third;
  for (int s = 1; s <= 2; ++s)
    for (int a = 1; a <= 4; ++a) third.push_back(CellOf(st, 3, a, s));

  ASSERT_TRUE(Done(st, DeleteCriterion(st, 2)));
  EXPECT_EQ(st.Nc, 2);
  EXPECT_EQ(st.CritOrder[1], 2);
  EXPECT_EQ(st.CritOrder[2], 1);
  EXPECT_EQ(st.Criteria[2].Name, "third");
  // The linear function set above must move along with its criterion to id 2; its value is 5.
  EXPECT_EQ(st.Criteria[2].Pref[2].PrefFn, 5);
  int i = 0;
  for (int s = 1; s <= 2; ++s)
    for (int a = 1; a <= 4; ++a, ++i) {
      EXPECT_EQ(CellOf(st, 2, a, s).Value, third[i].Value);
      EXPECT_EQ(CellOf(st, 2, a, s).Missing, third[i].Missing);
    }
  for (int p = 1; p <= kNumPresets; ++p) {
    EXPECT_EQ(st.Presets[p].W[1], 10 + p);
    // Old column 3 moved down to 2, and the vacated column 3 is cleared.
    EXPECT_EQ(st.Presets[p].W[2], 30 + p);
    EXPECT_EQ(st.Presets[p].W[3], 0);
  }
  EXPECT_TRUE(Consistent(st));
}

// ---------------------------------------------------------------------------
// Actions

TEST(Editing, ActiveCountFollowsTheActivityRules) {
  struct Case {
    const char* what;
    bool sourceActive;
    bool categoryActive;
    bool duplicate;
    // Expected change in NaActive after the addition.
    int delta;
  };
  const Case cases[] = {
      {"copy of an inactive action", false, true, true, 0},
      {"copy of an action in an inactive category", true, false, true, 0},
      {"copy of an active action", true, true, true, 1},
      {"plain new action", false, false, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Store st;
    LoadSampleProblem(st);
    st.Actions[2].Active = c.sourceActive;          // "Luxury 1", category 1
    st.ActCats[1].Active = c.categoryActive;
    Compute(st, -1, -1);
    // Recomputes and rebuilds the active lists so that the count taken before the addition
    // reflects the changed flags.
    RebuildActive(st);
    const int before = st.NaActive;
    ASSERT_TRUE(Done(st, AddAction(st, c.duplicate, 2)));
    EXPECT_EQ(st.NaActive, before + c.delta);
    EXPECT_TRUE(Consistent(st));
  }
}

TEST(Editing, DuplicatedActionCopiesFieldsCellsAndCoefficients) {
  Store st;
  LoadSampleProblem(st);
  // The sample has six actions, so the copy of action 2 gets id 7.
  ASSERT_TRUE(Done(st, AddAction(st, true, 2)));
  const TAction& copy = st.Actions[7];
  EXPECT_EQ(copy.Name, "copia de Luxury 1");
  EXPECT_EQ(copy.Short, "Nuevo L.1");
  EXPECT_EQ(copy.CatID, 1);
  EXPECT_EQ(copy.Address, "Stuttgart");
  EXPECT_EQ(copy.Pic, st.Actions[2].Pic);
  for (int c = 1; c <= st.Nc; ++c) {
    EXPECT_EQ(CellOf(st, c, 7, 1).Value, CellOf(st, c, 2, 1).Value);
    EXPECT_FALSE(CellOf(st, c, 7, 1).Missing);
  }
  // Constraints 1 and 2 count actions with coefficient 1. The budget constraint copies the
  // source's price of 30000.
  EXPECT_EQ(st.Constraints[1].A[7], 1);
  EXPECT_EQ(st.Constraints[2].A[7], 1);
  EXPECT_EQ(st.Constraints[3].A[7], 30000);
  // Identical evaluations: the copy and its source tie.
  EXPECT_DOUBLE_EQ(st.Phi[7][1], st.Phi[2][1]);
  EXPECT_TRUE(Consistent(st));
}

TEST(Editing, NewActionStartsAtHomeAndCountsInCardinalityConstraintsOnly) {
  Store st;
  LoadSampleProblem(st);
  st.Constraints[3].A[7] = 123;  // a stale slot must not leak into the new action
  ASSERT_TRUE(Done(st, AddAction(st, false)));
  const TAction& act = st.Actions[7];
  EXPECT_EQ(act.Name, "new action 7");
  EXPECT_EQ(act.Short, "new7");
  EXPECT_EQ(act.Desc, "");
  EXPECT_EQ(act.Pic, "");
  EXPECT_EQ(act.Address, "Orvanta HQ");
  EXPECT_EQ(act.Latitude, HomeLocation.Latitude);
  EXPECT_EQ(st.ActOrder[7], 7);
  for (int c = 1; c <= st.Nc; ++c) EXPECT_TRUE(CellOf(st, c, 7, 1).Missing);
  // The cardinality constraints give the new action 1; the budget constraint gives it 0.
  EXPECT_EQ(st.Constraints[1].A[7], 1);
  EXPECT_EQ(st.Constraints[2].A[7], 1);
  EXPECT_EQ(st.Constraints[3].A[7], 0);
  EXPECT_TRUE(Consistent(st));
}

TEST(Editing, DeletingActionOneShiftsEveryCoefficient) {
  Store st;
  LoadSampleProblem(st);
  ASSERT_TRUE(Done(st, DeleteAction(st, 1)));
  EXPECT_EQ(st.Na, 5);
  EXPECT_EQ(st.Actions[1].Name, "Luxury 1");
  EXPECT_EQ(st.Actions[5].Name, "Sport");
  // Old budget coefficients 2..6 move to slots 1..5, and slot 6 is cleared to 0.
  const double budget[] = {30000, 26000, 35000, 15000, 29000, 0};
  for (int a = 1; a <= 6; ++a) {
    EXPECT_EQ(st.Constraints[3].A[a], budget[a - 1]) << a;
    EXPECT_EQ(st.Constraints[1].A[a], a <= 5 ? 1 : 0) << a;
  }
  EXPECT_EQ(CellOf(st, 1, 1, 1).Value, 38);  // Luxury 1's price
  EXPECT_EQ(CellOf(st, 1, 5, 1).Value, 29);
  EXPECT_TRUE(Consistent(st));
}

TEST(Editing, DeletingActionRenumbersOrderAndAdviserAction) {
  struct Case { int adv, deleted, advAfter; };
  // If the adviser action is the one deleted, it falls back to 1. If its id is above the deleted
  // one, it drops by one; otherwise it is unchanged. For example, adviser 3 with action 1 deleted
  // becomes 2.
  const Case cases[] = {{1, 1, 1}, {3, 1, 2}, {2, 3, 2}, {6, 1, 5}, {3, 3, 1}, {6, 6, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "adviser " << c.adv << ", deleting " << c.deleted);
    Store st;
    LoadSampleProblem(st);
    // Slot 0 is unused; positions 1..6 hold a shuffled display order.
    const int order[] = {0, 6, 3, 1, 5, 2, 4};
    std::copy(std::begin(order), std::end(order), st.ActOrder.begin());
    st.AdvAction = c.adv;
    ASSERT_TRUE(Done(st, DeleteAction(st, c.deleted)));
    EXPECT_EQ(st.AdvAction, c.advAfter);
    std::vector<int> want;
    // Drops the deleted id and lowers every larger id by one. For example, deleting 3 from
    // (6,3,1,5,2,4) gives (5,1,4,2,3).
    for (int p = 1; p <= 6; ++p)
      if (order[p] != c.deleted) want.push_back(order[p] - (order[p] > c.deleted));
    EXPECT_EQ(Slice(st.ActOrder, 1, 5), want);
    EXPECT_TRUE(Consistent(st));
  }
}

// ---------------------------------------------------------------------------
// Scenarios

TEST(Editing, NewScenarioHasNoEvaluationsAndJoinsTheAggregate) {
  Store st;
  LoadSampleProblem(st);
  // Scenario 1 flows recorded before the new scenario joins the aggregate.
  std::vector<double> phi1;
  for (int a = 1; a <= 6; ++a) phi1.push_back(st.Phi[a][1]);
  ASSERT_TRUE(Done(st, AddScenario(st, false)));
  EXPECT_EQ(st.Ns, 2);
  EXPECT_EQ(st.ScenOrder[2], 2);
  EXPECT_EQ(st.Scenarios[2].Name, "escenario2");
  EXPECT_EQ(st.Scenarios[2].Desc, "This is escenario2");
  EXPECT_EQ(st.Scenarios[2].Short, "sc2");
  // A new scenario takes the default preference function for every criterion.
  EXPECT_EQ(st.Criteria[1].Pref[2].PrefFn, 1);
  for (int c = 1; c <= st.Nc; ++c)
    for (int a = 1; a <= st.Na; ++a) EXPECT_TRUE(CellOf(st, c, a, 2).Missing);
  // The empty scenario's flows are 0, so the aggregate halves.
  for (int a = 1; a <= 6; ++a) {
    EXPECT_EQ(st.Phi[a][2], 0);
    EXPECT_NEAR(st.Phi[a][0], phi1[a - 1] / 2, 1e-12) << a;
  }
  EXPECT_TRUE(Consistent(st));
}

TEST(Editing, DuplicatedScenarioCopiesTheSelectedTab) {
  Store st;
  std::mt19937 rng(11);
  st = RandomProblem(rng, 4, 3, 2);
  // Swapping the order makes tab 1 show scenario 2, so using the tab position instead of the id
  // would copy the wrong scenario.
  st.ScenOrder[1] = 2;
  st.ScenOrder[2] = 1;
  const int tab = 1;  // shows scenario 2
  // Distinct weight and short name let the test check that scenario fields are copied.
  st.Scenarios[2].Weight = 3;
  st.Scenarios[2].Short = "two";
  // Recomputes after the direct edits so the source flows compared below are current.
  Compute(st, -1, -1);
  ASSERT_TRUE(Done(st, AddScenario(st, true, st.ScenOrder[tab])));
  EXPECT_EQ(st.Scenarios[3].Name, "copia de Escenario2");
  EXPECT_EQ(st.Scenarios[3].Short, "two");
  EXPECT_EQ(st.Scenarios[3].Weight, 3);
  for (int c = 1; c <= 3; ++c) {
    EXPECT_EQ(st.Criteria[c].Pref[3].PrefFn, st.Criteria[c].Pref[2].PrefFn);
    EXPECT_EQ(st.Criteria[c].Pref[3].Min, st.Criteria[c].Pref[2].Min);
    for (int a = 1; a <= 4; ++a) {
      EXPECT_EQ(CellOf(st, c, a, 3).Value, CellOf(st, c, a, 2).Value);
      EXPECT_EQ(CellOf(st, c, a, 3).Missing, CellOf(st, c, a, 2).Missing);
    }
  }
  // Identical data and preferences must give identical flows.
  for (int a = 1; a <= 4; ++a) EXPECT_NEAR(st.Phi[a][3], st.Phi[a][2], 1e-12);
  EXPECT_TRUE(Consistent(st));
}

TEST(Editing, DeletingTheLastTabSelectsThePreviousOne) {
  Store st;
  ASSERT_TRUE(NewProblem(st, 3, 2, 3));
  // The tab position is passed by reference, and the deletion moves it onto a valid tab.
  int tab = 3;
  ASSERT_TRUE(Done(st, DeleteScenario(st, st.ScenOrder[tab], tab)));
  EXPECT_EQ(st.Ns, 2);
  // Removing the last of three tabs moves the tab to the new last position, 2.
  EXPECT_EQ(tab, 2);
  EXPECT_TRUE(Consistent(st));
}

TEST(Editing, DeletingScenarioRenumbersOrderDataAndComparedScenarios) {
  struct Case {
    int deleted;
    std::vector<int> orderAfter;  // positions 1..Ns
    int compLeft, compRight;      // before: 2 and 3
  };
  // Display order (3, 1, 2) before every case.
  const Case cases[] = {
      {1, {2, 1}, 1, 2},
      {2, {2, 1}, 2, 2},
      {3, {1, 2}, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "deleting " << c.deleted);
    std::mt19937 rng(5);
    Store st = RandomProblem(rng, 3, 2, 3);
    st.ScenOrder[1] = 3;
    st.ScenOrder[2] = 1;
    st.ScenOrder[3] = 2;
    for (int s = 1; s <= 3; ++s) {
      st.Scenarios[s].Name = "sc" + std::to_string(s);
      // Q equal to the scenario id makes per-scenario preference parameters traceable after the
      // move.
      st.Criteria[2].Pref[s].Q = s;
    }
    st.CompLeft = 2;
    st.CompRight = 3;
    Compute(st, -1, -1);
    // A copy taken before deletion, used to look up each survivor's old data.
    Store before = st;
    int pos = 1;
    ASSERT_TRUE(Done(st, DeleteScenario(st, c.deleted, pos)));
    EXPECT_EQ(Slice(st.ScenOrder, 1, 2), c.orderAfter);
    EXPECT_EQ(st.ScenOrder[0], 0);
    EXPECT_EQ(st.CompLeft, c.compLeft);
    EXPECT_EQ(st.CompRight, c.compRight);
    for (int s = 1; s <= 2; ++s) {
      // A survivor below the deleted id keeps its id; the rest came from s+1.
      const int old = s < c.deleted ? s : s + 1;
      EXPECT_EQ(st.Scenarios[s].Name, "sc" + std::to_string(old));
      EXPECT_EQ(st.Criteria[2].Pref[s].Q, old);
      for (int cr = 1; cr <= 2; ++cr)
        for (int a = 1; a <= 3; ++a) {
          EXPECT_EQ(CellOf(st, cr, a, s).Value, CellOf(before, cr, a, old).Value);
          EXPECT_EQ(CellOf(st, cr, a, s).Missing, CellOf(before, cr, a, old).Missing);
          EXPECT_NEAR(st.Phi[a][s], before.Phi[a][old], 1e-12);
        }
    }
    EXPECT_TRUE(Consistent(st));
  }
}

// ---------------------------------------------------------------------------
// Sample problem

TEST(SampleProblem, HoldsTheCarPurchase) {
  Store st;
  LoadSampleProblem(st, "/home/ana/Kestrova");
  EXPECT_TRUE(Consistent(st));
  EXPECT_EQ(st.Na, 6);
  EXPECT_EQ(st.Nc, 5);
  EXPECT_EQ(st.Ns, 1);
  EXPECT_EQ(st.InfPro.Author, "Ambrel");
  EXPECT_EQ(st.InfPro.ActionSt, "Car");
  EXPECT_EQ(st.Scenarios[1].Name, "Ambrel");
  EXPECT_EQ(st.Scenarios[0].Name, "Todos");

  EXPECT_EQ(st.Actions[1].Name, "Tourism B");
  EXPECT_EQ(st.Actions[1].Pic, "/home/ana/Kestrova/Images/TourB.jpg");
  EXPECT_EQ(st.Actions[1].Desc,
            "This is action Tourism B, a Mazda built in Japan (Hiroshima).");
  EXPECT_EQ(st.Actions[4].Desc, "This is action Luxury 2, a Citro\xC3\xABn built in France (Paris).");
  EXPECT_EQ(st.Actions[4].CatID, 1);
  EXPECT_EQ(st.Actions[5].Longitude, 77.22496);
  EXPECT_EQ(st.Actions[6].Address, "QZ Brussels HQ");
  EXPECT_EQ(st.Actions[6].Latitude, HomeLocation.Latitude);
  EXPECT_EQ(st.Actions[6].Longitude, HomeLocation.Longitude);

  EXPECT_EQ(st.LastActCat, 2);
  EXPECT_EQ(st.ActCats[2].Name, "Tourism cars");
  // Colors are compared as stored integers next to their web notation.
  EXPECT_EQ(st.ActCats[0].Fill, 0x00FFFFu);   // #FFFF00
  EXPECT_EQ(st.Clusters[1].Fill, 0x0000FFu);  // #FF0000
  EXPECT_EQ(st.Clusters[2].Fill, 0x008000u);
  EXPECT_EQ(st.LastCritCat, 4);
  EXPECT_EQ(st.CritCats[3].Name, "Space");
  EXPECT_EQ(st.CritCats[3].ClusterID, 2);
  EXPECT_EQ(st.CritCats[3].Color, 0x0000FFu);  // #FF0000

  const TCriterion& price = st.Criteria[1];
  EXPECT_EQ(price.Name, "Price");
  EXPECT_EQ(price.ScaleType, stCurr);
  EXPECT_TRUE(price.Pref[1].Min);
  EXPECT_EQ(price.Pref[1].PrefFn, 3);
  EXPECT_EQ(price.Pref[1].P, 15);
  EXPECT_EQ(st.Criteria[4].ScaleID, 3);
  EXPECT_EQ(st.Criteria[5].Pref[1].Q, 0.5);
  EXPECT_EQ(st.Criteria[3].UnitCrit, "L/100km");
  // Spot checks of five scenario-1 cells, one for each criterion.
  struct Eval { int c, a; double v; };
  for (const Eval& e : {Eval{1, 1, 25.5}, Eval{2, 6, 110}, Eval{3, 2, 8.5}, Eval{4, 4, 5},
                        Eval{5, 5, 1}}) {
    EXPECT_EQ(CellOf(st, e.c, e.a, 1).Value, e.v) << e.c << "," << e.a;
    EXPECT_FALSE(CellOf(st, e.c, e.a, 1).Missing);
  }

  EXPECT_EQ(st.NConstraints, 3);
  EXPECT_EQ(st.NConstraints2, 3);
  EXPECT_EQ(st.Constraints[1].B, 2);
  EXPECT_EQ(st.Constraints[2].B, 2);
  const TConstraint& budget = st.Constraints[3];
  EXPECT_EQ(budget.Name, "Budget");
  EXPECT_EQ(budget.Desc, "Maximum budget available");
  EXPECT_EQ(budget.LGE, -1);
  EXPECT_EQ(budget.B, 55000);
  EXPECT_EQ(budget.A[3], 26000);
  EXPECT_EQ(budget.A[6], 29000);

  EXPECT_EQ(st.Presets[2].Name, "Low budget");
  EXPECT_EQ(st.Presets[3].W[2], 4);
  EXPECT_EQ(st.Presets[4].W[5], 2);
  EXPECT_EQ(st.Classes[0].Name, "predefinido");
  EXPECT_EQ(st.Classes[0].Short, "pred.");
  EXPECT_EQ(st.PerfInput, 1);
  EXPECT_EQ(st.PerfOutput, 2);
}

TEST(SampleProblem, PicturePathsTakeTheDocumentsFolder) {
  // An empty folder leaves the path relative. With or without a trailing slash, the folder joins
  // the relative path with exactly one separator.
  const std::pair<const char*, const char*> cases[] = {
      {"", "Images/Sport.jpg"},
      {"/docs/Kestrova/", "/docs/Kestrova/Images/Sport.jpg"},
      {"/docs/Kestrova", "/docs/Kestrova/Images/Sport.jpg"},
  };
  for (const auto& [folder, want] : cases) {
    Store st;
    LoadSampleProblem(st, folder);
    EXPECT_EQ(st.Actions[6].Pic, want);
  }
}

TEST(SampleProblem, RankingIsSane) {
  Store st;
  LoadSampleProblem(st);
  // Checks the aggregate and scenario 1.
  for (int s : {0, 1}) {
    double sum = 0;
    for (int a = 1; a <= 6; ++a) {
      sum += st.Phi[a][s];
      EXPECT_GE(st.Phi[a][s], -1);
      EXPECT_LE(st.Phi[a][s], 1);
      EXPECT_NEAR(st.Phi[a][s], st.PhiPlus[a][s] - st.PhiMinus[a][s], 1e-12);
    }
    // Net flows sum to zero because each pairwise preference adds to one action's positive flow
    // and to the other's negative flow.
    EXPECT_NEAR(sum, 0, 1e-12);
    // Order must list actions by non-increasing net flow.
    for (int p = 1; p < 6; ++p)
      EXPECT_GE(st.Phi[st.Order[p][s]][s], st.Phi[st.Order[p + 1][s]][s]);
    // One scenario: the aggregate is that scenario.
    for (int p = 1; p <= 6; ++p) EXPECT_EQ(st.Order[p][0], st.Order[p][1]);
  }
  // For the sample, RefOrder's scenario-1 column equals the current ranking.
  for (int p = 1; p <= 6; ++p) EXPECT_EQ(st.RefOrder[p][1], st.Order[p][1]);
}

TEST(SampleProblem, NetFlowsMatchAHandComputation) {
  // PROMETHEE II net flows of the car purchase, worked out independently in
  // exact fractions; the ranking follows the ids.
  const double want[] = {193.0 / 750, 41.0 / 750, 1.0 / 75, -1.0 / 750, -59.0 / 375, -1.0 / 6};
  Store st;
  LoadSampleProblem(st);
  for (int a = 1; a <= 6; ++a) {
    EXPECT_NEAR(st.Phi[a][1], want[a - 1], 1e-12) << a;
    // The aggregate ranking is 1 through 6, which follows from the decreasing values above.
    EXPECT_EQ(st.Order[a][0], a);
  }
}

// ---------------------------------------------------------------------------
// Random edits

// Cell contents keyed by the names of its criterion, action and scenario,
// which the test keeps unique.
using Key = std::tuple<std::string, std::string, std::string>;
// What a cell holds, for comparing cells across renumbering.
struct Content { double value; bool missing; };

// Keys by names, so a cell's expected content survives id changes. This needs unique names;
// duplicate names would overwrite entries in the map.
std::map<Key, Content> Snapshot(const Store& st) {
  std::map<Key, Content> m;
  for (int s = 1; s <= st.Ns; ++s)
    for (int c = 1; c <= st.Nc; ++c)
      for (int a = 1; a <= st.Na; ++a) {
        const TEvalCell& cell = st.Cells[FlatIndex(st, c, a, s)];
        m[{st.Criteria[c].Name, st.Actions[a].Name, st.Scenarios[s].Name}] = {cell.Value,
                                                                               cell.Missing};
      }
  return m;
}

class RandomEdits : public ::testing::TestWithParam<unsigned> {};

TEST_P(RandomEdits, KeepTheStoreConsistent) {
  // Each seed replays the same edit sequence.
  std::mt19937 rng(GetParam());
  Store st = RandomProblem(rng, 4, 3, 2);
  int tag = 0;
  // One counter serves every prefix, so each name in the test is distinct.
  auto unique = [&](const char* prefix) { return prefix + std::to_string(++tag); };
  for (int a = 1; a <= st.Na; ++a) st.Actions[a].Name = unique("a");
  for (int c = 1; c <= st.Nc; ++c) st.Criteria[c].Name = unique("c");
  for (int s = 1; s <= st.Ns; ++s) st.Scenarios[s].Name = unique("s");
  // An inactive category named "off" makes the CatID changes below switch actions' effective
  // activity.
  st.LastActCat = 1;
  st.ActCats[1].Name = "off";
  st.ActCats[1].Active = false;
  Compute(st, -1, -1);

  // Draws uniformly from 1..n and reads the current sizes at each call.
  auto pick = [&](int n) { return std::uniform_int_distribution<int>(1, n)(rng); };
  for (int step = 0; step < 150; ++step) {
    // Change activity and categories the way the activation commands do.
    if (pick(3) == 1) st.Actions[pick(st.Na)].Active ^= true;
    // Moves an action into category 0 or 1, where 1 is the inactive one.
    if (pick(4) == 1) st.Actions[pick(st.Na)].CatID = pick(2) - 1;
    Compute(st, -1, -1);
    // Then reorder and let the active counts and lists drift: every edit must
    // rebuild them from the activity rules rather than adjust them.
    if (pick(4) == 1) std::shuffle(st.ActOrder.begin() + 1, st.ActOrder.begin() + st.Na + 1, rng);
    if (pick(4) == 1) std::shuffle(st.CritOrder.begin() + 1, st.CritOrder.begin() + st.Nc + 1, rng);
    if (pick(4) == 1) std::shuffle(st.ScenOrder.begin() + 1, st.ScenOrder.begin() + st.Ns + 1, rng);
    // Each count drifts by -1, 0 or +1.
    st.NaActive += pick(3) - 2;
    st.NcActive += pick(3) - 2;
    st.NsActive += pick(3) - 2;
    if (pick(2) == 1 && !st.ActiveActs.empty()) st.ActiveActs.pop_back();
    // Ranges over 0..Ns, where 0 is the aggregate tab.
    int tab = pick(st.Ns + 1) - 1;  // the tab the shell would show
    st.CompLeft = pick(st.Ns);
    st.CompRight = pick(st.Ns);
    st.AdvAction = pick(st.Na);
    const std::string before = Fingerprint(st);

    std::map<Key, Content> model = Snapshot(st);
    // Ops 1-2 add an action, 3-4 add a criterion and 5 adds a scenario. Ops 6-7 delete an action,
    // which makes that twice as likely; 8 deletes a criterion and 9 deletes a scenario.
    const int op = pick(9);
    SCOPED_TRACE(::testing::Message() << "step " << step << ", op " << op);
    bool ok = false;
    switch (op) {
      case 1:
      case 2: {  // new or duplicated action
        const bool dup = op == 2;
        const int src = pick(st.Na);
        ok = static_cast<bool>(Done(st, AddAction(st, dup, src)));
        if (ok) {
          // Additions append at the last id, so the new item is renamed and its model keys are
          // written under the new name.
          const std::string name = unique("a");
          for (int s = 1; s <= st.Ns; ++s)
            for (int c = 1; c <= st.Nc; ++c) {
              Content want{0, true};
              // The source keeps its id, because additions do not renumber existing items.
              if (dup)
                want = model[{st.Criteria[c].Name, st.Actions[src].Name, st.Scenarios[s].Name}];
              model[{st.Criteria[c].Name, name, st.Scenarios[s].Name}] = want;
            }
          st.Actions[st.Na].Name = name;
        }
        break;
      }
      case 3:
      case 4: {  // new or duplicated criterion
        const bool dup = op == 4;
        const int src = pick(st.Nc);
        ok = static_cast<bool>(Done(st, AddCriterion(st, dup, src)));
        if (ok) {
          const std::string name = unique("c");
          for (int s = 1; s <= st.Ns; ++s)
            for (int a = 1; a <= st.Na; ++a) {
              Content want{0, true};
              if (dup)
                want = model[{st.Criteria[src].Name, st.Actions[a].Name, st.Scenarios[s].Name}];
              model[{name, st.Actions[a].Name, st.Scenarios[s].Name}] = want;
            }
          st.Criteria[st.Nc].Name = name;
        }
        break;
      }
      case 5: {  // new or duplicated scenario
        const bool dup = pick(2) == 1;
        const int src = st.ScenOrder[tab];
        ok = static_cast<bool>(Done(st, AddScenario(st, dup, src)));
        if (ok) {
          const std::string name = unique("s");
          for (int c = 1; c <= st.Nc; ++c)
            for (int a = 1; a <= st.Na; ++a) {
              Content want{0, true};
              // A duplicate taken from the aggregate tab (src 0) is expected to have empty cells,
              // like a plain new scenario.
              if (dup && src > 0)
                want = model[{st.Criteria[c].Name, st.Actions[a].Name, st.Scenarios[src].Name}];
              model[{st.Criteria[c].Name, st.Actions[a].Name, name}] = want;
            }
          st.Scenarios[st.Ns].Name = name;
        }
        break;
      }
      case 6:
      case 7: {
        const int na = st.Na;
        ok = static_cast<bool>(Done(st, DeleteAction(st, pick(na))));
        // Deletion must succeed exactly when at least three actions exist, which keeps two.
        EXPECT_EQ(ok, na >= 3);
        break;
      }
      case 8: {
        const int nc = st.Nc;
        ok = static_cast<bool>(Done(st, DeleteCriterion(st, pick(nc))));
        EXPECT_EQ(ok, nc >= 2);
        break;
      }
      case 9: {
        const int ns = st.Ns;
        // Clamping to 1 keeps the aggregate id 0 out of the call; tab is updated through the
        // reference.
        ok = static_cast<bool>(Done(st, DeleteScenario(st, st.ScenOrder[std::max(tab, 1)], tab)));
        EXPECT_EQ(ok, ns >= 2);
        break;
      }
    }
    // A refused edit must leave even the drifted fields untouched. Nothing has rebuilt the active
    // lists, so the test rebuilds them before checking consistency.
    if (!ok) {
      EXPECT_TRUE(Fingerprint(st) == before);
      RebuildActive(st);  // undo the test's own drift
    }
    ASSERT_TRUE(Consistent(st));
    // Every surviving cell kept its content; new cells are empty or copies.
    const std::map<Key, Content> now = Snapshot(st);
    // Only cells that exist now are checked. Keys of deleted items stay in the model, which is
    // rebuilt from a snapshot at the next step.
    for (const auto& [key, content] : now) {
      auto it = model.find(key);
      ASSERT_NE(it, model.end()) << std::get<0>(key) << "/" << std::get<1>(key);
      EXPECT_EQ(content.missing, it->second.missing);
      EXPECT_EQ(content.value, it->second.value);
    }
    // Fill the cells of a new item so later copies and moves carry data.
    if (ok && op <= 5) {
      for (int s = 1; s <= st.Ns; ++s)
        for (int c = 1; c <= st.Nc; ++c)
          for (int a = 1; a <= st.Na; ++a) {
            TEvalCell& cell = CellOf(st, c, a, s);
            if (cell.Missing && pick(2) == 1) {
              cell.Missing = false;
              cell.Value = pick(12);
            }
          }
      Compute(st, -1, -1);
    }
  }
}

// Four seeds, each a separate 150-step run.
INSTANTIATE_TEST_SUITE_P(Seeds, RandomEdits, ::testing::Values(1u, 2u, 3u, 42u));

}  // namespace
}  // namespace orv
