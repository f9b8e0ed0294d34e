// Edit operations, their change kinds, the recomputation each kind asks for
// and the undo history.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "doc/history.h"
#include "doc/recompute.h"
#include "engine/adviser.h"
#include "engine/compute.h"
#include "engine/performance.h"
#include "engine/scenario_balance.h"
#include "files/problem_file.h"
#include "model/editing.h"
#include "model/groupings.h"
#include "model/ordering.h"
#include "model/store.h"

namespace orv {
namespace {

// The first result that differs between two stores, empty when none does.
std::string ResultDifference(const Store& x, const Store& y) {
  // Returns the field's name when the two values differ, and empty otherwise.
  auto check = [](const char* what, const auto& a, const auto& b) {
    return a == b ? std::string() : std::string(what);
  };
  std::string d;
  // Only the first difference is kept, so the order of the checks sets which one is reported.
  auto add = [&](std::string s) {
    if (d.empty()) d = std::move(s);
  };
  add(check("NaActive", x.NaActive, y.NaActive));
  add(check("NcActive", x.NcActive, y.NcActive));
  add(check("NsActive", x.NsActive, y.NsActive));
  add(check("ActiveActs", x.ActiveActs, y.ActiveActs));
  add(check("ActiveCrits", x.ActiveCrits, y.ActiveCrits));
  add(check("ActiveScens", x.ActiveScens, y.ActiveScens));
  add(check("IsProfile", x.IsProfile, y.IsProfile));
  add(check("ProfileActs", x.ProfileActs, y.ProfileActs));
  add(check("AdvCount", x.AdvCount, y.AdvCount));
  add(check("PhiPlus", x.PhiPlus, y.PhiPlus));
  add(check("PhiMinus", x.PhiMinus, y.PhiMinus));
  add(check("Phi", x.Phi, y.Phi));
  add(check("AdviserPhi", x.AdviserPhi, y.AdviserPhi));
  add(check("SortPhiPlus", x.SortPhiPlus, y.SortPhiPlus));
  add(check("SortPhiMinus", x.SortPhiMinus, y.SortPhiMinus));
  add(check("SortPhi", x.SortPhi, y.SortPhi));
  add(check("Order", x.Order, y.Order));
  add(check("RefOrder", x.RefOrder, y.RefOrder));
  add(check("NDims", x.NDims, y.NDims));
  add(check("DimGroup", x.DimGroup, y.DimGroup));
  add(check("DimName", x.DimName, y.DimName));
  add(check("DimPhiPlus", x.DimPhiPlus, y.DimPhiPlus));
  add(check("DimPhi", x.DimPhi, y.DimPhi));
  add(check("DimAdviserPhi", x.DimAdviserPhi, y.DimAdviserPhi));
  add(check("TotalWeight", x.TotalWeight, y.TotalWeight));
  add(check("DimWeightBase", x.DimWeightBase, y.DimWeightBase));
  add(check("DimWeight", x.DimWeight, y.DimWeight));
  add(check("DimBrainLevel", x.DimBrainLevel, y.DimBrainLevel));
  add(check("PerfIn", x.PerfIn, y.PerfIn));
  add(check("PerfOut", x.PerfOut, y.PerfOut));
  add(check("PerfRatio", x.PerfRatio, y.PerfRatio));
  add(check("PerfScore", x.PerfScore, y.PerfScore));
  // Once a size mismatch is recorded, d is no longer empty, so the loops below stop before
  // indexing past the shorter vector.
  if (x.SortRes.size() != y.SortRes.size()) add("SortRes size");
  for (std::size_t i = 0; d.empty() && i < x.SortRes.size(); ++i) {
    const TSortCell &a = x.SortRes[i], &b = y.SortRes[i];
    // Only the sorting results are compared, not every field of the entry.
    if (a.Assigned != b.Assigned || a.SortLow != b.SortLow || a.SortHigh != b.SortHigh ||
        a.SortDist != b.SortDist)
      add("sorting of entry " + std::to_string(i));
  }
  if (x.Cells.size() != y.Cells.size()) add("cell count");
  for (std::size_t i = 0; d.empty() && i < x.Cells.size(); ++i) {
    const TEvalCell &a = x.Cells[i], &b = y.Cells[i];
    // Only the five unicriterion flows of each cell are compared.
    if (a.UniPhiPlus != b.UniPhiPlus || a.UniPhi != b.UniPhi ||
        a.UniAdviserPhi != b.UniAdviserPhi || a.UniSortPhiPlus != b.UniSortPhiPlus ||
        a.UniSortPhi != b.UniSortPhi)
      add("unicriterion flows of cell " + std::to_string(i));
  }
  for (int c = 1; d.empty() && c <= x.Nc; ++c)
    for (int s = 0; s <= x.Ns; ++s) {
      const TCritStat &a = x.Criteria[c].Stat[s], &b = y.Criteria[c].Stat[s];
      if (a.Min != b.Min || a.Max != b.Max || a.Mean != b.Mean || a.StdDev != b.StdDev ||
          a.NoData != b.NoData)
        add("statistics of criterion " + std::to_string(c));
    }
  return d;
}

// The store's results against a full computation of its inputs.
::testing::AssertionResult MatchesFullCompute(const Store& st) {
  // The full computation runs on a copy, so the store under test is left untouched.
  Store ref = st;
  Compute(ref, -1, -1);
  const std::string d = ResultDifference(st, ref);
  if (d.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "differs from Compute(-1, -1): " << d;
}

// Three scenarios, qualitative and numeric criteria, categories and classes,
// every preference function, ties and missing cells.
Store Problem(unsigned seed) {
  std::mt19937 rng(seed);
  Store st;
  // Seven actions, six criteria and three scenarios.
  EXPECT_TRUE(NewProblem(st, 7, 6, 3));
  std::uniform_int_distribution<int> val(0, 9), fn(1, 6), pct(0, 99);
  // Criterion 2 becomes qualitative on scale 1, so the level edits have a target.
  st.Criteria[2].ScaleType = stQual;
  st.Criteria[2].ScaleID = 1;
  st.LastActCat = 1;
  st.ActCats[1].Name = "cat";
  // Action 3 joins category 1, so the category edits affect an action.
  st.Actions[3].CatID = 1;
  st.Criteria[4].DimID = 0;
  for (int s = 1; s <= st.Ns; ++s) {
    // The scenarios weigh 1, 2 and 3.
    st.Scenarios[s].Weight = s;
    for (int c = 1; c <= st.Nc; ++c) {
      TPrefParams& p = st.Criteria[c].Pref[s];
      p.PrefFn = static_cast<PrefFunction>(fn(rng));
      p.Min = pct(rng) < 50;
      // Q = 1, P = 3 and S = 2 for every function, so thresholds bite on values 0 to 9.
      p.Q = 1;
      p.P = 3;
      p.S = 2;
      // Weights run from 1 to 10, so none is zero.
      p.Weight = 1 + val(rng);
      for (int a = 1; a <= st.Na; ++a) {
        TEvalCell& cell = st.Cells[FlatIndex(st, c, a, s)];
        // About one cell in ten is missing.
        cell.Missing = pct(rng) < 10;
        // The qualitative criterion takes one of its scale's level values; the others take 0 to 9,
        // which gives frequent ties.
        cell.Value = c == 2 ? st.Scales[1].LevelVal[1 + val(rng) % st.Scales[1].Nlevels]
                            : val(rng);
      }
    }
  }
  Compute(st, -1, -1);
  return st;
}

// An edit, the change kind it must report, and the operation, which may prepare the store before
// editing.
struct EditCase {
  const char* what;
  ChangeKind kind;
  std::function<Change(Store&)> op;
};

const std::vector<EditCase>& EditCases() {
  // Built once and shared by every test and seed.
  static const std::vector<EditCase> cases = {
      {"numeric evaluation", ChangeKind::Cell,
       [](Store& st) { return SetEvaluation(st, 1, 2, 2, 42.5, false); }},
      {"evaluation made missing", ChangeKind::Cell,
       [](Store& st) {
         // The cell is made present and recomputed first, so marking it missing is a real change.
         st.Cells[FlatIndex(st, 3, 4, 1)].Missing = false;
         Compute(st, -1, -1);
         return SetEvaluation(st, 3, 4, 1, 0, true);
       }},
      {"qualitative level", ChangeKind::Cell,
       [](Store& st) {
         // Picks level 3 unless the cell already holds it, so the new level always differs.
         const int a = st.Cells[FlatIndex(st, 2, 5, 3)].Value == st.Scales[1].LevelVal[3] ? 2 : 3;
         return SetEvaluationLevel(st, 2, 5, 3, a);
       }},
      {"threshold", ChangeKind::Criterion,
       [](Store& st) {
         // A linear function is set first so P is a threshold the function uses; a threshold the
         // function ignores is refused.
         st.Criteria[5].Pref[2].PrefFn = kPrefLinear;
         Compute(st, -1, -1);
         return SetPrefParam(st, 5, 2, PrefParam::P, 6.5);
       }},
      {"preference function", ChangeKind::Criterion,
       [](Store& st) {
         // % 6 + 1 moves to the next function and wraps 6 back to 1.
         return SetPrefFunction(st, 4, 1, st.Criteria[4].Pref[1].PrefFn % 6 + 1);
       }},
      {"direction", ChangeKind::Criterion,
       [](Store& st) { return SetMinMax(st, 6, 3, !st.Criteria[6].Pref[3].Min); }},
      {"thresholds in percent", ChangeKind::Criterion,
       [](Store& st) {
         st.Criteria[1].Pref[1].PrefFn = kPrefVShape;
         Compute(st, -1, -1);
         return SetThresholdMode(st, 1, 1, false);
       }},
      {"weight", ChangeKind::Weights,
       [](Store& st) { return SetPrefParam(st, 3, 2, PrefParam::Weight, 17); }},
      {"criterion off", ChangeKind::Activity,
       [](Store& st) { return SetActive(st, ItemKind::Criterion, 2, false); }},
      {"scenario off", ChangeKind::Activity,
       [](Store& st) { return SetActive(st, ItemKind::Scenario, 2, false); }},
      {"action off", ChangeKind::ActionActivity,
       [](Store& st) { return SetActive(st, ItemKind::Action, 4, false); }},
      {"unit", ChangeKind::Names, [](Store& st) { return SetUnit(st, 1, "kg"); }},
      {"scenario weight moved on the balance", ChangeKind::Weights,
       [](Store& st) {
         BalanceList list = BalanceScenarios(st);
         MoveBalanceWeight(list, 2, 80);
         return WriteBackBalance(st, list);
       }},
      {"scenario weights made equal", ChangeKind::Weights,
       [](Store& st) {
         BalanceList list = BalanceScenarios(st);
         EqualBalanceWeights(list);
         return WriteBackBalance(st, list);
       }},
      {"compared scenarios", ChangeKind::Settings,
       [](Store& st) { return SetComparedScenarios(st, 3, 2); }},
      {"action added", ChangeKind::Structure, [](Store& st) { return AddAction(st, true, 2); }},
      {"criterion deleted", ChangeKind::Structure,
       [](Store& st) { return DeleteCriterion(st, 3); }},
      {"scenario duplicated", ChangeKind::Structure,
       [](Store& st) { return AddScenario(st, true, 2); }},
      {"performance clusters", ChangeKind::Performance,
       [](Store& st) {
         st.LastCluster = 1;
         st.Clusters[1].Name = "k";
         return SetPerfClusters(st, 1, 0);
       }},
      {"adviser choice", ChangeKind::Adviser,
       [](Store& st) { return SetAdviserChoice(st, 5, 1); }},
      {"category off", ChangeKind::ActionActivity,
       [](Store& st) { return SetGroupingActive(st, Grouping::ActCat, 1, false); }},
      {"category deleted", ChangeKind::ActionActivity,
       [](Store& st) { return DeleteActCat(st, 1); }},
      {"class added", ChangeKind::ActionActivity,
       [](Store& st) { return NewGrouping(st, Grouping::Class); }},
      {"class moved to another category", ChangeKind::ActionActivity,
       [](Store& st) {
         TClass k = st.Classes[0];
         k.CatID = 1;
         return SetClass(st, 0, k);
       }},
      {"filter", ChangeKind::ActionActivity,
       [](Store& st) {
         SetCriterionFilter(st, 1, {true, 2, 0, kBoundInclusive, kBoundNone});
         return Filter(st, 2);
       }},
      {"evaluation in a dimension of three criteria", ChangeKind::Cell,
       [](Store& st) {
         // Criteria 1, 3 and 5 share a category in a grouped cluster, so the edit lands in a
         // dimension of three criteria.
         st.LastCritCat = st.LastCluster = 1;
         st.CritCats[1].ClusterID = 1;
         st.Clusters[1].Grouped = true;
         st.Criteria[1].CatID = st.Criteria[3].CatID = st.Criteria[5].CatID = 1;
         Compute(st, -1, -1);
         return SetEvaluation(st, 3, 6, 2, 17.25, false);
       }},
      {"group off", ChangeKind::Activity,
       [](Store& st) {
         // Criteria 2 and 5 share category 1, and switching the category off switches both.
         st.LastCritCat = 1;
         st.Criteria[2].CatID = st.Criteria[5].CatID = 1;
         Compute(st, -1, -1);
         return SetGroupingActive(st, Grouping::CritCat, 1, false);
       }},
      {"cluster grouped", ChangeKind::Activity,
       [](Store& st) {
         st.LastCritCat = st.LastCluster = 1;
         st.CritCats[1].ClusterID = 1;
         st.Criteria[2].CatID = st.Criteria[5].CatID = 1;
         Compute(st, -1, -1);
         return SetGroupingGrouped(st, Grouping::Cluster, 1, true);
       }},
      {"group moved to another cluster", ChangeKind::Activity,
       [](Store& st) {
         // A new cluster and a new criterion category with criterion 3 in it; moving the category
         // into grouped cluster 1 changes the dimensions.
         NewGrouping(st, Grouping::Cluster);
         NewGrouping(st, Grouping::CritCat);
         st.Criteria[3].CatID = 1;
         st.Clusters[1].Grouped = true;
         Compute(st, -1, -1);
         TCritCat g = st.CritCats[1];
         g.ClusterID = 1;
         return SetCritCat(st, 1, g);
       }},
      {"coalition off", ChangeKind::Activity,
       [](Store& st) {
         NewGrouping(st, Grouping::Coalition);
         // Scenario 2 joins the coalition, so switching it off affects a scenario.
         st.Scenarios[2].CoaID = 1;
         return SetGroupingActive(st, Grouping::Coalition, 1, false);
       }},
      {"category to sort", ChangeKind::Activity,
       [](Store& st) {
         TActCat c = st.ActCats[1];
         c.ToSort = !c.ToSort;
         return SetActCat(st, 1, c);
       }},
      {"display orders", ChangeKind::Orders,
       [](Store& st) {
         st.ActCatOrder[1] = 1;  // the fixture's category has no place yet
         WorkingOrders w = OrdersOf(st);
         std::reverse(w.Act.begin(), w.Act.end());
         std::reverse(w.Crit.begin(), w.Crit.end());
         std::reverse(w.Scen.begin(), w.Scen.end());
         return ApplyOrders(st, w, 1);
       }},
  };
  return cases;
}

TEST(ChangeKinds, EachRecomputationEqualsTheFullOne) {
  // Each edit runs on three seeds. It must report its kind, and the recomputation chosen for that
  // kind must equal a full one.
  for (unsigned seed : {1u, 2u, 3u}) {
    for (const EditCase& c : EditCases()) {
      SCOPED_TRACE(::testing::Message() << c.what << ", seed " << seed);
      Store st = Problem(seed);
      const Change change = c.op(st);
      ASSERT_EQ(change.Kind, c.kind);
      ComputeAfterChange(st, change);
      EXPECT_TRUE(MatchesFullCompute(st));
    }
  }
}

TEST(ChangeKinds, RefusalsChangeNothing) {
  const std::vector<std::pair<const char*, std::function<Change(Store&)>>> cases = {
      {"same value", [](Store& st) {
         const TEvalCell& e = st.Cells[FlatIndex(st, 1, 1, 1)];
         return SetEvaluation(st, 1, 1, 1, e.Value, e.Missing);
       }},
      {"aggregate scenario", [](Store& st) { return SetEvaluation(st, 1, 1, 0, 5, false); }},
      {"no such action", [](Store& st) { return SetEvaluation(st, 1, 8, 1, 5, false); }},
      {"not a number", [](Store& st) { return SetEvaluation(st, 1, 1, 1, NAN, false); }},
      {"no level of the scale", [](Store& st) { return SetEvaluation(st, 2, 1, 1, 7.5, false); }},
      {"level beyond the scale", [](Store& st) { return SetEvaluationLevel(st, 2, 1, 1, 9); }},
      {"level on a numeric criterion",
       [](Store& st) { return SetEvaluationLevel(st, 1, 1, 1, 1); }},
      {"threshold the function ignores", [](Store& st) {
         st.Criteria[1].Pref[1].PrefFn = kPrefUsual;
         Compute(st, -1, -1);
         return SetPrefParam(st, 1, 1, PrefParam::Q, 3);
       }},
      {"infinite weight",
       [](Store& st) { return SetPrefParam(st, 1, 1, PrefParam::Weight, INFINITY); }},
      {"function 7", [](Store& st) { return SetPrefFunction(st, 1, 1, 7); }},
      {"last active criterion", [](Store& st) {
         for (int c = 2; c <= st.Nc; ++c) st.Criteria[c].Active = false;
         Compute(st, -1, -1);
         return SetActive(st, ItemKind::Criterion, 1, false);
       }},
      {"fewer than two actions", [](Store& st) {
         for (int a = 3; a <= st.Na; ++a) st.Actions[a].Active = false;
         Compute(st, -1, -1);
         return SetActive(st, ItemKind::Action, 1, false);
       }},
      {"last active scenario", [](Store& st) {
         st.Scenarios[2].Active = st.Scenarios[3].Active = false;
         Compute(st, -1, -1);
         return SetActive(st, ItemKind::Scenario, 1, false);
       }},
      {"already active", [](Store& st) { return SetActive(st, ItemKind::Action, 1, true); }},
  };
  for (const auto& [what, op] : cases) {
    SCOPED_TRACE(what);
    Store st = Problem(5);
    Store before = st;
    // The preparation inside op may change the store first: compare with
    // what it leaves by running it on a copy that then refuses too.
    const Change change = op(st);
    EXPECT_FALSE(change);
    // The preparation inside op may have changed st. Running the same op on an untouched copy
    // gives what the preparation alone leaves, and matching file text and results show the refused
    // edit added nothing.
    Store again = before;
    op(again);
    EXPECT_EQ(FormatProblemFile(st), FormatProblemFile(again));
    EXPECT_TRUE(ResultDifference(st, again).empty());
  }
}

// ---------------------------------------------------------------- history

// What a recorded step replays: an operation and its caption.
Change Apply(History& h, Store& st, const std::string& caption,
             const std::function<Change(Store&)>& op) {
  // The snapshot is taken before op runs. A refused change records nothing and skips
  // recomputation.
  InputSnapshot before = h.Take(st.Inputs());
  const Change change = op(st);
  if (!change) return change;
  // Recording needs the inputs from before and after the edit, and the change between them.
  h.Record(caption, std::move(before), change, st.Inputs());
  ComputeAfterChange(st, change);
  return change;
}

TEST(History, UndoAndRedoSwapTheInputsAndName) {
  Store st = Problem(9);
  History h;
  EXPECT_FALSE(h.CanUndo());
  EXPECT_EQ(h.UndoCaption(), "");
  const std::string original = FormatProblemFile(st);
  const long long v0 = h.Version();
  Apply(h, st, "evaluación", [](Store& s) { return SetEvaluation(s, 1, 1, 1, 99, false); });
  const std::string afterCell = FormatProblemFile(st);
  Apply(h, st, "nueva alternativa", [](Store& s) { return AddAction(s, false); });
  const std::string afterAdd = FormatProblemFile(st);
  // A refusal records nothing.
  Apply(h, st, "peso", [](Store& s) { return SetPrefParam(s, 1, 1, PrefParam::Weight, NAN); });
  EXPECT_EQ(h.UndoCount(), 2);
  EXPECT_EQ(h.UndoCaption(), "nueva alternativa");
  // Every recorded step moves the version; undoing back to the start returns it to v0.
  EXPECT_NE(h.Version(), v0);

  // Undoing the action insertion restores the file after the cell edit and the seven actions.
  ComputeAfterChange(st, h.Undo(st));
  EXPECT_EQ(FormatProblemFile(st), afterCell);
  EXPECT_EQ(st.Na, 7);
  EXPECT_TRUE(MatchesFullCompute(st));
  EXPECT_EQ(h.UndoCaption(), "evaluación");
  EXPECT_EQ(h.RedoCaption(), "nueva alternativa");
  ComputeAfterChange(st, h.Undo(st));
  EXPECT_EQ(FormatProblemFile(st), original);
  EXPECT_TRUE(MatchesFullCompute(st));
  EXPECT_EQ(h.Version(), v0);
  EXPECT_FALSE(h.CanUndo());
  // Undoing with nothing left returns an empty change.
  EXPECT_FALSE(h.Undo(st));

  ComputeAfterChange(st, h.Redo(st));
  ComputeAfterChange(st, h.Redo(st));
  EXPECT_EQ(FormatProblemFile(st), afterAdd);
  EXPECT_TRUE(MatchesFullCompute(st));
  EXPECT_FALSE(h.CanRedo());

  // A new change after an undo drops what could be redone.
  ComputeAfterChange(st, h.Undo(st));
  // Recording after an undo clears the redo step, so the count is the cell edit plus this weight.
  Apply(h, st, "peso", [](Store& s) { return SetPrefParam(s, 1, 1, PrefParam::Weight, 4); });
  EXPECT_FALSE(h.CanRedo());
  EXPECT_EQ(h.UndoCount(), 2);
}

TEST(History, TheCapsDropTheOldestSteps) {
  Store st = Problem(4);
  History h;
  // At most three steps, with a byte cap too large to matter.
  h.SetLimits(3, std::size_t{1} << 40);
  for (int i = 1; i <= 5; ++i)
    Apply(h, st, "paso " + std::to_string(i),
          [i](Store& s) { return SetEvaluation(s, 1, 1, 1, 100 + i, false); });
  EXPECT_EQ(h.UndoCount(), 3);
  while (h.CanUndo()) ComputeAfterChange(st, h.Undo(st));
  // Steps 1 and 2 were dropped, so undoing everything stops at step 2's value of 102.
  EXPECT_EQ(st.Cells[FlatIndex(st, 1, 1, 1)].Value, 102);  // steps 1 and 2 are gone
  EXPECT_EQ(h.RedoCaption(), "paso 3");

  // By bytes: room for two steps of this kind.
  History one;
  one.Clear(st.Inputs());
  Apply(one, st, "paso", [](Store& s) { return SetEvaluation(s, 1, 2, 1, 50, false); });
  // The size of one cell-edit step sets the byte cap: two steps plus 50 bytes fit, and a third
  // does not.
  const std::size_t step = one.Bytes();
  History small;
  small.Clear(st.Inputs());
  small.SetLimits(History::kMaxSteps, 2 * step + 50);
  for (int i = 1; i <= 4; ++i)
    Apply(small, st, "paso", [i](Store& s) { return SetEvaluation(s, 1, 2, 1, i, false); });
  EXPECT_EQ(small.UndoCount(), 2);
  EXPECT_LE(small.Bytes(), 2 * step + 50);
}

// A step shares every chunk its change left alone: a typed evaluation on a
// big problem keeps one chunk of cells, not the problem; undo and redo put
// back exactly what was there, the tables the step did not touch included.
TEST(History, StepsShareWhatTheyDidNotChange) {
  Store st;
  // A large problem (1000 actions, 100 criteria) makes one chunk of cells small next to all the
  // inputs.
  NewProblem(st, 1000, 100, 1);
  Compute(st, -1, -1);
  History h;
  h.Clear(st.Inputs());
  const std::string original = FormatProblemFile(st);
  Apply(h, st, "evaluación", [](Store& s) { return SetEvaluation(s, 3, 500, 1, 7, false); });
  // The step stores less than a twentieth of the input bytes.
  EXPECT_LT(h.Bytes(), InputBytes(st.Inputs()) / 20);
  const std::string edited = FormatProblemFile(st);
  // A change made behind the history's back belongs to the state the undo
  // leaves: undo puts back the inputs before the step, redo brings both.
  st.Actions[2].Name = "renombrada";
  const std::string renamed = FormatProblemFile(st);
  ComputeAfterChange(st, h.Undo(st));
  EXPECT_EQ(FormatProblemFile(st), original);
  EXPECT_TRUE(MatchesFullCompute(st));
  ComputeAfterChange(st, h.Redo(st));
  EXPECT_EQ(FormatProblemFile(st), renamed);
  EXPECT_NE(renamed, edited);
  EXPECT_TRUE(MatchesFullCompute(st));
}

// A long random sequence: after every step the store equals a full
// computation of its inputs; undoing everything gives back the original
// file, redoing everything the final one.
void RandomSequence(Store st, int steps, unsigned seed) {
  std::mt19937 rng(seed);
  // The ops below call pick when they run, so their values come from the same generator, and the
  // seed alone fixes the sequence.
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  History h;
  // A cap of 1000 steps keeps all of them, so undo reaches the original.
  h.SetLimits(1000, History::kMaxBytes);  // every step kept, to undo back to the start
  const std::string original = FormatProblemFile(st);
  int recorded = 0;
  for (int step = 0; step < steps; ++step) {
    const int k = pick(1, st.Nc), a = pick(1, st.Na), s = pick(1, st.Ns);
    std::function<Change(Store&)> op;
    // Draws are not checked first: many ops are refused (a level on a numeric criterion, level 0,
    // an unchanged value), and Apply records only the ones accepted.
    switch (pick(0, 11)) {
      case 0: case 1: case 2:
        op = [=](Store& x) { return SetEvaluation(x, k, a, s, pick(0, 9), pick(0, 9) == 0); };
        break;
      case 3: op = [=](Store& x) { return SetEvaluationLevel(x, k, a, s, pick(0, 5)); }; break;
      case 4:
        op = [=](Store& x) { return SetPrefParam(x, k, s, PrefParam(pick(0, 3)), pick(1, 6)); };
        break;
      case 5: op = [=](Store& x) { return SetPrefFunction(x, k, s, pick(1, 6)); }; break;
      case 6: op = [=](Store& x) { return SetMinMax(x, k, s, pick(0, 1)); }; break;
      case 7:
        op = [=](Store& x) {
          return SetActive(x, ItemKind(pick(0, 2)), pick(1, 3), pick(0, 2) != 0);
        };
        break;
      case 8: op = [=](Store& x) { return AddAction(x, pick(0, 1), a); }; break;
      case 9: op = [=](Store& x) { return DeleteAction(x, a); }; break;
      case 10:
        op = [=](Store& x) { return pick(0, 1) ? AddCriterion(x, true, k) : DeleteCriterion(x, k); };
        break;
      case 11:
        op = [=](Store& x) {
          int pos = 1;
          return pick(0, 1) ? AddScenario(x, true, s) : DeleteScenario(x, s, pos);
        };
        break;
    }
    // Apply returns the change, which converts to true only when the change was recorded.
    if (Apply(h, st, "paso", op)) ++recorded;
    ASSERT_TRUE(MatchesFullCompute(st)) << "step " << step;
  }
  // At least half the steps must be accepted for the sequence to test anything.
  ASSERT_GT(recorded, steps / 2);
  // No step was dropped, so the undo count equals the number recorded.
  ASSERT_EQ(h.UndoCount(), recorded);
  const std::string final = FormatProblemFile(st);

  // Every undo and every redo must leave results equal to a full computation, not just the final
  // state.
  while (h.CanUndo()) {
    ComputeAfterChange(st, h.Undo(st));
    ASSERT_TRUE(MatchesFullCompute(st));
  }
  EXPECT_EQ(FormatProblemFile(st), original);
  while (h.CanRedo()) {
    ComputeAfterChange(st, h.Redo(st));
    ASSERT_TRUE(MatchesFullCompute(st));
  }
  EXPECT_EQ(FormatProblemFile(st), final);
}

TEST(History, RandomSequenceUndoesAndRedoesToTheSameBytes) { RandomSequence(Problem(7), 200, 2024); }

// Tables of many chunks (cells, actions, criteria), structural steps moving
// everything after the edited item: the same, on fewer steps.
TEST(History, RandomSequenceOverManyChunks) {
  Store st;
  // 300 actions, 20 criteria and 2 scenarios, so cells, actions and criteria span many chunks.
  ASSERT_TRUE(NewProblem(st, 300, 20, 2));
  std::mt19937 rng(5);
  for (TEvalCell& cell : st.Cells) {
    // Values 0 to 49 with about one cell in nine missing; the store is computed before the
    // sequence starts.
    cell.Value = static_cast<double>(rng() % 50);
    cell.Missing = rng() % 9 == 0;
  }
  Compute(st, -1, -1);
  RandomSequence(std::move(st), 60, 77);
}

}  // namespace
}  // namespace orv
