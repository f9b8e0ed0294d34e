/*
 * Keeps the weights the weighing panel edits. Each criterion, criterion group and cluster has an
 * absolute weight (its share of the whole) and a local weight (the value the user types). In
 * hierarchical mode, local weights are shared out down the cluster → group → criterion tree. In
 * the other mode, criterion absolute weights are set directly and summed upward. WeighReset must
 * run first: it sizes the arrays, seeds them from one scenario's preference weights and builds the
 * rows. ApplyWeighing and the preset functions carry the results back into the Store.
 */
#include "model/weighing.h"

#include <algorithm>
#include <cmath>

namespace orv {

namespace {

// Values below this are a share that has run out (rounding of sums of 1).
constexpr double kNoShare = 1e-12;

// Arrays as large as the problem's ids; values of ids beyond it are kept for
// a problem that grows back.
void Fit(WeighState& ws, const ProblemInputs& st) {
  // Only grows a vector, never shrinks it, so ids beyond the current count keep their values.
  auto fit = [](std::vector<double>& v, int last) {
    if (static_cast<int>(v.size()) < last + 1) v.resize(static_cast<std::size_t>(last) + 1, 0.0);
  };
  fit(ws.CritAbsW, st.Nc);
  fit(ws.CritLocW, st.Nc);
  fit(ws.GroupAbsW, st.LastCritCat);
  fit(ws.GroupLocW, st.LastCritCat);
  fit(ws.ClusterAbsW, st.LastCluster);
  fit(ws.ClusterLocW, st.LastCluster);
}

// A category id outside 0..LastCritCat counts as the built-in group 0.
int GroupOf(const ProblemInputs& st, int c) {
  const int g = st.Criteria[c].CatID;
  return g >= 0 && g <= st.LastCritCat ? g : 0;
}
// A cluster id outside 0..LastCluster counts as the built-in cluster 0.
int ClusterOfGroup(const ProblemInputs& st, int g) {
  const int k = st.CritCats[g].ClusterID;
  return k >= 0 && k <= st.LastCluster ? k : 0;
}

// Reads only the criterion's own Active flag; the activity of its group or cluster is not
// consulted.
bool OwnActiveRow(const ProblemInputs& st, const WeighRow& row) {
  return row.Kind == WeighRowKind::Criterion && row.Id >= 1 && row.Id <= st.Nc &&
         st.Criteria[row.Id].Active;
}

// Writable counterpart of LocalValue. Any kind other than Cluster or Group is treated as a
// criterion.
double& LocalOf(WeighState& ws, const WeighRow& row) {
  switch (row.Kind) {
    case WeighRowKind::Cluster: return ws.ClusterLocW[row.Id];
    case WeighRowKind::Group: return ws.GroupLocW[row.Id];
    default: return ws.CritLocW[row.Id];
  }
}
double LocalValue(const WeighState& ws, const WeighRow& row) {
  switch (row.Kind) {
    case WeighRowKind::Cluster: return ws.ClusterLocW[row.Id];
    case WeighRowKind::Group: return ws.GroupLocW[row.Id];
    default: return ws.CritLocW[row.Id];
  }
}
double AbsoluteOf(const WeighState& ws, const WeighRow& row) {
  switch (row.Kind) {
    case WeighRowKind::Cluster: return ws.ClusterAbsW[row.Id];
    case WeighRowKind::Group: return ws.GroupAbsW[row.Id];
    default: return ws.CritAbsW[row.Id];
  }
}

// Groups and clusters may have id 0 (the built-in entries), but criteria start at 1.
bool RowOk(const WeighState& ws, const ProblemInputs& st, int r) {
  if (r < 0 || r >= static_cast<int>(ws.WeighRows.size())) return false;
  const WeighRow& row = ws.WeighRows[r];
  switch (row.Kind) {
    case WeighRowKind::Cluster: return row.Id >= 0 && row.Id <= st.LastCluster;
    case WeighRowKind::Group: return row.Id >= 0 && row.Id <= st.LastCritCat;
    default: return row.Id >= 1 && row.Id <= st.Nc;
  }
}

// Absolute mode, "%": the row takes value / 100 of the unlocked weight, the
// other unlocked own-active criteria share what is left in their old
// proportions (equally when they held nothing).
void TypeAbsolutePercent(WeighState& ws, const ProblemInputs& st, int r, double value) {
  const WeighRow& row = ws.WeighRows[r];
  double locked = 0;
  std::vector<int> others;
  for (std::size_t i = 0; i < ws.WeighRows.size(); ++i) {
    const WeighRow& o = ws.WeighRows[i];
    // Skips the typed row itself and any other row for the same criterion, so that criterion is
    // neither counted as locked nor rescaled.
    if (!OwnActiveRow(st, o) || static_cast<int>(i) == r || o.Id == row.Id) continue;
    if (o.Locked) locked += ws.CritAbsW[o.Id];
    else others.push_back(o.Id);
  }
  // Clamped so that locked weights summing above 1 leave nothing rather than a negative share.
  const double unlocked = std::max(0.0, 1 - locked);
  double w = std::min(value / 100, unlocked);
  const double old = ws.CritAbsW[row.Id];
  // rest is what the other unlocked criteria held before the edit.
  const double rest = unlocked - old;
  const double left = unlocked - w;
  // Example: locked 0.2 gives unlocked 0.8. Typing 30 gives w 0.3; with old 0.2, rest is 0.6 and
  // left is 0.5, so each other criterion is scaled by 0.5/0.6. With no others, the row takes all
  // 0.8 whatever was typed.
  if (others.empty()) {
    w = unlocked;
  } else if (rest > kNoShare) {
    for (int c : others) ws.CritAbsW[c] *= left / rest;
  } else {
    for (int c : others) ws.CritAbsW[c] = left / static_cast<double>(others.size());
  }
  ws.CritAbsW[row.Id] = w;
}

// After a local weight changed: the hierarchy, or in absolute mode the
// shares of the local values.
void AfterLocalChange(WeighState& ws, const ProblemInputs& st) {
  if (ws.WeighHierarchical) {
    WeighHierarchicalUpdate(ws, st);
  } else {
    WeighLocalToAbsolute(ws, st);
    WeighAbsoluteUpdate(ws, st);
  }
}

}  // namespace

// Saved Locked and Expanded flags are matched by kind and id, so they survive a rebuild even when
// rows move.
void BuildWeighRows(WeighState& ws, const ProblemInputs& st) {
  std::vector<WeighRow> old = std::move(ws.WeighRows);
  auto keep = [&old](WeighRow row) {
    for (const WeighRow& o : old)
      if (o.Kind == row.Kind && o.Id == row.Id) {
        row.Locked = o.Locked;
        row.Expanded = o.Expanded;
        break;
      }
    return row;
  };
  // Criteria by group and groups by cluster, each in id order.
  std::vector<std::vector<int>> critsOf(static_cast<std::size_t>(st.LastCritCat) + 1);
  for (int c = 1; c <= st.Nc; ++c) critsOf[GroupOf(st, c)].push_back(c);
  std::vector<std::vector<int>> groupsOf(static_cast<std::size_t>(st.LastCluster) + 1);
  for (int g = 0; g <= st.LastCritCat; ++g) groupsOf[ClusterOfGroup(st, g)].push_back(g);
  ws.WeighRows.clear();
  // The +2 leaves room for the rows of group 0 and cluster 0.
  ws.WeighRows.reserve(static_cast<std::size_t>(st.Nc + st.LastCritCat + st.LastCluster) + 2);
  // Every cluster gets a row, even one without groups, and every group gets a row, even one
  // without criteria.
  for (int k = 0; k <= st.LastCluster; ++k) {
    ws.WeighRows.push_back(keep({WeighRowKind::Cluster, k}));
    for (int g : groupsOf[k]) {
      ws.WeighRows.push_back(keep({WeighRowKind::Group, g}));
      for (int c : critsOf[g]) ws.WeighRows.push_back(keep({WeighRowKind::Criterion, c}));
    }
  }
}

// Criterion weights come from scenario t. Inactive criteria, non-positive or non-finite weights,
// and a t outside 1..Ns give 0. Example: weights 2 and 6 become 0.25 and 0.75. If all are zero,
// they stay zero.
void WeighReset(WeighState& ws, const ProblemInputs& st, int t) {
  Fit(ws, st);
  ws.WeighHierarchical = true;
  ws.WeighInputMode = kWeighPercent;
  double sum = 0;
  for (int c = 1; c <= st.Nc; ++c) {
    double w = 0;
    if (st.Criteria[c].Active && t >= 1 && t <= st.Ns) w = st.Criteria[c].Pref[t].Weight;
    ws.CritAbsW[c] = std::isfinite(w) && w > 0 ? w : 0.0;
    sum += ws.CritAbsW[c];
  }
  for (int c = 1; c <= st.Nc; ++c) {
    if (sum > 0) ws.CritAbsW[c] /= sum;
    ws.CritLocW[c] = ws.CritAbsW[c];
  }
  BuildWeighRows(ws, st);
  // Run after BuildWeighRows, because the rebuild restores the old locks.
  WeighClearLocks(ws);
  // Group and cluster local weights then equal their absolute sums, so the hierarchy reproduces
  // these absolute weights.
  WeighAbsoluteUpdate(ws, st);
}

// Only own-active criteria feed the group and cluster sums; the sums are also copied into the
// local weights.
void WeighAbsoluteUpdate(WeighState& ws, const ProblemInputs& st) {
  Fit(ws, st);
  std::fill(ws.ClusterAbsW.begin(), ws.ClusterAbsW.end(), 0.0);
  std::fill(ws.GroupAbsW.begin(), ws.GroupAbsW.end(), 0.0);
  for (int c = 1; c <= st.Nc; ++c) {
    if (!st.Criteria[c].Active) continue;
    const int g = GroupOf(st, c);
    ws.GroupAbsW[g] += ws.CritAbsW[c];
    ws.ClusterAbsW[ClusterOfGroup(st, g)] += ws.CritAbsW[c];
  }
  ws.ClusterLocW = ws.ClusterAbsW;
  ws.GroupLocW = ws.GroupAbsW;
}

// Example: cluster locals 0.5 and 0.5 give 0.5 each. Two groups in a cluster with locals 0.2 and
// 0.6 get 0.125 and 0.375. Criteria split their group's share the same way. Criterion activity is
// not consulted here.
void WeighHierarchicalUpdate(WeighState& ws, const ProblemInputs& st) {
  Fit(ws, st);
  std::fill(ws.GroupAbsW.begin(), ws.GroupAbsW.end(), 0.0);
  std::fill(ws.ClusterAbsW.begin(), ws.ClusterAbsW.end(), 0.0);
  // Cleared first, so criteria whose group total or cluster total is zero end with weight 0.
  for (int c = 1; c <= st.Nc; ++c) ws.CritAbsW[c] = 0;
  double total = 0;
  for (int k = 0; k <= st.LastCluster; ++k) total += ws.ClusterLocW[k];
  if (total > 0) {
    std::vector<double> groupSum(static_cast<std::size_t>(st.LastCluster) + 1, 0.0);
    for (int g = 0; g <= st.LastCritCat; ++g) groupSum[ClusterOfGroup(st, g)] += ws.GroupLocW[g];
    for (int k = 0; k <= st.LastCluster; ++k) ws.ClusterAbsW[k] = ws.ClusterLocW[k] / total;
    for (int g = 0; g <= st.LastCritCat; ++g) {
      const int k = ClusterOfGroup(st, g);
      if (groupSum[k] > 0) ws.GroupAbsW[g] = ws.ClusterAbsW[k] * ws.GroupLocW[g] / groupSum[k];
    }
  }
  std::vector<double> critSum(static_cast<std::size_t>(st.LastCritCat) + 1, 0.0);
  for (int c = 1; c <= st.Nc; ++c) critSum[GroupOf(st, c)] += ws.CritLocW[c];
  for (int c = 1; c <= st.Nc; ++c) {
    const int g = GroupOf(st, c);
    if (critSum[g] > 0) ws.CritAbsW[c] = ws.GroupAbsW[g] * ws.CritLocW[c] / critSum[g];
  }
}

void WeighLocalToAbsolute(WeighState& ws, const ProblemInputs& st) {
  Fit(ws, st);
  double sum = 0;
  for (const WeighRow& row : ws.WeighRows)
    if (OwnActiveRow(st, row)) sum += ws.CritLocW[row.Id];
  // With no positive local total, the absolute weights are left as they were.
  if (!(sum > 0)) return;
  for (const WeighRow& row : ws.WeighRows)
    if (OwnActiveRow(st, row)) ws.CritAbsW[row.Id] = ws.CritLocW[row.Id] / sum;
}

// Stars mode shows the local weight times 5, rounded and clamped; for example, 0.5 shows as 3.
double WeighRowValue(const WeighState& ws, const WeighRow& row) {
  switch (ws.WeighInputMode) {
    case kWeighLocal: return LocalValue(ws, row) * 100;
    case kWeighPercent: return AbsoluteOf(ws, row) * 100;
    default: return std::clamp(std::round(LocalValue(ws, row) * 5), 0.0, 5.0);
  }
}

bool WeighRowEditable(const WeighState& ws, const WeighRow& row) {
  if (row.Locked) return false;
  if (row.Kind == WeighRowKind::Criterion) return true;
  // Groups and clusters can be edited only in hierarchical mode, and not in percent mode.
  return ws.WeighHierarchical && ws.WeighInputMode != kWeighPercent;
}

bool WeighTypeValue(WeighState& ws, const ProblemInputs& st, int r, double value) {
  Fit(ws, st);
  // value is in 0..100 whatever the mode.
  if (!RowOk(ws, st, r) || !std::isfinite(value) || value < 0 || value > 100) return false;
  const WeighRow& row = ws.WeighRows[r];
  if (!WeighRowEditable(ws, row)) return false;
  if (ws.WeighHierarchical) {
    LocalOf(ws, row) = value / 100;
    WeighHierarchicalUpdate(ws, st);
    return true;
  }
  // Only criterion rows reach this point, since WeighRowEditable allows nothing else outside
  // hierarchical mode.
  if (!st.Criteria[row.Id].Active) return false;  // holds no absolute weight
  if (ws.WeighInputMode == kWeighPercent) {
    TypeAbsolutePercent(ws, st, r, value);
  } else {
    ws.CritLocW[row.Id] = value / 100;
    WeighLocalToAbsolute(ws, st);
  }
  WeighAbsoluteUpdate(ws, st);
  return true;
}

bool WeighTypeText(WeighState& ws, const ProblemInputs& st, int r, const std::string& text,
                   const TLocaleEntry& fmt) {
  double v = 0;
  return ParseNumber(text, fmt, v) && WeighTypeValue(ws, st, r, v);
}

// Only the sign of step is used: the displayed value moves by 1, for example from 42.3 to 43.3.
// Moves below 1 or above 99 are refused.
bool WeighStep(WeighState& ws, const ProblemInputs& st, int r, int step) {
  Fit(ws, st);
  if (!RowOk(ws, st, r) || ws.WeighInputMode == kWeighStars) return false;
  const double v = WeighRowValue(ws, ws.WeighRows[r]);
  if (step < 0 && !(v > 1)) return false;
  if (step > 0 && !(v < 99)) return false;
  return WeighTypeValue(ws, st, r, v + (step < 0 ? -1 : 1));
}

bool WeighStars(WeighState& ws, const ProblemInputs& st, int r, int stars) {
  Fit(ws, st);
  if (!RowOk(ws, st, r) || ws.WeighInputMode != kWeighStars || stars < 0 || stars > 5)
    return false;
  const WeighRow& row = ws.WeighRows[r];
  if (!WeighRowEditable(ws, row)) return false;
  if (!ws.WeighHierarchical && !st.Criteria[row.Id].Active) return false;
  // Each star is 0.2 of local weight; for example, 3 stars give 0.6.
  LocalOf(ws, row) = stars * 20 / 100.0;
  AfterLocalChange(ws, st);
  return true;
}

void WeighCycleMode(WeighState& ws) {
  // Leaving percent mode drops every lock.
  if (ws.WeighInputMode == kWeighPercent) WeighClearLocks(ws);
  ws.WeighInputMode = (ws.WeighInputMode + 1) % 3;
}

void WeighSetLock(WeighState& ws, int r, bool locked) {
  if (r >= 0 && r < static_cast<int>(ws.WeighRows.size())) ws.WeighRows[r].Locked = locked;
}

void WeighClearLocks(WeighState& ws) {
  for (WeighRow& row : ws.WeighRows) row.Locked = false;
}

// In hierarchical mode, every criterion, and every group and cluster that holds one, gets local
// 0.5. This shares weight equally at each level, not equally among criteria, and inactive criteria
// get a local weight too.
void WeighEqualize(WeighState& ws, const ProblemInputs& st) {
  Fit(ws, st);
  if (ws.WeighHierarchical) {
    // Clusters and groups without a criterion would soak up weight: they
    // get none.
    std::fill(ws.GroupLocW.begin(), ws.GroupLocW.end(), 0.0);
    std::fill(ws.ClusterLocW.begin(), ws.ClusterLocW.end(), 0.0);
    for (int c = 1; c <= st.Nc; ++c) {
      ws.CritLocW[c] = 0.5;
      const int g = GroupOf(st, c);
      ws.GroupLocW[g] = 0.5;
      ws.ClusterLocW[ClusterOfGroup(st, g)] = 0.5;
    }
    WeighHierarchicalUpdate(ws, st);
    return;
  }
  int n = 0;
  for (int c = 1; c <= st.Nc; ++c) n += st.Criteria[c].Active ? 1 : 0;
  // Absolute mode gives each own-active criterion 1/n of the weight and every local weight 0.5.
  for (int c = 1; c <= st.Nc; ++c) {
    ws.CritAbsW[c] = n > 0 && st.Criteria[c].Active ? 1.0 / n : 0.0;
    ws.CritLocW[c] = 0.5;
  }
  WeighAbsoluteUpdate(ws, st);
}

void WeighToAbsolute(WeighState& ws, const ProblemInputs& st) {
  Fit(ws, st);
  WeighClearLocks(ws);
  ws.WeighHierarchical = false;
  // Local weights take the absolute values, so local mode shows the same numbers as percent mode.
  ws.CritLocW = ws.CritAbsW;
  WeighAbsoluteUpdate(ws, st);
}

void WeighToHierarchical(WeighState& ws, const ProblemInputs& st) {
  Fit(ws, st);
  WeighClearLocks(ws);
  ws.WeighHierarchical = true;
  // The existing local weights are kept; the absolute weights are recomputed from them.
  WeighHierarchicalUpdate(ws, st);
}

// Scenario t receives each own-active criterion's absolute share times 100. Non-finite or negative
// results are skipped. Returns Refused when no weight would differ.
Change ApplyWeighing(Store& st, const WeighState& ws, int t) {
  if (t < 1 || t > st.Ns) return Change::Refused();
  std::vector<std::pair<int, double>> set;
  for (int c = 1; c <= st.Nc && c < static_cast<int>(ws.CritAbsW.size()); ++c) {
    if (!st.Criteria[c].Active) continue;
    const double w = ws.CritAbsW[c] * 100;
    if (!std::isfinite(w) || w < 0) continue;
    if (st.Criteria[c].Pref[t].Weight != w) set.emplace_back(c, w);
  }
  if (set.empty()) return Change::Refused();
  for (const auto& [c, w] : set) st.Criteria[c].Pref[t].Weight = w;
  return {ChangeKind::Weights, -1, t};
}

// Copies the preset into scenario t for every criterion, active or not, skipping non-finite or
// negative entries.
Change ApplyPreset(Store& st, int k, int t) {
  if (t < 1 || t > st.Ns || k < 1 || k > kNumPresets) return Change::Refused();
  const VecA& w = st.Presets[k].W;
  bool changed = false;
  for (int c = 1; c <= st.Nc && c < static_cast<int>(w.size()); ++c) {
    if (!std::isfinite(w[c]) || w[c] < 0) continue;
    double& to = st.Criteria[c].Pref[t].Weight;
    changed |= to != w[c];
    to = w[c];
  }
  if (!changed) return Change::Refused();
  return {ChangeKind::Weights, -1, t};
}

Change UpdatePreset(Store& st, int k, int t, const std::string& name) {
  if (t < 1 || t > st.Ns || k < 1 || k > kNumPresets) return Change::Refused();
  TPreset& p = st.Presets[k];
  // The name is stored even when there are no weights to save.
  p.Name = name;
  double sum = 0;
  for (int c = 1; c <= st.Nc; ++c) {
    const double w = st.Criteria[c].Pref[t].Weight;
    if (st.Criteria[c].Active && std::isfinite(w)) sum += w;
  }
  if (!(sum > 0)) return {ChangeKind::Names};
  if (static_cast<int>(p.W.size()) < st.Nc + 1)
    p.W.resize(static_cast<std::size_t>(st.Nc) + 1, 0.0);
  // Own-active members of each dimension, for a dimension of zero base.
  const int nd = std::max(0, st.NDims);
  std::vector<int> members(static_cast<std::size_t>(nd) + 1, 0);
  // A dimension outside 1..NDims or beyond the dimension tables counts as none (0).
  auto dimOf = [&](int c) {
    const int d = st.Criteria[c].DimID;
    return d >= 1 && d <= nd && d < static_cast<int>(st.DimWeight.size()) &&
                   d < static_cast<int>(st.DimWeightBase.size())
               ? d
               : 0;
  };
  for (int c = 1; c <= st.Nc; ++c)
    if (st.Criteria[c].Active) ++members[dimOf(c)];
  for (int c = 1; c <= st.Nc; ++c) {
    double v = 0;
    const double w = st.Criteria[c].Pref[t].Weight;
    if (st.Criteria[c].Active && std::isfinite(w)) {
      // Example: weights 1 and 3 give 25 and 75. A dimension with base 40 and current weight 60
      // scales 25 to 37.5. A zero base gives each own-active member of the dimension 100 × walked
      // / members instead.
      v = w / sum * 100;
      if (const int d = dimOf(c)) {
        const double base = st.DimWeightBase[d][t], walked = st.DimWeight[d][t];
        if (base != 0) v *= walked / base;
        else v = 100 * walked / members[d];
      }
    }
    // Inactive criteria and non-finite results are saved as 0.
    p.W[c] = std::isfinite(v) ? v : 0.0;
  }
  return {ChangeKind::Names};
}

}  // namespace orv
