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

  std::vector<const TEvalCell*> cells(n);
  for (int c = 1; c <= st.Nc; ++c) {
    const TCriterion& crit = st.Criteria[c];
    const double w = crit.Active ? scale(CleanWeight(crit.Pref[s].Weight)) : 0.0;
    if (progress && !progress(static_cast<double>(c - 1) / st.Nc)) return {};
    if (w == 0.0) continue;
    const TPrefParams& t = crit.Pref[s];
    for (std::size_t i = 0; i < n; ++i)
      cells[i] = &st.Cells[static_cast<std::size_t>(FlatIndex(st, c, acts[i], s))];
    for (std::size_t i = 0; i < n; ++i) {
      if (!KnownCell(*cells[i])) continue;
      for (std::size_t j = i + 1; j < n; ++j) {
        if (!KnownCell(*cells[j])) continue;
        double d;
        const double pi = PairPreference(t, cells[i]->Value, cells[j]->Value, &d);
        if (pi == 0.0) continue;
        if (d > 0)
          m[i * n + j] += w * pi;
        else
          m[j * n + i] += w * pi;
      }
    }
  }
  for (double& v : m) v /= W;
  return m;
}

}  // namespace orv
