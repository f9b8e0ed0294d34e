// The weighing assistant's working state and its rules, and the five weight
// presets. The assistant works on its own arrays (indexed by criterion, group
// and cluster id) and touches the store only when its weights are applied;
// the window only shows a WeighState.
#pragma once

#include <string>
#include <vector>

#include "files/number_format.h"
#include "model/change.h"
#include "model/store.h"

namespace orv {

enum class WeighRowKind { Cluster = 0, Group = 1, Criterion = 2 };

struct WeighRow {
  WeighRowKind Kind = WeighRowKind::Criterion;
  int Id = 0;
  bool Locked = false;
  bool Expanded = true;  // clusters and groups: their rows below are shown
};

// Input modes of the weight grid.
inline constexpr int kWeighLocal = 0;     // "0-100": local weights
inline constexpr int kWeighPercent = 1;   // "%": absolute weights with locks
inline constexpr int kWeighStars = 2;     // five stars of the local weight

struct WeighState {
  bool WeighHierarchical = true;
  int WeighInputMode = kWeighPercent;
  std::vector<double> CritAbsW, CritLocW;        // by criterion id
  std::vector<double> GroupAbsW, GroupLocW;      // by group id 0..LastCritCat
  std::vector<double> ClusterAbsW, ClusterLocW;  // by cluster id 0..LastCluster
  std::vector<WeighRow> WeighRows;               // the grid's rows below row 0
};

// The rows of the hierarchy: each cluster in id order, then each of its
// groups in id order, each followed by its criteria in id order. Locks and
// folds are kept for rows that stay.
void BuildWeighRows(WeighState& ws, const ProblemInputs& st);

// Opening on scenario t: hierarchical, input mode "%", the own-active
// criteria's weights in t normalised to a sum of 1 (the others 0), local =
// absolute, no locks, then the absolute update.
void WeighReset(WeighState& ws, const ProblemInputs& st, int t);
// Group and cluster weights summed from the own-active criteria.
void WeighAbsoluteUpdate(WeighState& ws, const ProblemInputs& st);
// Absolute weights down the hierarchy from the local ones.
void WeighHierarchicalUpdate(WeighState& ws, const ProblemInputs& st);
// Absolute mode, "0-100": each own-active criterion's share of the local
// values (unchanged when they sum to 0).
void WeighLocalToAbsolute(WeighState& ws, const ProblemInputs& st);

// What column 3 of a row shows, as a number: local weight x 100 (input mode
// 0), absolute weight x 100 (mode 1), stars 0..5 (mode 2).
double WeighRowValue(const WeighState& ws, const WeighRow& row);
// Whether a row takes a value in the current modes: absolute mode edits
// criterion rows only; hierarchical "%" refuses cluster and group rows;
// locked rows take nothing.
bool WeighRowEditable(const WeighState& ws, const WeighRow& row);

// A typed value 0..100 in row r, or a text that must read as one. False,
// with nothing changed, when refused.
bool WeighTypeValue(WeighState& ws, const ProblemInputs& st, int r, double value);
bool WeighTypeText(WeighState& ws, const ProblemInputs& st, int r, const std::string& text,
                   const TLocaleEntry& fmt);
// "-" (step -1) and "+" (step +1): the shown value moves by one within 1..99.
bool WeighStep(WeighState& ws, const ProblemInputs& st, int r, int step);
// A star rating 0..5 (input mode 2).
bool WeighStars(WeighState& ws, const ProblemInputs& st, int r, int stars);
// The mode button: 0 -> 1 -> 2 -> 0; leaving "%" clears the locks.
void WeighCycleMode(WeighState& ws);
// Lock or unlock row r (input mode "%").
void WeighSetLock(WeighState& ws, int r, bool locked);
void WeighClearLocks(WeighState& ws);

// "Igualar", "Absoluto", "Jerarquico".
void WeighEqualize(WeighState& ws, const ProblemInputs& st);
void WeighToAbsolute(WeighState& ws, const ProblemInputs& st);
void WeighToHierarchical(WeighState& ws, const ProblemInputs& st);

// "Aplicar": the weight of every own-active criterion in scenario t becomes
// CritAbsW x 100; other criteria, and non-finite values, are left alone.
// Refused on the aggregate (t = 0) and when nothing would change.
// Change: Weights.
Change ApplyWeighing(Store& st, const WeighState& ws, int t);

// Preset k (1..kNumPresets) as the weights of scenario t (1..Ns). Refused on
// the aggregate, for a bad preset and when nothing would change.
// Change: Weights.
Change ApplyPreset(Store& st, int k, int t);
// Stores name as preset k's name and the weights of scenario t as its
// vector: each own-active criterion's share of their sum in percent, scaled
// by the walked weight of its dimension (a dimension of zero base weight
// shares its walked weight equally among its criteria); other criteria 0.
// With no weight to share, only the name. Change: Names.
Change UpdatePreset(Store& st, int k, int t, const std::string& name);

}  // namespace orv
