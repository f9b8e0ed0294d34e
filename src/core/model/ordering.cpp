/*
 * Copies the store's display orders out as 0-based working lists, rearranges them, and writes them
 * back. It also builds per-id sort keys for the dialog's sorts. Slot 0 of each store order lies
 * outside the listed part, and OrdersOf skips it. ApplyOrders checks that all six lists are
 * permutations before writing any of them, so one bad list leaves every order as it was.
 */
#include "model/ordering.h"

#include <limits>

namespace orv {

namespace {

template <class Order>
std::vector<int> Listed(const Order& order, int last) {
  // Takes slots 1..last: with last = 3 the result is order[1..3], and with last = 0 it is empty.
  return std::vector<int>(order.begin() + 1, order.begin() + last + 1);
}

// The length must be n and each id 1..n must appear once. For example, [2, 1, 2] with n = 3 fails
// at the second 2.
bool IsPermutationOf(const std::vector<int>& list, int n) {
  if (static_cast<int>(list.size()) != n) return false;
  std::vector<char> seen(static_cast<std::size_t>(n) + 1, 0);
  for (int id : list) {
    if (id < 1 || id > n || seen[id]) return false;
    seen[id] = 1;
  }
  return true;
}

template <class Order>
void WriteListed(Order& order, const std::vector<int>& list) {
  for (std::size_t p = 0; p < list.size(); ++p) order[p + 1] = list[p];
}

}  // namespace

WorkingOrders OrdersOf(const ProblemInputs& st) {
  return {Listed(st.ActOrder, st.Na),         Listed(st.ActCatOrder, st.LastActCat),
          Listed(st.CritOrder, st.Nc),        Listed(st.CritCatOrder, st.LastCritCat),
          Listed(st.ClusterOrder, st.LastCluster), Listed(st.ScenOrder, st.Ns)};
}

Change ApplyOrders(Store& st, const WorkingOrders& w, int shownScen) {
  if (!IsPermutationOf(w.Act, st.Na) || !IsPermutationOf(w.ActCat, st.LastActCat) ||
      !IsPermutationOf(w.Crit, st.Nc) || !IsPermutationOf(w.CritCat, st.LastCritCat) ||
      !IsPermutationOf(w.Cluster, st.LastCluster) || !IsPermutationOf(w.Scen, st.Ns))
    return {};
  // Identical orders give an empty Change, so nothing is written or reported.
  if (w == OrdersOf(st)) return {};
  WriteListed(st.ActOrder, w.Act);
  WriteListed(st.ActCatOrder, w.ActCat);
  WriteListed(st.CritOrder, w.Crit);
  WriteListed(st.CritCatOrder, w.CritCat);
  WriteListed(st.ClusterOrder, w.Cluster);
  WriteListed(st.ScenOrder, w.Scen);
  // Slot 0 is set back to id 0, so that entry stays first in each of these four orders.
  st.ActCatOrder[0] = st.CritCatOrder[0] = st.ClusterOrder[0] = st.ScenOrder[0] = 0;
  // A shown scenario outside 1..Ns is reported as 0; for example, 5 with Ns = 3 gives 0.
  return {ChangeKind::Orders, 0, shownScen >= 1 && shownScen <= st.Ns ? shownScen : 0};
}

bool MoveEntry(std::vector<int>& list, int& k, Move m) {
  const int n = static_cast<int>(list.size());
  if (k < 0 || k >= n) return false;
  const bool top = k == 0, bottom = k == n - 1;
  switch (m) {
    case Move::First:
      if (top) return false;
      // Brings entry k to the front and shifts the ones above it down one place: [a, b, c, d] with
      // k = 2 gives [c, a, b, d].
      std::rotate(list.begin(), list.begin() + k, list.begin() + k + 1);
      k = 0;
      return true;
    case Move::Up:
      if (top) return false;
      std::swap(list[k - 1], list[k]);
      --k;
      return true;
    case Move::Down:
      if (bottom) return false;
      std::swap(list[k], list[k + 1]);
      ++k;
      return true;
    case Move::Last:
      if (bottom) return false;
      // Sends entry k to the back: [a, b, c, d] with k = 1 gives [a, c, d, b].
      std::rotate(list.begin() + k, list.begin() + k + 1, list.end());
      k = n - 1;
      return true;
  }
  return false;
}

std::vector<double> ActionCategoryKeys(const ProblemInputs& st) {
  std::vector<double> key(static_cast<std::size_t>(st.Na) + 1, 0);
  for (int a = 1; a <= st.Na; ++a) key[a] = st.Actions[a].CatID;
  return key;
}

std::vector<double> ActionCriterionKeys(const ProblemInputs& st, int c, int s) {
  constexpr double kMissing = std::numeric_limits<double>::quiet_NaN();
  // Slot 0, and every slot when c or s is out of range, stays NaN, which NumberKeyLess puts last.
  std::vector<double> key(static_cast<std::size_t>(st.Na) + 1, kMissing);
  if (c < 1 || c > st.Nc || s < 1 || s > st.Ns) return key;
  for (int a = 1; a <= st.Na; ++a) {
    const TEvalCell& cell = st.Cells[FlatIndex(st, c, a, s)];
    if (!cell.Missing) key[a] = cell.Value;
  }
  return key;
}

std::vector<double> CriterionGroupKeys(const ProblemInputs& st) {
  std::vector<double> key(static_cast<std::size_t>(st.Nc) + 1, 0);
  for (int c = 1; c <= st.Nc; ++c) key[c] = st.Criteria[c].CatID;
  return key;
}

std::vector<double> CriterionWeightKeys(const ProblemInputs& st, int s) {
  std::vector<double> key(static_cast<std::size_t>(st.Nc) + 1, 0);
  if (s < 1 || s > st.Ns) return key;
  for (int c = 1; c <= st.Nc; ++c) key[c] = st.Criteria[c].Pref[s].Weight;
  return key;
}

std::vector<int> OrderByNetFlow(const Store& st, int s, const std::vector<int>& acts) {
  std::vector<int> out;
  std::vector<char> ranked(static_cast<std::size_t>(st.Na) + 1, 0);
  // Positions 1..NaActive of Order hold scenario s's ranking. Ids out of range or already taken
  // are skipped.
  if (s >= 0 && s <= st.Ns)
    for (int p = 1; p <= st.NaActive && p < static_cast<int>(st.Order.size()); ++p) {
      const int a = st.Order[p][s];
      if (a < 1 || a > st.Na || ranked[a]) continue;
      ranked[a] = 1;
      out.push_back(a);
    }
  // With a ranking of 3, 1 and acts [1, 2, 3, 4], the result is [3, 1, 2, 4].
  for (int a : acts)
    if (a >= 1 && a <= st.Na && !ranked[a]) out.push_back(a);
  return out;
}

}  // namespace orv
