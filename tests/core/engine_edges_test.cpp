// The computation at the edges of the double range.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "engine_fixture.h"

namespace orv {
namespace {

using enginetest::Cell;
using enginetest::MakeStore;
using enginetest::Params;
using enginetest::SetValues;

// Three actions, three criteria; weights w1..w3 on scenario 1.
Store Weighted(double w1, double w2, double w3) {
  // Each criterion orders the three actions differently, so the weights decide the multicriteria
  // flows.
  Store st = MakeStore(3, 3, 1);
  SetValues(st, 1, 1, {1, 2, 3});
  SetValues(st, 2, 1, {3, 1, 2});
  SetValues(st, 3, 1, {1, 3, 2});
  const double w[] = {w1, w2, w3};
  // Function 1, zero thresholds, maximised and absolute; only the weight differs between criteria.
  for (int c = 1; c <= 3; ++c) st.Criteria[c].Pref[1] = Params(1, 0, 0, 0, false, true, w[c - 1]);
  st.Scenarios[1].Weight = 1;
  Compute(st, -1, -1);
  return st;
}

// Scaling all weights by one factor must leave the flows and dimension weights unchanged. Each
// case is compared at 1e-15 with a store whose weights are the plain proportions.
TEST(WeightsAtTheEdges, AnyFinitePositiveWeightsGiveTheFlowsOfTheirProportions) {
  using L = std::numeric_limits<double>;
  struct Case { double w1, w2, w3, r1, r2, r3; };  // weights and their proportions
  const Case cases[] = {
      {1e308, 1e308, 1e308, 1, 1, 1},
      {L::max(), L::max(), L::max(), 1, 1, 1},
      {L::denorm_min(), L::denorm_min(), L::denorm_min(), 1, 1, 1},
      {4 * L::denorm_min(), 2 * L::denorm_min(), L::denorm_min(), 4, 2, 1},
      {1e308, 5e307, 0, 2, 1, 0},
      {L::max(), L::denorm_min(), 1, 1, 0, 0},  // the tiny ones vanish next to the largest
  };
  for (const Case& c : cases) {
    const Store st = Weighted(c.w1, c.w2, c.w3);
    const Store ref = Weighted(c.r1, c.r2, c.r3);
    // s runs from 0, so the aggregate scenario is checked too.
    for (int a = 1; a <= 3; ++a)
      for (int s = 0; s <= 1; ++s) {
        EXPECT_NEAR(st.Phi[a][s], ref.Phi[a][s], 1e-15) << c.w1 << " a" << a << " s" << s;
        EXPECT_NEAR(st.PhiPlus[a][s], ref.PhiPlus[a][s], 1e-15) << c.w1;
      }
    for (int d = 1; d <= st.NDims; ++d)
      EXPECT_NEAR(st.DimWeight[d][1], ref.DimWeight[d][1], 1e-15) << c.w1 << " dim " << d;
  }
  // Equal weights: the flows are not all 0.
  EXPECT_NE(Weighted(1e308, 1e308, 1e308).Phi[1][1], 0.0);
}

TEST(WeightsAtTheEdges, ScenarioWeightsToo) {
  Store st = MakeStore(3, 1, 2);
  SetValues(st, 1, 1, {1, 2, 3});
  SetValues(st, 1, 2, {3, 2, 1});
  st.Criteria[1].Pref[1] = Params(1);
  st.Criteria[1].Pref[2] = Params(1);
  // The weights stand 3 to 1, so the scenarios weigh 3/4 and 1/4.
  st.Scenarios[1].Weight = 1e308;
  st.Scenarios[2].Weight = 1e308 / 3;
  Compute(st, -1, -1);
  // (3/4) * phi_1 + (1/4) * phi_2.
  for (int a = 1; a <= 3; ++a)
    EXPECT_NEAR(st.Phi[a][0], 0.75 * st.Phi[a][1] + 0.25 * st.Phi[a][2], 1e-15) << a;
  // Action 3 has flow 1 in scenario 1 and -1 in scenario 2, so the aggregate is 0.75 - 0.25 = 0.5.
  EXPECT_NE(st.Phi[3][0], 0.0);
}

// Three hundred values in [0, 100) plus two far values per case, under function 6 with S = 15. The
// sorted and pairwise flows must agree at 1e-12.
TEST(GaussianAtTheEdges, FarOutliersAgreeWithThePairwiseFlows) {
  // Many near pairs (the expanded sums) and values far outside their reach.
  const double outliers[][2] = {{1e12, -3}, {1e300, -1e300}, {1.7e308, -1.7e308}, {5e3, 2e4}};
  for (const auto& far : outliers) {
    Store st = MakeStore(302, 1, 1);
    std::mt19937_64 gen(7);
    std::uniform_real_distribution<double> value(0, 100);
    for (int a = 1; a <= 300; ++a) Cell(st, 1, a, 1).Value = value(gen);
    Cell(st, 1, 301, 1).Value = far[0];
    Cell(st, 1, 302, 1).Value = far[1];
    st.Criteria[1].Pref[1] = Params(6, 0, 0, 15);
    // Prepared once before copying, so both routines see the same prepared input.
    PrepareForUniFlows(st);
    Store ref = st;
    ComputeUniFlows(st, 1, 1);
    ComputeUniFlowsPairwise(ref, 1, 1);
    for (int a = 1; a <= 302; ++a) {
      EXPECT_NEAR(Cell(st, 1, a, 1).UniPhi, Cell(ref, 1, a, 1).UniPhi, 1e-12) << far[0] << " a" << a;
      EXPECT_NEAR(Cell(st, 1, a, 1).UniPhiPlus, Cell(ref, 1, a, 1).UniPhiPlus, 1e-12) << far[0];
    }
  }
}

// The copy is brought up to date by a partial and then a full computation. TakeResults must move
// its results into st so they match a fresh full computation exactly.
TEST(TakeResults, BringsWhatTheComputationWrote) {
  Store st = Weighted(1, 2, 3);
  // st itself is never recomputed, so every match below comes from TakeResults.
  st.Criteria[1].Pref[1].Weight = 7;  // results now stale
  st.Cells[FlatIndex(st, 2, 1, 1)].Value = 10;
  Store ref = st;
  Compute(ref, -1, -1);
  Store copy = st;
  Compute(copy, 2, 1);
  Compute(copy, -1, -1);
  ASSERT_TRUE(TakeResults(st, std::move(copy)));
  for (int a = 1; a <= 3; ++a) {
    EXPECT_EQ(st.Phi[a][1], ref.Phi[a][1]);
    EXPECT_EQ(st.PhiPlus[a][0], ref.PhiPlus[a][0]);
    EXPECT_EQ(st.Order[a][1], ref.Order[a][1]);
    EXPECT_EQ(st.SortPhi[a][1], ref.SortPhi[a][1]);
    for (int c = 1; c <= 3; ++c)
      EXPECT_EQ(Cell(st, c, a, 1).UniPhi, Cell(ref, c, a, 1).UniPhi);
  }
  for (int d = 1; d <= ref.NDims; ++d) EXPECT_EQ(st.DimWeight[d][1], ref.DimWeight[d][1]);
  EXPECT_EQ(st.Criteria[2].Stat[1].Max, ref.Criteria[2].Stat[1].Max);
  EXPECT_EQ(st.SortRes.size(), ref.SortRes.size());
  // A copy of another size is refused.
  Store other = MakeStore(4, 3, 1);
  EXPECT_FALSE(TakeResults(st, std::move(other)));
  EXPECT_EQ(st.Phi[1][1], ref.Phi[1][1]);
}

}  // namespace
}  // namespace orv
