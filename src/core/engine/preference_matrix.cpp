#include "engine/preference_matrix.h"

#include "engine/engine_util.h"

namespace orv {

std::vector<double> PreferenceMatrix(const Store& st, int s, const std::vector<int>& acts,
                                     const std::function<bool(double)>& progress) {
  const std::size_t n = acts.size();
  std::vector<double> m(n * n, 0.0);
  if (s < 1 || s > st.Ns) return m;
  // The weights as ComputeMultiFlows scales and sums them.
  WeightScale scale;
  const double W = CriteriaWeightTotal(st, s, scale);
  if (!(W > 0)) return m;

  // Row by row, each pair from both ends: the writes stay in one row (a
  // column walk through a matrix of millions of cells misses the cache at
  // every step). The preference of a pair does not depend on which end it
  // is computed from, so each cell gets the same sums in the same order.
  std::vector<double> v(n), oriented(n);
  std::vector<char> known(n);
  for (int c = 1; c <= st.Nc; ++c) {
    const TCriterion& crit = st.Criteria[c];
    const double w = crit.Active ? scale(CleanWeight(crit.Pref[s].Weight)) : 0.0;
    if (progress && !progress(static_cast<double>(c - 1) / st.Nc)) return {};
    if (w == 0.0) continue;
    const TPrefParams& t = crit.Pref[s];
    for (std::size_t i = 0; i < n; ++i) {
      const TEvalCell& cell = st.Cells[static_cast<std::size_t>(FlatIndex(st, c, acts[i], s))];
      known[i] = KnownCell(cell);
      v[i] = cell.Value;
      oriented[i] = t.Min ? -cell.Value : cell.Value;
    }
    for (std::size_t i = 0; i < n; ++i) {
      if (!known[i]) continue;
      double* row = &m[i * n];
      for (std::size_t j = 0; j < n; ++j) {
        // Only where i is better: the preference of i over j.
        if (!known[j] || !(oriented[i] > oriented[j])) continue;
        double d;
        const double pi = PairPreference(t, v[i], v[j], &d);
        if (pi != 0.0) row[j] += w * pi;
      }
    }
  }
  for (double& x : m) x /= W;
  return m;
}

}  // namespace orv
