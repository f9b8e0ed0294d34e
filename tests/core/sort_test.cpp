#include "doc/load.h"
#include "doc/recompute.h"
#include "engine/sort.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/compute.h"
#include "engine_fixture.h"
#include "files/problem_file.h"
#include "model/editing.h"

namespace orv {
namespace {

using enginetest::Cell;
using enginetest::MakeStore;
using enginetest::Params;

constexpr int kLowCat = 1, kHighCat = 2, kSortCat = 3, kEmptyCat = 4;

// Three classes: the profiles of category 1 bound class 0 from above, those
// of category 2 class 1; class 2 names an empty category; category 3 is
// sorted.
Store SortStore(int na, int nc, int ns) {
  Store st = MakeStore(na, nc, ns);
  st.LastActCat = 4;
  for (int k = 1; k <= 4; ++k) {
    st.ActCats[k] = st.ActCats[0];
    st.ActCats[k].Name = "cat" + std::to_string(k);
    st.ActCatOrder[k] = k;
  }
  st.ActCats[kLowCat].ProfID = 0;
  st.ActCats[kHighCat].ProfID = 1;
  st.ActCats[kSortCat].ToSort = true;
  st.LastClass = 2;
  for (int j = 0; j <= 2; ++j) st.Classes[j].Name = "class" + std::to_string(j);
  st.Classes[0].CatID = kLowCat;
  st.Classes[1].CatID = kHighCat;
  st.Classes[2].CatID = kEmptyCat;
  return st;
}

// One maximised criterion with the usual function (every criterion gets the
// same values); actions: the lower profiles, the upper ones, the sorted ones.
struct OneCrit {
  std::vector<double> low, high, sorted;
};

Store MakeSortStore(const OneCrit& p, int nc = 1) {
  const int na = static_cast<int>(p.low.size() + p.high.size() + p.sorted.size());
  Store st = SortStore(na, nc, 1);
  int a = 1;
  auto put = [&](const std::vector<double>& vs, int cat) {
    for (double v : vs) {
      st.Actions[a].CatID = cat;
      for (int c = 1; c <= nc; ++c) Cell(st, c, a, 1).Value = v;
      ++a;
    }
  };
  put(p.low, kLowCat);
  put(p.high, kHighCat);
  put(p.sorted, kSortCat);
  Compute(st, -1, -1);
  return st;
}

int FirstSorted(const OneCrit& p) { return static_cast<int>(p.low.size() + p.high.size()) + 1; }

using Interval = std::array<int, 2>;

// Worked by hand: profiles 10 | 20, then 10, 12 | 20 (two in the lower band),
// then a lower band made of the last class's profiles.
TEST(SortAssign, LimitingProfilesOneCriterionByHand) {
  struct Case {
    const char* what;
    OneCrit p;
    double plus, minus, phi;  // flows of the action within R(a)
    Interval iPlus, iMinus, iPhi;
  } cases[] = {
      {"below both", {{10}, {20}, {5}}, 0, 1, -1, {0, 0}, {0, 0}, {0, 0}},
      {"tied with the lower profile", {{10}, {20}, {10}}, 0, 0.5, -0.5, {0, 1}, {0, 1}, {0, 1}},
      {"between the bands", {{10}, {20}, {15}}, 0.5, 0.5, 0, {1, 1}, {1, 1}, {1, 1}},
      {"above both", {{10}, {20}, {25}}, 1, 0, 1, {2, 2}, {2, 2}, {2, 2}},
      {"inside the lower band", {{10, 12}, {20}, {11}}, 1.0 / 3, 2.0 / 3, -1.0 / 3, {0, 1},
       {0, 1}, {0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Store st = MakeSortStore(c.p);
    const int a = FirstSorted(c.p);
    const TSortAssignment r = SortAssign(st, a, 1);
    ASSERT_TRUE(r.Assigned);
    EXPECT_NEAR(r.RefPhiPlus, c.plus, 1e-12);
    EXPECT_NEAR(r.RefPhiMinus, c.minus, 1e-12);
    EXPECT_NEAR(r.RefPhi, c.phi, 1e-12);
    EXPECT_EQ((Interval{r.SortLow[kSortPhiPlus], r.SortHigh[kSortPhiPlus]}), c.iPlus);
    EXPECT_EQ((Interval{r.SortLow[kSortPhiMinus], r.SortHigh[kSortPhiMinus]}), c.iMinus);
    EXPECT_EQ((Interval{r.SortLow[kSortPhi], r.SortHigh[kSortPhi]}), c.iPhi);
    // The full computation stored the same in the sort cells.
    const TSortCell& cell = SortCellOf(st, a, 1);
    EXPECT_TRUE(cell.Assigned);
    EXPECT_EQ(cell.SortLow[kSortPhi], c.iPhi[0]);
    EXPECT_EQ(cell.SortHigh[kSortPhi], c.iPhi[1]);
  }
}

// An action that is a copy of a profile is tied with it, whatever the
// rounding of the flows summed in another order: the two classes either side
// of the profile's band.
TEST(SortAssign, ACopyOfAProfileIsTiedWithIt) {
  struct Crit {
    int fn;
    double weight, low, high;
  };
  struct Case {
    const char* what;
    std::vector<Crit> crits;
    int copyOf;  // 1 the lower profile, 2 the upper one
    Interval phi;
  } cases[] = {
      {"copy of the lower profile",
       {{kPrefLevel, 0.1, 8, 62}, {kPrefLinear, 0.9, 39, 83}, {kPrefLinear, 0.7, 2, 11}}, 1,
       {0, 1}},
      {"copy of the upper profile",
       {{kPrefVShape, 0.9, 33, 41}, {kPrefLinear, 0.4, 85, 99}, {kPrefUsual, 0.1, 50, 94}}, 2,
       {1, 2}},
      {"copy of the upper profile, other weights",
       {{kPrefLevel, 0.1, 38, 70}, {kPrefVShape, 0.4, 32, 94}, {kPrefUsual, 0.1, 58, 73}}, 2,
       {1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int nc = static_cast<int>(c.crits.size());
    Store st = SortStore(3, nc, 1);
    const int cats[] = {kLowCat, kHighCat, kSortCat};
    for (int a = 1; a <= 3; ++a) st.Actions[a].CatID = cats[a - 1];
    for (int k = 1; k <= nc; ++k) {
      const Crit& cr = c.crits[k - 1];
      st.Criteria[k].Pref[1] = Params(cr.fn, 3, 30, 12, false, true, cr.weight);
      Cell(st, k, 1, 1).Value = cr.low;
      Cell(st, k, 2, 1).Value = cr.high;
      Cell(st, k, 3, 1).Value = c.copyOf == 1 ? cr.low : cr.high;
    }
    Compute(st, -1, -1);
    const TSortCell& cell = SortCellOf(st, 3, 1);
    for (int f : {kSortPhiPlus, kSortPhiMinus, kSortPhi})
      EXPECT_EQ((Interval{cell.SortLow[f], cell.SortHigh[f]}), c.phi) << f;
  }
}

TEST(SortAssign, ProfilesFlowsAndBandsForThePicture) {
  // Profiles 10 | 20 with action 15: the profiles keep -1 and +1.
  const OneCrit p{{10}, {20}, {15}};
  const Store st = MakeSortStore(p);
  const TSortAssignment r = SortAssign(st, 3, 1);
  ASSERT_EQ(r.ProfPhi.size(), 2u);
  EXPECT_DOUBLE_EQ(r.ProfPhi[0], -1);
  EXPECT_DOUBLE_EQ(r.ProfPhiMinus[0], 1);
  EXPECT_DOUBLE_EQ(r.ProfPhiPlus[1], 1);
  EXPECT_EQ(r.SortBandLow, (std::array<double, kMaxClassId + 1>{-1, -1, 1, 0}));
  EXPECT_EQ(r.SortBandHigh, (std::array<double, kMaxClassId + 1>{-1, 1, 1, 0}));
}

TEST(SortAssign, CentralDistancesOneCriterionByHand) {
  // Profiles 10, 12 (class 0) and 20 (class 1), action 15; criterion 2 is
  // switched off: it weighs nothing but still counts in 2 x nC = 4.
  const OneCrit p{{10, 12}, {20}, {15}};
  struct Case {
    int mode;
    std::array<double, 3> dist;
  } cases[] = {
      {0, {1.0 / 6, 1.0 / 6, 4}},
      {1, {0.25, 1.0 / 6, 0}},
      {2, {1.0 / 3, 1.0 / 6, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    Store st = MakeSortStore(p, 2);
    st.Criteria[2].Active = false;
    st.SortLimitProfiles = false;
    st.SortDistance = c.mode;
    Compute(st, -1, -1);
    const TSortAssignment r = SortAssign(st, 4, 1);
    ASSERT_TRUE(r.Assigned);
    for (int j = 0; j < 3; ++j) {
      EXPECT_NEAR(r.SortDist[j], c.dist[j], 1e-12) << j;
      EXPECT_EQ(SortCellOf(st, 4, 1).SortDist[j], r.SortDist[j]) << j;
    }
  }
}

TEST(SortAssign, WithoutProfilesEveryActionSpansAllClasses) {
  Store st = MakeSortStore({{}, {}, {3, 7, 1}});
  ASSERT_EQ(st.NProfiles, 0);
  for (int a = 1; a <= 3; ++a)
    for (int f = 0; f < 3; ++f) {
      EXPECT_EQ(SortCellOf(st, a, 1).SortLow[f], 0);
      EXPECT_EQ(SortCellOf(st, a, 1).SortHigh[f], 2);
    }
}

TEST(SortAssign, SortedProfileIsComparedWithTheProfilesOnly) {
  // Profiles 10, 12 | 20; the category of 10 and 12 is sorted too.
  Store st = MakeSortStore({{10, 12}, {20}, {}});
  st.ActCats[kLowCat].ToSort = true;
  Compute(st, -1, -1);
  const TSortAssignment r = SortAssign(st, 2, 1);
  ASSERT_TRUE(r.Assigned);
  EXPECT_EQ(r.RefPhi, st.SortPhi[2][1]);
  EXPECT_DOUBLE_EQ(r.RefPhi, 0);
  // Its own flow (0) is no reference: 10 (-1) below, 20 (+1) above.
  EXPECT_EQ(r.SortLow[kSortPhi], 1);
  EXPECT_EQ(r.SortHigh[kSortPhi], 1);
  // The lowest profile: nothing below, 12 of its own band above.
  EXPECT_EQ(SortCellOf(st, 1, 1).SortLow[kSortPhi], 0);
  EXPECT_EQ(SortCellOf(st, 1, 1).SortHigh[kSortPhi], 0);
}

TEST(SortAssign, CategoryNamedByTwoClassesCountsTwice) {
  Store st = MakeSortStore({{10}, {20}, {15}});
  st.Classes[2].CatID = kLowCat;
  Compute(st, -1, -1);
  ASSERT_EQ(st.ProfileActs, (std::vector<int>{1, 1, 2}));
  const TSortAssignment r = SortAssign(st, 3, 1);
  // Beats profile 1 twice, loses to profile 2 once, over k = 3.
  EXPECT_NEAR(r.RefPhiPlus, 2.0 / 3, 1e-12);
  EXPECT_NEAR(r.RefPhiMinus, 1.0 / 3, 1e-12);
  ASSERT_EQ(r.ProfPhi.size(), 3u);
  EXPECT_EQ(r.ProfPhi[0], r.ProfPhi[1]);
}

TEST(SortAssign, BandsOfTheLastClassStayInsideTheClasses) {
  // Category 2 marks the top of class 2, the last one: an action between two
  // of its profiles would get class 3, which does not exist.
  Store st = MakeSortStore({{10}, {20, 22}, {21, 30}});
  st.ActCats[kHighCat].ProfID = 2;
  Compute(st, -1, -1);
  EXPECT_EQ(SortCellOf(st, 4, 1).SortLow[kSortPhi], 2);
  EXPECT_EQ(SortCellOf(st, 4, 1).SortHigh[kSortPhi], 2);
  EXPECT_EQ(SortCellOf(st, 5, 1).SortHigh[kSortPhi], 2);
  // A band past the last class is no reference at all.
  st.ActCats[kHighCat].ProfID = 7;
  Compute(st, -1, -1);
  EXPECT_EQ(SortCellOf(st, 4, 1).SortLow[kSortPhi], 1);
  EXPECT_EQ(SortCellOf(st, 4, 1).SortHigh[kSortPhi], 2);
}

TEST(SortAssign, UnassignedCases) {
  Store st = MakeSortStore({{-10}, {20}, {15}});
  ASSERT_TRUE(SortCellOf(st, 3, 1).Assigned);
  ASSERT_EQ(SortCellOf(st, 3, 1).SortLow[kSortPhi], 1);
  // Scenario 0 has no preference parameters; action 0 is nobody.
  EXPECT_FALSE(SortAssign(st, 3, 0).Assigned);
  EXPECT_FALSE(SortCellOf(st, 3, 0).Assigned);
  EXPECT_FALSE(SortAssign(st, 0, 1).Assigned);
  // Outside the problem, or before any computation: nothing to read.
  EXPECT_FALSE(SortCellOf(st, 3, 2).Assigned);
  EXPECT_FALSE(SortCellOf(st, st.Na + 1, 1).Assigned);
  EXPECT_FALSE(SortCellOf(MakeStore(3, 1, 1), 1, 1).Assigned);
  // Profiles are not sorted unless their category is.
  EXPECT_FALSE(SortCellOf(st, 1, 1).Assigned);
  // Relative thresholds: the lower profile (-10) is the worse one and not
  // positive, so the assignment is abandoned, and its earlier class is gone.
  st.Criteria[1].Pref[1] = Params(5, 0.1, 0.5, 0, false, false);
  Compute(st, -1, -1);
  EXPECT_FALSE(SortCellOf(st, 3, 1).Assigned);
  EXPECT_EQ(SortCellOf(st, 3, 1).SortLow[kSortPhi], 0);
  EXPECT_FALSE(SortAssign(st, 3, 1).Assigned);
}

TEST(SortAssign, ClassMovesKeepProfIdSoTheProfilesBoundAnotherPosition) {
  Store st = MakeSortStore({{10}, {20}, {15}});
  ASSERT_TRUE(MoveSortClass(st, 2, 0));
  RefreshSort(st);
  EXPECT_EQ(st.Classes[0].Name, "class2");
  EXPECT_EQ(st.Classes[1].Name, "class0");
  EXPECT_EQ(st.Classes[2].Name, "class1");
  EXPECT_EQ(st.ActCats[kLowCat].ProfID, 0);
  EXPECT_EQ(st.ActCats[kHighCat].ProfID, 1);
  EXPECT_EQ(SortCellOf(st, 3, 1).SortLow[kSortPhi], 1);
  // Impossible moves change nothing.
  EXPECT_FALSE(MoveSortClass(st, 0, -1));
  EXPECT_FALSE(MoveSortClass(st, 2, 3));
  EXPECT_FALSE(MoveSortClass(st, 1, 1));
  EXPECT_EQ(st.Classes[0].Name, "class2");
}

// A few scenarios, criteria of every kind, missing cells, a duplicated
// profile category and a sorted profile.
Store RandomSortStore(unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> val(1, 100);
  Store st = SortStore(12, 4, 3);
  const int cats[] = {kLowCat, kLowCat, kLowCat, kHighCat, kHighCat};
  for (int a = 1; a <= st.Na; ++a) st.Actions[a].CatID = a <= 5 ? cats[a - 1] : kSortCat;
  st.Classes[2].CatID = kHighCat;  // counted twice
  st.ActCats[kHighCat].ToSort = true;
  for (int s = 1; s <= 3; ++s)
    for (int c = 1; c <= 4; ++c) {
      st.Criteria[c].Pref[s] = Params(1 + (c + s) % 6, 2, 9, 5, (c + s) % 2 == 0, true, c + s);
      for (int a = 1; a <= st.Na; ++a) {
        Cell(st, c, a, s).Value = std::round(val(rng));
        Cell(st, c, a, s).Missing = (a * 7 + c * 3 + s) % 11 == 0;
      }
    }
  Compute(st, -1, -1);
  return st;
}

// The sort window's edits: each is a Sorting change whose recomputation
// (RefreshSort) leaves the sorting a full computation gives; the same value
// again, or an index outside the table, is refused and changes nothing.
TEST(SortEdits, RecomputeAsTheFullComputationOrRefuse) {
  struct Case {
    const char* what;
    std::function<Change(Store&)> op;
    bool accepted;
  };
  const Case cases[] = {
      {"class moved", [](Store& st) { return MoveSortClass(st, 0, 2); }, true},
      {"class onto itself", [](Store& st) { return MoveSortClass(st, 1, 1); }, false},
      {"no such class", [](Store& st) { return MoveSortClass(st, 0, 3); }, false},
      {"unordered", [](Store& st) { return SetSortOrdered(st, false); }, true},
      {"ordered already", [](Store& st) { return SetSortOrdered(st, true); }, false},
      {"central profiles", [](Store& st) { return SetSortLimitProfiles(st, false); }, true},
      {"limiting already", [](Store& st) { return SetSortLimitProfiles(st, true); }, false},
      {"distance Max", [](Store& st) {
         st.SortLimitProfiles = false;
         RefreshSort(st);
         return SetSortDistance(st, 2);
       }, true},
      {"distance 3", [](Store& st) { return SetSortDistance(st, 3); }, false},
      {"distance as it is", [](Store& st) { return SetSortDistance(st, st.SortDistance); }, false},
      {"category not sorted", [](Store& st) { return SetCategorySorted(st, kSortCat, false); }, true},
      {"profiles sorted", [](Store& st) { return SetCategorySorted(st, kLowCat, true); }, true},
      {"sorted already", [](Store& st) { return SetCategorySorted(st, kSortCat, true); }, false},
      {"no such category",
       [](Store& st) { return SetCategorySorted(st, kMaxActCatId + 1, true); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Store st = RandomSortStore(7);
    Store prepared = st;
    const Change change = c.op(st);
    if (!c.accepted) {
      EXPECT_FALSE(change);
      c.op(prepared);  // what the case's own preparation leaves
      EXPECT_EQ(FormatProblemFile(st), FormatProblemFile(prepared));
      continue;
    }
    ASSERT_EQ(change.Kind, ChangeKind::Sorting);
    ComputeAfterChange(st, change);
    Store full = st;
    Compute(full, -1, -1);
    ASSERT_EQ(st.SortRes.size(), full.SortRes.size());
    for (std::size_t i = 0; i < st.SortRes.size(); ++i) {
      const TSortCell &a = st.SortRes[i], &b = full.SortRes[i];
      EXPECT_EQ(a.Assigned, b.Assigned) << i;
      EXPECT_EQ(a.SortLow, b.SortLow) << i;
      EXPECT_EQ(a.SortHigh, b.SortHigh) << i;
      EXPECT_EQ(std::memcmp(a.SortDist.data(), b.SortDist.data(), sizeof(a.SortDist)), 0) << i;
    }
    EXPECT_EQ(st.ProfileActs, full.ProfileActs);
    EXPECT_EQ(st.SortPhi, full.SortPhi);
  }
}

TEST(SortAssign, StoredResultsEqualAFreshAssignmentBitForBit) {
  for (bool limiting : {true, false}) {
    Store st = RandomSortStore(7);
    st.SortLimitProfiles = limiting;
    st.SortDistance = 1;
    RefreshSort(st);
    for (int s = 1; s <= st.Ns; ++s)
      for (int a = 1; a <= st.Na; ++a) {
        const TSortCell& cell = SortCellOf(st, a, s);
        ASSERT_EQ(cell.Assigned, IsSortable(st, a)) << a;
        if (!cell.Assigned) continue;
        const TSortAssignment r = SortAssign(st, a, s);
        for (int f = 0; f < 3; ++f) {
          EXPECT_EQ(cell.SortLow[f], r.SortLow[f]);
          EXPECT_EQ(cell.SortHigh[f], r.SortHigh[f]);
        }
        for (int j = 0; j <= st.LastClass; ++j)
          EXPECT_EQ(std::memcmp(&cell.SortDist[j], &r.SortDist[j], sizeof(double)), 0);
      }
  }
}

TEST(SortAssign, ReferenceFlowsAreTheFlowsWithinProfilesPlusTheAction) {
  // Criteria weigh 1..4, every cell known: the flows of the action within
  // R(a), computed pair by pair from their definition.
  Store st = RandomSortStore(11);
  for (TEvalCell& c : st.Cells) c.Missing = false;
  st.Classes[2].CatID = kEmptyCat;  // no duplicates here
  Compute(st, -1, -1);
  const int s = 2;
  double wsum = 0;
  for (int c = 1; c <= st.Nc; ++c) wsum += st.Criteria[c].Pref[s].Weight;
  auto pi = [&](int x, int y) {
    double sum = 0;
    for (int c = 1; c <= st.Nc; ++c) {
      const TPrefParams& t = st.Criteria[c].Pref[s];
      double d = Cell(st, c, x, s).Value - Cell(st, c, y, s).Value;
      if (t.Min) d = -d;
      if (d > 0) sum += t.Weight / wsum * PrefDegree(t, d);
    }
    return sum;
  };
  for (int a : SortableActions(st)) {
    if (st.IsProfile[a]) continue;
    std::vector<int> R = st.ProfileActs;
    R.push_back(a);
    const double n = static_cast<double>(R.size()) - 1;
    double plus = 0, minus = 0;
    for (int b : R)
      if (b != a) plus += pi(a, b), minus += pi(b, a);
    const TSortAssignment r = SortAssign(st, a, s);
    EXPECT_NEAR(r.RefPhiPlus, plus / n, 1e-12) << a;
    EXPECT_NEAR(r.RefPhiMinus, minus / n, 1e-12) << a;
    const int b = st.ProfileActs[1];
    double bp = 0;
    for (int x : R)
      if (x != b) bp += pi(b, x);
    EXPECT_NEAR(r.ProfPhiPlus[1], bp / n, 1e-12) << a;
  }
}

TEST(SortAssign, EveryComputationSequenceSorts) {
  // Reading a file.
  Store st;
  ReadProblemFile(st, std::string(ORV_FIXTURES) + "/sort_classes.qzg");
  ASSERT_EQ(st.LastClass, 2);
  const std::vector<int> sortable = SortableActions(st);
  ASSERT_FALSE(sortable.empty());
  for (int a : sortable) EXPECT_TRUE(SortCellOf(st, a, 1).Assigned) << a;
  auto agrees = [](const Store& x) {
    for (int s = 1; s <= x.Ns; ++s)
      for (int a = 1; a <= x.Na; ++a) {
        const TSortAssignment r = SortAssign(x, a, s);
        const TSortCell& cell = SortCellOf(x, a, s);
        if (cell.Assigned != IsSortable(x, a)) return false;
        if (cell.Assigned && (cell.SortLow[kSortPhi] != r.SortLow[kSortPhi] ||
                              cell.SortHigh[kSortPhi] != r.SortHigh[kSortPhi]))
          return false;
      }
    return true;
  };
  EXPECT_TRUE(agrees(st));
  // Adding a copy of a sortable action: it is sorted like the original.
  const int orig = sortable.front();
  ComputeAfterChange(st, AddAction(st, true, orig));
  EXPECT_TRUE(SortCellOf(st, st.Na, 1).Assigned);
  EXPECT_EQ(SortCellOf(st, st.Na, 1).SortLow, SortCellOf(st, orig, 1).SortLow);
  EXPECT_TRUE(agrees(st));
  // Deleting a profile changes the reference set.
  const Change deleted = DeleteAction(st, st.ProfileActs.front());
  ASSERT_TRUE(deleted);
  ComputeAfterChange(st, deleted);
  EXPECT_TRUE(agrees(st));
  EXPECT_EQ(st.SortRes.size(), static_cast<std::size_t>(st.Na + 1) * (st.Ns + 1));
}

}  // namespace
}  // namespace orv
