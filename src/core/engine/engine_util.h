// Helpers shared by the computation units; not part of the engine's API.
#pragma once

#include <cmath>
#include <vector>

#include "model/store.h"

namespace orv {

// An evaluation that takes part in comparisons: known and finite.
inline bool KnownCell(const TEvalCell& c) { return !c.Missing && std::isfinite(c.Value); }

// Weights are >= 0 by contract; anything else (negative, NaN, infinite)
// weighs nothing rather than poisoning the sums.
inline double CleanWeight(double w) { return (w > 0.0 && std::isfinite(w)) ? w : 0.0; }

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

// Flows of 0 for the given actions on criterion c in scenario s.
void ZeroUniFlows(Store& st, int c, int s, const std::vector<int>& acts);

}  // namespace orv
