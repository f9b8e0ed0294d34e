// Multicriteria flows, aggregation over scenarios, rankings, dimensions,
// performance values and the full computation.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "engine_fixture.h"

namespace orv {
namespace {

using enginetest::Cell;
using enginetest::MakeStore;
using enginetest::Params;
using enginetest::SetValues;

// Returns the actions at positions 1..count of column s of Order.
std::vector<int> OrderOf(const Store& st, int s, int count) {
  std::vector<int> v;
  for (int p = 1; p <= count; ++p) v.push_back(st.Order[p][s]);
  return v;
}

// Weights 1 and 3 make the shares 0.25 and 0.75. Action 1 is worst on criterion 1 (flow -1) and
// best on criterion 2 (flow 1), giving 0.5.
TEST(MultiFlows, WeightedMeanOfCriteria) {
  Store st = MakeStore(3, 2, 1);
  st.Criteria[1].Pref[1].Weight = 1;
  st.Criteria[2].Pref[1].Weight = 3;
  SetValues(st, 1, 1, {1, 2, 3});
  SetValues(st, 2, 1, {3, 1, 2});
  Compute(st, -1, -1);
  for (int a = 1; a <= 3; ++a) {
    const double f1 = Cell(st, 1, a, 1).UniPhi, f2 = Cell(st, 2, a, 1).UniPhi;
    EXPECT_DOUBLE_EQ(st.Phi[a][1], 0.25 * f1 + 0.75 * f2) << a;
    // The negative flow is the positive flow minus the net flow.
    EXPECT_DOUBLE_EQ(st.PhiMinus[a][1], st.PhiPlus[a][1] - st.Phi[a][1]);
  }
  EXPECT_DOUBLE_EQ(st.Phi[1][1], 0.25 * -1 + 0.75 * 1);
}

TEST(MultiFlows, OwnActivityOnly) {
  // A criterion of an inactive group still weighs in the flows; an action
  // switched off by the user gets zero flows.
  Store st = MakeStore(3, 2, 1);
  // Category 1 is a copy of category 0 switched off, and criterion 2 is moved into it.
  st.LastCritCat = 1;
  st.CritCats[1] = st.CritCats[0];
  st.CritCats[1].Active = false;
  st.Criteria[2].CatID = 1;
  SetValues(st, 1, 1, {1, 2, 3});
  SetValues(st, 2, 1, {3, 2, 1});
  Compute(st, -1, -1);
  EXPECT_DOUBLE_EQ(st.Phi[1][1], 0);  // -1 and +1 averaged
  // The criterion of the inactive group gets no dimension, leaving only one.
  EXPECT_EQ(st.Criteria[2].DimID, 0);
  EXPECT_EQ(st.NDims, 1);

  st.Actions[3].Active = false;
  Compute(st, -1, -1);
  // Switched-off action 3 gets net and positive flows of exactly 0.
  EXPECT_EQ(st.Phi[3][1], 0);
  EXPECT_EQ(st.PhiPlus[3][1], 0);
}

// After the only weight becomes 0 and the values are reversed, action 2 keeps its net flow of 1
// instead of the -1 the new values would give.
TEST(MultiFlows, ScenarioWithoutWeightKeepsItsFlows) {
  Store st = MakeStore(2, 1, 1);
  SetValues(st, 1, 1, {1, 2});
  Compute(st, -1, -1);
  ASSERT_DOUBLE_EQ(st.Phi[2][1], 1);
  st.Criteria[1].Pref[1].Weight = 0;
  SetValues(st, 1, 1, {2, 1});
  Compute(st, -1, -1);
  EXPECT_DOUBLE_EQ(st.Phi[2][1], 1);
}

// ComputeMultiFlows(st, 0) aggregates preset scenario flows into column 0. Weights 1 and 2 give
// (0.3 - 0.6) / 3 = -0.1; an inactive second scenario leaves 0.3; no usable weight gives 0.
TEST(Aggregation, ScenarioWeights) {
  struct Case {
    const char* what;
    double w1, w2;
    bool active2;
    double phi0;
  };
  const Case cases[] = {
      {"weights 1 and 2", 1, 2, true, -0.1},
      {"second scenario inactive", 1, 2, false, 0.3},
      {"total weight 0", 0, 0, true, 0},
      {"only weighted scenario inactive", 0, 2, false, 0},
  };
  for (const Case& k : cases) {
    Store st = MakeStore(1, 1, 2);
    st.Scenarios[1].Weight = k.w1;
    st.Scenarios[2].Weight = k.w2;
    st.Scenarios[2].Active = k.active2;
    st.PhiPlus[1][1] = 0.5;
    st.PhiMinus[1][1] = 0.2;  // net 0.3
    st.PhiPlus[1][2] = 0.2;
    st.PhiMinus[1][2] = 0.5;  // net -0.3
    // The stale 99 shows that column 0 is overwritten even when no weight remains.
    st.Phi[1][0] = 99;
    ComputeMultiFlows(st, 0);
    EXPECT_NEAR(st.Phi[1][0], k.phi0, 1e-15) << k.what;
    EXPECT_TRUE(std::isfinite(st.PhiPlus[1][0])) << k.what;
  }
}

// ComputeRanking orders preset net flows. Equal flows keep id order, -0.0 and 0.0 count as equal,
// a value just below -1 is still placed, and NaN goes last.
TEST(Ranking, TiesAndOrder) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* what;
    std::vector<double> phi;
    std::vector<int> order;
  };
  const Case cases[] = {
      {"tie first", {0.5, 0.5, -1}, {1, 2, 3}},
      {"tie split", {0.5, 0.6, 0.5}, {2, 1, 3}},
      {"all equal", {0, 0, 0}, {1, 2, 3}},
      {"signed zeros tie", {-0.0, 0.0, 0.1}, {3, 1, 2}},
      {"below -1 by rounding still ranked", {-1.0000000000000002, 1, 0}, {2, 3, 1}},
      {"NaN last", {kNaN, -0.5, 0.5}, {3, 2, 1}},
  };
  for (const Case& k : cases) {
    Store st = MakeStore(3, 1, 1);
    for (int a = 1; a <= 3; ++a) st.Phi[a][1] = k.phi[a - 1];
    ComputeRanking(st, 1);
    EXPECT_EQ(OrderOf(st, 1, 3), k.order) << k.what;
  }
}

TEST(Ranking, OnlyEffectivelyActiveFillPositions) {
  Store st = MakeStore(4, 1, 1);
  // Positions are pre-filled with 9 so that stale entries would show.
  for (int p = 1; p <= 4; ++p) st.Order[p][1] = 9;
  const double phi[] = {0.1, 0.9, 0.5, 0.7};
  for (int a = 1; a <= 4; ++a) st.Phi[a][1] = phi[a - 1];
  st.LastActCat = 1;
  st.Actions[2].CatID = 1;
  st.ActCats[1].Active = false;  // action 2 out through its category
  ComputeRanking(st, 1);
  // Action 2 is left out, and the other three are ranked by 0.7, 0.5 and 0.1.
  EXPECT_EQ(OrderOf(st, 1, 3), (std::vector<int>{4, 3, 1}));
}

// The selection loop the ranking replaces: repeatedly take the largest net
// flow below the previous one, ties in id order.
std::vector<int> SelectionOrder(const std::vector<double>& phi) {
  std::vector<int> order;
  // previous starts above any flow in [-1, 1]. Trace {0.5, 0.6, 0.5}: first 0.6 places action 2,
  // then 0.5 places actions 1 and 3.
  double previous = 2;
  while (order.size() < phi.size()) {
    // best starts at -1, so values below -1 or NaN are never selected; if nothing is placed, the
    // break ends the loop early.
    double best = -1;
    for (double f : phi)
      if (f < previous && f >= best) best = f;
    std::size_t placed = 0;
    for (std::size_t a = 0; a < phi.size(); ++a)
      if (phi[a] == best) {
        order.push_back(static_cast<int>(a) + 1);
        ++placed;
      }
    if (placed == 0) break;
    previous = best;
  }
  return order;
}

TEST(Ranking, SameOrderAsTheSelectionLoop) {
  std::mt19937 gen(7);
  std::uniform_int_distribution<int> level(-8, 8);
  for (int round = 0; round < 50; ++round) {
    // Sizes cycle from 1 to 23 actions; flows are multiples of 1/8 in [-1, 1].
    const int n = 1 + round % 23;
    Store st = MakeStore(n, 1, 1);
    std::vector<double> phi(n);
    for (int a = 1; a <= n; ++a) st.Phi[a][1] = phi[a - 1] = level(gen) / 8.0;  // many ties
    ComputeRanking(st, 1);
    EXPECT_EQ(OrderOf(st, 1, n), SelectionOrder(phi)) << "round " << round;
  }
}

TEST(Dimensions, GroupedCriteria) {
  // Criteria 1 and 2 in a grouped group (weights 1 and 1), criterion 3 alone
  // with weight 2: two dimensions of weight 0.5 each.
  Store st = MakeStore(3, 3, 1);
  // Category 1, a grouped copy of category 0 named "Costes", holds criteria 1 and 2.
  st.LastCritCat = 1;
  st.CritCats[1] = st.CritCats[0];
  st.CritCats[1].Name = "Costes";
  st.CritCats[1].Grouped = true;
  st.Criteria[1].CatID = st.Criteria[2].CatID = 1;
  st.Criteria[3].Pref[1].Weight = 2;
  SetValues(st, 1, 1, {1, 2, 3});
  SetValues(st, 2, 1, {1, 3, 2});
  SetValues(st, 3, 1, {3, 2, 1});
  Compute(st, -1, -1);
  // The grouped category forms one dimension with its name; criterion 3 forms another with its own
  // Name and Short.
  ASSERT_EQ(st.NDims, 2);
  EXPECT_EQ(st.DimName[1], "Costes");
  EXPECT_EQ(st.DimName[2], "c3");
  EXPECT_EQ(st.DimShort[2], "C3");
  EXPECT_EQ(st.Criteria[1].DimID, 1);
  EXPECT_EQ(st.Criteria[2].DimID, 1);
  EXPECT_EQ(st.Criteria[3].DimID, 2);
  for (int s : {0, 1}) {
    // Each dimension carries 2 of the 4 units of weight, hence 0.5 both per scenario and in the
    // aggregate.
    EXPECT_DOUBLE_EQ(st.DimWeightBase[1][s], 0.5) << s;
    EXPECT_DOUBLE_EQ(st.DimWeightBase[2][s], 0.5) << s;
    EXPECT_DOUBLE_EQ(st.DimWeight[1][s], 0.5) << s;
    EXPECT_DOUBLE_EQ(st.DimBrainLevel[1][s], 0.2) << s;
    for (int a = 1; a <= 3; ++a) {
      // With equal weights 1 and 1, the expected dimension flow is the plain mean of the two
      // unicriterion flows.
      const double mean = (Cell(st, 1, a, 1).UniPhi + Cell(st, 2, a, 1).UniPhi) / 2;
      EXPECT_DOUBLE_EQ(st.DimPhi[FlatIndex(st, 1, a, s)], mean) << a;
      EXPECT_DOUBLE_EQ(st.DimPhi[FlatIndex(st, 2, a, s)], Cell(st, 3, a, 1).UniPhi) << a;
    }
  }
}

// Two scenarios whose weights share the same proportions at different scales
// (1, 3 and 10, 30) with scenario weights 1 and 2: the aggregate dimension
// weights are those proportions, and the dimension flows weighted by them give
// back the aggregated net flows.
TEST(Dimensions, AggregateFollowsNormalisedScenarioWeights) {
  // Scenario 1 weights 1 and 3 and scenario 2 weights 10 and 30 both normalise to 0.25 and 0.75,
  // so the aggregate does not depend on scenario weights 1 and 2.
  Store st = MakeStore(4, 2, 2);
  const double w[3][3] = {{0, 0, 0}, {0, 1, 3}, {0, 10, 30}};
  for (int s = 1; s <= 2; ++s)
    for (int c = 1; c <= 2; ++c) st.Criteria[c].Pref[s].Weight = w[s][c];
  st.Scenarios[2].Weight = 2;
  SetValues(st, 1, 1, {1, 2, 3, 4});
  SetValues(st, 2, 1, {4, 1, 3, 2});
  SetValues(st, 1, 2, {2, 2, 1, 5});
  SetValues(st, 2, 2, {3, 1, 4, 1});
  Compute(st, -1, -1);
  ASSERT_EQ(st.NDims, 2);
  EXPECT_DOUBLE_EQ(st.DimWeightBase[1][0], 0.25);
  EXPECT_DOUBLE_EQ(st.DimWeightBase[2][0], 0.75);
  // Weighting the aggregate dimension flows by the aggregate dimension weights must rebuild each
  // aggregate net flow.
  for (int a = 1; a <= 4; ++a) {
    double phi = 0;
    for (int d = 1; d <= 2; ++d)
      phi += st.DimWeightBase[d][0] * st.DimPhi[FlatIndex(st, d, a, 0)];
    EXPECT_NEAR(phi, st.Phi[a][0], 1e-15) << a;
  }
}

TEST(Dimensions, GroupedCluster) {
  // Two groups of one cluster; the cluster is grouped: one dimension.
  Store st = MakeStore(2, 3, 1);
  // Cluster 1, grouped and named "Entorno", holds categories 1 and 2. Criterion 1 goes to category
  // 1, criterion 3 to category 2, and criterion 2 stays in category 0.
  st.LastCluster = 1;
  st.Clusters[1] = st.Clusters[0];
  st.Clusters[1].Name = "Entorno";
  st.Clusters[1].Grouped = true;
  st.LastCritCat = 2;
  for (int g : {1, 2}) {
    st.CritCats[g] = st.CritCats[0];
    st.CritCats[g].ClusterID = 1;
  }
  st.Criteria[1].CatID = 1;
  st.Criteria[3].CatID = 2;
  Compute(st, -1, -1);
  ASSERT_EQ(st.NDims, 2);
  EXPECT_EQ(st.DimName[1], "Entorno");
  // Criteria 1 and 3 share dimension 1 and carry two of the three unit weights, hence 2/3.
  EXPECT_EQ(st.Criteria[3].DimID, 1);
  EXPECT_EQ(st.Criteria[2].DimID, 2);
  EXPECT_DOUBLE_EQ(st.DimWeightBase[1][1], 2.0 / 3.0);
}

// With default settings, two ungrouped criteria give two dimensions of weight 0.5.
TEST(Dimensions, InactiveGroupAndZeroWeight) {
  Store st = MakeStore(2, 2, 2);
  Compute(st, -1, -1);
  ASSERT_EQ(st.NDims, 2);
  ASSERT_DOUBLE_EQ(st.DimWeightBase[1][2], 0.5);
  // Scenario 2 loses all its weight: no weight of the older set survives.
  st.Criteria[1].Pref[2].Weight = st.Criteria[2].Pref[2].Weight = 0;
  st.DimWeight[1][2] = 0.9;  // as a sensitivity tool would leave it
  Compute(st, -1, -1);
  // Scenario 2 drops to 0 in both weight sets, while scenario 1 keeps 0.5.
  for (int d = 1; d <= 2; ++d) {
    EXPECT_EQ(st.DimWeightBase[d][2], 0) << d;
    EXPECT_EQ(st.DimWeight[d][2], 0) << d;
    EXPECT_DOUBLE_EQ(st.DimWeightBase[d][1], 0.5) << d;
  }
  // An inactive cluster removes its criteria from the dimensions.
  st.LastCluster = 1;
  st.Clusters[1] = st.Clusters[0];
  st.Clusters[1].Active = false;
  st.LastCritCat = 1;
  st.CritCats[1] = st.CritCats[0];
  st.CritCats[1].ClusterID = 1;
  st.Criteria[1].CatID = 1;
  Compute(st, -1, -1);
  EXPECT_EQ(st.NDims, 1);
  EXPECT_EQ(st.Criteria[1].DimID, 0);
  EXPECT_EQ(st.Criteria[2].DimID, 1);
  EXPECT_DOUBLE_EQ(st.DimWeightBase[1][1], 1);
}

TEST(Performance, Ratios) {
  // Cluster 1 holds criterion 1 (input), cluster 2 criterion 2 (output).
  Store st = MakeStore(3, 2, 1);
  st.LastCluster = 2;
  st.LastCritCat = 2;
  // Criterion k sits in category k, which belongs to cluster k.
  for (int k : {1, 2}) {
    st.Clusters[k] = st.Clusters[0];
    st.CritCats[k] = st.CritCats[0];
    st.CritCats[k].ClusterID = k;
    st.Criteria[k].CatID = k;
  }
  st.PerfInput = 1;
  st.PerfOutput = 2;
  const double in[] = {1, -0.5, 0};
  const double out[] = {0, 0.5, -1};
  for (int a = 1; a <= 3; ++a) {
    // Unicriterion flows are set by hand; ComputePerformance reads them without recomputing any
    // flow.
    Cell(st, 1, a, 1).UniPhi = in[a - 1];
    Cell(st, 2, a, 1).UniPhi = out[a - 1];
  }
  ComputePerformance(st);
  // The numbers fit (PerfOut + 1) / (1 - PerfIn). Action 2 gives 1.5 / 1.5 and action 3 gives 0 /
  // 1, while action 1, with PerfIn 1, gets 10000. Scores then put the largest ratio at 100, so
  // ratio 1 scores 0.01.
  EXPECT_EQ(st.PerfRatio[1][1], 10000);  // best on every input criterion
  EXPECT_DOUBLE_EQ(st.PerfRatio[2][1], 1.5 / 1.5);
  EXPECT_DOUBLE_EQ(st.PerfRatio[3][1], 0);
  EXPECT_DOUBLE_EQ(st.PerfScore[1][1], 100);
  EXPECT_DOUBLE_EQ(st.PerfScore[2][1], 0.01);
  // Column 0 of the performance tables stays 0.
  EXPECT_EQ(st.PerfIn[1][0], 0);  // the aggregate entries stay 0
  EXPECT_EQ(st.PerfScore[1][0], 0);

  // No criterion in the input cluster: the ratio is PerfOut + 1.
  st.PerfInput = 7;
  ComputePerformance(st);
  for (int a = 1; a <= 3; ++a) {
    EXPECT_EQ(st.PerfIn[a][1], 0);
    EXPECT_DOUBLE_EQ(st.PerfRatio[a][1], out[a - 1] + 1);
  }
  // Both sides on one cluster: the criterion counts twice.
  st.PerfInput = st.PerfOutput = 2;
  ComputePerformance(st);
  // Criterion 2 feeds both sides, so PerfIn and PerfOut both take its 0.5.
  EXPECT_DOUBLE_EQ(st.PerfIn[2][1], 0.5);
  EXPECT_DOUBLE_EQ(st.PerfOut[2][1], 0.5);
}

TEST(Performance, NoPositiveRatioGivesZeroScores) {
  Store st = MakeStore(2, 1, 1);
  // No criterion is in cluster 9, so each ratio is (-1 + 1) / 1 = 0 and no ratio is positive.
  st.PerfInput = 9;
  for (int a = 1; a <= 2; ++a) Cell(st, 1, a, 1).UniPhi = -1;  // every PerfOut = -1
  ComputePerformance(st);
  for (int a = 1; a <= 2; ++a) {
    EXPECT_EQ(st.PerfRatio[a][1], 0);
    EXPECT_EQ(st.PerfScore[a][1], 0);
  }
}

// Compute(st, 0, 1) leaves the unicriterion flows as set by hand but rebuilds from them the net
// flow 0.5, the order 1 then 2, the dimension flow and RefOrder.
TEST(Compute, ZeroCriterionRecomputesNoUnicriterionFlow) {
  Store st = MakeStore(2, 1, 2);
  SetValues(st, 1, 1, {1, 2});
  Compute(st, -1, -1);
  Cell(st, 1, 1, 1).UniPhi = 0.5;  // survives Compute(0, s)
  Cell(st, 1, 2, 1).UniPhi = -0.5;
  Compute(st, 0, 1);
  EXPECT_EQ(Cell(st, 1, 1, 1).UniPhi, 0.5);
  EXPECT_DOUBLE_EQ(st.Phi[1][1], 0.5);
  EXPECT_EQ(OrderOf(st, 1, 2), (std::vector<int>{1, 2}));
  EXPECT_DOUBLE_EQ(st.DimPhi[FlatIndex(st, 1, 1, 1)], 0.5);
  EXPECT_EQ(st.RefOrder[1][1], 1);
}

TEST(Compute, OneCriterionOneScenario) {
  Store st = MakeStore(3, 2, 2);
  for (int s : {1, 2})
    for (int c : {1, 2}) SetValues(st, c, s, {1, 2, 3});
  Compute(st, -1, -1);
  SetValues(st, 2, 2, {3, 2, 1});
  SetValues(st, 1, 1, {3, 2, 1});  // not recomputed by Compute(2, 2)
  // Only criterion 2 in scenario 2 is recomputed, so criterion 1 in scenario 1 keeps flow -1 for
  // action 1 from its old values.
  Compute(st, 2, 2);
  EXPECT_DOUBLE_EQ(Cell(st, 2, 1, 2).UniPhi, 1);
  EXPECT_DOUBLE_EQ(Cell(st, 1, 1, 1).UniPhi, -1);
  EXPECT_DOUBLE_EQ(st.Phi[1][2], 0);
  EXPECT_DOUBLE_EQ(st.Phi[1][1], -1);
  // With equal scenario weights, action 1 averages 0 and -1 to -0.5, action 3 averages 0 and 1 to
  // 0.5, and action 2 stays at 0.
  EXPECT_DOUBLE_EQ(st.Phi[1][0], -0.5);
  EXPECT_EQ(OrderOf(st, 0, 3), (std::vector<int>{3, 2, 1}));  // 0.5, 0, -0.5
  // Criterion 2 over all scenarios holds values 1, 2, 3 and 3, 2, 1, mean 2.
  EXPECT_DOUBLE_EQ(st.Criteria[2].Stat[0].Mean, 2);
}

TEST(Compute, OneCellEditMatchesAFullComputation) {
  Store st = MakeStore(40, 4, 3);
  std::mt19937 gen(3);
  std::uniform_int_distribution<int> v(0, 20);
  for (int c = 1; c <= 4; ++c)
    for (int s = 1; s <= 3; ++s) {
      // Functions cycle through 1..6, criterion 2 is minimised, and the weights 1 + c % 3 are 2,
      // 3, 1, 2.
      st.Criteria[c].Pref[s] = Params(1 + (c + s) % 6, 1, 4, 3, c == 2, true, 1 + c % 3);
      for (int a = 1; a <= 40; ++a) Cell(st, c, a, s).Value = v(gen);
    }
  st.Scenarios[2].Weight = 2;
  Compute(st, -1, -1);
  Cell(st, 3, 7, 2).Value = 25;
  Store edited = st;
  // A computation limited to the edited criterion and scenario must equal a full one bit for bit,
  // since EXPECT_EQ is used.
  Compute(edited, 3, 2);
  Compute(st, -1, -1);
  for (int a = 1; a <= 40; ++a)
    for (int s = 0; s <= 3; ++s) {
      EXPECT_EQ(edited.Phi[a][s], st.Phi[a][s]) << a << ' ' << s;
      EXPECT_EQ(edited.Order[a][s], st.Order[a][s]) << a << ' ' << s;
      EXPECT_EQ(edited.RefOrder[a][s], st.RefOrder[a][s]) << a << ' ' << s;
    }
  EXPECT_EQ(edited.DimPhi, st.DimPhi);
  EXPECT_EQ(edited.Criteria[3].Stat[0].Mean, st.Criteria[3].Stat[0].Mean);
}

TEST(Compute, RebuildsActivityAndProfilesFirst) {
  Store st = MakeStore(4, 1, 1);
  SetValues(st, 1, 1, {1, 2, 3, 4});
  // Stale counts and lists that Compute must rebuild before computing.
  st.NaActive = 17;  // drifted count
  st.ActiveActs = {1};
  // Actions 3 and 4 become the profiles of class 1 in the same edit.
  st.LastActCat = 1;
  st.ActCats[1] = st.ActCats[0];
  st.Actions[3].CatID = st.Actions[4].CatID = 1;
  st.LastClass = 1;
  // Class 0 names category 3, which holds no action; class 1 names category 1 with actions 3 and
  // 4, giving two profiles.
  st.Classes[0].CatID = 3;
  st.Classes[1].CatID = 1;
  st.CritsChanged = st.ActsChanged = st.ScensChanged = true;
  Compute(st, -1, -1);
  EXPECT_EQ(st.NaActive, 4);
  EXPECT_EQ(st.ActiveActs, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(st.NcActive, 1);
  EXPECT_EQ(st.NsActive, 1);
  EXPECT_EQ(st.NProfiles, 2);
  EXPECT_EQ(st.ProfileActs, (std::vector<int>{3, 4}));
  EXPECT_DOUBLE_EQ(Cell(st, 1, 4, 1).UniSortPhi, 1);
  EXPECT_DOUBLE_EQ(st.SortPhi[4][1], 1);
  EXPECT_DOUBLE_EQ(st.SortPhi[3][0], -1);
  EXPECT_DOUBLE_EQ(Cell(st, 1, 1, 1).UniPhi, -1);  // divisor from the real count
  // Compute clears the three change flags.
  EXPECT_FALSE(st.CritsChanged || st.ActsChanged || st.ScensChanged);

  // Switching off category 1 removes actions 3 and 4, leaving actions 2 and 1 ranked in that
  // order.
  st.ActCats[1].Active = false;
  Compute(st, -1, -1);
  EXPECT_EQ(st.NaActive, 2);
  EXPECT_EQ(OrderOf(st, 1, 2), (std::vector<int>{2, 1}));
  EXPECT_EQ(st.RefOrder[2][1], 1);
}

TEST(Compute, ProfileCountsEveryMatchingClass) {
  Store st = MakeStore(3, 1, 1);
  st.LastClass = 1;
  // Category 0 holds all three actions, so each is listed once per class.
  st.Classes[1].CatID = 0;  // both classes name category 0
  RebuildProfiles(st);
  EXPECT_EQ(st.NProfiles, 6);
  EXPECT_EQ(st.ProfileActs, (std::vector<int>{1, 1, 2, 2, 3, 3}));
}

TEST(Compute, NothingNonFiniteEntersTheStore) {
  Store st = MakeStore(3, 2, 2);
  // Inputs include evaluations at ±1e308 and infinity, an infinite S, a P of 1e308, a NaN
  // criterion weight and a negative scenario weight; every result must still be finite.
  SetValues(st, 1, 1, {1e308, -1e308, 0});
  SetValues(st, 2, 1, {1, std::numeric_limits<double>::infinity(), 2});
  st.Criteria[1].Pref[1] = Params(6, 0, 0, std::numeric_limits<double>::infinity());
  st.Criteria[2].Pref[1] = Params(5, 0, 1e308);
  st.Criteria[2].Pref[2].Weight = std::numeric_limits<double>::quiet_NaN();
  st.Scenarios[2].Weight = -1;
  Compute(st, -1, -1);
  auto finite = [](double x) { return std::isfinite(x); };
  for (const TEvalCell& cell : st.Cells) {
    EXPECT_TRUE(finite(cell.UniPhi) && finite(cell.UniPhiPlus) && finite(cell.UniAdviserPhi) &&
                finite(cell.UniSortPhi) && finite(cell.UniSortPhiPlus));
  }
  for (int a = 1; a <= 3; ++a)
    for (int s = 0; s <= 2; ++s)
      EXPECT_TRUE(finite(st.Phi[a][s]) && finite(st.PhiPlus[a][s]) && finite(st.PhiMinus[a][s]) &&
                  finite(st.PerfScore[a][s]) && finite(st.PerfRatio[a][s]))
          << a << ' ' << s;
  // The dimension flows are checked from index 1 on.
  for (std::size_t k = 1; k < st.DimPhi.size(); ++k) EXPECT_TRUE(finite(st.DimPhi[k]));
}

}  // namespace
}  // namespace orv
