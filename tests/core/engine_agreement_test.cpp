// The sorted unicriterion flows against the pairwise reference on seeded
// random problems, and the invariants of the full computation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

#include "engine_fixture.h"

namespace orv {
namespace {

using enginetest::Cell;
using enginetest::MakeStore;

// One generator setting per instance of the suite: Make reads every field, and the counts bound
// the action, criterion and scenario loops that fill the store.
struct RandomCase {
  const char* name;
  int na, nc, ns;
  unsigned functions;  // bit k - 1 set: preference function k may be drawn
  double relative;     // share of (criterion, scenario) with relative thresholds
  double missing;      // share of missing evaluations
  double inactive;     // share of actions switched off by the user
  bool integers;       // small integer evaluations and thresholds: ties and boundaries
  bool groupings;      // categories (one inactive), adviser category, profile classes
  // Evaluations are offset plus a draw in [0, spread), or an integer in 0..spread when integers is
  // set; absolute thresholds are scaled by spread too. So "LargeOffset" gives values in [1e6, 1e6
  // + 100).
  double offset, spread;
};

// Bits 0..5 set, so any of functions 1 to 6 may be drawn; kLinear allows functions 3 and 5, kGauss
// only function 6.
constexpr unsigned kAll = 0x3F;
constexpr unsigned kLinear = (1u << 2) | (1u << 4);
constexpr unsigned kGauss = 1u << 5;

// Fields in declaration order: name, na, nc, ns, functions, relative, missing, inactive, integers,
// groupings, offset, spread. For example "TwoActions" has 2 actions, 12 criteria, 2 scenarios and
// integer values 0..3.
const RandomCase kCases[] = {
    {"AllFunctions", 60, 6, 2, kAll, 0, 0, 0, false, false, 0, 100},
    {"IntegerTies", 80, 12, 2, kAll, 0, 0, 0, true, false, 0, 9},
    {"RelativeThresholds", 50, 12, 2, kAll, 0.6, 0.05, 0.1, true, false, 0, 9},
    {"MissingAndInactive", 70, 6, 3, kAll, 0.2, 0.2, 0.2, false, true, 0, 50},
    {"GroupingsAndSubsets", 90, 12, 2, kAll, 0.2, 0.1, 0.1, true, true, -5, 20},
    {"LargeOffset", 120, 6, 1, kLinear, 0, 0.05, 0, false, true, 1e6, 100},
    {"WideLinearWindows", 400, 4, 1, kLinear, 0, 0, 0.05, false, true, 0, 1000},
    {"GaussianManyNearPairs", 300, 4, 1, kGauss, 0, 0.05, 0.05, false, true, -50, 100},
    {"GaussianIntegers", 200, 4, 1, kGauss, 0, 0, 0, true, false, 0, 40},
    {"TwoActions", 2, 12, 2, kAll, 0.3, 0, 0, true, false, 0, 3},
    // Relative thresholds: values of both signs and zeros, wide ranges.
    {"RelativeSignsAndZeros", 150, 10, 2, kAll & ~kGauss, 1, 0.05, 0.05, true, true, -6, 12},
    {"RelativeMixedSigns", 300, 10, 1, kAll & ~kGauss, 1, 0.02, 0.02, false, true, -40, 100},
    {"RelativePositive", 400, 10, 1, kAll & ~kGauss, 1, 0, 0, false, false, 1, 1000},
    {"RelativeFarFromZero", 200, 5, 1, kLinear, 1, 0, 0, false, false, 1e6, 100},
    {"RelativeGaussian", 80, 4, 1, kGauss, 1, 0.05, 0, false, true, -20, 100},
    {"TwoThousandActions", 2000, 2, 1, kAll, 0, 0.01, 0.01, false, true, 0, 1000},
};

class RandomProblems : public ::testing::TestWithParam<RandomCase> {
 protected:
  // Builds the store for the current case from one mt19937_64, so a seed always yields the same
  // problem, and a failure message naming the seed can be replayed.
  Store Make(unsigned seed) {
    const RandomCase& k = GetParam();
    std::mt19937_64 gen(seed);
    // Each lambda builds a fresh distribution but all draw from gen, so adding, removing or
    // reordering a draw changes every later value for the same seed.
    auto uni = [&](double lo, double hi) {
      return std::uniform_real_distribution<double>(lo, hi)(gen);
    };
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen); };
    // uni(0, 1) lies in [0, 1), so chance(0) is never true and chance(1) always is; relative = 1
    // therefore makes every threshold relative.
    auto chance = [&](double p) { return uni(0, 1) < p; };

    Store st = MakeStore(k.na, k.nc, k.ns);
    // Categories 1..3 are copies of category 0 with category 2 switched off. Actions land in
    // categories 0..3 at random, and classes 0 and 2 both name category 3.
    if (k.groupings) {
      st.LastActCat = 3;
      for (int g = 1; g <= 3; ++g) st.ActCats[g] = st.ActCats[0];
      st.ActCats[2].Active = false;
      for (int a = 1; a <= k.na; ++a) st.Actions[a].CatID = pick(0, 3);
      st.AdvCategory = 1;
      st.AdvAction = pick(1, k.na);
      st.LastClass = 2;
      st.Classes[0].CatID = 3;
      st.Classes[1].CatID = 1;
      st.Classes[2].CatID = 3;  // category 3's actions count twice
    }
    // Drawn independently of the category, so an action can be active yet sit in inactive category
    // 2.
    for (int a = 1; a <= k.na; ++a) st.Actions[a].Active = !chance(k.inactive);

    // Function numbers whose bit f - 1 is set, in increasing order: kLinear gives {3, 5}.
    std::vector<int> fns;
    for (int f = 1; f <= 6; ++f)
      if (k.functions & (1u << (f - 1))) fns.push_back(f);
    for (int c = 1; c <= k.nc; ++c) {
      for (int s = 1; s <= k.ns; ++s) {
        // The function is fns[(c - 1 + s) % size]: with {3, 5}, (c 1, s 1) gets 5 and (c 2, s 1)
        // gets 3.
        TPrefParams& t = st.Criteria[c].Pref[s];
        // Cycle through the functions so that each one is drawn.
        t.PrefFn = static_cast<PrefFunction>(fns[(c - 1 + s) % fns.size()]);
        t.Min = chance(0.5);
        t.Abs = !chance(k.relative);
        // One weight in five is exactly 0, so zero-weight criteria occur; the rest lie in [0.1,
        // 3).
        t.Weight = pick(0, 4) == 0 ? 0.0 : uni(0.1, 3);
        if (k.integers) {
          // Q may be -1, P may fall below Q (offset -1) and S may be 0, which exercises degenerate
          // windows on integer ties.
          t.Q = pick(-1, 3);
          t.P = t.Q + pick(-1, 4);
          t.S = pick(0, 4);
        } else if (t.Abs) {
          t.Q = k.spread * uni(-0.05, 0.3);
          // One time in ten P equals Q exactly.
          t.P = chance(0.1) ? t.Q : t.Q + k.spread * uni(-0.1, 0.6);
          t.S = k.spread * uni(0.005, 0.6);
        } else {
          // Relative thresholds are drawn unscaled by spread.
          t.Q = uni(0, 0.2);
          t.P = t.Q + uni(-0.05, 0.5);
          t.S = uni(0.01, 0.5);
        }
        for (int a = 1; a <= k.na; ++a) {
          TEvalCell& cell = Cell(st, c, a, s);
          cell.Value = k.offset + (k.integers ? pick(0, static_cast<int>(k.spread))
                                              : uni(0, k.spread));
          cell.Missing = chance(k.missing);
          // Every result field starts at 0.125, so a field the computation leaves unwritten cannot
          // pass as a zero from a fresh store.
          cell.UniPhi = cell.UniPhiPlus = cell.UniAdviserPhi = 0.125;  // stale
          cell.UniSortPhi = cell.UniSortPhiPlus = 0.125;
        }
      }
    }
    return st;
  }
};

TEST_P(RandomProblems, SortedFlowsAgreeWithPairwise) {
  for (unsigned seed = 1; seed <= 3; ++seed) {
    Store fast = Make(seed);
    PrepareForUniFlows(fast);
    // The copy is taken after PrepareForUniFlows, so both paths start from the same prepared store
    // and differ only in the flow routine.
    Store ref = fast;
    for (int c = 1; c <= fast.Nc; ++c)
      for (int s = 1; s <= fast.Ns; ++s) {
        ComputeUniFlows(fast, c, s);
        ComputeUniFlowsPairwise(ref, c, s);
      }
    // The adviser count produced by the two routines must agree as well.
    EXPECT_EQ(fast.AdvCount, ref.AdvCount);
    // Failures stop being collected once five are reported. The a loop then no longer runs, though
    // one action can still add up to five at once.
    int bad = 0;
    for (int c = 1; c <= fast.Nc; ++c)
      for (int s = 1; s <= fast.Ns; ++s)
        for (int a = 1; a <= fast.Na && bad < 5; ++a) {
          const TEvalCell& x = Cell(fast, c, a, s);
          const TEvalCell& y = Cell(ref, c, a, s);
          // Field indexes in the failure message: 0 UniPhiPlus, 1 UniPhi, 2 UniAdviserPhi, 3
          // UniSortPhiPlus, 4 UniSortPhi.
          const double got[] = {x.UniPhiPlus, x.UniPhi, x.UniAdviserPhi, x.UniSortPhiPlus,
                                x.UniSortPhi};
          const double want[] = {y.UniPhiPlus, y.UniPhi, y.UniAdviserPhi, y.UniSortPhiPlus,
                                 y.UniSortPhi};
          for (int f = 0; f < 5; ++f) {
            if (std::fabs(got[f] - want[f]) <= 1e-12) continue;
            ++bad;
            ADD_FAILURE() << "seed " << seed << " c" << c << " s" << s << " a" << a
                          << " field " << f << " fn " << fast.Criteria[c].Pref[s].PrefFn
                          << ": " << got[f] << " vs " << want[f];
          }
        }
  }
}

TEST_P(RandomProblems, FlowInvariants) {
  const RandomCase& k = GetParam();
  Store st = Make(11);
  // Full computation over every criterion and scenario, then per-scenario checks of ranges, means
  // and the ranking.
  Compute(st, -1, -1);
  for (int s = 1; s <= st.Ns; ++s) {
    // W totals the scenario weights of the criteria flagged active.
    double W = 0;
    for (int c = 1; c <= st.Nc; ++c)
      if (st.Criteria[c].Active) W += st.Criteria[c].Pref[s].Weight;
    double sum = 0;
    for (int a : st.ActiveActs) {
      sum += st.Phi[a][s];
      // Bounds allow 1e-12 of rounding past [-1, 1] and [0, 1].
      EXPECT_GE(st.Phi[a][s], -1 - 1e-12);
      EXPECT_LE(st.Phi[a][s], 1 + 1e-12);
      EXPECT_GE(st.PhiPlus[a][s], -1e-12);
      EXPECT_LE(st.PhiPlus[a][s], 1 + 1e-12);
      EXPECT_GE(st.PhiMinus[a][s], -1e-12);
      double mean = 0;
      for (int c = 1; c <= st.Nc; ++c)
        mean += st.Criteria[c].Pref[s].Weight * Cell(st, c, a, s).UniPhi;
      // With all weights zero there is no weighted mean to compare against.
      if (W > 0) {
        EXPECT_NEAR(st.Phi[a][s], mean / W, 1e-12) << "a" << a << " s" << s;
      }
      for (int c = 1; c <= st.Nc; ++c) {
        EXPECT_GE(Cell(st, c, a, s).UniPhi, -1 - 1e-12);
        EXPECT_LE(Cell(st, c, a, s).UniPhi, 1 + 1e-12);
      }
    }
    // The net flows of a scenario are asserted to sum to zero only when no evaluation is missing.
    if (k.missing == 0 && W > 0) {
      EXPECT_NEAR(sum, 0, 1e-9) << "s" << s;
    }
    // The ranking lists every effectively active action once.
    std::vector<int> ranked;
    for (int p = 1; p <= st.NaActive; ++p) ranked.push_back(st.Order[p][s]);
    std::sort(ranked.begin(), ranked.end());
    EXPECT_EQ(ranked, st.ActiveActs);
    // Positions must carry non-increasing net flows.
    for (int p = 1; p < st.NaActive; ++p)
      EXPECT_GE(st.Phi[st.Order[p][s]][s], st.Phi[st.Order[p + 1][s]][s]);
  }
}

// Each instance is named after its case, for example
// Engine/RandomProblems.FlowInvariants/IntegerTies.
INSTANTIATE_TEST_SUITE_P(Engine, RandomProblems, ::testing::ValuesIn(kCases),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace orv
