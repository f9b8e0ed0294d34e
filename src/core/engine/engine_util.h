// Helpers shared by the computation units; not part of the engine's API.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "model/store.h"

namespace orv {

// An evaluation that takes part in comparisons: known and finite.
inline bool KnownCell(const TEvalCell& c) { return !c.Missing && std::isfinite(c.Value); }

// Weights are >= 0 by contract; anything else (negative, NaN, infinite)
// weighs nothing rather than poisoning the sums.
inline double CleanWeight(double w) { return (w > 0.0 && std::isfinite(w)) ? w : 0.0; }

// Weights scaled by the power of two of the largest of their set before
// they are summed or multiplied: any finite positive weights then give the
// flows their proportions give (ten weights of 1e308 would overflow the
// total, weights of 4.9e-324 vanish in the products). A power of two scales
// exactly, so ordinary weights give the very same sums as unscaled ones.
struct WeightScale {
  double max = 0;
  void Add(double w) {
    if (w > max) max = w;
  }
  double operator()(double w) const { return max > 0 ? std::ldexp(w, -std::ilogb(max)) : 0.0; }
};

// The scale and the total of the weights of scenario s (1..Ns) over the
// criteria whose own Active is set: what the multicriteria flows divide by.
inline double CriteriaWeightTotal(const Store& st, int s, WeightScale& scale) {
  for (int c = 1; c <= st.Nc; ++c)
    if (st.Criteria[c].Active) scale.Add(CleanWeight(st.Criteria[c].Pref[s].Weight));
  double W = 0;
  for (int c = 1; c <= st.Nc; ++c)
    if (st.Criteria[c].Active) W += scale(CleanWeight(st.Criteria[c].Pref[s].Weight));
  return W;
}

// The preference functions, inline for the inner loops; PrefLevel,
// PrefLinear and PrefGauss return exactly these.
inline double LevelPref(double x, double q, double p) {
  // Written as "not above q" so that a NaN deviation or threshold gives 0.
  if (!(x > q)) return 0.0;
  return x >= p ? 1.0 : 0.5;
}

inline double LinearPref(double x, double q, double p) {
  double r = 0.0;
  if (p > q) r = (x - q) / (p - q);
  if (!(r > 0.0)) return 0.0;  // also catches NaN from infinite thresholds
  if (r > 1.0) return 1.0;
  return r;
}

inline double GaussPref(double x, double s) {
  if (!(s > 0.0)) return 0.0;
  const double g = 1.0 - std::exp(-(x * x) / (2.0 * s * s));
  return g >= 0.0 ? g : 0.0;  // inf/inf when both are infinite
}

// Unsigned key that orders doubles ascending; -0 and +0 share a key, NaN
// comes after +infinity.
inline std::uint64_t AscendingKey(double x) {
  if (std::isnan(x)) return ~std::uint64_t{0};
  if (x == 0.0) x = 0.0;
  std::uint64_t u;
  std::memcpy(&u, &x, sizeof u);
  return (u >> 63) ? ~u : (u | (std::uint64_t{1} << 63));
}
// Descending order, NaN still last.
inline std::uint64_t DescendingKey(double x) {
  return std::isnan(x) ? ~std::uint64_t{0} : ~AscendingKey(x);
}

struct KeyedId {
  std::uint64_t key;
  int id;
};
// Sorts by key, equal keys in ascending id, given entries in ascending id
// (a byte-wise radix sort for long lists: linear in the count).
void SortByKey(std::vector<KeyedId>& v);

// Preference of i over j (d > 0) or of j over i (d <= 0) for one pair of
// known evaluations; *d receives the signed deviation.
double PairPreference(const TPrefParams& t, double vi, double vj, double* d);

// What every unicriterion computation needs to know about the actions.
struct UniSetup {
  std::vector<int> acts;       // effectively active action ids, id order
  std::vector<char> adviser;   // per id: member of the adviser subset
  const std::vector<char>* profile = nullptr;
  int advCount = 0;
  bool IsProfile(int a) const {
    return profile && a < static_cast<int>(profile->size()) && (*profile)[a];
  }
  bool IsAdviser(int a) const { return adviser[a] != 0; }
};

UniSetup MakeUniSetup(const Store& st);

// UniAdviserPhi of criterion c in scenario s alone, by the very sums
// ComputeUniFlows adds for the adviser subset; the other flows are left alone.
void ComputeUniAdviserFlows(Store& st, int c, int s, const UniSetup& u);

// Flows of 0 for the given actions on criterion c in scenario s.
void ZeroUniFlows(Store& st, int c, int s, const std::vector<int>& acts);

}  // namespace orv
