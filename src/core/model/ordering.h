// The display orders as the ordering dialog edits them: working copies of
// the listed part of each order, moves of one entry, the sorts, and the
// write-back. Ids never change, only the permutations.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "model/change.h"
#include "model/store.h"

namespace orv {

// The listed part of each display order: actions 1..Na, categories
// 1..LastActCat (entry 0 stays first), criteria 1..Nc, groups 1..LastCritCat,
// clusters 1..LastCluster, scenarios 1..Ns; ids, in display order.
struct WorkingOrders {
  std::vector<int> Act, ActCat, Crit, CritCat, Cluster, Scen;
  bool operator==(const WorkingOrders&) const = default;
};
WorkingOrders OrdersOf(const ProblemInputs& st);

// Writes the orders into the store. Refused when one is not a permutation of
// its ids or nothing differs. Change: Orders, naming scenario shownScen (the
// one whose tab stays selected).
Change ApplyOrders(Store& st, const WorkingOrders& w, int shownScen);

enum class Move { First, Up, Down, Last };
// Moves entry k (0-based) of list; k follows it. False (nothing moved) at
// the top for First and Up, at the bottom for Down and Last.
bool MoveEntry(std::vector<int>& list, int& k, Move m);

// Stable sort of ids by less: equal keys keep their previous order.
template <class Less>
void SortIds(std::vector<int>& ids, Less less) {
  std::stable_sort(ids.begin(), ids.end(), less);
}

// The same permutation by adjacent swaps, n - 1 passes from the top, a pair
// swapped only when the right one comes strictly first: the reference the
// sort is checked against.
template <class Less>
void BubbleSortIds(std::vector<int>& ids, Less less) {
  const std::size_t n = ids.size();
  for (std::size_t pass = 1; pass < n; ++pass)
    for (std::size_t i = 0; i + 1 < n; ++i)
      if (less(ids[i + 1], ids[i])) std::swap(ids[i], ids[i + 1]);
}

// Less over numeric keys by id, in the direction asked; a NaN key (a missing
// evaluation) comes after every number in both directions.
struct NumberKeyLess {
  const std::vector<double>* key;
  bool descending;
  bool operator()(int a, int b) const {
    const double x = (*key)[a], y = (*key)[b];
    if (std::isnan(x) || std::isnan(y)) return !std::isnan(x) && std::isnan(y);
    return descending ? x > y : x < y;
  }
};

// Keys by id (index 0 unused).
std::vector<double> ActionCategoryKeys(const ProblemInputs& st);
// Evaluations on criterion c in scenario s (1..Ns); NaN where missing.
std::vector<double> ActionCriterionKeys(const ProblemInputs& st, int c, int s);
std::vector<double> CriterionGroupKeys(const ProblemInputs& st);
// Weights of the criteria in scenario s (1..Ns).
std::vector<double> CriterionWeightKeys(const ProblemInputs& st, int s);

// "Por flujo neto": the complete ranking of scenario index s (0 the
// aggregate), best first, then the actions it does not rank in their order in
// acts.
std::vector<int> OrderByNetFlow(const Store& st, int s, const std::vector<int>& acts);

}  // namespace orv
