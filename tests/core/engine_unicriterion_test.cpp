// Preference functions, unicriterion flows and statistics on hand-checked cases.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine_fixture.h"

namespace orv {
namespace {

using enginetest::Cell;
using enginetest::MakeStore;
using enginetest::Params;
using enginetest::SetValues;

// Infinite and NaN inputs used only by the NeverNaN grid.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// EXPECT_DOUBLE_EQ requires an exact 0 or 1 at each threshold. The first Params argument picks the
// function named in each label (1 usual, 2 U-shape, 3 V-shape, 4 level, 5 linear, 6 gaussian), and
// any other code gives 0.
TEST(PreferenceFunctions, Boundaries) {
  struct Case {
    const char* what;
    TPrefParams t;
    double x, expected;
  };
  // Degenerate thresholds (P at or below Q, P at or below 0, S = 0) give 0. For the level function
  // with Q = 3 and P = 1, x = 2 lies in (1, 3] and gives 0, while x = 3.5 is above Q and gives 1.
  const Case cases[] = {
      {"usual, any positive amount", Params(1), 1e-9, 1},
      {"usual, null deviation", Params(1), 0, 0},
      {"U-shape at Q", Params(2, 2), 2, 0},
      {"U-shape just above Q", Params(2, 2), 2.0001, 1},
      {"level at Q", Params(4, 1, 3), 1, 0},
      {"level between", Params(4, 1, 3), 2, 0.5},
      {"level at P", Params(4, 1, 3), 3, 1},
      {"level, P below Q: inside (P, Q]", Params(4, 3, 1), 2, 0},
      {"level, P below Q: above Q", Params(4, 3, 1), 3.5, 1},
      {"V-shape half way", Params(3, 0, 2), 1, 0.5},
      {"V-shape at P", Params(3, 0, 2), 2, 1},
      {"V-shape beyond P", Params(3, 0, 2), 7, 1},
      {"V-shape with P = 0", Params(3, 0, 0), 5, 0},
      {"V-shape with P < 0", Params(3, 0, -1), 5, 0},
      {"linear at Q", Params(5, 1, 3), 1, 0},
      {"linear half way", Params(5, 1, 3), 2, 0.5},
      {"linear at P", Params(5, 1, 3), 3, 1},
      {"linear with P = Q", Params(5, 1, 1), 5, 0},
      {"linear with P < Q", Params(5, 3, 1), 5, 0},
      {"gaussian with S = 0", Params(6, 0, 0, 0), 5, 0},
      {"gaussian S = 1, x = 1", Params(6, 0, 0, 1), 1, 1 - std::exp(-0.5)},
      {"gaussian far away", Params(6, 0, 0, 1), 40, 1},
      {"unknown function", Params(7, 1, 2, 3), 5, 0},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(PrefDegree(c.t, c.x), c.expected) << c.what;
  // With x = 1 and S = 1: 1 - exp(-1/2) = 1 - 0.6065 = 0.3935, agreeing with the gaussian case in
  // the table.
  EXPECT_NEAR(PrefGauss(1, 1), 0.3935, 1e-4);
}

// The grid gives 4 deviations by 6 values of q by 6 of p, 144 combinations, each checked against
// the level, linear and gaussian functions; the gaussian takes only x and p.
TEST(PreferenceFunctions, NeverNaN) {
  // Extreme thresholds and deviations read from a file must not produce NaN.
  const double xs[] = {0, 1, kInf, kNaN};
  const double ts[] = {-kInf, -1, 0, 1, kInf, kNaN};
  for (double x : xs)
    for (double q : ts)
      for (double p : ts) {
        EXPECT_FALSE(std::isnan(PrefLevel(x, q, p))) << x << ' ' << q << ' ' << p;
        EXPECT_FALSE(std::isnan(PrefLinear(x, q, p))) << x << ' ' << q << ' ' << p;
        EXPECT_FALSE(std::isnan(PrefGauss(x, p))) << x << ' ' << p;
      }
}

// Every worked case must come out the same from the fast routine and from
// the pairwise reference.
using UniFn = void (*)(Store&, int, int);
// Each flow test runs once per routine listed in the instantiation. Run always calls
// PrepareForUniFlows before the routine, so a test only builds the store and then reads the cells.
// Both extra arguments default to 1.
class UniFlows : public ::testing::TestWithParam<UniFn> {
 protected:
  void Run(Store& st, int c = 1, int s = 1) {
    PrepareForUniFlows(st);
    GetParam()(st, c, s);
  }
};

// The generator names the instances Fast and Pairwise, so a failure shows which routine disagrees
// with the worked numbers.
INSTANTIATE_TEST_SUITE_P(Engine, UniFlows,
                         ::testing::Values(&ComputeUniFlows, &ComputeUniFlowsPairwise),
                         [](const auto& test) {
                           return test.param == &ComputeUniFlows ? std::string("Fast")
                                                                 : std::string("Pairwise");
                         });

// Usual function on values 1, 2, 3, divisor 3 - 1 = 2. When maximising, action 3 beats both
// others: plus 2 / 2 = 1, minus 0, net 1. Action 2 beats only action 1: plus 0.5, minus 0.5, net
// 0.
TEST_P(UniFlows, ThreeActions) {
  struct Case {
    bool min;
    std::vector<double> net, plus;
  };
  const Case cases[] = {
      {false, {-1, 0, 1}, {0, 0.5, 1}},
      {true, {1, 0, -1}, {1, 0.5, 0}},  // the smaller evaluation is preferred
  };
  for (const Case& k : cases) {
    Store st = MakeStore(3, 1, 1);
    st.Criteria[1].Pref[1] = Params(1, 0, 0, 0, k.min);
    SetValues(st, 1, 1, {1, 2, 3});
    Run(st);
    for (int a = 1; a <= 3; ++a) {
      EXPECT_DOUBLE_EQ(Cell(st, 1, a, 1).UniPhi, k.net[a - 1]) << "min " << k.min << " a" << a;
      EXPECT_DOUBLE_EQ(Cell(st, 1, a, 1).UniPhiPlus, k.plus[a - 1]) << "min " << k.min;
    }
  }
}

// For 110 against 100, the deviation 10 is taken relative to the worse value 100, giving 10 %, and
// a V-shape with P = 20 % gives 0.5. With two actions the divisor is 1. Minimising 100 against
// 110, the reference is 110: 10 / 110 / 0.2 = 0.4545. For -1 against -2, a deviation of 1 over
// magnitude 2 gives 0.5.
TEST_P(UniFlows, RelativeThresholds) {
  struct Case {
    const char* what;
    TPrefParams t;
    double v1, v2, net1;
  };
  const Case cases[] = {
      {"10 % better, V-shape P = 20 %", Params(3, 0, 0.2, 0, false, false), 110, 100, 0.5},
      {"10 % worse", Params(3, 0, 0.2, 0, false, false), 100, 110, -0.5},
      {"reference 0: x = 10 P", Params(3, 0, 0.2, 0, false, false), 5, 0, 1},
      {"reference 0, level saturating at P", Params(4, 0.05, 0.2, 0, false, false), 5, 0, 1},
      {"minimised: the worse (larger) is the reference", Params(3, 0, 0.2, 0, true, false), 100,
       110, 10.0 / 110 / 0.2},
      {"reference is the worse, negative values", Params(3, 0, 1, 0, false, false), -1, -2, 0.5},
  };
  for (const Case& k : cases) {
    Store st = MakeStore(2, 1, 1);
    st.Criteria[1].Pref[1] = k.t;
    SetValues(st, 1, 1, {k.v1, k.v2});
    Run(st);
    EXPECT_DOUBLE_EQ(Cell(st, 1, 1, 1).UniPhi, k.net1) << k.what;
    EXPECT_DOUBLE_EQ(Cell(st, 1, 2, 1).UniPhi, -k.net1) << k.what;
  }
}

TEST_P(UniFlows, MissingEvaluationKeepsTheDivisor) {
  Store st = MakeStore(3, 1, 1);
  SetValues(st, 1, 1, {1, 2, 3});
  // Only the pair (1, 3) counts, yet the divisor stays 3 - 1 = 2. Every flow field of the missing
  // cell must be reset to 0 rather than left stale.
  Cell(st, 1, 2, 1).Missing = true;
  Cell(st, 1, 2, 1).UniPhi = 0.7;  // stale
  Run(st);
  EXPECT_DOUBLE_EQ(Cell(st, 1, 1, 1).UniPhi, -0.5);  // one pair, divided by 3 - 1
  EXPECT_DOUBLE_EQ(Cell(st, 1, 3, 1).UniPhi, 0.5);
  EXPECT_DOUBLE_EQ(Cell(st, 1, 3, 1).UniPhiPlus, 0.5);
  const TEvalCell& m = Cell(st, 1, 2, 1);
  EXPECT_EQ(m.UniPhi, 0);
  EXPECT_EQ(m.UniPhiPlus, 0);
  EXPECT_EQ(m.UniAdviserPhi, 0);
  EXPECT_EQ(m.UniSortPhi, 0);
  EXPECT_EQ(m.UniSortPhiPlus, 0);
}

// Actions 1 and 2 remain, with divisor 1, so their nets are -1 and 1. The excluded cells must keep
// 0.25 and 0.75 exactly, hence EXPECT_EQ.
TEST_P(UniFlows, InactiveActionsTakeNoPartAndKeepTheirFlows) {
  Store st = MakeStore(4, 1, 1);
  SetValues(st, 1, 1, {1, 2, 3, 4});
  st.Actions[4].Active = false;
  st.ActCats[1].Active = false;
  st.LastActCat = 1;
  st.Actions[3].CatID = 1;  // effectively inactive through its category
  Cell(st, 1, 3, 1).UniPhi = 0.25;
  Cell(st, 1, 4, 1).UniPhi = 0.75;
  Run(st);
  EXPECT_DOUBLE_EQ(Cell(st, 1, 1, 1).UniPhi, -1);
  EXPECT_DOUBLE_EQ(Cell(st, 1, 2, 1).UniPhi, 1);
  EXPECT_EQ(Cell(st, 1, 3, 1).UniPhi, 0.25);
  EXPECT_EQ(Cell(st, 1, 4, 1).UniPhi, 0.75);
}

// With no pair to compare, the lone active action's flows are zeroed even though they held 0.5.
TEST_P(UniFlows, FewerThanTwoActiveActionsGiveZero) {
  Store st = MakeStore(3, 1, 1);
  SetValues(st, 1, 1, {1, 2, 3});
  st.Actions[2].Active = st.Actions[3].Active = false;
  Cell(st, 1, 1, 1).UniPhi = Cell(st, 1, 1, 1).UniPhiPlus = 0.5;
  Cell(st, 1, 3, 1).UniPhi = 0.5;
  Run(st);
  EXPECT_EQ(Cell(st, 1, 1, 1).UniPhi, 0);
  EXPECT_EQ(Cell(st, 1, 1, 1).UniPhiPlus, 0);
  EXPECT_EQ(Cell(st, 1, 3, 1).UniPhi, 0.5);  // inactive: untouched
}

TEST_P(UniFlows, AdviserAndProfileSubsets) {
  // Actions 1..4 valued 1..4 (Usual). Category 1 holds actions 2 and 3.
  // Adviser: action 4 with reference category 1 -> subset {2, 3, 4}.
  // Profiles: class 1 names category 1 -> profiles {2, 3}.
  Store st = MakeStore(4, 1, 1);
  SetValues(st, 1, 1, {1, 2, 3, 4});
  st.LastActCat = 1;
  // Category 1 starts as a copy of category 0, so its actions stay in play.
  st.ActCats[1] = st.ActCats[0];
  st.Actions[2].CatID = st.Actions[3].CatID = 1;
  st.AdvAction = 4;
  st.AdvCategory = 1;
  st.LastClass = 1;
  st.Classes[0].CatID = 5;  // no action
  st.Classes[1].CatID = 1;
  Run(st);
  EXPECT_EQ(st.AdvCount, 3);
  EXPECT_EQ(st.NProfiles, 2);
  // Adviser subset {2, 3, 4}, divisor 2: nets -1, 0, 1, and action 1, outside the subset, gets 0.
  // Profiles {2, 3}, divisor 1: nets -1 and 1, and action 3's plus is 1.
  const double adviser[] = {0, -1, 0, 1};
  const double sortNet[] = {0, -1, 1, 0};
  const double sortPlus[] = {0, 0, 1, 0};
  for (int a = 1; a <= 4; ++a) {
    EXPECT_DOUBLE_EQ(Cell(st, 1, a, 1).UniAdviserPhi, adviser[a - 1]) << a;
    EXPECT_DOUBLE_EQ(Cell(st, 1, a, 1).UniSortPhi, sortNet[a - 1]) << a;
    EXPECT_DOUBLE_EQ(Cell(st, 1, a, 1).UniSortPhiPlus, sortPlus[a - 1]) << a;
  }
}

// Values 5, 5, 6: deviation 1 exceeds Q = -1, so action 3 beats both, net (1 + 1) / 2 = 1. Actions
// 1 and 2 have plus 0 and minus 1 / 2, so net -0.5.
TEST_P(UniFlows, EqualEvaluationsAndNegativeIndifference) {
  // A null deviation prefers nobody, whatever the thresholds say about 0.
  Store st = MakeStore(3, 1, 1);
  st.Criteria[1].Pref[1] = Params(2, -1);  // U-shape with Q < 0
  SetValues(st, 1, 1, {5, 5, 6});
  Run(st);
  EXPECT_DOUBLE_EQ(Cell(st, 1, 1, 1).UniPhi, -0.5);
  EXPECT_DOUBLE_EQ(Cell(st, 1, 2, 1).UniPhi, -0.5);
  EXPECT_DOUBLE_EQ(Cell(st, 1, 3, 1).UniPhi, 1);
}

// The standard deviation divides by the count, not count - 1. Scenario 1 uses 2, 4, 6: variance (4
// + 0 + 4) / 3 = 8 / 3. Scenario 0 pools both scenarios, and scenario 2 adds only 8: mean 20 / 4 =
// 5, variance (9 + 1 + 1 + 9) / 4 = 5.
TEST(Statistics, WorkedCases) {
  Store st = MakeStore(4, 1, 2);
  SetValues(st, 1, 1, {2, 4, 6, 100});
  st.Actions[4].Active = false;  // not counted
  SetValues(st, 1, 2, {8, 0, 0, 0});
  for (int a = 2; a <= 4; ++a) Cell(st, 1, a, 2).Missing = true;
  ComputeStats(st, 1, 1);
  const TCritStat& s1 = st.Criteria[1].Stat[1];
  EXPECT_FALSE(s1.NoData);
  EXPECT_DOUBLE_EQ(s1.Mean, 4);
  EXPECT_NEAR(s1.StdDev, std::sqrt(8.0 / 3.0), 1e-15);
  EXPECT_NEAR(s1.StdDev, 1.633, 1e-3);
  EXPECT_EQ(s1.Min, 2);
  EXPECT_EQ(s1.Max, 6);

  ComputeStats(st, 1, 0);  // 2, 4, 6 and 8
  const TCritStat& s0 = st.Criteria[1].Stat[0];
  EXPECT_DOUBLE_EQ(s0.Mean, 5);
  EXPECT_DOUBLE_EQ(s0.StdDev, std::sqrt(5.0));
  EXPECT_EQ(s0.Min, 2);
  EXPECT_EQ(s0.Max, 8);
}

// Unlike the flows, the statistics skip only actions that are themselves inactive: action 2 sits
// in an inactive category yet counts, so the mean is (1 + 3) / 2 = 2.
TEST(Statistics, CategoryIsNotTested) {
  Store st = MakeStore(2, 1, 1);
  SetValues(st, 1, 1, {1, 3});
  st.LastActCat = 1;
  st.Actions[2].CatID = 1;
  st.ActCats[1].Active = false;
  ComputeStats(st, 1, 1);
  EXPECT_DOUBLE_EQ(st.Criteria[1].Stat[1].Mean, 2);
}

// With every cell missing, NoData is set and the earlier Min and StdDev stay as they were, so
// callers must check NoData first.
TEST(Statistics, NoDataLeavesTheOtherFields) {
  Store st = MakeStore(2, 1, 1);
  st.Criteria[1].Stat[1] = TCritStat{1, 2, 3, 4, false};
  Cell(st, 1, 1, 1).Missing = Cell(st, 1, 2, 1).Missing = true;
  ComputeStats(st, 1, 1);
  const TCritStat& s = st.Criteria[1].Stat[1];
  EXPECT_TRUE(s.NoData);
  EXPECT_EQ(s.Min, 1);
  EXPECT_EQ(s.StdDev, 4);
}

// Squaring 1e300 overflows a double, so finite results require a computation that does not square
// the raw values. The mean, 1e300 / 3, is compared relatively.
TEST(Statistics, HugeValuesStayFinite) {
  Store st = MakeStore(3, 1, 1);
  SetValues(st, 1, 1, {1e300, -1e300, 1e300});
  ComputeStats(st, 1, 1);
  const TCritStat& s = st.Criteria[1].Stat[1];
  EXPECT_TRUE(std::isfinite(s.Mean));
  EXPECT_TRUE(std::isfinite(s.StdDev));
  EXPECT_NEAR(s.Mean / 1e300, 1.0 / 3.0, 1e-12);
}

}  // namespace
}  // namespace orv
