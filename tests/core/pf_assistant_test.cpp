// The preference function assistant: statistics of the differences (the
// sorted computation against the pair loop), the suggestion, the rule of the
// threshold boxes, the graph's extent and the choice stored back.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "engine/pf_assistant.h"
#include "files/problem_file.h"
#include "model/editing.h"
#include "engine_fixture.h"

namespace orv {
namespace {

using enginetest::Cell;
using enginetest::MakeStore;

Store WithValues(const std::vector<double>& values, bool abs = true) {
  Store st = MakeStore(static_cast<int>(values.size()), 1, 1);
  for (std::size_t a = 0; a < values.size(); ++a) Cell(st, 1, int(a) + 1, 1).Value = values[a];
  st.Criteria[1].Pref[1] = enginetest::Params(kPrefLevel, 3, 6, 4, false, abs);
  Compute(st, -1, -1);
  return st;
}

TEST(PfAssistant, StatisticsOfTheDifferences) {
  struct Case {
    std::vector<double> values;
    double dmin, dave, dstd, diversity;
  };
  const Case cases[] = {
      {{10, 20, 40}, 10, 20, std::sqrt(200.0 / 3), 100},
      // The zero difference is no smallest difference.
      {{5, 5, 7}, 2, 4.0 / 3, std::sqrt(8.0 / 9), 50},
      // One value: no pairs, the smallest difference stays the range (0).
      {{3, 3}, 0, 0, 0, 0},
  };
  for (const Case& k : cases) {
    const Store st = WithValues(k.values);
    const PfwState w = PfwLoad(st, 1, 1);
    EXPECT_DOUBLE_EQ(w.PfwDmin, k.dmin);
    EXPECT_NEAR(w.PfwDave, k.dave, 1e-12);
    EXPECT_NEAR(w.PfwDstd, k.dstd, 1e-12);
    EXPECT_DOUBLE_EQ(w.PfwDiversity, k.diversity);
  }
}

TEST(PfAssistant, LoadSuggestsFromTheAnswers) {
  const Store st = WithValues({10, 20, 40});
  PfwState w = PfwLoad(st, 1, 1);
  EXPECT_EQ(w.PfwMin, 10);
  EXPECT_EQ(w.PfwMax, 40);
  EXPECT_EQ(w.PfwRange, 30);
  // The criterion's own choice is what the boxes start with.
  EXPECT_EQ(w.PfwType, kPrefLevel);
  EXPECT_EQ(w.PfwQ, 3);
  EXPECT_EQ(w.Case, PfwCase::NotSoDifferent);
  EXPECT_EQ(w.PfwSuggType, kPrefLinear);
  const double sd = std::sqrt(200.0 / 3);
  EXPECT_NEAR(w.PfwSuggQ, sd, 1e-12);
  EXPECT_NEAR(w.PfwSuggP, 20 + sd, 1e-12);
  EXPECT_NEAR(w.PfwSuggS, (20 + sd) / 2, 1e-12);
  PfwAnswer(w, false);
  EXPECT_EQ(w.PfwSuggType, kPrefVShape);
  EXPECT_EQ(w.PfwSuggQ, 0);
  // Case 1 asks for thresholds in percent.
  PfwAnswerCase(w, PfwCase::MoreInCase1);
  EXPECT_FALSE(w.PfwAbs);
  EXPECT_EQ(w.PfwSuggQ, 0.025);
  EXPECT_EQ(w.PfwSuggP, 0.25);
  EXPECT_EQ(w.PfwSuggS, 0.125);
  PfwAnswerCase(w, PfwCase::MoreInCase2);
  EXPECT_TRUE(w.PfwAbs);

  // A qualitative criterion: "Si" Usual, "No" Level.
  Store q = WithValues({1, 2, 3}, false);
  q.Criteria[1].ScaleType = stQual;
  PfwState wq = PfwLoad(q, 1, 1);
  EXPECT_EQ(wq.Case, PfwCase::MoreInCase1);
  EXPECT_EQ(wq.PfwSuggType, kPrefUsual);
  PfwAnswer(wq, false);
  EXPECT_EQ(wq.PfwSuggType, kPrefLevel);
  // Nothing for the aggregate.
  EXPECT_EQ(PfwLoad(st, 1, 0).Crit, 0);
}

TEST(PfAssistant, ThresholdBoxesKeepTheirRule) {
  const Store st = WithValues({10, 20, 40});
  const TLocaleEntry fmt = PlainFormat();
  struct Case {
    PfwThreshold which;
    const char* text;
    bool taken;
    double q, p, s;
  };
  // Level with Q 3, P 6, S 4 before every case.
  const Case cases[] = {
      {PfwThreshold::P, "12abc", true, 3, 12, 4},
      {PfwThreshold::P, "0", false, 3, 6, 4},
      {PfwThreshold::P, "", false, 3, 6, 4},
      {PfwThreshold::P, "2", false, 3, 6, 4},   // below Q
      {PfwThreshold::Q, "7", false, 3, 6, 4},   // above P
      {PfwThreshold::Q, "6", true, 6, 6, 4},
      {PfwThreshold::S, "x2.5 u", true, 3, 6, 2.5},
      {PfwThreshold::S, "-1", false, 3, 6, 4},
  };
  for (const Case& k : cases) {
    PfwState w = PfwLoad(st, 1, 1);
    EXPECT_EQ(PfwEditThreshold(w, k.which, k.text, fmt), k.taken) << k.text;
    EXPECT_EQ(w.PfwQ, k.q) << k.text;
    EXPECT_EQ(w.PfwP, k.p) << k.text;
    EXPECT_EQ(w.PfwS, k.s) << k.text;
  }
  // Suggestions: Q only below P, P only above Q, S always.
  PfwState w = PfwLoad(st, 1, 1);  // suggested Q 8.2, P 28.2
  EXPECT_FALSE(PfwTakeSuggestion(w, PfwThreshold::Q));
  EXPECT_TRUE(PfwTakeSuggestion(w, PfwThreshold::P));
  EXPECT_TRUE(PfwTakeSuggestion(w, PfwThreshold::Q));
  EXPECT_TRUE(PfwTakeSuggestion(w, PfwThreshold::S));
  EXPECT_EQ(w.PfwQ, w.PfwSuggQ);
  EXPECT_EQ(w.PfwS, w.PfwSuggS);
}

TEST(PfAssistant, GraphExtentIsAlwaysAPositiveNumber) {
  const Store st = WithValues({10, 20, 40});
  PfwState w = PfwLoad(st, 1, 1);
  EXPECT_DOUBLE_EQ(PfwGraphExtent(w), 33);
  w.PfwP = 50;
  EXPECT_DOUBLE_EQ(PfwGraphExtent(w), 50);
  w.PfwType = kPrefGaussian;  // S widens it, P no longer does
  EXPECT_DOUBLE_EQ(PfwGraphExtent(w), 33);
  w.PfwS = 40;
  EXPECT_DOUBLE_EQ(PfwGraphExtent(w), 40);
  // Relative thresholds with the smallest evaluation 0 or negative.
  w.PfwAbs = false;
  w.PfwType = kPrefLinear;
  for (double min : {0.0, -5.0}) {
    w.PfwMin = min;
    EXPECT_DOUBLE_EQ(PfwGraphExtent(w), 50) << min;
  }
  w.PfwP = w.PfwS = 0.2;
  w.PfwMin = 0;
  EXPECT_DOUBLE_EQ(PfwGraphExtent(w), 1);
}

TEST(PfAssistant, ApplyStoresTheChoice) {
  Store st = WithValues({10, 20, 40});
  PfwState w = PfwLoad(st, 1, 1);
  PfwAnswerCase(w, PfwCase::MoreInCase1);
  w.PfwType = kPrefLinear;
  ASSERT_TRUE(PfwTakeSuggestion(w, PfwThreshold::Q));
  ASSERT_TRUE(PfwTakeSuggestion(w, PfwThreshold::P));
  const Change ch = ApplyPrefChoice(st, 1, 1, w.PfwType, w.PfwQ, w.PfwP, w.PfwS, w.PfwAbs);
  EXPECT_EQ(ch.Kind, ChangeKind::Criterion);
  const TPrefParams& p = st.Criteria[1].Pref[1];
  EXPECT_EQ(p.PrefFn, kPrefLinear);
  EXPECT_FALSE(p.Abs);
  EXPECT_EQ(p.Q, 0.025);
  EXPECT_EQ(p.P, 0.25);
  // Refused: the same again, the aggregate, a bad type, a NaN.
  EXPECT_FALSE(ApplyPrefChoice(st, 1, 1, w.PfwType, w.PfwQ, w.PfwP, w.PfwS, w.PfwAbs));
  EXPECT_FALSE(ApplyPrefChoice(st, 1, 0, kPrefUsual, 1, 2, 3, true));
  EXPECT_FALSE(ApplyPrefChoice(st, 1, 1, 7, 1, 2, 3, true));
  EXPECT_FALSE(ApplyPrefChoice(st, 1, 1, kPrefUsual, std::nan(""), 2, 3, true));
  EXPECT_EQ(st.Criteria[1].Pref[1].PrefFn, kPrefLinear);
}

// Level and Linear read both thresholds: nothing leaves Q above P, neither
// a table edit nor the assistant's choice over a Q its V-shape kept hidden.
// A store that already holds Q above P is computed as it stands.
TEST(PfAssistant, NothingLeavesQAboveP) {
  Store st = WithValues({10, 20, 40});
  st.Criteria[1].Pref[1] = enginetest::Params(kPrefVShape, 5, 2, 1, false, true);
  Compute(st, -1, -1);
  const Store before = st;
  PfwState w = PfwLoad(st, 1, 1);
  w.PfwType = kPrefLinear;  // "Lineal", then "Aplicar"
  EXPECT_TRUE(ThresholdsCrossed(w.PfwType, w.PfwQ, w.PfwP));
  EXPECT_FALSE(ApplyPrefChoice(st, 1, 1, w.PfwType, w.PfwQ, w.PfwP, w.PfwS, w.PfwAbs));
  for (int fn : {kPrefLevel, kPrefLinear}) EXPECT_FALSE(SetPrefFunction(st, 1, 1, fn)) << fn;
  EXPECT_EQ(FormatProblemFile(st), FormatProblemFile(before));
  EXPECT_TRUE(SetPrefFunction(st, 1, 1, kPrefUShape));  // reads Q alone

  struct Case {
    int fn;
    PrefParam which;
    double v;
    bool taken;
  };
  const Case cases[] = {
      {kPrefLinear, PrefParam::Q, 3, false}, {kPrefLinear, PrefParam::P, 0.5, false},
      {kPrefLevel, PrefParam::Q, 2.5, false}, {kPrefLinear, PrefParam::Q, 2, true},
      {kPrefLevel, PrefParam::P, 1, true},    {kPrefUShape, PrefParam::Q, 9, true},
      {kPrefVShape, PrefParam::P, 0.1, true},
  };
  for (const Case& k : cases) {
    st.Criteria[1].Pref[1] = enginetest::Params(k.fn, 1, 2, 1, false, true);
    EXPECT_EQ(bool(SetPrefParam(st, 1, 1, k.which, k.v)), k.taken) << k.fn << " " << k.v;
  }

  // Read from a file: computed as it stands, the criterion counting for
  // nothing.
  st.Criteria[1].Pref[1] = enginetest::Params(kPrefLinear, 5, 2, 1, false, true);
  Compute(st, -1, -1);
  EXPECT_EQ(Cell(st, 1, 3, 1).UniPhi, 0.0);
}

// The sorted statistics against the pair loop on seeded data with ties,
// missing cells and inactive actions.
TEST(PfAssistant, SortedStatisticsMatchThePairLoop) {
  for (unsigned seed : {1u, 2u, 3u}) {
    Store st = MakeStore(400, 1, 1);
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> level(0, 60);
    std::uniform_real_distribution<double> u(0, 1);
    for (int a = 1; a <= st.Na; ++a) {
      TEvalCell& c = Cell(st, 1, a, 1);
      c.Value = seed == 3 ? 1e6 + u(rng) : level(rng) * 0.25 - 3;  // ties; large offset
      c.Missing = u(rng) < 0.1;
      st.Actions[a].Active = u(rng) > 0.1;
    }
    const double range = 80;
    const PfwDiffStats pair = PfwDiffStatsPairwise(st, 1, 1, range);
    const PfwDiffStats sorted = PfwDiffStatsSorted(st, 1, 1, range);
    EXPECT_EQ(sorted.Known, pair.Known);
    EXPECT_EQ(sorted.Distinct, pair.Distinct);
    EXPECT_EQ(sorted.Count, pair.Count);
    EXPECT_EQ(sorted.Dmin, pair.Dmin);
    EXPECT_NEAR(sorted.Sum, pair.Sum, 1e-9 * pair.Sum);
    EXPECT_NEAR(sorted.SumSq, pair.SumSq, 1e-9 * pair.SumSq);
  }
}

}  // namespace
}  // namespace orv
