#include <algorithm>

#include "engine/compute.h"
#include "engine/engine_util.h"

namespace orv {

UniSetup MakeUniSetup(const Store& st) {
  UniSetup u;
  u.acts.reserve(static_cast<std::size_t>(st.Na));
  u.adviser.assign(static_cast<std::size_t>(st.Na) + 1, 0);
  u.profile = &st.IsProfile;
  for (int a = 1; a <= st.Na; ++a) {
    if (!ActionEffActive(st, a)) continue;
    u.acts.push_back(a);
    // The adviser subset: the chosen action and the reference category.
    if (a == st.AdvAction || st.Actions[a].CatID == st.AdvCategory) {
      u.adviser[a] = 1;
      ++u.advCount;
    }
  }
  return u;
}

void ZeroUniFlows(Store& st, int c, int s, const std::vector<int>& acts) {
  const int base = FlatIndex(st, c, 0, s);
  for (int a : acts) {
    TEvalCell& cell = st.Cells[base + a];
    cell.UniPhiPlus = cell.UniPhi = cell.UniAdviserPhi = cell.UniSortPhiPlus =
        cell.UniSortPhi = 0.0;
  }
}

void ComputeUniFlows(Store& st, int c, int s) { ComputeUniFlowsPairwise(st, c, s); }

}  // namespace orv
