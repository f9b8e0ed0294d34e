#include "engine/brain.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/compute.h"
#include "model/editing.h"
#include "model/store.h"

namespace orv {
namespace {

using P3 = std::array<double, 3>;

void ExpectNear(const P3& a, const P3& b, double tol = 1e-12) {
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(a[k], b[k], tol) << "component " << k;
}

// Axes that are the unit vectors: each dimension is its own axis.
BrainInput Identity(const std::vector<double>& w, const std::vector<double>& s) {
  BrainInput in;
  const std::size_t d = w.size();
  for (std::size_t j = 0; j < d; ++j) {
    in.U.push_back(j == 0);
    in.V.push_back(j == 1);
    in.W.push_back(j == 2);
  }
  in.Weight = w;
  in.Spread = s;
  return in;
}

P3 Unit(double a, double b, double c) {
  const double n = std::sqrt(a * a + b * b + c * c);
  return {a / n, b / n, c / n};
}

TEST(Brain, ThreeDimensionsByHand) {
  // Weights 1, spreads 0.5: a raised dimension weighs 1.5, a lowered one 0.5.
  const BrainSticks b = BrainExtremes(Identity({1, 1, 1}, {0.5, 0.5, 0.5}));
  ASSERT_TRUE(b.Valid);
  ExpectNear(b.Stick, Unit(1, 1, 1));
  ExpectNear(b.Rec[0], Unit(0.5, 1.5, 1.5));  // smallest U: all but dimension 1 raised
  ExpectNear(b.Rec[1], Unit(1.5, 0.5, 0.5));  // largest U: dimension 1 alone
  ExpectNear(b.Rec[2], Unit(1.5, 0.5, 1.5));
  ExpectNear(b.Rec[3], Unit(0.5, 1.5, 0.5));
  ExpectNear(b.Rec[4], Unit(1.5, 1.5, 0.5));
  ExpectNear(b.Rec[5], Unit(0.5, 0.5, 1.5));
}

TEST(Brain, ZeroSpreadsCollapseOntoTheStick) {
  Store st;
  LoadSampleProblem(st);
  Compute(st, -1, -1);
  GaiaRequest req;
  req.Scenario = st.ScenOrder[1];
  const GaiaResult g = ComputeGAIA(st, req);
  ASSERT_TRUE(g.Available && g.HasStick);
  for (int j = 1; j <= st.NDims; ++j) st.DimBrainLevel[j][req.Scenario] = 0;
  const BrainSticks b = BrainExtremes(BrainInputOf(st, g));
  ASSERT_TRUE(b.Valid);
  ExpectNear(b.Stick, g.Stick);
  for (const P3& r : b.Rec) ExpectNear(r, g.Stick);
  // The spreads of a full computation (0.2) move it.
  Compute(st, -1, -1);
  const BrainSticks moved = BrainExtremes(BrainInputOf(st, g));
  EXPECT_LT(moved.Rec[0][0], g.Stick[0] - 1e-6);
  EXPECT_GT(moved.Rec[1][0], g.Stick[0] + 1e-6);
}

TEST(Brain, TwoDimensionsLeaveTheWRecordsOnTheStick) {
  BrainInput in = Identity({2, 1}, {0.3, 0.3});
  in.W = {0.4, -0.7};  // a third component the plane does not have
  const BrainSticks b = BrainExtremes(in);
  ExpectNear(b.Rec[4], b.Stick);
  ExpectNear(b.Rec[5], b.Stick);
  EXPECT_EQ(b.Stick[2], 0.0);
  EXPECT_LT(b.Rec[0][0], b.Stick[0]);
  EXPECT_GT(b.Rec[3][1], b.Stick[1]);
}

TEST(Brain, WeightlessSetsAreSkipped) {
  // Lowering dimension 1 by a spread of 1 leaves nothing when it is the only
  // weight: that set has no stick, and no record is not a number.
  const BrainSticks b = BrainExtremes(Identity({1, 0, 0}, {1, 0.5, 0.5}));
  for (const P3& r : b.Rec)
    for (double x : r) EXPECT_TRUE(std::isfinite(x));
  ExpectNear(b.Rec[1], {1, 0, 0});
}

TEST(Brain, RefusedAboveSixteenDimensions) {
  const std::vector<double> w(kBrainMaxDims + 1, 1.0);
  EXPECT_FALSE(BrainExtremes(Identity(w, w)).Valid);
  const std::vector<double> w16(kBrainMaxDims, 1.0);
  EXPECT_TRUE(BrainExtremes(Identity(w16, w16)).Valid);
}

TEST(Brain, SpreadSteps) {
  struct Case {
    double from;
    bool up;
    double to;
  } cases[] = {{0.03, false, 0.0}, {0.2, false, 0.15}, {0.0, false, 0.0}, {0.2, true, 0.25},
               {1.0, true, 1.05}};
  for (const Case& c : cases) EXPECT_NEAR(SpreadStep(c.from, c.up), c.to, 1e-15) << c.from;
}

TEST(Brain, CacheRunsOncePerChangeOfItsInputs) {
  BrainCache cache;
  BrainInput in = Identity({1, 2, 3}, {0.2, 0.2, 0.2});
  const BrainSticks first = cache.Get(in);
  cache.Get(in);
  EXPECT_EQ(cache.Runs(), 1);
  in.Spread[1] = 0.5;
  EXPECT_NE(cache.Get(in).Rec[3], first.Rec[3]);
  in.Weight[0] = 4;
  cache.Get(in);
  EXPECT_EQ(cache.Runs(), 3);
}

}  // namespace
}  // namespace orv
