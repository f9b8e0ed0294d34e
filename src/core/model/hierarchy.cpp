#include "model/hierarchy.h"

namespace orv {

Change MoveGroupToCluster(Store& st, int g, int k) {
  if (g < 0 || g > st.LastCritCat || k < 0 || k > st.LastCluster) return {};
  int& cur = st.CritCats[g].ClusterID;
  if (cur == k) return {};
  const int before = cur;
  cur = k;
  // An inactive cluster may take the last active criteria with it.
  if (CountEffActiveCrits(st) < 1) {
    cur = before;
    return {};
  }
  return {ChangeKind::Activity, -1};
}

}  // namespace orv
