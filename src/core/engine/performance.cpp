/*
 * Finds the efficient frontier of one scenario index in the input-output plane, and stores the
 * chosen input and output clusters. EfficientFrontier sorts the effectively active actions, copies
 * their values by position, then scans them once; each accepted candidate becomes the anchor p for
 * later tests. SetPerfClusters writes only the two store fields.
 */
#include "engine/performance.h"

#include "engine/engine_util.h"

namespace orv {

TFrontier EfficientFrontier(const Store& st, int s) {
  TFrontier f;
  if (s < 0 || s > st.Ns) return f;
  const auto in = [&](int a) { return st.PerfIn[a][s]; };
  const auto out = [&](int a) { return st.PerfOut[a][s]; };
  std::vector<KeyedId> keys;
  keys.reserve(static_cast<std::size_t>(st.Na));
  for (int a = 1; a <= st.Na && a < static_cast<int>(st.PerfIn.size()); ++a)
    if (ActionEffActive(st, a)) keys.push_back({DescendingKey(in(a)), a});
  SortByKey(keys);
  const std::size_t n = keys.size();
  f.Candidates.resize(n);
  // The values by candidate position: the scan below reads them in order.
  std::vector<double> vin(n), vout(n);
  for (std::size_t k = 0; k < n; ++k) {
    f.Candidates[k] = keys[k].id;
    vin[k] = in(keys[k].id);
    vout[k] = out(keys[k].id);
  }
  if (n == 0) return f;
  f.Points.push_back(f.Candidates[0]);
  std::size_t p = 0;
  for (std::size_t q = 1; q < n; ++q) {
    // A candidate that does not raise the output above the last point never joins, ties included.
    if (!(vout[q] > vout[p])) continue;
    const double dIn = vin[p] - vin[q], dOut = vout[q] - vout[p];
    bool beyond = false;
    for (std::size_t r = q + 1; r < n && !beyond; ++r)
      beyond = dIn * (vout[r] - vout[p]) - (vin[p] - vin[r]) * dOut > 0;
    if (beyond) continue;
    f.Points.push_back(f.Candidates[q]);
    p = q;
  }
  return f;
}

Change SetPerfClusters(Store& st, int input, int output) {
  const int last = std::min(st.LastCluster, kMaxClusterId);
  if (input < 0 || input > last || output < 0 || output > last) return {};
  if (st.PerfInput == input && st.PerfOutput == output) return {};
  st.PerfInput = input;
  st.PerfOutput = output;
  return {ChangeKind::Performance};
}

}  // namespace orv
