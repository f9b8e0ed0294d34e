// PROMETHEE V: the solver against brute force (whole, decimal, equality,
// negative, zero and inactive rows, no feasible selection), the edge cases
// of the selection, the tolerance of the row tests, the interrupted outcome,
// and the constraint edits.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <random>
#include <vector>

#include "doc/recompute.h"
#include "engine/promv.h"
#include "engine_fixture.h"
#include "files/problem_file.h"
#include "model/defaults.h"
#include "model/editing.h"

namespace orv {
namespace {

using enginetest::MakeStore;

// na actions with the given net flows in scenario 1 and the two cardinality
// constraints (Min 1, Max na).
Store FlowStore(const std::vector<double>& phi) {
  // The input vector is zero-based while actions are numbered from 1, so action a takes phi[a -
  // 1]; MakeStore is asked for exactly as many actions as there are flows.
  Store st = MakeStore(static_cast<int>(phi.size()), 1, 1);
  for (int a = 1; a <= st.Na; ++a) st.Phi[a][1] = phi[a - 1];
  // The cardinality rows take constraint slots 1 and 2, so every user row added later starts at
  // index 3, which is why the tests read Constraints[3] and OptimalLHS[3] for the first user row.
  SetCardinalityConstraints(st);
  return st;
}

// AddConstraint must succeed; the new row is the last one, at index NConstraints. Coefficients are
// one-based by action, so coef[0] goes to action 1. A reference is returned so callers can still
// switch the row off.
TConstraint& AddUser(Store& st, int lge, std::vector<double> coef, double b) {
  EXPECT_TRUE(AddConstraint(st));
  TConstraint& k = st.Constraints[st.NConstraints];
  k.LGE = lge;
  for (std::size_t i = 0; i < coef.size(); ++i) k.A[i + 1] = coef[i];
  k.B = b;
  return k;
}

// Only entries equal to 1 count, so the -1 kept for slot 0 and for inactive actions and the 0 of
// unselected ones are skipped; the ids come out in ascending order, ready to compare with an
// expected list.
std::vector<int> Selected(const Store& st) {
  std::vector<int> ids;
  for (int a = 1; a <= st.Na; ++a)
    if (st.OptimalSelection[a] == 1) ids.push_back(a);
  return ids;
}

// Best value over every subset of the effectively active actions, or NaN
// when no subset is feasible.
double BruteForceBest(const Store& st, int s) {
  // Every one of the 2^n subsets is evaluated, so the cost doubles with each active action; the
  // problems here keep n small enough for that.
  const int n = static_cast<int>(st.ActiveActs.size());
  double best = NAN;
  // Slot 0 and every action outside ActiveActs keep -1, the same encoding the solver writes into
  // OptimalSelection.
  std::vector<int> x(st.Na + 1, -1);
  for (unsigned mask = 0; mask < (1u << n); ++mask) {
    // Bit i of the mask decides ActiveActs[i]: with n = 3, mask 5 (binary 101) selects the first
    // and third active actions and leaves the second at 0.
    for (int i = 0; i < n; ++i) x[st.ActiveActs[i]] = (mask >> i) & 1;
    SelEvaluation e = EvaluateSelection(st, x, s);
    // NaN stands for no feasible subset yet, so the first feasible value always replaces it and
    // later ones only when strictly larger; if none is feasible, NaN is returned and callers
    // expect Infeasible.
    if (e.feasible && (std::isnan(best) || e.value > best)) best = e.value;
  }
  return best;
}

// A seeded problem: n actions, flows in [-1, 1] (some exactly 0), Min/Max
// and three user constraints, two "<=" and one ">=" (whole coefficients, or
// fractional ones).
Store RandomStore(int n, unsigned seed, bool whole) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> flow(-1, 1);
  std::uniform_int_distribution<int> coef(1, 40);
  std::vector<double> phi(n);
  // rng() % 7 == 0 holds about one time in seven, giving flows of exactly 0, which the solver must
  // not count as a gain.
  for (double& v : phi) v = (rng() % 7 == 0) ? 0.0 : flow(rng);
  Store st = FlowStore(phi);
  // Min becomes 1 or 2.
  st.Constraints[1].B = 1 + rng() % 2;
  // Max becomes n, n - 1 or n - 2; with n = 3 it can drop to 1 below a Min of 2, a problem with no
  // feasible selection at all.
  st.Constraints[2].B = n - rng() % 3;
  for (int lge : {-1, -1, 1}) {
    std::vector<double> c(n);
    double sum = 0;
    for (double& v : c) {
      v = whole ? coef(rng) : coef(rng) / 7.0;
      sum += v;
    }
    // For coefficients summing to 50, a "<=" row gets floor(22.5) = 22 and the ">=" row
    // floor(12.5) = 12, tight enough to bind yet usually satisfiable.
    AddUser(st, lge, c, std::floor(sum * (lge < 0 ? 0.45 : 0.25)));
  }
  return st;
}

TEST(PromVSearch, AgreesWithBruteForceOnSeededProblems) {
  for (unsigned seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    // Sizes run from 3 to 11 actions; even seeds draw whole coefficients, odd seeds sevenths.
    Store st = RandomStore(3 + seed % 9, seed, seed % 2 == 0);
    // Every other problem with an equality row too.
    if (seed % 3 == 0) AddUser(st, 0, std::vector<double>(st.Na, 1.0), 2 + seed % 3);
    const double best = BruteForceBest(st, 1);
    SelResult r = SolveAndStoreSelection(st, 1);
    // A NaN from the brute force means no subset passes every row, so the solver must report
    // Infeasible rather than a selection.
    if (std::isnan(best)) {
      EXPECT_EQ(r.status, SelStatus::Infeasible);
      continue;
    }
    ASSERT_EQ(r.status, SelStatus::Optimal);
    // The stored selection is checked on its own through EvaluateSelection instead of trusting the
    // status.
    EXPECT_TRUE(EvaluateSelection(st, st.OptimalSelection, 1).feasible);
    // Values are compared, not selections, because equal flows can make different subsets equally
    // good.
    EXPECT_NEAR(st.OptimalValue, best, 1e-12);
  }
}

TEST(PromVSearch, SampleBudgetSelection) {
  Store st;
  LoadSampleProblem(st);
  // The same scenario id feeds both the solver and the brute force, so their values are
  // comparable.
  const int s = st.ScenOrder[1];
  SolveAndStoreSelection(st, s);
  EXPECT_EQ(st.PromVStatus, static_cast<int>(SelStatus::Optimal));
  EXPECT_NEAR(st.OptimalValue, BruteForceBest(st, s), 1e-12);
  // Min = Max = 2 and a budget of 55000: two cars costing at most 55000.
  const std::vector<int> ids = Selected(st);
  ASSERT_EQ(ids.size(), 2u);
  // Row 3 holds each action's cost as its coefficient, so the two selected costs must fit the
  // budget.
  EXPECT_LE(st.Constraints[3].A[ids[0]] + st.Constraints[3].A[ids[1]], 55000);
  // OptimalLHS[k] is row k's left-hand side at the chosen set; the Min row has coefficient 1 per
  // action, so it counts the two selected actions.
  EXPECT_EQ(st.OptimalLHS[3], st.Constraints[3].A[ids[0]] + st.Constraints[3].A[ids[1]]);
  EXPECT_EQ(st.OptimalLHS[1], 2);
  EXPECT_TRUE(st.CompareFeasible);
  EXPECT_FALSE(st.PromVDirty);
}

// min and max go into the right-hand sides of constraints 1 and 2; expected lists ids in ascending
// order, as Selected returns them.
struct EdgeCase {
  const char* name;
  std::vector<double> phi;
  int min, max;
  std::vector<int> expected;  // selected ids
};

TEST(PromVSearch, CardinalityEdgeCases) {
  const EdgeCase cases[] = {
      // No user constraint: the positive flows, never a zero one.
      {"positives", {0.3, 0.0, -0.2, 0.1, -0.2}, 1, 5, {1, 4}},
      // None positive: the single best one, even at 0.
      {"none positive", {-0.3, 0.0, -0.2}, 1, 3, {2}},
      {"all negative", {-0.3, -0.1, -0.2}, 1, 3, {2}},
      // Min = Max = k: the k best.
      {"k best", {0.3, -0.4, 0.5, -0.1, 0.2}, 3, 3, {1, 3, 5}},
      {"k best with negatives", {0.3, -0.4, -0.5, -0.1, 0.2}, 3, 3, {1, 4, 5}},
      {"max below positives", {0.3, 0.4, 0.5, 0.1}, 1, 2, {2, 3}},
  };
  // E.g. "k best with negatives" must take both positives 0.3 and 0.2 and then the least negative,
  // -0.1 (action 4), to reach three.
  for (const EdgeCase& c : cases) {
    SCOPED_TRACE(c.name);
    Store st = FlowStore(c.phi);
    st.Constraints[1].B = c.min;
    st.Constraints[2].B = c.max;
    SolveAndStoreSelection(st, 1);
    EXPECT_EQ(Selected(st), c.expected);
  }
}

TEST(PromVSearch, EqualityHolds) {
  Store st = FlowStore({0.4, 0.3, -0.1, -0.6});
  AddUser(st, 0, {2, 1, 1, 1}, 3);
  // The form holds one row per active constraint, the two cardinality rows first.
  const SelectionForm f = BuildSelectionForm(st, 1);
  ASSERT_EQ(f.rows.size(), 3u);  // Min, Max, the equality
  EXPECT_EQ(f.rows[2].lge, 0);
  SolveAndStoreSelection(st, 1);
  EXPECT_EQ(st.OptimalLHS[3], 3);
  // Rows summing to 3 with coefficients 2, 1, 1, 1 allow {1,2} (0.7), {1,3} (0.3), {1,4} (-0.2)
  // and {2,3,4} (-0.4); {1,2} wins.
  EXPECT_EQ(Selected(st), (std::vector<int>{1, 2}));
}

TEST(PromVSearch, FiftyEqualities) {
  Store st = FlowStore({0.4, 0.3, -0.1, -0.6});
  // Both cardinality rows become equalities with right-hand side 2, so exactly two actions must be
  // chosen.
  st.Constraints[1].LGE = st.Constraints[2].LGE = 0;
  st.Constraints[1].B = st.Constraints[2].B = 2;
  while (st.NConstraints < kMaxConstraints) AddUser(st, 0, {1, 1, 1, 1}, 2);
  EXPECT_EQ(BuildSelectionForm(st, 1).rows.size(), static_cast<std::size_t>(kMaxConstraints));
  EXPECT_EQ(SolveAndStoreSelection(st, 1).status, SelStatus::Optimal);
  // Among pairs, 0.4 + 0.3 is the largest sum.
  EXPECT_EQ(Selected(st), (std::vector<int>{1, 2}));
}

TEST(PromVSearch, InactiveConstraintIsIgnored) {
  Store st = FlowStore({0.4, 0.3, -0.1});
  // Coefficients 5, 5, 0 against 5 would forbid taking actions 1 and 2 together.
  TConstraint& k = AddUser(st, -1, {5, 5, 0}, 5);  // would allow one of 1, 2
  k.Active = false;
  // The inactive row never reaches the form, leaving just the two cardinality rows.
  EXPECT_EQ(BuildSelectionForm(st, 1).rows.size(), 2u);
  SolveAndStoreSelection(st, 1);
  EXPECT_EQ(Selected(st), (std::vector<int>{1, 2}));
  // An inactive row's left-hand side reads 0, not the 10 the selection would give it.
  EXPECT_EQ(st.OptimalLHS[3], 0);
  EXPECT_TRUE(st.CompareFeasible);
}

TEST(PromVSearch, ReorderingKeepsTheOptimalValue) {
  for (unsigned seed = 3; seed <= 12; ++seed) {
    SCOPED_TRACE(seed);
    Store st = RandomStore(9, seed, true);
    SolveAndStoreSelection(st, 1);
    const double value = st.OptimalValue;
    const int status = st.PromVStatus;
    // Index 0 of ActOrder is not an action, so reverse and rotate start at begin() + 1.
    std::reverse(st.ActOrder.begin() + 1, st.ActOrder.end());
    std::rotate(st.ActOrder.begin() + 1, st.ActOrder.begin() + 3, st.ActOrder.end());
    // RebuildActive is called after the order changes and before solving, as it is after Active
    // changes below.
    RebuildActive(st);
    SolveAndStoreSelection(st, 1);
    EXPECT_EQ(st.PromVStatus, status);
    // Only status and value must survive the reordering; with ties the chosen subset may differ.
    EXPECT_NEAR(st.OptimalValue, value, 1e-12);
  }
}

TEST(PromVSearch, InactiveActionsAreNotVariables) {
  Store st = FlowStore({0.4, 0.3, 0.2});
  st.Actions[2].Active = false;
  RebuildActive(st);
  SolveAndStoreSelection(st, 1);
  // Slot 0 and the inactive action 2 stay -1, being no variables; actions 1 and 3, both positive,
  // are taken.
  EXPECT_EQ(st.OptimalSelection, (std::vector<int>{-1, 1, -1, 1}));
}

TEST(PromVSearch, NoFeasibleSelectionForgetsTheEarlierOptimum) {
  Store st = FlowStore({0.4, 0.3, -0.1});
  SolveAndStoreSelection(st, 1);
  ASSERT_EQ(Selected(st), (std::vector<int>{1, 2}));
  // With three actions of coefficient 1, the left-hand side is at most 3, never the 4 required.
  AddUser(st, 1, {1, 1, 1}, 4);  // cannot be met
  SelResult r = SolveAndStoreSelection(st, 1);
  EXPECT_EQ(r.status, SelStatus::Infeasible);
  EXPECT_EQ(st.PromVStatus, static_cast<int>(SelStatus::Infeasible));
  // The earlier {1, 2} is gone: every active action is reset to 0, while slot 0 keeps -1.
  EXPECT_EQ(st.OptimalSelection, (std::vector<int>{-1, 0, 0, 0}));
  EXPECT_EQ(st.OptimalValue, 0);
  // No row keeps the left-hand side of the earlier optimum.
  for (int k = 1; k <= st.NConstraints; ++k) EXPECT_EQ(st.OptimalLHS[k], 0);
  EXPECT_FALSE(st.CompareFeasible);
}

// Small problems, each with one kind of row, against every subset.
TEST(PromVSearch, RowKindsAgreeWithBruteForce) {
  // Rows are active unless a case says otherwise.
  struct Row {
    int lge;
    std::vector<double> a;
    double b;
    bool active = true;
  };
  struct Case {
    const char* name;
    std::vector<double> phi;
    int min, max;
    std::vector<Row> rows;
  };
  // Eight actions mean 256 subsets for the brute force; the flows mix signs so both taking and
  // skipping matter.
  const std::vector<double> phi8 = {0.31, -0.12, 0.27, 0.05, -0.4, 0.18, 0.09, -0.02};
  // "Min above Max" (5 against 3) and "zero row that fails" (0 >= 1) admit no subset, so they test
  // the Infeasible path.
  const Case cases[] = {
      {"tenths budget hit exactly", phi8, 1, 8,
       {{-1, {0.3, 0.1, 0.4, 0.2, 0.1, 0.3, 0.2, 0.1}, 0.9}}},
      {"tenths equality", phi8, 1, 8, {{0, {0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1}, 0.3}}},
      {"cents floor", phi8, 1, 8,
       {{1, {0.07, 0.11, 0.03, 0.29, 0.01, 0.13, 0.17, 0.05}, 0.35}}},
      {"thirds", phi8, 1, 8, {{-1, {1 / 3.0, 2 / 3.0, 1 / 3.0, 1.0, 1 / 3.0, 2 / 3.0, 1, 1}, 1.0}}},
      {"negative coefficients", phi8, 1, 8,
       {{1, {-2, 3, -1, 1, 4, -3, 0, 2}, 1}, {-1, {1, 1, 1, 1, -1, 1, 1, 1}, 2}}},
      {"equality and budget", phi8, 2, 6,
       {{0, {1, 2, 1, 2, 1, 2, 1, 2}, 5}, {-1, {30, 10, 40, 20, 10, 30, 20, 10}, 70}}},
      {"cannot be met", phi8, 1, 8, {{1, {1, 1, 1, 1, 1, 1, 1, 1}, 9}}},
      {"equality out of reach", phi8, 1, 8, {{0, {0.2, 0.4, 0.2, 0.4, 0.2, 0.4, 0.2, 0.4}, 0.3}}},
      {"Min above Max", phi8, 5, 3, {}},
      {"zero row that holds", phi8, 1, 8, {{-1, std::vector<double>(8, 0.0), 0}}},
      {"zero row that fails", phi8, 1, 8, {{1, std::vector<double>(8, 0.0), 1}}},
      {"inactive rows", phi8, 1, 8,
       {{1, {1, 1, 1, 1, 1, 1, 1, 1}, 9, false}, {-1, {5, 5, 5, 5, 5, 5, 5, 5}, 5}}},
      {"large amounts", phi8, 2, 8,
       {{-1, {125000.5, 98000.25, 143000, 87500.75, 99999.99, 120000, 64000.5, 30000}, 250000}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Store st = FlowStore(c.phi);
    st.Constraints[1].B = c.min;
    st.Constraints[2].B = c.max;
    // The reference AddUser returns lets each row's Active flag be set on the same line.
    for (const Row& r : c.rows) AddUser(st, r.lge, r.a, r.b).Active = r.active;
    const double best = BruteForceBest(st, 1);
    const SelResult r = SolveAndStoreSelection(st, 1);
    if (std::isnan(best)) {
      EXPECT_EQ(r.status, SelStatus::Infeasible);
      // An infeasible outcome must also carry no incumbent selection.
      EXPECT_FALSE(r.hasIncumbent);
      continue;
    }
    ASSERT_EQ(r.status, SelStatus::Optimal);
    EXPECT_TRUE(EvaluateSelection(st, st.OptimalSelection, 1).feasible);
    EXPECT_NEAR(st.OptimalValue, best, 1e-12);
  }
}

// Ten actions and a row in tenths whose right-hand side the optimum meets
// exactly, on forty seeds; the same rows times ten give the same value.
TEST(PromVSearch, TenthsAsWellAsWholeNumbers) {
  for (unsigned seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> flow(-1, 1);
    std::uniform_int_distribution<int> tenths(1, 30);
    std::vector<double> phi(10);
    for (double& v : phi) v = flow(rng);
    std::vector<double> a(10), b(10);
    for (int i = 0; i < 10; ++i) {
      // Coefficients are tenths from 0.1 to 3.0, most of them not exact in binary.
      a[i] = tenths(rng) / 10.0;
      b[i] = tenths(rng) / 10.0;
    }
    Store st = FlowStore(phi), whole = FlowStore(phi);
    // seed % 20 + 10 runs from 10 to 29, so the budget runs from 1.0 to 2.9.
    AddUser(st, -1, a, (seed % 20 + 10) / 10.0);
    // Odd seeds give a ">=" row, even seeds an equality, with right-hand side from 0.2 to 0.8.
    AddUser(st, seed % 2 ? 1 : 0, b, (seed % 7 + 2) / 10.0);
    for (int k : {3, 4}) {
      std::vector<double> c(10);
      // Multiplying by 10 and rounding turns each tenth into an exact whole number, e.g. 0.3 into
      // 3, so the whole copy has no representation error.
      for (int i = 0; i < 10; ++i) c[i] = std::round(st.Constraints[k].A[i + 1] * 10);
      // Same relation, scaled bound and identical flows, so the optimum value must match the
      // tenths version.
      AddUser(whole, st.Constraints[k].LGE, c, std::round(st.Constraints[k].B * 10));
    }
    const double best = BruteForceBest(st, 1);
    const SelResult r = SolveAndStoreSelection(st, 1);
    if (std::isnan(best)) {
      EXPECT_EQ(r.status, SelStatus::Infeasible);
      EXPECT_EQ(SolveAndStoreSelection(whole, 1).status, SelStatus::Infeasible);
      continue;
    }
    ASSERT_EQ(r.status, SelStatus::Optimal);
    EXPECT_NEAR(st.OptimalValue, best, 1e-12);
    ASSERT_EQ(SolveAndStoreSelection(whole, 1).status, SelStatus::Optimal);
    EXPECT_NEAR(whole.OptimalValue, best, 1e-12);
  }
}

// Two thousand actions under two budgets, a coverage row and an equality:
// hard enough that the solver is still at work when it is stopped.
Store HardStore() {
  std::mt19937 rng(29);
  std::uniform_real_distribution<double> flow(-1, 1);
  std::uniform_int_distribution<int> coef(1, 100);
  const int n = 2000;
  std::vector<double> phi(n);
  for (double& v : phi) v = flow(rng);
  Store st = FlowStore(phi);
  for (int lge : {-1, -1, 1, 0}) {
    std::vector<double> c(n);
    double sum = 0;
    // Equality rows get coefficients 0 or 1, the ">=" row 0 to 2 and the budgets 1 to 100; sum
    // gathers each new coefficient.
    for (double& v : c) sum += v = lge == 0 ? coef(rng) % 2 : (lge > 0 ? coef(rng) % 3 : coef(rng));
    // The equality demands exactly n / 10 = 200 from its 0-or-1 coefficients; budgets allow 30% of
    // their sum, the coverage row needs 20%.
    AddUser(st, lge, c, lge == 0 ? n / 10 : std::floor(sum * (lge < 0 ? 0.3 : 0.2)));
  }
  return st;
}

TEST(PromVSearch, StopsAtOnceAndKeepsTheBestSelection) {
  Store st = HardStore();
  const SelectionForm f = BuildSelectionForm(st, 1);
  // Cancelled before it starts: nothing found, nothing proven.
  std::atomic<bool> cancel{true};
  SelOptions o;
  o.cancel = &cancel;
  SelResult r = SolveSelection(f, o);
  EXPECT_EQ(r.status, SelStatus::Interrupted);
  EXPECT_FALSE(r.hasIncumbent);
  // Cancelled once a selection is known: that selection is kept.
  cancel = false;
  std::vector<SelProgress> seen;
  // The callback raises cancel at the first report that carries a best value, so the solver stops
  // holding a selection.
  o.progress = [&](const SelProgress& p) {
    seen.push_back(p);
    if (p.hasBest) cancel = true;
  };
  r = SolveSelection(f, o);
  ASSERT_FALSE(seen.empty());
  // If the search ends before it sees the cancel, the status is Optimal and the checks on an
  // interrupted run are skipped.
  if (r.status == SelStatus::Interrupted) {
    ASSERT_TRUE(r.hasIncumbent);
    // StoreSelection writes the kept selection and status into the store as a normal solve would.
    StoreSelection(st, f, r);
    EXPECT_EQ(st.PromVStatus, static_cast<int>(SelStatus::Interrupted));
    EXPECT_TRUE(EvaluateSelection(st, st.OptimalSelection, 1).feasible);
    EXPECT_DOUBLE_EQ(st.OptimalValue, r.value);
    EXPECT_DOUBLE_EQ(seen.back().best, r.value);  // the final report: the value kept, sign and all
    // The bound caps what any selection could reach, so it can never fall below the value found.
    ASSERT_TRUE(r.hasBound);
    EXPECT_GE(r.bound, r.value);
  }
  // A time limit stops it the same way.
  cancel = false;
  // Without the callback nothing raises cancel, so only the time limit can interrupt the run.
  o.progress = nullptr;
  o.timeLimit = 1e-3;
  r = SolveSelection(f, o);
  EXPECT_EQ(r.status, SelStatus::Interrupted);
}

TEST(PromVSearch, ProgressReportsTheSumOfTheFlows) {
  Store st = FlowStore({0.5, -0.2, 0.3, -0.4});
  // Min 3 forces a third action: after 0.5 and 0.3 the best left is -0.2, for 0.6 in all.
  st.Constraints[1].B = 3;  // the three best, one of them negative
  SelOptions o;
  std::vector<SelProgress> seen;
  o.progress = [&](const SelProgress& p) { seen.push_back(p); };
  const SelResult r = SolveAndStoreSelection(st, 1, o);
  ASSERT_EQ(r.status, SelStatus::Optimal);
  ASSERT_FALSE(seen.empty());
  EXPECT_TRUE(seen.back().hasBest);
  EXPECT_DOUBLE_EQ(seen.back().best, 0.5 - 0.2 + 0.3);
  // Once optimality is proven, the reported bound meets the best value.
  EXPECT_DOUBLE_EQ(seen.back().bound, seen.back().best);
}

TEST(PromVSelection, RowsAreComparedWithAScaledTolerance) {
  Store st = FlowStore({0.4, 0.3, -0.1});
  AddUser(st, -1, {0.1, 0.2, 0.3}, 0.3);
  AddUser(st, 0, {1, 0, 1}, 1);
  SolveAndStoreSelection(st, 1);
  // Slot 0 stays -1; actions 1 and 2 are selected and action 3 is not.
  st.CompareSelection = {-1, 1, 1, 0};
  EvaluateComparison(st);
  EXPECT_DOUBLE_EQ(st.CompareValue, 0.7);
  EXPECT_EQ(st.CompareLHS[3], 0.1 + 0.2);  // 0.30000000000000004: within the tolerance
  EXPECT_TRUE(ConstraintHolds(st.Constraints[3], st.CompareLHS[3]));
  EXPECT_TRUE(st.CompareFeasible);
  st.CompareSelection = {-1, 1, 1, 1};  // 0.6 > 0.3, and 2 for the equality
  EvaluateComparison(st);
  EXPECT_FALSE(st.CompareFeasible);
  // With both user rows inactive, their left-hand sides read 0 and cannot make the comparison
  // infeasible.
  st.Constraints[3].Active = false;
  st.Constraints[4].Active = false;
  EvaluateComparison(st);
  EXPECT_EQ(st.CompareLHS[3], 0);
  EXPECT_TRUE(st.CompareFeasible);
  // Relation code 0 is the equality.
  EXPECT_STREQ(RelationText(0), " =");

  // 1e-9 of the row's largest number either way, never more.
  TConstraint k;
  // A[0] is unused, matching the one-based action columns.
  k.A = {0, 0.1, 0.1, 0.1};
  k.B = 0.3;
  for (int lge : {-1, 0, 1}) {
    k.LGE = lge;
    EXPECT_TRUE(ConstraintHolds(k, 0.1 + 0.1 + 0.1)) << lge;
    // 1e-9 above 0.3 is beyond the tolerance here, so only a ">=" row still holds; 1e-9 below
    // holds only for "<=".
    EXPECT_EQ(ConstraintHolds(k, 0.3 + 1e-9), lge > 0) << lge;
    EXPECT_EQ(ConstraintHolds(k, 0.3 - 1e-9), lge < 0) << lge;
  }
  // The largest entry is now 2e6, giving a slack of 2e-3: 1e6 + 1e-3 passes the equality, 1e6 +
  // 1e-2 does not.
  k.A = {0, 2e6, 1, 1};
  k.B = 1e6;
  k.LGE = 0;
  EXPECT_TRUE(ConstraintHolds(k, 1e6 + 1e-3));
  EXPECT_FALSE(ConstraintHolds(k, 1e6 + 1e-2));
}

TEST(PromVEdits, AddAndDeleteConstraints) {
  Store st = FlowStore({0.4, 0.3});
  st.PromVDirty = false;
  const Change added = AddConstraint(st);
  ASSERT_EQ(added.Kind, ChangeKind::Selection);
  // Recomputing after the change leaves PromVDirty set, as the check below expects.
  ComputeAfterChange(st, added);  // the optimum is sought again
  const TConstraint& k = st.Constraints[3];
  EXPECT_EQ(k.Name, "restricci\xC3\xB3n 3");
  // A new row starts as ">=" with a right-hand side of 0 and zero coefficients, so it holds for
  // any selection.
  EXPECT_EQ(k.LGE, 1);
  EXPECT_TRUE(k.Active);
  EXPECT_EQ(k.B, 0);
  EXPECT_EQ(k.A[1], 0);
  EXPECT_TRUE(st.PromVDirty);
  while (st.NConstraints < kMaxConstraints) ASSERT_TRUE(AddConstraint(st));
  // At kMaxConstraints, 50 rows, adding is refused.
  EXPECT_FALSE(AddConstraint(st));
  EXPECT_EQ(st.NConstraints, 50);
  EXPECT_EQ(st.NConstraints2, 50);
  st.Constraints[5].Name = "cinco";
  // Row 2 is a cardinality row and cannot be deleted; 51 is past the last row.
  EXPECT_FALSE(DeleteConstraint(st, 2));
  EXPECT_FALSE(DeleteConstraint(st, 51));
  ASSERT_TRUE(DeleteConstraint(st, 4));
  // Deleting row 4 moves every later row down one slot, so the old row 5 is now row 4.
  EXPECT_EQ(st.Constraints[4].Name, "cinco");
  EXPECT_EQ(st.NConstraints, 49);
  EXPECT_EQ(st.NConstraints2, 49);
}

// Each edit of a user constraint changes what it names; a request outside
// the user constraints, not finite, or for the value already there is
// refused with the problem byte for byte as it was.
TEST(PromVEdits, ConstraintEditsRefuseWithoutChanging) {
  Store st = FlowStore({0.4, 0.3, 0.2});
  ASSERT_TRUE(AddConstraint(st));
  ConstraintTexts texts{"Presupuesto", "P", "Costes", false};
  struct Case {
    const char* what;
    std::function<Change(Store&)> op;
    bool accepted;
  };
  // All cases run in order on one store, so each "same" case repeats the value the case before it
  // just set.
  const Case cases[] = {
      {"coefficient", [](Store& x) { return SetConstraintValue(x, 3, 2, 7.5); }, true},
      {"same coefficient", [](Store& x) { return SetConstraintValue(x, 3, 2, 7.5); }, false},
      {"right-hand side", [](Store& x) { return SetConstraintValue(x, 3, 0, 12); }, true},
      {"NaN", [](Store& x) { return SetConstraintValue(x, 3, 1, NAN); }, false},
      {"infinity", [](Store& x) { return SetConstraintValue(x, 3, 0, INFINITY); }, false},
      {"no such action", [](Store& x) { return SetConstraintValue(x, 3, 4, 1); }, false},
      {"cardinality row", [](Store& x) { return SetConstraintValue(x, 2, 1, 5); }, false},
      {"no such row", [](Store& x) { return SetConstraintValue(x, 4, 1, 5); }, false},
      {"relation", [](Store& x) { return SetConstraintRelation(x, 3, -1); }, true},
      {"same relation", [](Store& x) { return SetConstraintRelation(x, 3, -1); }, false},
      {"no relation", [](Store& x) { return SetConstraintRelation(x, 3, 2); }, false},
      {"inactive", [](Store& x) { return SetConstraintActive(x, 3, false); }, true},
      {"inactive again", [](Store& x) { return SetConstraintActive(x, 3, false); }, false},
      {"texts", [&](Store& x) { return SetConstraintTexts(x, 3, texts); }, true},
      {"same texts", [&](Store& x) { return SetConstraintTexts(x, 3, texts); }, false},
      {"texts of row 1", [&](Store& x) { return SetConstraintTexts(x, 1, texts); }, false},
      {"delete row 2", [](Store& x) { return DeleteConstraint(x, 2); }, false},
      {"minimum", [](Store& x) { return SetSelectionMin(x, 2); }, true},
      {"same minimum", [](Store& x) { return SetSelectionMin(x, 2); }, false},
  };
  for (const Case& c : cases) {
    // The formatted problem file is the byte-for-byte record of whether anything changed.
    const std::string before = FormatProblemFile(st);
    const Change r = c.op(st);
    EXPECT_EQ(static_cast<bool>(r), c.accepted) << c.what;
    if (c.accepted) {
      EXPECT_EQ(r.Kind, ChangeKind::Selection) << c.what;
      EXPECT_NE(FormatProblemFile(st), before) << c.what;
    } else {
      EXPECT_EQ(FormatProblemFile(st), before) << c.what;
    }
  }
  // The accepted edits left their mark; the refused ones did not overwrite it.
  EXPECT_EQ(st.Constraints[3].A[2], 7.5);
  EXPECT_EQ(st.Constraints[3].B, 12);
  EXPECT_EQ(st.Constraints[3].LGE, -1);
  EXPECT_EQ(st.Constraints[3].Name, "Presupuesto");
  EXPECT_FALSE(st.Constraints[3].Active);
}

TEST(PromVEdits, MinAndMaxFollowEachOther) {
  struct Case {
    bool setMin;
    int min0, max0, value, min, max;
  };
  // E.g. setting Min to 9 with five active actions clamps both Min and Max to 5.
  const Case cases[] = {
      {true, 1, 3, 4, 4, 4},    // min above max raises max
      {true, 1, 3, 9, 5, 5},    // above the active count: both the count
      {true, 2, 4, 3, 3, 4},
      {false, 3, 4, 2, 2, 2},   // max below min lowers min
      {false, 3, 4, 0, 1, 1},   // below 1: both 1
      {false, 1, 2, 5, 1, 5},
  };
  for (const Case& c : cases) {
    // Five actions, all active, bound how high Min and Max may go.
    Store st = FlowStore({0.1, 0.2, 0.3, 0.4, 0.5});
    st.Constraints[1].B = c.min0;
    st.Constraints[2].B = c.max0;
    const Change r = c.setMin ? SetSelectionMin(st, c.value) : SetSelectionMax(st, c.value);
    EXPECT_EQ(r.Kind, ChangeKind::Selection);
    EXPECT_EQ(st.Constraints[1].B, c.min);
    EXPECT_EQ(st.Constraints[2].B, c.max);
    // The same request again changes nothing: refused.
    EXPECT_FALSE(c.setMin ? SetSelectionMin(st, c.value) : SetSelectionMax(st, c.value));
  }
}

}  // namespace
}  // namespace orv
