// Weight stability intervals and walking weights.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include "engine/compute.h"
#include "engine_fixture.h"
#include "engine/sensitivity.h"
#include "model/defaults.h"
#include "model/store.h"

namespace orv {
namespace {

// na actions, nc criteria (one dimension each), ns scenarios, every weight 1.
Store MakeProblem(int na, int nc, int ns) { return enginetest::MakeStore(na, nc, ns); }

// Sets the unicriterion net flows of criterion c in scenario s directly, so
// that the dimension flows are known exactly; then the dimensions, flows
// and rankings are rebuilt from them.
void SetUniFlows(Store& st, int c, int s, std::initializer_list<double> phis) {
  int a = 1;
  for (double phi : phis) {
    TEvalCell& cell = st.Cells[FlatIndex(st, c, a++, s)];
    cell.UniPhi = phi;
    cell.UniPhiPlus = std::max(phi, 0.0) + 0.125;
    cell.UniAdviserPhi = phi / 2;
  }
}

// A problem with real evaluations, random weights and thresholds.
Store RandomProblem(std::mt19937& rng, int na, int nc, int ns) {
  Store st = MakeProblem(na, nc, ns);
  std::uniform_real_distribution<double> value(0, 100), weight(0.5, 5);
  std::uniform_int_distribution<int> fn(1, 6);
  for (int c = 1; c <= nc; ++c)
    for (int s = 1; s <= ns; ++s) {
      TPrefParams& t = st.Criteria[c].Pref[s];
      t.PrefFn = static_cast<PrefFunction>(fn(rng));
      t.Q = 5;
      t.P = 30;
      t.S = 15;
      t.Min = (c + s) % 3 == 0;
      t.Weight = weight(rng);
      for (int a = 1; a <= na; ++a) st.Cells[FlatIndex(st, c, a, s)].Value = value(rng);
    }
  for (int s = 1; s <= ns; ++s) st.Scenarios[s].Weight = 1 + s;
  Compute(st, -1, -1);
  return st;
}

std::vector<int> OrderOf(const Store& st, int s) {
  std::vector<int> v;
  for (int p = 1; p <= st.NaActive; ++p) v.push_back(st.Order[p][s]);
  return v;
}

std::vector<double> WeightsOf(const Store& st, int s) {
  std::vector<double> w;
  for (int j = 1; j <= st.NDims; ++j) w.push_back(st.DimWeight[j][s]);
  return w;
}

void SetWeights(Store& st, int s, const std::vector<double>& w) {
  for (int j = 1; j <= st.NDims; ++j) st.DimWeight[j][s] = w[j - 1];
}

// The net flow of every active action as the weighted mean of the dimension
// flows with the present working weights.
double MeanOfDims(const Store& st, int a, int s) {
  double sum = 0, total = 0;
  for (int j = 1; j <= st.NDims; ++j) {
    sum += st.DimWeight[j][s] * st.DimPhi[FlatIndex(st, j, a, s)];
    total += st.DimWeight[j][s];
  }
  return sum / total;
}

// ---------------------------------------------------------------------------
// Stability intervals

// Three actions on two criteria of equal weight:
//   a1: (0.5, 0)  -> 0.25      a2: (-0.5, 0.6) -> 0.05      a3: (0, -0.6) -> -0.3
// On dimension 1 the lines a1/a2 cross at 0.6 / 1.6 = 0.375 and a2/a3 at
// 1.2 / 1.7 = 12/17; a1 and a3 never cross. Dimension 2 is the mirror image.
Store ThreeActions() {
  Store st = MakeProblem(3, 2, 1);
  SetUniFlows(st, 1, 1, {0.5, -0.5, 0});
  SetUniFlows(st, 2, 1, {0, 0.6, -0.6});
  ComputeAfterUniFlows(st);
  return st;
}

TEST(SensitivityInterval, HandComputedThreeActions) {
  const Store st = ThreeActions();
  ASSERT_EQ(OrderOf(st, 1), (std::vector<int>{1, 2, 3}));
  struct Case {
    int dim, level;
    double lo, hi;
    int usedDim, usedLevel;
  };
  const Case cases[] = {
      {1, 3, 0.375, 12.0 / 17, 1, 3},  {1, 2, 0.375, 12.0 / 17, 1, 2},
      {1, 1, 0.375, 1, 1, 1},          {2, 3, 5.0 / 17, 0.625, 2, 3},
      {2, 1, 0, 0.625, 2, 1},          {2, 0, 0, 0.625, 2, 1},  // level clamped up
      {2, 99, 5.0 / 17, 0.625, 2, 3},  {7, 3, 5.0 / 17, 0.625, 2, 3},  // clamped down
      {-1, 3, 0.375, 12.0 / 17, 1, 3},
  };
  for (const Case& c : cases) {
    const StabilityResult r = CalcIt(st, 1, c.dim, c.level);
    SCOPED_TRACE("dim " + std::to_string(c.dim) + " level " + std::to_string(c.level));
    EXPECT_EQ(r.Dim, c.usedDim);
    EXPECT_EQ(r.Level, c.usedLevel);
    EXPECT_DOUBLE_EQ(r.Weight, 0.5);
    EXPECT_NEAR(r.Lo, c.lo, 1e-15);
    EXPECT_NEAR(r.Hi, c.hi, 1e-15);
  }
  // The lines themselves: rest flow = the other criterion, criterion flow = its own.
  const StabilityResult r = CalcIt(st, 1, 1);
  ASSERT_EQ(r.Lines.size(), 3u);
  const double rest[] = {0, 0.6, -0.6}, crit[] = {0.5, -0.5, 0};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(r.Lines[i].Action, i + 1);
    EXPECT_NEAR(r.Lines[i].Rest, rest[i], 1e-15);
    EXPECT_NEAR(r.Lines[i].Crit, crit[i], 1e-15);
  }
}

TEST(SensitivityInterval, WindowStateIsClampedInPlace) {
  const Store st = ThreeActions();
  StabilityState view;
  view.Dim = 5;
  view.Level = -3;
  const StabilityResult r = CalcIt(st, 4, view);  // scenario 4 does not exist
  EXPECT_EQ(view.Dim, 2);
  EXPECT_EQ(view.Level, 1);
  EXPECT_EQ(r.Scenario, 1);
  EXPECT_NEAR(r.Hi, 0.625, 1e-15);
}

TEST(SensitivityInterval, OneRankedActionKeepsTheWholeRange) {
  Store st = ThreeActions();
  st.Actions[1].Active = false;
  st.Actions[3].Active = false;
  ComputeAfterUniFlows(st);
  ASSERT_EQ(st.NaActive, 1);
  for (int dim : {1, 2}) {
    const StabilityResult r = CalcIt(st, 1, dim);
    EXPECT_EQ(r.Lo, 0);
    EXPECT_EQ(r.Hi, 1);
    EXPECT_EQ(r.Level, 1);
    EXPECT_EQ(r.Lines.size(), 1u);
  }
}

TEST(SensitivityInterval, CrossingAtTheCurrentWeightCollapsesIt) {
  // Tied at w = 0.5 with opposite criterion flows: the lines cross exactly
  // there, and a third action crossing elsewhere cannot reopen it.
  Store st = MakeProblem(3, 2, 1);
  SetUniFlows(st, 1, 1, {0.5, -0.5, 0.25});
  SetUniFlows(st, 2, 1, {-0.5, 0.5, -0.875});
  ComputeAfterUniFlows(st);
  ASSERT_EQ(OrderOf(st, 1), (std::vector<int>{1, 2, 3}));
  const StabilityResult r = CalcIt(st, 1, 1);
  EXPECT_EQ(r.Lo, 0.5);
  EXPECT_EQ(r.Hi, 0.5);
  // Only the best action checked: a1 against a2 still collapses it.
  EXPECT_EQ(CalcIt(st, 1, 1, 1).Hi, 0.5);
}

TEST(SensitivityInterval, DimensionHoldingTheWholeWeight) {
  // The rest flow is the criterion flow itself: flat lines, nothing crosses,
  // and nothing of another dimension's lines is left over.
  Store st = ThreeActions();
  st.Criteria[2].Pref[1].Weight = 0;
  ComputeAfterUniFlows(st);
  ASSERT_EQ(st.DimWeight[1][1], 1);
  const StabilityResult r = CalcIt(st, 1, 1);
  EXPECT_EQ(r.Weight, 1);
  EXPECT_EQ(r.Lo, 0);
  EXPECT_EQ(r.Hi, 1);
  const double crit[] = {0.5, 0, -0.5};  // ranking a1, a3, a2
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(r.Lines[i].Crit, crit[i]);
    EXPECT_EQ(r.Lines[i].Rest, crit[i]);
  }
}

TEST(SensitivityInterval, TiesWithinRoundingAreTiesWhateverTheLastBit) {
  // Two actions on two dimensions of weight 0.5. Flows that are equal on
  // paper but a few bits apart must neither narrow the interval to a
  // rounding artefact nor depend on which way the bits fell.
  struct Case {
    const char* what;
    double phi1, phi2, crit1, crit2;
    double lo, hi;
  };
  const double up = std::nextafter(0.3, 1.0), down = std::nextafter(0.3, 0.0);
  const double c2 = std::nextafter(-0.2, 1.0);
  const Case cases[] = {
      {"equal flows, exact", 0.3, 0.3, 0.5, 0.1, 0.5, 0.5},
      {"equal flows, a2 one bit up", 0.3, up, 0.5, 0.1, 0.5, 0.5},
      {"equal flows, a2 one bit down", 0.3, down, 0.5, 0.1, 0.5, 0.5},
      {"equal dimension flows, exact", 0.5, 0.1, -0.2, -0.2, 0, 1},
      {"equal dimension flows, one bit apart", 0.5, 0.1, -0.2, c2, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Store st = MakeProblem(2, 2, 1);
    SetUniFlows(st, 1, 1, {0.5, -0.5});
    SetUniFlows(st, 2, 1, {-0.5, 0.5});
    ComputeAfterUniFlows(st);
    st.Order[1][1] = 1;
    st.Order[2][1] = 2;
    st.Phi[1][1] = c.phi1;
    st.Phi[2][1] = c.phi2;
    st.DimPhi[FlatIndex(st, 1, 1, 1)] = c.crit1;
    st.DimPhi[FlatIndex(st, 1, 2, 1)] = c.crit2;
    const StabilityResult r = CalcIt(st, 1, 1);
    EXPECT_EQ(r.Lo, c.lo);
    EXPECT_EQ(r.Hi, c.hi);
  }
}

TEST(SensitivityInterval, ZeroWeightDimensionHasItsOwnLines) {
  // A criterion weighing 0 still has flows of its own: its lines end at them
  // rather than all at 0.
  Store st = ThreeActions();
  st.Criteria[2].Pref[1].Weight = 0;
  ComputeAfterUniFlows(st);
  const StabilityResult r = CalcIt(st, 1, 2);
  EXPECT_EQ(r.Weight, 0);
  const double crit[] = {0, -0.6, 0.6};  // ranking a1, a3, a2
  for (int i = 0; i < 3; ++i) EXPECT_EQ(r.Lines[i].Crit, crit[i]) << i;
}

// Net flow of the action at ranked position i when the dimension weighs x.
double FlowAt(const StabilityResult& r, int i, double x) {
  return x * r.Lines[i].Crit + (1 - x) * r.Lines[i].Rest;
}

// Whether the first `level` positions keep their order at weight x.
bool KeepsTopOrder(const StabilityResult& r, int level, double x) {
  const int n = static_cast<int>(r.Lines.size());
  for (int j = 1; j < level; ++j)
    if (FlowAt(r, j - 1, x) < FlowAt(r, j, x)) return false;
  for (int j = level + 1; j <= n; ++j)
    if (FlowAt(r, level - 1, x) < FlowAt(r, j - 1, x)) return false;
  return true;
}

TEST(SensitivityInterval, RandomProblemsAgainstTheLines) {
  // Inside the interval the first L positions keep their order; just past a
  // bound that is not 0 or 1 they do not; lowering L only widens it.
  std::mt19937 rng(7);
  for (int trial = 0; trial < 30; ++trial) {
    const Store st = RandomProblem(rng, 7, 4, 2);
    for (int s = 0; s <= st.Ns; ++s) {
      for (int dim = 1; dim <= st.NDims; ++dim) {
        double prevLo = 2, prevHi = -1;
        for (int level = st.NaActive; level >= 1; --level) {
          const StabilityResult r = CalcIt(st, s, dim, level);
          SCOPED_TRACE("trial " + std::to_string(trial) + " s " + std::to_string(s) +
                       " dim " + std::to_string(dim) + " L " + std::to_string(level));
          ASSERT_LE(r.Lo, r.Weight);
          ASSERT_GE(r.Hi, r.Weight);
          // At the current weight the lines give the ranking's flows.
          for (int i = 0; i < st.NaActive; ++i)
            ASSERT_NEAR(FlowAt(r, i, r.Weight), st.Phi[r.Lines[i].Action][s], 1e-12);
          for (int k = 1; k < 20; ++k) {
            const double x = r.Lo + (r.Hi - r.Lo) * k / 20.0;
            EXPECT_TRUE(KeepsTopOrder(r, level, x)) << x;
          }
          if (r.Lo > 0) { EXPECT_FALSE(KeepsTopOrder(r, level, r.Lo - 1e-7)); }
          if (r.Hi < 1) { EXPECT_FALSE(KeepsTopOrder(r, level, r.Hi + 1e-7)); }
          if (prevLo <= 1) {
            EXPECT_LE(r.Lo, prevLo);
            EXPECT_GE(r.Hi, prevHi);
          }
          prevLo = r.Lo;
          prevHi = r.Hi;
        }
      }
    }
  }
}

// ---------------------------------------------------------------------------
// Walking weights

// Three dimensions with reference weights 0.2, 0.3, 0.5 in scenario 1.
Store ThreeDims() {
  Store st = MakeProblem(4, 3, 1);
  st.Criteria[1].Pref[1].Weight = 2;
  st.Criteria[2].Pref[1].Weight = 3;
  st.Criteria[3].Pref[1].Weight = 5;
  SetUniFlows(st, 1, 1, {0.75, -0.25, 0.5, -1});
  SetUniFlows(st, 2, 1, {-0.5, 0.5, 0.25, -0.25});
  SetUniFlows(st, 3, 1, {0, 0.25, -0.75, 0.5});
  ComputeAfterUniFlows(st);
  return st;
}

TEST(SensitivityWalk, WeightsAfterOneMove) {
  struct Case {
    const char* what;
    std::vector<double> start;
    std::vector<int> locked;
    int k, pos;
    WalkOutcome outcome;
    std::vector<double> expect;
  };
  const Case cases[] = {
      {"others keep their proportions", {0.2, 0.3, 0.5}, {}, 1, 60, WalkOutcome::Walked,
       {0.6, 0.15, 0.25}},
      {"capped at what the locked leave", {0.2, 0.3, 0.5}, {3}, 1, 80, WalkOutcome::Walked,
       {0.5, 0, 0.5}},
      {"every other dimension locked", {0.2, 0.3, 0.5}, {2, 3}, 1, 90, WalkOutcome::Walked,
       {0.2, 0.3, 0.5}},
      {"every other locked, moving down", {0.2, 0.3, 0.5}, {2, 3}, 1, 5, WalkOutcome::Walked,
       {0.05, 0.3, 0.5}},
      // Nobody to share with, so no restore either: the locked weights stay
      // where the walk left them, and the weights may sum below 1.
      {"every other locked, off the reference", {0.5, 0.2, 0.3}, {2, 3}, 1, 10,
       WalkOutcome::Walked, {0.1, 0.2, 0.3}},
      {"already at the rounded position", {0.204, 0.296, 0.5}, {}, 1, 20,
       WalkOutcome::Unchanged, {0.204, 0.296, 0.5}},
      {"locked dimension does not move", {0.2, 0.3, 0.5}, {1}, 1, 70, WalkOutcome::Repaint,
       {0.2, 0.3, 0.5}},
      // The others hold nothing: the reference weights come back first, and
      // the free weight is worked out again from the restored locked weight.
      {"restore, free weight recomputed", {0.6, 0.4, 0}, {2}, 1, 50, WalkOutcome::Walked,
       {0.5, 0.3, 0.2}},
      {"restore without locks", {1, 0, 0}, {}, 1, 40, WalkOutcome::Walked, {0.4, 0.225, 0.375}},
      {"position clamped to 100", {0.2, 0.3, 0.5}, {}, 2, 250, WalkOutcome::Walked, {0, 1, 0}},
      {"position clamped to 0", {0.2, 0.3, 0.5}, {}, 3, -9, WalkOutcome::Walked, {0.4, 0.6, 0}},
      {"dimension clamped to the last", {0.2, 0.3, 0.5}, {}, 8, 0, WalkOutcome::Walked,
       {0.4, 0.6, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Store st = ThreeDims();
    SetWeights(st, 1, c.start);
    for (int j : c.locked) st.DimLocked[j] = 1;
    WalkRecalc(st);
    const Store before = st;
    EXPECT_EQ(WalkStep(st, 1, c.k, c.pos), c.outcome);
    const std::vector<double> w = WeightsOf(st, 1);
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(w[j], c.expect[j], 1e-15) << "dimension " << j + 1;
    if (c.outcome != WalkOutcome::Walked) {
      EXPECT_EQ(w, c.start);
      for (int a = 1; a <= st.Na; ++a) EXPECT_EQ(st.Phi[a][1], before.Phi[a][1]);
    }
    for (int a = 1; a <= st.Na; ++a) EXPECT_NEAR(st.Phi[a][1], MeanOfDims(st, a, 1), 1e-15);
  }
}

TEST(SensitivityWalk, ReferenceWeightsWithNothingForTheOthers) {
  // Even the reference leaves the other dimensions nothing: they share the
  // rest equally instead of leaving part of the weight unassigned.
  Store st = ThreeDims();
  st.Criteria[2].Pref[1].Weight = 0;
  st.Criteria[3].Pref[1].Weight = 0;
  ComputeAfterUniFlows(st);
  ASSERT_EQ(WeightsOf(st, 1), (std::vector<double>{1, 0, 0}));
  EXPECT_EQ(WalkStep(st, 1, 1, 40), WalkOutcome::Walked);
  EXPECT_EQ(WeightsOf(st, 1), (std::vector<double>{0.4, 0.3, 0.3}));
}

TEST(SensitivityWalk, RestoreReachesEveryScenario) {
  // Restoring before a walk step brings back the reference weights of every scenario
  // index; without it a walk touches only its own scenario.
  Store st = MakeProblem(3, 3, 2);
  for (int s = 1; s <= 2; ++s) {
    SetUniFlows(st, 1, s, {0.5, 0, -0.5});
    SetUniFlows(st, 2, s, {-0.5, 0.5, 0});
    SetUniFlows(st, 3, s, {0, -0.5, 0.5});
  }
  ComputeAfterUniFlows(st);
  const std::vector<double> third(3, 1.0 / 3);
  ASSERT_EQ(WeightsOf(st, 2), third);

  ASSERT_EQ(WalkStep(st, 1, 1, 100), WalkOutcome::Walked);
  ASSERT_EQ(WeightsOf(st, 1), (std::vector<double>{1, 0, 0}));
  SetWeights(st, 2, {0.5, 0.25, 0.25});
  SetWeights(st, 0, {0.5, 0.25, 0.25});
  ASSERT_EQ(WalkStep(st, 1, 1, 60), WalkOutcome::Walked);  // restore, then walk
  EXPECT_EQ(WeightsOf(st, 2), third);
  EXPECT_EQ(WeightsOf(st, 0), third);
  EXPECT_NEAR(st.DimWeight[1][1], 0.6, 1e-15);
  EXPECT_NEAR(st.DimWeight[2][1], 0.2, 1e-15);
  EXPECT_NEAR(st.DimWeight[3][1], 0.2, 1e-15);
}

TEST(SensitivityWalk, RandomWalksKeepTheWeightsConsistent) {
  std::mt19937 rng(11);
  for (int trial = 0; trial < 20; ++trial) {
    Store st = RandomProblem(rng, 6, 5, 2);
    const int d = st.NDims, s = 1 + trial % 2;
    std::uniform_int_distribution<int> dim(1, d), pos(0, 100), coin(0, 3);
    for (int step = 0; step < 60; ++step) {
      if (coin(rng) == 0) {
        const int j = dim(rng);
        st.DimLocked[j] = !st.DimLocked[j];
      }
      const std::vector<double> before = WeightsOf(st, s);
      const int k = dim(rng);
      const WalkOutcome out = WalkStep(st, s, k, pos(rng));
      const std::vector<double> w = WeightsOf(st, s);
      double sum = 0;
      bool othersFree = false, restored = false;
      for (int j = 1; j <= d; ++j) {
        sum += w[j - 1];
        EXPECT_GE(w[j - 1], 0);
        if (j != k && !st.DimLocked[j]) othersFree = true;
        if (st.DimLocked[j] && w[j - 1] != before[j - 1]) {
          // A locked weight moves only back to its reference.
          EXPECT_EQ(w[j - 1], st.DimWeightBase[j][s]);
          restored = true;
        }
      }
      if (out != WalkOutcome::Walked) { EXPECT_EQ(w, before); }
      if (st.DimLocked[k]) { EXPECT_EQ(w, before); }
      EXPECT_LE(sum, 1 + 1e-12);
      if (out == WalkOutcome::Walked && (othersFree || restored)) { EXPECT_NEAR(sum, 1, 1e-12); }
      for (int a = 1; a <= st.Na; ++a) ASSERT_NEAR(st.Phi[a][s], MeanOfDims(st, a, s), 1e-12);
    }
  }
}

TEST(SensitivityWalk, TrackPositionRoundsHalvesToEven) {
  Store st = ThreeDims();
  SetWeights(st, 1, {0.125, 0.375, 0.5});  // 12.5 and 37.5 exactly
  EXPECT_EQ(WalkTrackPos(st, 1, 1), 12);
  EXPECT_EQ(WalkTrackPos(st, 1, 2), 38);
  EXPECT_EQ(WalkTrackPos(st, 1, 9), 50);  // clamped to dimension 3
  EXPECT_EQ(WalkStep(st, 1, 1, 12), WalkOutcome::Unchanged);
  EXPECT_EQ(WalkStep(st, 1, 1, 13), WalkOutcome::Walked);
}

TEST(SensitivityWalkRecalc, UnchangedWeightsReproduceTheFullComputation) {
  std::mt19937 rng(3);
  for (int trial = 0; trial < 10; ++trial) {
    Store st = RandomProblem(rng, 9, 5, 3);
    // Group two criteria into one dimension, and switch off an action and
    // a criterion, so that the dimensions are not simply the criteria.
    st.LastCritCat = 1;
    st.CritCats[1] = st.CritCats[0];
    st.CritCats[1].Grouped = true;
    st.Criteria[2].CatID = st.Criteria[4].CatID = 1;
    st.Actions[3].Active = false;
    st.Criteria[5].Active = false;
    // Different weight totals per scenario: the aggregate must not favour
    // the scenario with the larger numbers.
    for (int c = 1; c <= st.Nc; ++c) st.Criteria[c].Pref[1].Weight *= 7;
    Compute(st, -1, -1);
    const Store full = st;
    WalkRecalc(st);
    for (int s = 0; s <= st.Ns; ++s) {
      for (int a = 1; a <= st.Na; ++a) {
        if (!ActionEffActive(st, a)) continue;
        EXPECT_NEAR(st.Phi[a][s], full.Phi[a][s], 1e-12);
        EXPECT_NEAR(st.PhiPlus[a][s], full.PhiPlus[a][s], 1e-12);
        EXPECT_NEAR(st.PhiMinus[a][s], full.PhiMinus[a][s], 1e-12);
        EXPECT_NEAR(st.AdviserPhi[a][s], full.AdviserPhi[a][s], 1e-12);
      }
      EXPECT_EQ(OrderOf(st, s), OrderOf(full, s));
    }
  }
}

TEST(SensitivityWalkRecalc, ScenarioWithoutWeightKeepsItsFlows) {
  Store st = ThreeDims();
  for (int j = 1; j <= 3; ++j) st.DimWeight[j][1] = 0;
  const Store before = st;
  WalkRecalc(st);
  for (int a = 1; a <= st.Na; ++a) EXPECT_EQ(st.Phi[a][1], before.Phi[a][1]);
}

TEST(SensitivityWalk, WalkingAZeroWeightEqualsTypingTheWeight) {
  // Criterion 3 weighs 0. Walking it to 50 % must give the flows that typing
  // the weight that makes it half the total gives.
  for (bool grouped : {false, true}) {
    SCOPED_TRACE(grouped ? "dimension of two zero-weight criteria" : "one criterion");
    Store st = MakeProblem(4, 4, 1);
    SetUniFlows(st, 1, 1, {0.75, -0.25, 0.5, -1});
    SetUniFlows(st, 2, 1, {-0.5, 0.5, 0.25, -0.25});
    SetUniFlows(st, 3, 1, {0, 0.25, -0.75, 0.5});
    SetUniFlows(st, 4, 1, {0.5, -0.75, 0.25, 0});
    st.Criteria[1].Pref[1].Weight = 1;
    st.Criteria[2].Pref[1].Weight = 3;
    st.Criteria[3].Pref[1].Weight = 0;
    st.Criteria[4].Pref[1].Weight = grouped ? 0 : 2;
    if (grouped) {
      st.LastCritCat = 1;
      st.CritCats[1] = st.CritCats[0];
      st.CritCats[1].Grouped = true;
      st.Criteria[3].CatID = st.Criteria[4].CatID = 1;
    }
    ComputeAfterUniFlows(st);
    const int k = st.Criteria[3].DimID;
    ASSERT_GE(k, 1);
    // The plain mean of the members' flows, not 0.
    for (int a = 1; a <= 4; ++a) {
      const double c3 = st.Cells[FlatIndex(st, 3, a, 1)].UniPhi;
      const double c4 = st.Cells[FlatIndex(st, 4, a, 1)].UniPhi;
      EXPECT_DOUBLE_EQ(st.DimPhi[FlatIndex(st, k, a, 1)], grouped ? (c3 + c4) / 2 : c3);
      EXPECT_DOUBLE_EQ(st.DimPhi[FlatIndex(st, k, a, 0)], st.DimPhi[FlatIndex(st, k, a, 1)]);
    }
    ASSERT_EQ(WalkStep(st, 1, k, 50), WalkOutcome::Walked);
    Store typed = st;
    const double others = grouped ? 4 : 6;
    typed.Criteria[3].Pref[1].Weight = grouped ? others / 2 : others;
    if (grouped) typed.Criteria[4].Pref[1].Weight = others / 2;
    ComputeAfterUniFlows(typed);
    for (int a = 1; a <= 4; ++a) EXPECT_NEAR(st.Phi[a][1], typed.Phi[a][1], 1e-12) << a;
    EXPECT_EQ(OrderOf(st, 1), OrderOf(typed, 1));
  }
}

TEST(SensitivityWalk, InactiveScenarioHasDimensionsOfItsOwn) {
  // Scenario 2 is switched off: it keeps its own ranking, so its dimensions,
  // weights and a walk on its tab must agree with it; the aggregate still
  // ignores it.
  Store st = MakeProblem(4, 2, 2);
  SetUniFlows(st, 1, 1, {0.75, -0.25, 0.5, -1});
  SetUniFlows(st, 2, 1, {-0.5, 0.5, 0.25, -0.25});
  SetUniFlows(st, 1, 2, {0, 0.25, -0.75, 0.5});
  SetUniFlows(st, 2, 2, {0.5, -0.75, 0.25, 0});
  st.Criteria[1].Pref[2].Weight = 3;
  st.Scenarios[2].Active = false;
  ComputeAfterUniFlows(st);
  EXPECT_DOUBLE_EQ(st.DimWeight[1][2], 0.75);
  EXPECT_DOUBLE_EQ(st.DimWeight[2][2], 0.25);
  for (int a = 1; a <= 4; ++a) {
    EXPECT_EQ(st.DimPhi[FlatIndex(st, 1, a, 2)], st.Cells[FlatIndex(st, 1, a, 2)].UniPhi);
    EXPECT_EQ(st.DimPhi[FlatIndex(st, 1, a, 0)], st.DimPhi[FlatIndex(st, 1, a, 1)]);
  }
  EXPECT_DOUBLE_EQ(st.DimWeight[1][0], 0.5);
  const Store full = st;
  WalkRecalc(st);
  for (int a = 1; a <= 4; ++a) EXPECT_NEAR(st.Phi[a][2], full.Phi[a][2], 1e-12) << a;
  // One step on the inactive tab: a weighted mean of real flows, not zeros.
  ASSERT_EQ(WalkStep(st, 2, 1, 50), WalkOutcome::Walked);
  for (int a = 1; a <= 4; ++a)
    EXPECT_NEAR(st.Phi[a][2], MeanOfDims(st, a, 2), 1e-12) << a;
  EXPECT_NE(st.Phi[1][2], 0);
  const StabilityResult r = CalcIt(full, 2, 1);
  EXPECT_DOUBLE_EQ(r.Weight, 0.75);
}

TEST(SensitivityWalkButtons, IgualarSetsLockedDimensionsToo) {
  Store st = ThreeDims();
  st.DimLocked[2] = 1;
  SetWeights(st, 0, {0.1, 0.1, 0.8});
  WalkEqualize(st, 1);
  EXPECT_EQ(WeightsOf(st, 1), std::vector<double>(3, 1.0 / 3));
  EXPECT_EQ(WeightsOf(st, 0), (std::vector<double>{0.1, 0.1, 0.8}));  // only scenario 1
  EXPECT_TRUE(st.DimLocked[2]);
  for (int a = 1; a <= st.Na; ++a) EXPECT_NEAR(st.Phi[a][1], MeanOfDims(st, a, 1), 1e-15);

  WalkReset(st);
  EXPECT_EQ(WeightsOf(st, 1), (std::vector<double>{0.2, 0.3, 0.5}));
  EXPECT_EQ(WeightsOf(st, 0), (std::vector<double>{0.2, 0.3, 0.5}));
}

TEST(SensitivityWalkButtons, BarsFollowTheCurrentRanking) {
  Store st = ThreeDims();
  ASSERT_EQ(OrderOf(st, 1), (std::vector<int>{2, 1, 4, 3}));
  WalkStep(st, 1, 1, 100);  // dimension 1 alone: 1, 3, 2, 4
  ASSERT_EQ(OrderOf(st, 1), (std::vector<int>{1, 3, 2, 4}));
  EXPECT_EQ(st.RefOrder[1][1], 2);  // the bars keep their places while walking
  WalkSortRef(st);
  for (int p = 1; p <= st.NaActive; ++p) EXPECT_EQ(st.RefOrder[p][1], st.Order[p][1]);
}

// ---------------------------------------------------------------------------
// "Actualizar"

TEST(SensitivityActualizar, NextFullComputationKeepsTheWalk) {
  // Criteria 1 and 2 form one grouped dimension (weights 1 and 3), criterion
  // 3 is its own; criterion 4 is switched off and criterion 5 sits in an
  // inactive group, so it belongs to no dimension.
  Store st = MakeProblem(4, 5, 2);
  st.LastCritCat = 2;
  st.CritCats[1] = st.CritCats[0];
  st.CritCats[1].Grouped = true;
  st.CritCats[2] = st.CritCats[0];
  st.CritCats[2].Active = false;
  st.Criteria[1].CatID = st.Criteria[2].CatID = 1;
  st.Criteria[5].CatID = 2;
  const double w1[] = {1, 3, 4, 7, 2};
  for (int c = 1; c <= 5; ++c) {
    st.Criteria[c].Pref[1].Weight = w1[c - 1];
    st.Criteria[c].Pref[2].Weight = 1;
  }
  st.Criteria[4].Active = false;
  for (int s = 1; s <= 2; ++s) {
    SetUniFlows(st, 1, s, {0.5, -0.5, 0.25, -0.25});
    SetUniFlows(st, 2, s, {-0.75, 0.25, 0.25, 0.25});
    SetUniFlows(st, 3, s, {0, 0.5, -0.25, -0.25});
    SetUniFlows(st, 4, s, {1, -1, 0, 0});
    SetUniFlows(st, 5, s, {-1, 1, 0, 0});
  }
  ComputeAfterUniFlows(st);
  ASSERT_EQ(st.NDims, 2);
  ASSERT_DOUBLE_EQ(st.DimWeight[1][1], 0.5);

  ASSERT_EQ(WalkStep(st, 1, 1, 30), WalkOutcome::Walked);
  const Store walked = st;
  ASSERT_TRUE(WalkUpdateCriteria(st, 1));
  EXPECT_NEAR(st.Criteria[1].Pref[1].Weight, 7.5, 1e-12);   // 30 in shares 1:3
  EXPECT_NEAR(st.Criteria[2].Pref[1].Weight, 22.5, 1e-12);
  EXPECT_NEAR(st.Criteria[3].Pref[1].Weight, 70, 1e-12);
  EXPECT_EQ(st.Criteria[4].Pref[1].Weight, 0);  // switched off
  EXPECT_EQ(st.Criteria[5].Pref[1].Weight, 2);  // in no dimension
  EXPECT_EQ(st.Criteria[3].Pref[2].Weight, 1);  // other scenario untouched
  for (int j = 1; j <= 2; ++j)
    for (int s = 0; s <= 2; ++s) EXPECT_EQ(st.DimWeightBase[j][s], st.DimWeight[j][s]);

  ComputeAfterUniFlows(st);
  for (int j = 1; j <= 2; ++j) EXPECT_NEAR(st.DimWeight[j][1], walked.DimWeight[j][1], 1e-12);
  for (int a = 1; a <= st.Na; ++a) {
    // Criterion 5 still weighs in the full flows (its own switch is on).
    double dims = 0;
    for (int j = 1; j <= 2; ++j) dims += st.DimWeight[j][1] * st.DimPhi[FlatIndex(st, j, a, 1)];
    EXPECT_NEAR(st.Phi[a][1], (100 * dims + 2 * st.Cells[FlatIndex(st, 5, a, 1)].UniPhi) / 102,
                1e-12);
  }
}

TEST(SensitivityActualizar, DimensionWithoutReferenceWeightSharesEqually) {
  Store st = MakeProblem(3, 3, 1);
  st.LastCritCat = 1;
  st.CritCats[1] = st.CritCats[0];
  st.CritCats[1].Grouped = true;
  st.Criteria[2].CatID = st.Criteria[3].CatID = 1;
  st.Criteria[2].Pref[1].Weight = st.Criteria[3].Pref[1].Weight = 0;
  ComputeAfterUniFlows(st);
  ASSERT_EQ(st.NDims, 2);
  ASSERT_EQ(st.DimWeightBase[2][1], 0);
  WalkEqualize(st, 1);
  ASSERT_TRUE(WalkUpdateCriteria(st, 1));
  EXPECT_DOUBLE_EQ(st.Criteria[1].Pref[1].Weight, 50);
  EXPECT_DOUBLE_EQ(st.Criteria[2].Pref[1].Weight, 25);
  EXPECT_DOUBLE_EQ(st.Criteria[3].Pref[1].Weight, 25);
}

TEST(SensitivityActualizar, RefusedWithoutWeightsOfItsOwn) {
  struct Case {
    const char* what;
    int s;
    double weight;  // of every criterion in scenario 1
  };
  const Case cases[] = {{"aggregate tab", 0, 1}, {"zero sum", 1, 0}, {"no such scenario", 3, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Store st = ThreeDims();
    for (int k = 1; k <= 3; ++k) st.Criteria[k].Pref[1].Weight = c.weight;
    ComputeAfterUniFlows(st);
    WalkEqualize(st, 1);
    const Store before = st;
    EXPECT_FALSE(WalkUpdateCriteria(st, c.s));
    for (int k = 1; k <= 3; ++k)
      EXPECT_EQ(st.Criteria[k].Pref[1].Weight, before.Criteria[k].Pref[1].Weight);
    EXPECT_EQ(WeightsOf(st, 1), WeightsOf(before, 1));
    EXPECT_EQ(st.DimWeightBase[1][1], before.DimWeightBase[1][1]);
  }
}

}  // namespace
}  // namespace orv
