/*
 * Reads and sets the adviser's state in the store. AdviserStrip places the chosen action among the
 * reference actions from AdviserPhi, and AdviserActionAt maps a position in ActiveActs to an
 * action id. SetAdviserChoice stores a new choice and reports an Adviser change.
 */
#include "engine/adviser.h"

#include <algorithm>

namespace orv {

TAdviserStrip AdviserStrip(const Store& st, int s) {
  TAdviserStrip r;
  if (s < 0 || s > st.Ns) return r;
  const int rows = std::min(st.Na, static_cast<int>(st.AdviserPhi.size()) - 1);
  if (st.AdvAction >= 1 && st.AdvAction <= rows) r.Phi = st.AdviserPhi[st.AdvAction][s];
  // The bounds start beyond the flow range, so Above ends as the reference action with the
  // smallest flow still above Phi, and Below as the one with the largest flow under it.
  double upper = 1.1, lower = -1.1;
  for (int i = 1; i <= rows; ++i) {
    if (st.Actions[i].CatID != st.AdvCategory || !ActionEffActive(st, i)) continue;
    const double v = st.AdviserPhi[i][s];
    r.Refs.push_back(i);
    if (v > r.Phi) {
      ++r.Rank;
      if (v < upper) {
        r.Above = i;
        upper = v;
      }
    } else if (v < r.Phi && v > lower) {
      r.Below = i;
      lower = v;
    }
  }
  return r;
}

int AdviserActionAt(const Store& st, int& index) {
  const int n = static_cast<int>(st.ActiveActs.size());
  // With no active action the index becomes 1 and 0 is returned.
  index = std::clamp(index, 1, std::max(n, 1));
  return n > 0 ? st.ActiveActs[index - 1] : 0;
}

Change SetAdviserChoice(Store& st, int action, int category) {
  if (action < 1 || action > st.Na) return {};
  if (category < 0 || category > std::min(st.LastActCat, kMaxActCatId)) return {};
  if (st.AdvAction == action && st.AdvCategory == category) return {};
  st.AdvAction = action;
  st.AdvCategory = category;
  return {ChangeKind::Adviser};
}

}  // namespace orv
