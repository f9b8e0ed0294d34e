// Performance values and the efficient frontier of the input-output plane.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/compute.h"
#include "engine/performance.h"
#include "engine_fixture.h"

namespace orv {
namespace {

using enginetest::MakeStore;
using enginetest::SetValues;

// Four actions; criteria 1 and 2 in group 1 of cluster 1 (weights 3 and 1),
// criterion 3 in the built-in group and cluster.
Store TwoClusters() {
  // MakeStore sets up four actions, each a copy of the built-in cluster and group under new ids 1.
  // Criteria 1 and 2 go into group 1 in cluster 1, and criterion 1 gets weight 3.
  Store st = MakeStore(4, 3, 1);
  st.LastCluster = 1;
  st.ClusterOrder[1] = 1;
  st.Clusters[1] = st.Clusters[0];
  st.Clusters[1].Name = "Eco";
  st.LastCritCat = 1;
  st.CritCatOrder[1] = 1;
  st.CritCats[1] = st.CritCats[0];
  st.CritCats[1].ClusterID = 1;
  st.Criteria[1].CatID = st.Criteria[2].CatID = 1;
  st.Criteria[1].Pref[1].Weight = 3;
  SetValues(st, 1, 1, {1, 2, 3, 4});  // net flows -1, -1/3, 1/3, 1
  SetValues(st, 2, 1, {4, 3, 2, 1});  // the reverse
  SetValues(st, 3, 1, {2, 2, 1, 1});
  Compute(st, -1, -1);
  return st;
}

// Both sides take (3 phi1 + phi2) / 4. For action 1 this is (3 times -1 plus 1) / 4 = -0.5, and
// the ratio is (-0.5 + 1) / (1 + 0.5) = 1/3. The expected score equals each ratio divided by the
// largest one, 3, times 100.
TEST(Performance, SameClusterOnBothSidesCountsEachCriterionOnEach) {
  Store st = TwoClusters();
  st.PerfInput = st.PerfOutput = 1;
  ComputePerformance(st);
  // (3 phi1 + phi2) / 4 on both sides; ratio (out + 1) / (1 - in).
  const double side[] = {-0.5, -1.0 / 6, 1.0 / 6, 0.5};
  const double ratio[] = {1.0 / 3, 5.0 / 7, 7.0 / 5, 3.0};
  for (int a = 1; a <= 4; ++a) {
    SCOPED_TRACE(a);
    EXPECT_NEAR(st.PerfIn[a][1], side[a - 1], 1e-12);
    EXPECT_NEAR(st.PerfOut[a][1], side[a - 1], 1e-12);
    EXPECT_NEAR(st.PerfRatio[a][1], ratio[a - 1], 1e-12);
    EXPECT_NEAR(st.PerfScore[a][1], ratio[a - 1] * 100 / 3, 1e-9);
    // The aggregate tab has no performance values.
    EXPECT_EQ(st.PerfIn[a][0], 0.0);
    EXPECT_EQ(st.PerfOut[a][0], 0.0);
    EXPECT_EQ(st.PerfRatio[a][0], 0.0);
    EXPECT_EQ(st.PerfScore[a][0], 0.0);
  }
}

// SetPerfClusters refuses -1, the nonexistent cluster 2 and 51, leaving both fields at 0, and
// returns no change when the values are already set. With the display order swapped, it still
// stores cluster ids.
TEST(Performance, ClusterChoiceRefusesUnknownClustersAndStoresIds) {
  Store st = TwoClusters();
  st.ClusterOrder[0] = 1;  // shown first: the store keeps ids, not positions
  st.ClusterOrder[1] = 0;
  for (auto [in, out] : {std::pair{-1, 0}, {0, 2}, {51, 0}}) {
    EXPECT_FALSE(SetPerfClusters(st, in, out));
    EXPECT_EQ(st.PerfInput, 0);
    EXPECT_EQ(st.PerfOutput, 0);
  }
  EXPECT_FALSE(SetPerfClusters(st, 0, 0));  // as it is
  const Change c = SetPerfClusters(st, 1, 0);
  EXPECT_EQ(c.Kind, ChangeKind::Performance);
  EXPECT_EQ(st.PerfInput, 1);
  EXPECT_EQ(st.PerfOutput, 0);
}

// inOut lists the input and output of actions 1 and up. candidates and points are the expected
// action ids in scan order.
struct FrontierCase {
  const char* what;
  std::vector<std::pair<double, double>> inOut;  // per action 1.., (PerfIn, PerfOut)
  std::vector<int> inactive;
  std::vector<int> candidates, points;
};

// Candidates are the active actions by input descending, with ties in id order. Points start at
// the first candidate, and later ones join only with a higher output, dropping any point under the
// line to a later one. For example, in the fourth case (0.25, 0.125) lies below the line from
// (0.5, 0) to (0, 0.5), which passes through 0.25 there.
TEST(Performance, EfficientFrontierOnHandMadeTables) {
  const std::vector<FrontierCase> cases = {
      {"ties in the input keep id order; each step upward joins",
       {{0.5, 0.125}, {0.5, 0.375}, {0.25, 0.625}, {-0.5, 0.75}}, {}, {1, 2, 3, 4}, {1, 2, 3, 4}},
      {"a tie listed first with the higher output starts the line",
       {{0.5, 0.375}, {0.5, 0.125}, {0.25, 0.625}}, {}, {1, 2, 3}, {1, 3}},
      {"collinear points stay on the frontier (the test is <= 0)",
       {{0, 0.5}, {0.25, 0.25}, {0.5, 0}}, {}, {3, 2, 1}, {3, 2, 1}},
      {"a point under the line to a later one is skipped",
       {{0.5, 0}, {0.25, 0.125}, {0, 0.5}}, {}, {1, 2, 3}, {1, 3}},
      {"no higher output: the first candidate alone",
       {{0.5, 0.5}, {0.25, 0.5}, {0, -0.25}}, {}, {1, 2, 3}, {1}},
      {"inactive actions are no candidates",
       {{0.5, 0}, {0.25, 0.125}, {0, 0.5}, {0.75, -1}}, {3, 4}, {1, 2}, {1, 2}},
      {"every value 0, as on the aggregate tab", {{0, 0}, {0, 0}, {0, 0}}, {}, {1, 2, 3}, {1}},
      {"no active action", {{0, 0}}, {1}, {}, {}},
  };
  for (const FrontierCase& c : cases) {
    SCOPED_TRACE(c.what);
    Store st = MakeStore(static_cast<int>(c.inOut.size()), 1, 1);
    for (int a = 1; a <= st.Na; ++a) {
      st.PerfIn[a][1] = c.inOut[a - 1].first;
      st.PerfOut[a][1] = c.inOut[a - 1].second;
    }
    for (int a : c.inactive) st.Actions[a].Active = false;
    const TFrontier f = EfficientFrontier(st, 1);
    EXPECT_EQ(f.Candidates, c.candidates);
    EXPECT_EQ(f.Points, c.points);
  }
}

// On a quarter circle the input falls and the output rises with the id, and the curve is concave,
// so every action is both a candidate and a frontier point, in id order.
TEST(Performance, FrontierOfAConcaveChainTakesEveryPoint) {
  // The worst case of the scan: every candidate on the frontier.
  constexpr int n = 200;
  Store st = MakeStore(n, 1, 1);
  for (int a = 1; a <= n; ++a) {
    const double t = (a - 1) * (M_PI / 2) / (n - 1);
    st.PerfIn[a][1] = std::cos(t) - 0.5;
    st.PerfOut[a][1] = std::sin(t) - 0.5;
  }
  const TFrontier f = EfficientFrontier(st, 1);
  ASSERT_EQ(f.Points.size(), static_cast<std::size_t>(n));
  for (int k = 0; k < n; ++k) EXPECT_EQ(f.Points[k], k + 1);
}

}  // namespace
}  // namespace orv
