// PROMETHEE Sort: each sortable action is compared only with the reference
// profiles (the actions of the categories that the classes name) and gets
// the interval of classes it may belong to (limiting profiles) or its
// distance to each class (central profiles).
#pragma once

#include <array>
#include <vector>

#include "model/change.h"
#include "model/store.h"

namespace orv {

// What SortAssign finds for one action in one scenario.
struct TSortAssignment {
  // False for action 0, scenario 0 (no preference parameters) and an
  // assignment abandoned on a relative threshold; nothing below is then
  // meaningful except the profiles' own flows (see SortReference).
  bool Assigned = false;
  // Limiting profiles: class interval per flow, kSortPhiPlus/Minus/Phi.
  std::array<int, 3> SortLow{}, SortHigh{};
  // Central profiles: distance to each class 0..LastClass.
  std::array<double, kMaxClassId + 1> SortDist{};
  // Flows within the reference set R(a): of the action, and of each entry
  // of ProfileActs in list order.
  double RefPhiPlus = 0, RefPhiMinus = 0, RefPhi = 0;
  std::vector<double> ProfPhiPlus, ProfPhiMinus, ProfPhi;
  // Limiting profiles: net-flow band of each class, from the profiles' RefPhi.
  std::array<double, kMaxClassId + 1> SortBandLow{}, SortBandHigh{};
};

// An action is sorted when it is effectively active and its category has
// ToSort.
bool IsSortable(const Store& st, int a);
// The sortable actions in display order (the window's rows).
std::vector<int> SortableActions(const Store& st);

// Assignment of action a in scenario s (1..Ns) with the current settings,
// profile list and profile flows.
TSortAssignment SortAssign(const Store& st, int a, int s);
// The profiles among themselves (no action added) and their class bands: what
// the picture shows when no action is selected or it is not assigned.
TSortAssignment SortReference(const Store& st, int s);

// Assigns every sortable action in every scenario 1..Ns into SortRes; the
// last step of every computation sequence.
void ComputeSort(Store& st);
// After a change of sort settings, class order or sorted categories: the
// profile set and its flows are unchanged, so the profile list is rebuilt
// and the actions assigned again, without the full computation.
void RefreshSort(Store& st);

// The sort window's edits. Each returns a Sorting change (RefreshSort is the
// recomputation), or refuses without changing anything when the value is the
// one already there or out of range.
//
// Moves class record 'from' to index 'to' (0..LastClass), the records in
// between shifting by one. The categories' ProfID stay: the same profiles
// then bound another class position.
Change MoveSortClass(Store& st, int from, int to);
// Ordered classes or not; unordered classes have no limiting profiles.
Change SetSortOrdered(Store& st, bool ordered);
Change SetSortLimitProfiles(Store& st, bool limit);
// 0 Min, 1 Media, 2 Max.
Change SetSortDistance(Store& st, int distance);
// Whether the actions of category cat (0..kMaxActCatId) are sorted.
Change SetCategorySorted(Store& st, int cat, bool sorted);

}  // namespace orv
