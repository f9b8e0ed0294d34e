/*
 * Tests for the store model: size limits on a problem, how cells are laid out in the flat table,
 * reading and marking qualitative scale levels, and which actions count as active. Each test
 * builds a small Store by hand, setting Na, Nc and Ns before SizeTables.
 */
#include <gtest/gtest.h>

#include "model/defaults.h"
#include "model/store.h"

namespace orv {
namespace {

TEST(ProblemSize, Limits) {
  // The limit is not only on the product: 10001 x 1 x 1 is far below 100,000 cells and is still
  // refused, and so are 11 scenarios and zero actions.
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
  // With Na 4 and Nc 3, each scenario block holds 12 cells, so scenario 1 starts at 13 and index 1
  // is the first cell of scenario 0.
  EXPECT_EQ(FlatIndex(st, 1, 1, 1), st.Na * st.Nc + 1);
  EXPECT_EQ(FlatIndex(st, 1, 1, 0), 1);
  EXPECT_EQ(FlatIndex(st, 3, 4, 2), static_cast<int>(FlatSize(st)) - 1);
}

// A qualitative cell on the "5-point" scale (levels 1..5).
TEST(ScaleLevelOf, ReadsOnlyAndMarkingIsExplicit) {
  Store st;
  st.Na = 3; st.Nc = 1; st.Ns = 1;
  SizeTables(st);
  SetBuiltInScales(st);
  st.Criteria[1].ScaleType = stQual;
  st.Criteria[1].ScaleID = 3;
  // Index 0 is unused; action a reads values[a] and missing[a].
  const double values[] = {0, 4, 2.5, 3};
  const bool missing[] = {false, false, false, true};
  for (int a = 1; a <= 3; ++a) {
    st.Cells[FlatIndex(st, 1, a, 1)].Value = values[a];
    st.Cells[FlatIndex(st, 1, a, 1)].Missing = missing[a];
  }
  EXPECT_EQ(ScaleLevelOf(st, 1, 1, 1), 4);
  EXPECT_EQ(ScaleLevelOf(st, 1, 2, 1), 0);  // 2.5 is no level
  EXPECT_EQ(ScaleLevelOf(st, 1, 3, 1), 0);  // missing
  EXPECT_FALSE(st.Cells[FlatIndex(st, 1, 2, 1)].Missing);  // looking does not change it
  EXPECT_EQ(MarkUnmatchedLevelsMissing(st, 1), 1);
  EXPECT_TRUE(st.Cells[FlatIndex(st, 1, 2, 1)].Missing);
  EXPECT_FALSE(st.Cells[FlatIndex(st, 1, 1, 1)].Missing);
  st.Criteria[1].ScaleType = stNum;  // numbers are never marked
  st.Cells[FlatIndex(st, 1, 2, 1)].Missing = false;
  EXPECT_EQ(MarkUnmatchedLevelsMissing(st, 1), 0);
}

// An inactive category makes its actions inactive while their own switch stays on.
TEST(Activity, CategoryCountsAndDisplayOrder) {
  Store st;
  st.Na = 4; st.Nc = 1; st.Ns = 1;
  SizeTables(st);
  SetBuiltInGroupings(st);
  st.LastActCat = 1;
  st.ActCats[1] = st.ActCats[0];
  st.ActCats[1].Active = false;
  // ActOrder shows the actions as 4, 3, 2, 1. Action 2 drops out through its category and action 4
  // through its own switch, which leaves {3, 1} in that order.
  for (int p = 1; p <= 4; ++p) st.ActOrder[p] = 5 - p;
  st.Actions[2].CatID = 1;
  st.Actions[4].Active = false;
  RebuildActiveActs(st);
  EXPECT_EQ(st.ActiveActs, (std::vector<int>{3, 1}));
  EXPECT_EQ(st.NaActive, 2);
  EXPECT_TRUE(st.Actions[2].Active);
  // The count is taken again from the tables, so a wrong NaActive does not last.
  st.NaActive = 99;
  CountActiveActs(st);
  EXPECT_EQ(st.NaActive, 2);
}

}  // namespace
}  // namespace orv
