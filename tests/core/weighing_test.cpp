// The weighing assistant's rules on small hierarchies, and the weight
// presets: what "Aplicar" and a preset store, what they leave alone, and that
// the recomputation after them is the full one.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "doc/recompute.h"
#include "engine_fixture.h"
#include "model/weighing.h"

namespace orv {
namespace {

using enginetest::MakeStore;

// Criteria with the given weights in scenario 1, all in group 0 of cluster 0.
Store Flat(std::initializer_list<double> weights) {
  Store st = MakeStore(3, static_cast<int>(weights.size()), 1);
  int c = 1;
  for (double w : weights) st.Criteria[c++].Pref[1].Weight = w;
  return st;
}

int RowOf(const WeighState& ws, WeighRowKind kind, int id) {
  for (std::size_t r = 0; r < ws.WeighRows.size(); ++r)
    if (ws.WeighRows[r].Kind == kind && ws.WeighRows[r].Id == id) return static_cast<int>(r);
  return -1;
}
int CritRow(const WeighState& ws, int c) { return RowOf(ws, WeighRowKind::Criterion, c); }

// Clusters 1 and 2 under the built-in 0; cluster 1 holds groups 1 and 2 with
// criteria 1 and 2, cluster 2 holds group 3 with criteria 3 and 4.
Store TwoClusters() {
  Store st = MakeStore(3, 4, 1);
  st.LastCluster = 2;
  st.LastCritCat = 3;
  for (int g : {1, 2, 3}) st.CritCats[g] = TCritCat{};
  st.CritCats[1].ClusterID = st.CritCats[2].ClusterID = 1;
  st.CritCats[3].ClusterID = 2;
  st.Clusters[1] = st.Clusters[2] = TCluster{};
  st.Criteria[1].CatID = 1;
  st.Criteria[2].CatID = 2;
  st.Criteria[3].CatID = st.Criteria[4].CatID = 3;
  RebuildActive(st);
  return st;
}

TEST(Weighing, RowsFollowTheHierarchyInIdOrder) {
  Store st = TwoClusters();
  WeighState ws;
  WeighReset(ws, st, 1);
  std::string seen;
  for (const WeighRow& r : ws.WeighRows)
    seen += "KGC"[static_cast<int>(r.Kind)] + std::to_string(r.Id) + ' ';
  EXPECT_EQ(seen, "K0 G0 K1 G1 C1 G2 C2 K2 G3 C3 C4 ");
}

TEST(Weighing, HierarchyGivesEachCriterionItsShare) {
  Store st = TwoClusters();
  WeighState ws;
  WeighReset(ws, st, 1);
  EXPECT_TRUE(ws.WeighHierarchical);
  EXPECT_EQ(ws.WeighInputMode, kWeighPercent);
  // Set by hand as the table of local weights says.
  ws.ClusterLocW = {0, 0.5, 0.5};
  ws.GroupLocW = {0, 0.5, 0.5, 1};
  for (int c = 1; c <= 4; ++c) ws.CritLocW[c] = 0.5;
  WeighHierarchicalUpdate(ws, st);
  for (int c = 1; c <= 4; ++c) EXPECT_DOUBLE_EQ(ws.CritAbsW[c], 0.25) << c;
  EXPECT_DOUBLE_EQ(ws.GroupAbsW[3], 0.5);

  // "Igualar" reaches the same, the empty cluster 0 taking nothing.
  for (int c = 1; c <= 4; ++c) ws.CritLocW[c] = 0.1 * c;
  WeighEqualize(ws, st);
  for (int c = 1; c <= 4; ++c) EXPECT_DOUBLE_EQ(ws.CritAbsW[c], 0.25) << c;
  EXPECT_DOUBLE_EQ(ws.ClusterAbsW[0], 0);
}

TEST(Weighing, OpeningNormalisesTheScenarioWeights) {
  Store st = TwoClusters();
  st.Criteria[1].Pref[1].Weight = 2;
  st.Criteria[2].Pref[1].Weight = 2;
  st.Criteria[3].Pref[1].Weight = 4;
  st.Criteria[4].Active = false;  // its weight is not read
  st.Criteria[4].Pref[1].Weight = 100;
  WeighState ws;
  WeighReset(ws, st, 1);
  EXPECT_DOUBLE_EQ(ws.CritAbsW[1], 0.25);
  EXPECT_DOUBLE_EQ(ws.CritAbsW[3], 0.5);
  EXPECT_DOUBLE_EQ(ws.CritAbsW[4], 0);
  EXPECT_DOUBLE_EQ(ws.ClusterAbsW[1], 0.5);
  EXPECT_DOUBLE_EQ(ws.GroupLocW[3], 0.5);
}

// Absolute mode, "%": the typed row takes its share of the unlocked weight,
// the other unlocked rows keep their proportions of the rest.
TEST(Weighing, TypedPercentRespectsLocks) {
  struct Case {
    const char* name;
    std::vector<double> weights;
    int locked;  // criterion id, 0 none
    double typed;
    std::vector<double> want;
  };
  const Case cases[] = {
      {"second locked", {5, 3, 2}, 2, 60, {0.6, 0.3, 0.1}},
      {"capped at the unlocked weight", {5, 3, 2}, 2, 90, {0.7, 0.3, 0.0}},
      {"no lock", {5, 3, 2}, 0, 50, {0.5, 0.3, 0.2}},
      // The typed row held all the unlocked weight: the rest is shared
      // equally among the other unlocked rows.
      {"row held it all", {7, 3, 0, 0}, 2, 50, {0.5, 0.3, 0.1, 0.1}},
      // No other unlocked row: the row keeps what the locks leave.
      {"nothing else unlocked", {7, 3}, 2, 50, {0.7, 0.3}},
  };
  for (const Case& k : cases) {
    Store st = MakeStore(3, static_cast<int>(k.weights.size()), 1);
    for (std::size_t c = 0; c < k.weights.size(); ++c)
      st.Criteria[c + 1].Pref[1].Weight = k.weights[c];
    WeighState ws;
    WeighReset(ws, st, 1);
    WeighToAbsolute(ws, st);
    if (k.locked) WeighSetLock(ws, CritRow(ws, k.locked), true);
    ASSERT_TRUE(WeighTypeValue(ws, st, CritRow(ws, 1), k.typed)) << k.name;
    double sum = 0;
    for (std::size_t c = 0; c < k.want.size(); ++c) {
      EXPECT_NEAR(ws.CritAbsW[c + 1], k.want[c], 1e-12) << k.name << " c" << c + 1;
      EXPECT_TRUE(std::isfinite(ws.CritAbsW[c + 1]));
      sum += ws.CritAbsW[c + 1];
    }
    EXPECT_NEAR(sum, 1, 1e-12) << k.name;
  }
}

TEST(Weighing, BadValuesAndLockedRowsAreRefused) {
  Store st = Flat({5, 3, 2});
  const TLocaleEntry fmt = PlainFormat();
  WeighState ws;
  WeighReset(ws, st, 1);
  WeighToAbsolute(ws, st);
  const WeighState before = ws;
  auto same = [&] { return ws.CritAbsW == before.CritAbsW && ws.CritLocW == before.CritLocW; };
  for (const char* text : {"120", "-1", "abc", "", "12abc"})
    EXPECT_FALSE(WeighTypeText(ws, st, CritRow(ws, 1), text, fmt)) << text;
  EXPECT_FALSE(WeighTypeValue(ws, st, CritRow(ws, 1), std::nan("")));
  // Absolute mode edits criterion rows only.
  EXPECT_FALSE(WeighTypeValue(ws, st, RowOf(ws, WeighRowKind::Group, 0), 10));
  WeighSetLock(ws, CritRow(ws, 2), true);
  EXPECT_FALSE(WeighTypeValue(ws, st, CritRow(ws, 2), 10));
  EXPECT_FALSE(WeighStep(ws, st, CritRow(ws, 2), +1));
  EXPECT_TRUE(same());
  EXPECT_TRUE(WeighTypeText(ws, st, CritRow(ws, 1), "40", fmt));
}

TEST(Weighing, StepsStarsAndModes) {
  Store st = TwoClusters();
  WeighState ws;
  WeighReset(ws, st, 1);
  // "%" in hierarchical mode refuses cluster rows; "0-100" takes them.
  const int k1 = RowOf(ws, WeighRowKind::Cluster, 1);
  EXPECT_FALSE(WeighTypeValue(ws, st, k1, 30));
  WeighSetLock(ws, CritRow(ws, 1), true);
  WeighCycleMode(ws);  // leaving "%" clears the locks
  EXPECT_EQ(ws.WeighInputMode, kWeighStars);
  EXPECT_FALSE(ws.WeighRows[CritRow(ws, 1)].Locked);
  WeighCycleMode(ws);
  EXPECT_EQ(ws.WeighInputMode, kWeighLocal);
  WeighEqualize(ws, st);
  EXPECT_TRUE(WeighTypeValue(ws, st, k1, 100));  // ClusterLocW 1 against 0.5
  EXPECT_DOUBLE_EQ(ws.ClusterLocW[1], 1);
  EXPECT_NEAR(ws.CritAbsW[1] + ws.CritAbsW[2], 2.0 / 3, 1e-12);
  // "+" and "-" move the shown local value by one.
  EXPECT_TRUE(WeighStep(ws, st, CritRow(ws, 3), +1));
  EXPECT_DOUBLE_EQ(ws.CritLocW[3], 0.51);
  EXPECT_TRUE(WeighStep(ws, st, CritRow(ws, 3), -1));
  EXPECT_DOUBLE_EQ(ws.CritLocW[3], 0.5);
  // Stars store rating x 20 %.
  WeighCycleMode(ws);
  WeighCycleMode(ws);
  EXPECT_TRUE(WeighStars(ws, st, CritRow(ws, 4), 0));
  EXPECT_DOUBLE_EQ(ws.CritAbsW[4], 0);
  EXPECT_DOUBLE_EQ(ws.CritAbsW[3], 1.0 / 3);
  EXPECT_DOUBLE_EQ(WeighRowValue(ws, ws.WeighRows[CritRow(ws, 3)]), 3);  // 0.5 x 5, rounded
}

// "Igualar" in absolute mode shares the weight among the own-active
// criteria, whatever their groups: an inactive group leaves fewer effective
// criteria but the shares must still sum to 1.
TEST(Weighing, EqualizeCountsOwnActiveRows) {
  Store st = TwoClusters();
  st.CritCats[3].Active = false;  // criteria 3 and 4 no longer count as active
  st.Criteria[2].Active = false;
  RebuildActive(st);
  ASSERT_EQ(st.NcActive, 1);
  WeighState ws;
  WeighReset(ws, st, 1);
  WeighToAbsolute(ws, st);
  WeighEqualize(ws, st);
  EXPECT_DOUBLE_EQ(ws.CritAbsW[1], 1.0 / 3);
  EXPECT_DOUBLE_EQ(ws.CritAbsW[2], 0);
  EXPECT_DOUBLE_EQ(ws.CritAbsW[3], 1.0 / 3);
  EXPECT_DOUBLE_EQ(ws.ClusterAbsW[2], 2.0 / 3);
}

TEST(Weighing, ApplyWritesOwnActiveCriteriaOnly) {
  Store st = TwoClusters();
  st.Criteria[3].Active = false;
  st.Criteria[3].Pref[1].Weight = 7;
  WeighState ws;
  WeighReset(ws, st, 1);
  WeighEqualize(ws, st);  // hierarchical: the inactive criterion gets a share too
  ASSERT_GT(ws.CritAbsW[3], 0);
  ws.CritAbsW[4] = std::numeric_limits<double>::quiet_NaN();
  st.Criteria[4].Pref[1].Weight = 9;
  const Change ch = ApplyWeighing(st, ws, 1);
  EXPECT_EQ(ch.Kind, ChangeKind::Weights);
  EXPECT_DOUBLE_EQ(st.Criteria[1].Pref[1].Weight, 25);
  EXPECT_DOUBLE_EQ(st.Criteria[2].Pref[1].Weight, 25);
  EXPECT_DOUBLE_EQ(st.Criteria[3].Pref[1].Weight, 7);
  EXPECT_DOUBLE_EQ(st.Criteria[4].Pref[1].Weight, 9);
  // The aggregate has no weights; a second apply has nothing to change.
  EXPECT_FALSE(ApplyWeighing(st, ws, 0));
  EXPECT_FALSE(ApplyWeighing(st, ws, 1));
}

// A store of random evaluations and weights, computed.
Store Computed(int na, int nc, int ns, unsigned seed) {
  Store st = MakeStore(na, nc, ns);
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> u(0, 100);
  for (int c = 1; c <= nc; ++c)
    for (int s = 1; s <= ns; ++s) {
      st.Criteria[c].Pref[s] = enginetest::Params(1 + c % 6, 5, 20, 10, c % 2 == 0, true, 1 + c);
      for (int a = 1; a <= na; ++a) enginetest::Cell(st, c, a, s).Value = std::round(u(rng));
    }
  Compute(st, -1, -1);
  return st;
}

TEST(WeightPresets, ApplyRecomputesTheScenarioAndTheAggregateOnly) {
  Store st = Computed(12, 4, 2, 7);
  st.Presets[3].W[1] = 10;
  st.Presets[3].W[2] = 0;
  st.Presets[3].W[3] = 30;
  st.Presets[3].W[4] = 60;
  const std::vector<TEvalCell> cells = st.Cells;
  const Store before = st;

  const Change ch = ApplyPreset(st, 3, 1);
  ASSERT_EQ(ch.Kind, ChangeKind::Weights);
  ComputeAfterChange(st, ch);
  for (int c = 1; c <= 4; ++c) EXPECT_EQ(st.Criteria[c].Pref[1].Weight, st.Presets[3].W[c]);
  EXPECT_EQ(st.Criteria[1].Pref[2].Weight, before.Criteria[1].Pref[2].Weight);
  // No unicriterion flow moves, bit for bit.
  ASSERT_EQ(st.Cells.size(), cells.size());
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const TEvalCell &x = st.Cells[i], &y = cells[i];
    ASSERT_TRUE(x.UniPhiPlus == y.UniPhiPlus && x.UniPhi == y.UniPhi &&
                x.UniAdviserPhi == y.UniAdviserPhi && x.UniSortPhiPlus == y.UniSortPhiPlus &&
                x.UniSortPhi == y.UniSortPhi)
        << i;
  }
  bool moved1 = false, moved0 = false;
  for (int a = 1; a <= st.Na; ++a) {
    EXPECT_EQ(st.Phi[a][2], before.Phi[a][2]);
    moved1 |= st.Phi[a][1] != before.Phi[a][1];
    moved0 |= st.Phi[a][0] != before.Phi[a][0];
  }
  EXPECT_TRUE(moved1);
  EXPECT_TRUE(moved0);
  // What the full computation gives, the reference order included.
  Store full = st;
  Compute(full, -1, -1);
  for (int a = 1; a <= st.Na; ++a)
    for (int s = 0; s <= 2; ++s) EXPECT_EQ(st.Phi[a][s], full.Phi[a][s]);
  for (int p = 1; p <= st.Na; ++p)
    for (int s = 0; s <= 2; ++s) EXPECT_EQ(st.RefOrder[p][s], full.RefOrder[p][s]);

  // The aggregate, a bad preset, nothing new: refused.
  EXPECT_FALSE(ApplyPreset(st, 3, 0));
  EXPECT_FALSE(ApplyPreset(st, 6, 1));
  EXPECT_FALSE(ApplyPreset(st, 3, 1));
}

TEST(WeightPresets, UpdateCapturesTheWalkedShares) {
  struct Case {
    const char* name;
    std::vector<double> weights;
    std::vector<bool> active;
    double walk;  // factor on the first criterion's dimension weight
    std::vector<double> want;
  };
  const Case cases[] = {
      {"plain shares", {1, 3, 4}, {true, true, true}, 1, {12.5, 37.5, 50}},
      {"inactive gets 0", {1, 3, 4}, {true, false, true}, 1, {20, 0, 80}},
      {"walked dimension", {1, 3, 4}, {true, true, true}, 2, {25, 37.5, 50}},
  };
  for (const Case& k : cases) {
    Store st = MakeStore(4, 3, 1);
    for (int c = 1; c <= 3; ++c) {
      st.Criteria[c].Pref[1].Weight = k.weights[c - 1];
      st.Criteria[c].Active = k.active[c - 1];
      st.Presets[2].W[c] = -5;
    }
    Compute(st, -1, -1);
    st.DimWeight[st.Criteria[1].DimID][1] *= k.walk;
    EXPECT_EQ(UpdatePreset(st, 2, 1, "Mi preset").Kind, ChangeKind::Names);
    EXPECT_EQ(st.Presets[2].Name, "Mi preset");
    for (int c = 1; c <= 3; ++c) EXPECT_NEAR(st.Presets[2].W[c], k.want[c - 1], 1e-9) << k.name;
  }
}

TEST(WeightPresets, UpdateEdges) {
  // A criterion outside every dimension (its group inactive) keeps its plain
  // share; a dimension of zero base weight shares its walked weight.
  Store st = TwoClusters();
  st.CritCats[1].Active = false;
  for (int c = 1; c <= 4; ++c) st.Criteria[c].Pref[1].Weight = c == 4 ? 0 : 1;
  Compute(st, -1, -1);
  ASSERT_EQ(st.Criteria[1].DimID, 0);
  const int d4 = st.Criteria[4].DimID;
  ASSERT_GT(d4, 0);
  ASSERT_EQ(st.DimWeightBase[d4][1], 0);
  st.DimWeight[d4][1] = 0.2;
  UpdatePreset(st, 1, 1, "p");
  EXPECT_NEAR(st.Presets[1].W[1], 100.0 / 3, 1e-9);
  EXPECT_NEAR(st.Presets[1].W[4], 20, 1e-9);
  for (int c = 1; c <= 4; ++c) EXPECT_TRUE(std::isfinite(st.Presets[1].W[c]));

  // No weight at all: the name only.
  for (int c = 1; c <= 4; ++c) st.Criteria[c].Pref[1].Weight = 0;
  st.Presets[1].W[2] = 42;
  UpdatePreset(st, 1, 1, "q");
  EXPECT_EQ(st.Presets[1].Name, "q");
  EXPECT_EQ(st.Presets[1].W[2], 42);
  EXPECT_FALSE(UpdatePreset(st, 1, 0, "r"));
  EXPECT_EQ(st.Presets[1].Name, "q");
}

}  // namespace
}  // namespace orv
