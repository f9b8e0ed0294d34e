/*
 * Builds the balance list from the store, lets the balance edit its working weights, and writes
 * them back. BalanceScenarios collects scenarios that are listed, walks them in ScenOrder order,
 * and normalises their weights. MoveBalanceWeight and EqualBalanceWeights change only that list.
 * WriteBackBalance then copies 100 × each weight into the store, so a list should be rebuilt
 * before it is used again. SetComparedScenarios is separate and only sets the comparison pair.
 */
#include "engine/scenario_balance.h"

#include <algorithm>
#include <cmath>

namespace orv {

namespace {
// Below this the selected scenario holds all the weight and the others have
// no proportions left to keep.
constexpr double kAllWeight = 1e-8;
}  // namespace

bool BalanceListed(const ProblemInputs& st, int s) {
  // Checking against kMaxScenarios as well keeps the index inside the Scenarios table even when Ns
  // is larger.
  if (s < 1 || s > st.Ns || s > kMaxScenarios) return false;
  const TScenario& sc = st.Scenarios[static_cast<std::size_t>(s)];
  if (!sc.Active) return false;
  // A coalition id outside the table belongs to no coalition that could be on.
  if (sc.CoaID < 0 || sc.CoaID > kMaxCoalitionId) return false;
  return st.Coalitions[static_cast<std::size_t>(sc.CoaID)].Active;
}

BalanceList BalanceScenarios(const ProblemInputs& st) {
  BalanceList list;
  double sum = 0;
  for (int p = 1; p <= st.Ns && p <= kMaxScenarios; ++p) {
    const int s = st.ScenOrder[static_cast<std::size_t>(p)];
    if (!BalanceListed(st, s)) continue;
    const double w = st.Scenarios[static_cast<std::size_t>(s)].Weight;
    list.Scens.push_back(s);
    list.Weights.push_back(w);
    sum += w;
  }
  // When the sum is zero (every listed weight 0), the weights stay as they are rather than being
  // divided by zero.
  if (sum > 0)
    for (double& w : list.Weights) w /= sum;
  return list;
}

int BalancePercent(double w) {
  const double v = 100 * w;
  if (!std::isfinite(v)) return 0;
  // The clamp keeps the value inside int range before the cast, and a non-finite value shows as 0.
  return static_cast<int>(std::nearbyint(std::clamp(v, -1e9, 1e9)));
}

int ClampBalancePosition(int pos, const BalanceList& list) {
  return std::clamp(pos, 1, std::max(1, list.Count()));
}

BalanceMove MoveBalanceWeight(BalanceList& list, int sel, int position) {
  BalanceMove move;
  if (sel < 1 || sel > list.Count()) return move;
  double& wSel = list.Weights[static_cast<std::size_t>(sel - 1)];
  // A bar event at the position already shown (for example 0.334 → 33 and position 33) changes
  // nothing.
  if (position == BalancePercent(wSel)) return move;
  double c = 1 - wSel;
  if (c < kAllWeight) {
    wSel = 0.99;
    c = 0.01;
    position = 99;
  }
  wSel = std::min(position / 100.0, 1.0);
  for (int i = 1; i <= list.Count(); ++i)
    if (i != sel) {
      double& w = list.Weights[static_cast<std::size_t>(i - 1)];
      // Example: weights 0.5, 0.3, 0.2 with sel 1 and position 80 give c = 0.5 and wSel = 0.8, so
      // the others become 0.12 and 0.08.
      w = w * (1 - wSel) / c;
    }
  move.Moved = true;
  move.Position = position;
  return move;
}

void EqualBalanceWeights(BalanceList& list) {
  if (list.Scens.empty()) return;
  std::fill(list.Weights.begin(), list.Weights.end(), 1.0 / list.Count());
}

Change WriteBackBalance(ProblemInputs& st, const BalanceList& list) {
  if (list.Scens.empty() || list.Weights.size() != list.Scens.size()) return {};
  bool changes = false;
  for (std::size_t i = 0; i < list.Scens.size(); ++i) {
    const int s = list.Scens[i];
    const double w = 100 * list.Weights[i];
    // Every entry is checked before anything is written, so a refused write-back leaves the store
    // untouched.
    if (!BalanceListed(st, s) || !std::isfinite(w)) return {};
    changes |= st.Scenarios[static_cast<std::size_t>(s)].Weight != w;
  }
  if (!changes) return {};
  for (std::size_t i = 0; i < list.Scens.size(); ++i)
    st.Scenarios[static_cast<std::size_t>(list.Scens[i])].Weight = 100 * list.Weights[i];
  return {ChangeKind::Weights};
}

Change SetComparedScenarios(ProblemInputs& st, int left, int right) {
  if (left < 1 || left > st.Ns || right < 1 || right > st.Ns) return {};
  if (st.CompLeft == left && st.CompRight == right) return {};
  st.CompLeft = left;
  st.CompRight = right;
  return {ChangeKind::Settings};
}

}  // namespace orv
