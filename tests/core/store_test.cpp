#include <gtest/gtest.h>

#include "model/store.h"

namespace orv {
namespace {

TEST(ProblemSize, Limits) {
  struct Case { long long na, nc, ns; bool ok; };
  const Case cases[] = {
      {100, 99 + 1, 10, true},   // exactly 100,000 cells
      {100, 101, 10, false},
      {1000, 100, 1, true},
      {1001, 100, 1, false},
      {10000, 10, 1, true},
      {10001, 1, 1, false},
      {1, 10000, 1, true},
      {1, 10001, 1, false},
      {2, 2, 11, false},
      {0, 1, 1, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ProblemSizeOk(c.na, c.nc, c.ns), c.ok) << c.na << "x" << c.nc << "x" << c.ns;
}

TEST(FlatIndex, FirstBlockBelongsToScenarioZero) {
  Store st;
  st.Na = 4; st.Nc = 3; st.Ns = 2;
  EXPECT_EQ(FlatIndex(st, 1, 1, 1), st.Na * st.Nc + 1);
  EXPECT_EQ(FlatIndex(st, 1, 1, 0), 1);
  EXPECT_EQ(FlatIndex(st, 3, 4, 2), static_cast<int>(FlatSize(st)) - 1);
}

}  // namespace
}  // namespace orv
