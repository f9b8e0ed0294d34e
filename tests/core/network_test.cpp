// The arrows of the PROMETHEE network against the definition's own triple
// loop, and the cases a person checks by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <numeric>
#include <random>
#include <vector>

#include "engine/network.h"

namespace orv {
namespace {

// The definition, literally: every pair, every action in between.
std::vector<NetworkArrow> ByDefinition(const std::vector<double>& plus,
                                       const std::vector<double>& minus) {
  // This is O(n^3). For i before j in list order it adds the arrow i to j when i outranks j and no
  // k strictly between them is both outranked by i and outranking j. Only earlier-to-later arrows
  // can appear.
  std::vector<NetworkArrow> out;
  int n = static_cast<int>(plus.size());
  for (int i = 0; i < n; ++i)
    for (int j = i + 1; j < n; ++j) {
      if (!Outranks(plus[i], minus[i], plus[j], minus[j])) continue;
      bool through = false;
      for (int k = i + 1; k < j && !through; ++k)
        through = Outranks(plus[i], minus[i], plus[k], minus[k]) &&
                  Outranks(plus[k], minus[k], plus[j], minus[j]);
      if (!through) out.push_back({i, j});
    }
  return out;
}

// This holds two parallel vectors. Entry i of plus and of minus belong to the same action.
struct Flows {
  std::vector<double> plus, minus;
};

// n actions in PROMETHEE II order (net flow decreasing); with few levels
// many flows are equal, with many almost none are.
Flows RandomRanked(std::mt19937& rng, int n, int levels) {
  // Each flow is one of levels + 1 evenly spaced values in [0, 1]. levels 1 allows only 0 and 1,
  // so most pairs tie.
  std::uniform_int_distribution<int> pick(0, levels);
  std::vector<std::pair<double, double>> f(static_cast<std::size_t>(n));
  for (auto& [p, m] : f) {
    p = pick(rng) / static_cast<double>(levels);
    m = pick(rng) / static_cast<double>(levels);
  }
  // The stable sort orders by net flow descending, and equal net flows keep their generation
  // order.
  std::stable_sort(f.begin(), f.end(),
                   [](auto& x, auto& y) { return x.first - x.second > y.first - y.second; });
  Flows out;
  for (auto& [p, m] : f) {
    out.plus.push_back(p);
    out.minus.push_back(m);
  }
  return out;
}

std::vector<NetworkArrow> Arrows(const Flows& f) { return NetworkArrows(f.plus, f.minus); }

// The sizes include 0, 1 and 2. A fixed seed makes any failure repeat.
TEST(NetworkArrows, SameSetAsTheTripleLoop) {
  std::mt19937 rng(20);
  for (int n : {0, 1, 2, 3, 5, 17, 64, 150, 300})
    for (int levels : {1, 3, 10, 1000}) {
      Flows f = RandomRanked(rng, n, levels);
      EXPECT_EQ(Arrows(f), ByDefinition(f.plus, f.minus)) << n << " actions, " << levels;
    }
}

TEST(NetworkArrows, SameSetWhenTheOrderIsNotByNetFlow) {
  // The aggregate's order comes from its own net flows; the sweep must not
  // rely on the order agreeing with phi+ - phi-.
  std::mt19937 rng(7);
  for (int n : {10, 120, 300}) {
    Flows f = RandomRanked(rng, n, 6);
    // Only plus is shuffled, which breaks the pairing and makes the list order unrelated to net
    // flow.
    std::shuffle(f.plus.begin(), f.plus.end(), rng);
    EXPECT_EQ(Arrows(f), ByDefinition(f.plus, f.minus)) << n;
  }
}

// In the last multi-action case, the second action outranks the first, but it is listed after it,
// so it cannot serve as the action in between and the arrow from the head to it is kept.
TEST(NetworkArrows, HandCheckedCases) {
  struct Case {
    const char* what;
    Flows f;
    std::vector<NetworkArrow> expected;
  };
  const Case cases[] = {
      {"a > b > c, b between: no a -> c", {{0.8, 0.5, 0.2}, {0.1, 0.3, 0.6}}, {{0, 1}, {1, 2}}},
      {"incomparable pair: no arrow", {{0.9, 0.5}, {0.4, 0.1}}, {}},
      {"equal flows: higher to lower only", {{0.5, 0.5}, {0.3, 0.3}}, {{0, 1}}},
      {"three equal: a chain", {{0.5, 0.5, 0.5}, {0.3, 0.3, 0.3}}, {{0, 1}, {1, 2}}},
      {"between but incomparable to the end: arrow kept",
       {{0.9, 0.6, 0.5}, {0.1, 0.05, 0.3}},
       {{0, 2}, {1, 2}}},
      {"c outranked only through an action ranked after it: arrow kept",
       {{0.9, 0.4, 0.6}, {0.1, 0.5, 0.45}},
       {{0, 1}, {0, 2}}},
      {"one action", {{0.5}, {0.5}}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Arrows(c.f), c.expected) << c.what;
}

// Plus falls and minus rises along the list, so every earlier action outranks every later one.
// Only the 199 neighbour arrows survive.
TEST(NetworkArrows, ChainKeepsOnlyNeighbours) {
  Flows f;
  for (int i = 0; i < 200; ++i) {
    f.plus.push_back(1 - i / 200.0);
    f.minus.push_back(i / 200.0);
  }
  std::vector<NetworkArrow> expected;
  for (int i = 0; i + 1 < 200; ++i) expected.push_back({i, i + 1});
  EXPECT_EQ(Arrows(f), expected);
}

// Actions 1 and 2 each have a NaN flow, so they outrank nothing and nothing outranks them. They
// cannot be the action in between, and 0 to 3 is the only arrow.
TEST(NetworkArrows, NotANumberOutranksNothing) {
  double nan = std::numeric_limits<double>::quiet_NaN();
  Flows f{{0.9, nan, 0.5, 0.2}, {0.1, 0.2, nan, 0.6}};
  EXPECT_EQ(Arrows(f), (std::vector<NetworkArrow>{{0, 3}}));
}

TEST(NetworkArrows, CancelStopsTheRun) {
  Flows f;
  for (int i = 0; i < 50; ++i) {
    f.plus.push_back(1 - i / 50.0);
    f.minus.push_back(i / 50.0);
  }
  // The flag is already set before the call, so the run stops and returns no arrows.
  std::atomic<bool> cancel{true};
  EXPECT_TRUE(NetworkArrows(f.plus, f.minus, &cancel).empty());
}

}  // namespace
}  // namespace orv
