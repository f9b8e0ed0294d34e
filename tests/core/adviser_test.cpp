// The bank adviser: the place of the chosen action among the reference
// actions, the choice itself, and the recomputation that follows a choice.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "doc/history.h"
#include "doc/recompute.h"
#include "engine/adviser.h"
#include "engine/compute.h"
#include "engine_fixture.h"
#include "model/editing.h"

namespace orv {
namespace {

using enginetest::MakeStore;

struct StripCase {
  const char* what;
  std::vector<int> cat;       // per action 1..6
  std::vector<double> phi;    // AdviserPhi per action, scenario 1
  std::vector<int> inactive;
  int category;
  int rank, above, below;
  std::vector<int> refs;
};

TEST(AdviserStrip, RankAndNearestReferenceActions) {
  const std::vector<StripCase> cases = {
      {"strictly greater flows count; an equal one is neither nearest",
       {0, 1, 1, 1, 1, 1}, {0.1, 0.5, 0.3, 0.1, -0.2, -0.6}, {}, 1, 3, 3, 5, {2, 3, 4, 5, 6}},
      {"the chosen action in the reference group never counts against itself",
       {1, 1, 1, 1, 1, 1}, {0.1, 0.5, 0.3, 0.1, -0.2, -0.6}, {}, 1, 3, 3, 5, {1, 2, 3, 4, 5, 6}},
      {"the nearest above is the smallest greater flow, whatever the id order",
       {0, 1, 1, 1, 0, 0}, {0, 0.2, 0.7, 0.1, 0, 0}, {}, 1, 4, 4, 0, {2, 3, 4}},
      {"inactive actions are outside the subset",
       {0, 1, 1, 1, 1, 1}, {0.1, 0.5, 0.3, 0.1, -0.2, -0.6}, {3, 5}, 1, 2, 2, 6, {2, 4, 6}},
      {"no reference action: rank 1 and no names",
       {0, 1, 1, 1, 1, 1}, {0.1, 0.5, 0.3, 0.1, -0.2, -0.6}, {}, 2, 1, 0, 0, {}},
  };
  for (const StripCase& c : cases) {
    SCOPED_TRACE(c.what);
    Store st = MakeStore(6, 1, 1);
    // Categories 1 and 2 become copies of the built-in category 0, so the rows can pick 1 or 2 as
    // reference; no action is in category 2, which gives the row with no reference action.
    st.LastActCat = 2;
    st.ActCats[1] = st.ActCats[2] = st.ActCats[0];
    for (int a = 1; a <= 6; ++a) {
      st.Actions[a].CatID = c.cat[a - 1];
      // No computation runs in this test, so AdviserStrip reads these flows exactly as written.
      st.AdviserPhi[a][1] = c.phi[a - 1];
    }
    for (int a : c.inactive) st.Actions[a].Active = false;
    // Action 1 is always the chosen one, so its flow, c.phi[0], is what the strip must report as
    // Phi.
    st.AdvAction = 1;
    st.AdvCategory = c.category;
    const TAdviserStrip r = AdviserStrip(st, 1);
    EXPECT_EQ(r.Phi, c.phi[0]);
    EXPECT_EQ(r.Rank, c.rank);
    EXPECT_EQ(r.Above, c.above);
    EXPECT_EQ(r.Below, c.below);
    EXPECT_EQ(r.Refs, c.refs);
  }
}

TEST(AdviserChoice, PositionsClampAndRefusalsChangeNothing) {
  Store st = MakeStore(4, 1, 1);
  st.Actions[2].Active = false;
  // The active list holds 1, 3 and 4, and positions count within it from 1.
  RebuildActive(st);  // 1, 3, 4
  int index = 0;
  EXPECT_EQ(AdviserActionAt(st, index), 1);
  EXPECT_EQ(index, 1);
  // A position past the end is clamped to the last one, 3, which holds action 4; position 0 was
  // raised to 1 the same way.
  index = 9;
  EXPECT_EQ(AdviserActionAt(st, index), 4);
  EXPECT_EQ(index, 3);
  for (int a = 1; a <= 4; ++a) st.Actions[a].Active = false;
  RebuildActive(st);
  // With no active action the result is action 0 and the position falls back to 1.
  EXPECT_EQ(AdviserActionAt(st, index), 0);
  EXPECT_EQ(index, 1);

  // Action 0, action 5 past the four actions, category -1, and category 1, which this store does
  // not have: each is refused and leaves the choice at action 1 with category 0.
  for (auto [a, k] : {std::pair{0, 0}, {5, 0}, {1, -1}, {1, 1}}) {
    EXPECT_FALSE(SetAdviserChoice(st, a, k));
    EXPECT_EQ(st.AdvAction, 1);
    EXPECT_EQ(st.AdvCategory, 0);
  }
  // Choosing the current pair again is refused. Action 3 is accepted even though every action is
  // inactive by now, and its change has kind Adviser.
  EXPECT_FALSE(SetAdviserChoice(st, 1, 0));
  EXPECT_EQ(SetAdviserChoice(st, 3, 0).Kind, ChangeKind::Adviser);
  EXPECT_EQ(st.AdvAction, 3);
}

// More than 256 actions (the long-list sort), four categories, some actions
// and a category off, missing cells, every function with absolute and
// relative thresholds, two scenarios.
Store RandomProblem(unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> val(0, 40), pct(0, 99), cat(0, 3);
  // The store has 300 actions, 12 criteria and 2 scenarios.
  Store st = MakeStore(300, 12, 2);
  st.LastActCat = 3;
  // Categories 1 to 3 copy the built-in one, and category 3 is then switched off.
  for (int k = 1; k <= 3; ++k) st.ActCats[k] = st.ActCats[0];
  st.ActCats[3].Active = false;
  for (int a = 1; a <= st.Na; ++a) {
    st.Actions[a].CatID = cat(rng);
    // About 95% of actions stay active.
    st.Actions[a].Active = pct(rng) >= 5;
  }
  for (int c = 1; c <= st.Nc; ++c)
    for (int s = 1; s <= st.Ns; ++s) {
      // The function id cycles 1 to 6 over the criteria, and the c > 6 argument differs between
      // criteria 1-6 and 7-12, so each function is drawn under both settings of that argument.
      st.Criteria[c].Pref[s] = enginetest::Params((c - 1) % 6 + 1, 2, 9, 4, pct(rng) < 50,
                                                  c > 6, 1 + val(rng) % 5);
      for (int a = 1; a <= st.Na; ++a) {
        TEvalCell& cell = enginetest::Cell(st, c, a, s);
        cell.Value = 1 + val(rng);
        cell.Missing = pct(rng) < 5;
      }
    }
  st.Scenarios[2].Weight = 3;
  // The base store holds full results, so each copy made from it starts from computed flows.
  Compute(st, -1, -1);
  return st;
}

template <class T>
bool SameBits(const std::vector<T>& x, const std::vector<T>& y) {
  // Compares raw bytes, not values: it is stricter than ==, and the size check comes first so
  // memcmp never reads past the shorter vector.
  return x.size() == y.size() && std::memcmp(x.data(), y.data(), x.size() * sizeof(T)) == 0;
}

TEST(AdviserChoice, AdviserOnlyRecomputationEqualsTheFullOne) {
  const Store base = RandomProblem(7);
  // (action, category): a member of the category, an outsider, an inactive
  // action, the inactive category, the built-in one.
  int inactive = 1;
  while (base.Actions[inactive].Active) ++inactive;
  int member = 1;
  while (base.Actions[member].CatID != 2 || !ActionEffActive(base, member)) ++member;
  // The pairs are: a member with its own category, the same action with another category, an
  // inactive action, the inactive category 3, and the built-in category 0.
  for (auto [a, k] : {std::pair{member, 2}, {member, 1}, {inactive, 1}, {5, 3}, {9, 0}}) {
    SCOPED_TRACE(::testing::Message() << "action " << a << ", category " << k);
    Store fast = base, full = base;
    // A pair equal to the base's current choice is refused as no change, so the assertion accepts
    // that case too.
    ASSERT_TRUE(SetAdviserChoice(fast, a, k) || (a == base.AdvAction && k == base.AdvCategory));
    SetAdviserChoice(full, a, k);
    // One copy recomputes only the adviser results and the other recomputes everything; every
    // flow, order and score must then agree bit for bit.
    ComputeAdviser(fast);
    Compute(full, -1, -1);
    EXPECT_EQ(fast.AdvCount, full.AdvCount);
    std::vector<double> fc, uc;
    for (std::size_t i = 0; i < full.Cells.size(); ++i) {
      const TEvalCell &x = fast.Cells[i], &y = full.Cells[i];
      fc.insert(fc.end(), {x.UniPhiPlus, x.UniPhi, x.UniAdviserPhi, x.UniSortPhiPlus, x.UniSortPhi});
      uc.insert(uc.end(), {y.UniPhiPlus, y.UniPhi, y.UniAdviserPhi, y.UniSortPhiPlus, y.UniSortPhi});
    }
    EXPECT_TRUE(SameBits(fc, uc)) << "unicriterion flows";
    EXPECT_TRUE(SameBits(fast.AdviserPhi, full.AdviserPhi));
    EXPECT_TRUE(SameBits(fast.DimAdviserPhi, full.DimAdviserPhi));
    EXPECT_TRUE(SameBits(fast.Phi, full.Phi));
    EXPECT_TRUE(SameBits(fast.PhiPlus, full.PhiPlus));
    EXPECT_TRUE(SameBits(fast.DimPhi, full.DimPhi));
    EXPECT_TRUE(SameBits(fast.PerfScore, full.PerfScore));
    EXPECT_EQ(fast.Order, full.Order);
    EXPECT_EQ(fast.RefOrder, full.RefOrder);
    // The choice did move the adviser flows (the test is not vacuous).
    if (k == 2) {
      EXPECT_FALSE(SameBits(fast.AdviserPhi, base.AdviserPhi));
    }
  }
}

// The choice is no undo step: undoing an edit made before it keeps it, and
// the recomputation for the edit's kind leaves the results of that choice.
TEST(AdviserChoice, UndoKeepsTheChoiceAndItsFlows) {
  Store st = RandomProblem(3);
  History h;
  h.Clear(st.Inputs());
  InputSnapshot before = h.Take(st.Inputs());
  const Change edit = SetEvaluation(st, 8, 4, 1, 41.5, false);
  ASSERT_TRUE(edit);
  // The history records the edit. The adviser choice made afterwards is not recorded.
  h.Record("evaluación", std::move(before), edit, st.Inputs());
  ComputeAfterChange(st, edit);
  ASSERT_TRUE(SetAdviserChoice(st, 8, 2));
  ComputeAdviser(st);

  // Undo reverts only the evaluation. The recomputation for that change must still give adviser
  // flows for action 8 in category 2, equal to a full computation.
  ComputeAfterChange(st, h.Undo(st));
  EXPECT_EQ(st.AdvAction, 8);
  EXPECT_EQ(st.AdvCategory, 2);
  Store full = st;
  Compute(full, -1, -1);
  EXPECT_TRUE(SameBits(st.AdviserPhi, full.AdviserPhi));
  EXPECT_TRUE(SameBits(st.DimAdviserPhi, full.DimAdviserPhi));
}

}  // namespace
}  // namespace orv
