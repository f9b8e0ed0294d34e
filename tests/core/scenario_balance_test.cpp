// The balance of power's list, track bar moves, "Igualar" and write-back, and
// the compared scenarios: plain functions over the store, no window.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "doc/recompute.h"
#include "engine/compute.h"
#include "engine/scenario_balance.h"
#include "engine_fixture.h"
#include "files/problem_file.h"

namespace orv {
namespace {

using enginetest::MakeStore;
using enginetest::SetValues;

// Four actions on two criteria, ns scenarios of the given weights, each
// scenario ranking the actions differently.
Store Voices(std::vector<double> weights) {
  // One scenario for each weight given.
  const int ns = static_cast<int>(weights.size());
  Store st = MakeStore(4, 2, ns);
  for (int s = 1; s <= ns; ++s) {
    st.Scenarios[s].Name = "voz" + std::to_string(s);
    st.Scenarios[s].Weight = weights[static_cast<std::size_t>(s - 1)];
    // Criterion 1's values depend on s, which gives each scenario its own ranking.
    SetValues(st, 1, s, {double(s), 2, 3, double(4 - s)});
    SetValues(st, 2, s, {1, double(s % 3), 5, 2});
    // Criterion 2's weight also grows with the scenario number.
    st.Criteria[2].Pref[s].Weight = s;
  }
  // Coalition 1 exists and is active, though no scenario belongs to it until a test assigns one.
  st.LastCoalition = 1;
  st.Coalitions[1].Name = "oposición";
  st.Coalitions[1].Active = true;
  // A full computation, so the balance list starts from flows that are current.
  Compute(st, -1, -1);
  return st;
}

std::vector<int> Percents(const BalanceList& list) {
  std::vector<int> p;
  // BalancePercent rounds a weight fraction to a whole percent, the way the track bar shows it.
  for (double w : list.Weights) p.push_back(BalancePercent(w));
  return p;
}

std::vector<double> StoredWeights(const Store& st) {
  std::vector<double> w;
  // Only scenarios 1 to Ns; the aggregate's weight plays no part in the balance.
  for (int s = 1; s <= st.Ns; ++s) w.push_back(st.Scenarios[s].Weight);
  return w;
}

// The shell's path: write back, recompute for the change kind.
Change WriteBack(Store& st, const BalanceList& list) {
  // The write-back says what changed, and the recomputation is chosen by the kind of that change.
  const Change change = WriteBackBalance(st, list);
  ComputeAfterChange(st, change);
  return change;
}

// The aggregate flows and ranking equal those of a full computation, bit
// for bit.
void ExpectFullAggregate(const Store& st) {
  // Compares exactly, not within a tolerance, and only the aggregate column 0 of the flows, along
  // with the whole ranking and the reference weights.
  Store ref = st;
  Compute(ref, -1, -1);
  for (int a = 1; a <= st.Na; ++a) {
    EXPECT_EQ(st.PhiPlus[a][0], ref.PhiPlus[a][0]) << "action " << a;
    EXPECT_EQ(st.PhiMinus[a][0], ref.PhiMinus[a][0]) << "action " << a;
    EXPECT_EQ(st.Phi[a][0], ref.Phi[a][0]) << "action " << a;
  }
  EXPECT_EQ(st.Order, ref.Order);
  EXPECT_EQ(st.DimWeightBase, ref.DimWeightBase);
}

TEST(BalanceList, ListsActiveScenariosOfActiveCoalitionsInDisplayOrder) {
  Store st = Voices({1, 2, 3, 4, 5});
  // The display order after the aggregate is 5, 3, 1, 4, 2.
  st.ScenOrder = {0, 5, 3, 1, 4, 2};
  // Scenario 4 is off, and scenario 2 sits in a coalition that is switched off, so neither is
  // listed.
  st.Scenarios[4].Active = false;
  st.Scenarios[2].CoaID = 1;
  st.Coalitions[1].Active = false;
  // The aggregate entry is never a voice, whatever it holds.
  st.Scenarios[0].Weight = 50;
  const BalanceList list = BalanceScenarios(st);
  EXPECT_EQ(list.Scens, (std::vector<int>{5, 3, 1}));
  ASSERT_EQ(list.Count(), 3);
  // Weights 5, 3 and 1 divided by their sum 9.
  EXPECT_DOUBLE_EQ(list.Weights[0], 5.0 / 9);
  EXPECT_DOUBLE_EQ(list.Weights[1], 3.0 / 9);
  EXPECT_DOUBLE_EQ(list.Weights[2], 1.0 / 9);
}

TEST(BalanceList, WeightsWithoutPositiveSumAreUsedAsTheyAre) {
  Store st = Voices({0, 0});
  // With a sum of 0 no normalization takes place, so the zeros stay.
  EXPECT_EQ(BalanceScenarios(st).Weights, (std::vector<double>{0, 0}));
  st.Scenarios[1].Active = st.Scenarios[2].Active = false;
  // With no scenario active the list is empty.
  EXPECT_EQ(BalanceScenarios(st).Count(), 0);
}

TEST(BalanceList, PercentRoundsHalvesToEvenAndPositionsStayInTheList) {
  struct Case {
    double w;
    int percent;
  };
  // 0.125 is 12.5 %, rounded to the even 12; 0.375 is 37.5 %, rounded to 38; NaN gives 0.
  for (const Case& c : std::vector<Case>{{0.125, 12}, {0.375, 38}, {0.25, 25}, {1, 100},
                                         {0, 0}, {NAN, 0}}) {
    EXPECT_EQ(BalancePercent(c.w), c.percent) << c.w;
  }
  // List positions are 1-based and clamped to the range 1 to Count; an empty list still gives 1.
  BalanceList three{{1, 2, 3}, {0.2, 0.3, 0.5}};
  EXPECT_EQ(ClampBalancePosition(0, three), 1);
  EXPECT_EQ(ClampBalancePosition(2, three), 2);
  EXPECT_EQ(ClampBalancePosition(7, three), 3);
  EXPECT_EQ(ClampBalancePosition(4, BalanceList{}), 1);
}

TEST(BalanceMoves, ThirdOfWeightsOneOneTwoMovedToEighty) {
  Store st = Voices({1, 1, 2});
  BalanceList list = BalanceScenarios(st);
  // Weights 1, 1 and 2 out of 4.
  EXPECT_EQ(Percents(list), (std::vector<int>{25, 25, 50}));
  // Moving position 3 to 80 leaves 20 %, which the other two share in their 1:1 ratio, 10 each.
  const BalanceMove move = MoveBalanceWeight(list, 3, 80);
  EXPECT_TRUE(move.Moved);
  EXPECT_EQ(move.Position, 80);
  EXPECT_EQ(Percents(list), (std::vector<int>{10, 10, 80}));
  // The fractions go back to the store as percentages: 0.1 is stored as 10.
  EXPECT_EQ(WriteBack(st, list).Kind, ChangeKind::Weights);
  const std::vector<double> w = StoredWeights(st);
  EXPECT_DOUBLE_EQ(w[0], 10);
  EXPECT_DOUBLE_EQ(w[1], 10);
  EXPECT_DOUBLE_EQ(w[2], 80);
  EXPECT_EQ(Percents(BalanceScenarios(st)), (std::vector<int>{10, 10, 80}));
  ExpectFullAggregate(st);
}

TEST(BalanceMoves, PositionOfTheWeightItselfMovesNothing) {
  // The track bar set to a weight's own position (by a rebuild) is no move.
  BalanceList list{{1, 2, 3}, {0.25, 0.25, 0.5}};
  // Position 50 is already the third weight's own percentage.
  EXPECT_FALSE(MoveBalanceWeight(list, 3, 50).Moved);
  // List positions 0 and 4 lie outside 1 to 3, so nothing moves.
  EXPECT_FALSE(MoveBalanceWeight(list, 0, 10).Moved);
  EXPECT_FALSE(MoveBalanceWeight(list, 4, 10).Moved);
  EXPECT_EQ(list.Weights, (std::vector<double>{0.25, 0.25, 0.5}));
}

TEST(BalanceMoves, AllTheWeightOnOneScenario) {
  Store st = Voices({0, 7, 0});
  BalanceList list = BalanceScenarios(st);
  // Whatever the move, the selected voice keeps 0.99 and the others their 0.
  const BalanceMove move = MoveBalanceWeight(list, 2, 40);
  EXPECT_TRUE(move.Moved);
  // The other weights hold nothing to give or take, so the selected weight is held at 0.99 and the
  // bar at 99.
  EXPECT_EQ(move.Position, 99);
  EXPECT_EQ(list.Weights, (std::vector<double>{0, 0.99, 0}));
  WriteBack(st, list);
  // 0.99 is stored as 99.
  EXPECT_EQ(StoredWeights(st), (std::vector<double>{0, 99, 0}));
  // The next rebuild gives it all the weight again, and the track bar 100.
  const BalanceList again = BalanceScenarios(st);
  // 99 out of a total of 99 is the whole weight.
  EXPECT_EQ(Percents(again), (std::vector<int>{0, 100, 0}));
  ExpectFullAggregate(st);
}

TEST(BalanceMoves, SingleListedScenarioAlwaysShowsAll) {
  Store st = Voices({3, 1});
  // With scenario 2 off, the list has a single entry, which always holds 100 %.
  st.Scenarios[2].Active = false;
  Compute(st, -1, -1);
  BalanceList list = BalanceScenarios(st);
  EXPECT_EQ(Percents(list), (std::vector<int>{100}));
  // The only voice ends at 0.99 whatever the position.
  MoveBalanceWeight(list, 1, 30);
  WriteBack(st, list);
  EXPECT_EQ(Percents(BalanceScenarios(st)), (std::vector<int>{100}));
  // The unlisted scenario keeps its weight.
  EXPECT_EQ(st.Scenarios[2].Weight, 1);
  // Moving again writes the same 99: nothing to record.
  list = BalanceScenarios(st);
  MoveBalanceWeight(list, 1, 20);
  // The write-back would store 99 once more, so it records no change.
  EXPECT_FALSE(WriteBackBalance(st, list));
}

TEST(BalanceMoves, WeightAboveOneIsCut) {
  BalanceList list{{1, 2}, {0.5, 0.5}};
  // 150 % is cut to a weight of 1, which leaves 0 for the other entry.
  MoveBalanceWeight(list, 1, 150);
  EXPECT_EQ(list.Weights, (std::vector<double>{1, 0}));
}

TEST(BalanceMoves, EqualWeightsWhateverTheyHeld) {
  Store st = Voices({3, 0, 12.5, 1});
  BalanceList list = BalanceScenarios(st);
  // Each of the four listed entries gets 0.25, whatever it held before, 0 included.
  EqualBalanceWeights(list);
  WriteBack(st, list);
  EXPECT_EQ(StoredWeights(st), (std::vector<double>{25, 25, 25, 25}));
  ExpectFullAggregate(st);
}

TEST(BalanceMoves, ScenarioOfInactiveCoalitionIsKeptByEveryWriteBack) {
  Store st = Voices({1, 4, 1});
  // Scenario 2 is in a coalition that is switched off, so it is left out of the list.
  st.Scenarios[2].CoaID = 1;
  st.Coalitions[1].Active = false;
  BalanceList list = BalanceScenarios(st);
  EXPECT_EQ(list.Scens, (std::vector<int>{1, 3}));
  MoveBalanceWeight(list, 1, 70);
  WriteBack(st, list);
  // The write-back touches listed scenarios only, so scenario 2 keeps its 4.
  EXPECT_EQ(st.Scenarios[2].Weight, 4);
  list = BalanceScenarios(st);
  EqualBalanceWeights(list);
  WriteBack(st, list);
  // The two listed scenarios share 100 equally.
  EXPECT_EQ(StoredWeights(st), (std::vector<double>{50, 4, 50}));
  // The aggregate still counts it: coalitions play no part there.
  ExpectFullAggregate(st);
}

TEST(BalanceMoves, RefusedWriteBacksChangeNothing) {
  struct Case {
    const char* what;
    BalanceList list;
  };
  Store st = Voices({1, 1, 2});
  // The whole problem file serves as the snapshot that a refused write-back must leave unchanged.
  const std::string before = FormatProblemFile(st);
  // The last row's 0.01, 0.01 and 0.02 become 1, 1 and 2, which are exactly the weights already
  // stored.
  const std::vector<Case> cases = {
      {"empty list", {}},
      {"weights missing", {{1, 2, 3}, {0.5}}},
      {"scenario not listed now", {{1, 2, 4}, {0.2, 0.3, 0.5}}},
      {"the aggregate", {{0, 1}, {0.5, 0.5}}},
      {"not a number", {{1, 2, 3}, {0.2, NAN, 0.5}}},
      {"no weight changes", {{1, 2, 3}, {0.01, 0.01, 0.02}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(WriteBackBalance(st, c.list));
    EXPECT_EQ(FormatProblemFile(st), before);
  }
}

TEST(ComparedScenarios, StoresIdsWithinTheProblem) {
  Store st = Voices({1, 1, 1});
  Change change = SetComparedScenarios(st, 3, 2);
  EXPECT_EQ(change.Kind, ChangeKind::Settings);
  // Choosing the compared scenarios changes a setting and needs no recomputation.
  EXPECT_FALSE(RecomputationFor(change).Needed);
  EXPECT_EQ(st.CompLeft, 3);
  EXPECT_EQ(st.CompRight, 2);
  // An inactive scenario can still be compared.
  st.Scenarios[1].Active = false;
  // An inactive scenario can still be compared.
  EXPECT_TRUE(SetComparedScenarios(st, 1, 2));
  // Refused in turn: the aggregate on either side, scenario 4 of three, and the pair already
  // stored.
  for (auto [l, r] : std::vector<std::pair<int, int>>{{0, 1}, {1, 0}, {4, 1}, {1, 2}}) {
    EXPECT_FALSE(SetComparedScenarios(st, l, r)) << l << ", " << r;
    EXPECT_EQ(st.CompLeft, 1);
    EXPECT_EQ(st.CompRight, 2);
  }
}

}  // namespace
}  // namespace orv
