#include "engine/sensitivity.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/compute.h"
#include "engine/engine_util.h"

namespace orv {

namespace {

int ClampScen(const Store& st, int s) { return std::clamp(s, 0, std::max(st.Ns, 0)); }

double WeightSum(const Store& st, int s) {
  double sum = 0;
  for (int j = 1; j <= st.NDims; ++j) sum += CleanWeight(st.DimWeight[j][s]);
  return sum;
}

// Flows are sums of rounded products: two that are equal on paper may differ
// in their last bits. Differences below this share of the flows' size are
// ties.
constexpr double kTieTolerance = 1e-9;

bool Tied(double x, double y, double scale) {
  return std::fabs(x - y) <= kTieTolerance * std::max(1.0, scale);
}

// One pair, a ranked above b: narrows [lo, hi] to the side of their
// crossing that holds the current weight w.
void TestPair(const StabilityLine& a, const StabilityLine& b, double w, double& lo, double& hi) {
  const double scale = std::max({std::fabs(a.Rest), std::fabs(b.Rest), std::fabs(a.Crit),
                                 std::fabs(b.Crit)});
  // Parallel lines (equal on one side) never cross inside (0, 1), whatever
  // their last bits say.
  if (Tied(a.Rest, b.Rest, scale) || Tied(a.Crit, b.Crit, scale)) return;
  const double dR = a.Rest - b.Rest, dC = a.Crit - b.Crit;
  // Same sign (or touching at an end): the lines do not cross inside (0, 1).
  // Written as "not negative" so that a NaN flow changes nothing.
  if (!(dR * dC < 0)) return;
  const double x = (b.Rest - a.Rest) / ((b.Rest - a.Rest) - (b.Crit - a.Crit));
  if (Tied(x, w, 1.0)) {
    // They cross at the present weight: equal flows now, no room either way.
    lo = hi = w;
  } else if (x < w) {
    lo = std::max(lo, x);
  } else {
    hi = std::min(hi, x);
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// Stability intervals

StabilityResult CalcIt(const Store& st, int s, int dim, int level) {
  StabilityResult r;
  r.Scenario = s = ClampScen(st, s);
  const int n = std::min(st.NaActive, st.Na);
  if (st.NDims < 1) return r;
  r.Dim = dim = ClampDim(st, dim);

  // The dimension's share of the working weights: the walk may leave them
  // summing below 1 when every other dimension is locked, and the flows are
  // then the weighted mean (WalkRecalc).
  const double total = WeightSum(st, s);
  const double w = total > 0 ? CleanWeight(st.DimWeight[dim][s]) / total : 0.0;
  r.Weight = w;

  r.Lines.resize(static_cast<std::size_t>(std::max(n, 0)));
  const int base = FlatIndex(st, dim, 0, s);
  for (int i = 0; i < n; ++i) {
    StabilityLine& line = r.Lines[i];
    line.Action = st.Order[i + 1][s];
    const double phi = st.Phi[line.Action][s];
    line.Crit = st.DimPhi[base + line.Action];
    // When the dimension holds the whole weight there is no rest to speak
    // of: the line is flat at its own flow and never crosses another.
    line.Rest = 1.0 - w >= kNoWeightLeft ? (phi - line.Crit * w) / (1.0 - w) : line.Crit;
  }
  if (n < 1) return r;

  const int L = std::clamp(level, 1, n);
  r.Level = L;
  double lo = 0, hi = 1;
  for (int j = 1; j <= L - 1; ++j) TestPair(r.Lines[j - 1], r.Lines[j], w, lo, hi);
  for (int j = L + 1; j <= n; ++j) TestPair(r.Lines[L - 1], r.Lines[j - 1], w, lo, hi);
  r.Lo = lo;
  r.Hi = hi;
  return r;
}

StabilityResult CalcIt(const Store& st, int s, StabilityState& view) {
  StabilityResult r = CalcIt(st, s, view.Dim, view.Level);
  if (r.Dim > 0) view.Dim = r.Dim;
  if (r.Level > 0) view.Level = r.Level;
  return r;
}

// ---------------------------------------------------------------------------
// Walking weights

int ClampDim(const Store& st, int k) { return st.NDims < 1 ? 0 : std::clamp(k, 1, st.NDims); }

int WalkTrackPos(const Store& st, int s, int k) {
  k = ClampDim(st, k);
  if (k == 0) return 0;
  // Halves to even, as the track bar's own rounding.
  return static_cast<int>(std::nearbyint(100.0 * st.DimWeight[k][ClampScen(st, s)]));
}

void WalkRecalc(Store& st) {
  const int Na = st.Na, d = st.NDims;
  std::vector<int> acts;
  acts.reserve(static_cast<std::size_t>(Na));
  for (int a = 1; a <= Na; ++a)
    if (ActionEffActive(st, a)) acts.push_back(a);

  std::vector<double> plus(static_cast<std::size_t>(Na) + 1), net(plus), adv(plus);
  for (int t = 0; t <= st.Ns; ++t) {
    const double total = WeightSum(st, t);
    if (total > 0) {
      std::fill(plus.begin(), plus.end(), 0.0);
      std::fill(net.begin(), net.end(), 0.0);
      std::fill(adv.begin(), adv.end(), 0.0);
      // Dimension by dimension: each row of the flat tables is contiguous.
      for (int j = 1; j <= d; ++j) {
        const double w = CleanWeight(st.DimWeight[j][t]);
        if (w == 0.0) continue;
        const int base = FlatIndex(st, j, 0, t);
        const double* dp = &st.DimPhiPlus[base];
        const double* dn = &st.DimPhi[base];
        const double* da = &st.DimAdviserPhi[base];
        for (int a : acts) {
          plus[a] += w * dp[a];
          net[a] += w * dn[a];
          adv[a] += w * da[a];
        }
      }
      for (int a : acts) {
        const double p = plus[a] / total, n = net[a] / total;
        st.PhiPlus[a][t] = p;
        st.Phi[a][t] = n;
        st.PhiMinus[a][t] = p - n;
        st.AdviserPhi[a][t] = adv[a] / total;
      }
    }
    ComputeRanking(st, t);
  }
}

WalkOutcome WalkStep(Store& st, int s, int k, int pos) {
  if (st.NDims < 1) return WalkOutcome::Unchanged;
  s = ClampScen(st, s);
  k = ClampDim(st, k);
  pos = std::clamp(pos, 0, 100);
  if (st.DimLocked[k]) return WalkOutcome::Repaint;
  if (WalkTrackPos(st, s, k) == pos) return WalkOutcome::Unchanged;

  const int d = st.NDims;
  auto freeWeight = [&] {
    double locked = 0;
    for (int j = 1; j <= d; ++j)
      if (st.DimLocked[j]) locked += CleanWeight(st.DimWeight[j][s]);
    return std::max(0.0, 1.0 - locked);
  };
  // Weight held by the unlocked dimensions other than k, summed rather than
  // taken as free - w_k so that rounding in the stored weights cannot leave
  // the shares summing to more or less than what is free.
  auto othersWeight = [&] {
    double f = 0;
    for (int j = 1; j <= d; ++j)
      if (j != k && !st.DimLocked[j]) f += CleanWeight(st.DimWeight[j][s]);
    return f;
  };

  int unlockedOthers = 0;
  for (int j = 1; j <= d; ++j)
    if (j != k && !st.DimLocked[j]) ++unlockedOthers;

  double free = freeWeight();
  double f = othersWeight();
  if (unlockedOthers > 0 && f < kNoWeightLeft) {
    // The others have been walked down to nothing: start again from the
    // reference weights. The locked weights change with them, so what is
    // free has to be worked out again. With every other dimension locked
    // there is nobody to share with and the locked weights stay put.
    for (int j = 1; j <= d; ++j) st.DimWeight[j] = st.DimWeightBase[j];
    free = freeWeight();
    f = othersWeight();
  }

  double& wk = st.DimWeight[k][s];
  wk = std::min(pos / 100.0, free);
  const double rest = std::max(0.0, free - wk);
  for (int j = 1; j <= d; ++j) {
    if (j == k || st.DimLocked[j]) continue;
    double& wj = st.DimWeight[j][s];
    // Even the reference leaves them nothing: no proportions to keep, so
    // they share the rest equally rather than leave it unassigned.
    wj = f > 0 ? CleanWeight(wj) * rest / f : rest / unlockedOthers;
  }
  WalkRecalc(st);
  return WalkOutcome::Walked;
}

void WalkEqualize(Store& st, int s) {
  if (st.NDims < 1) return;
  s = ClampScen(st, s);
  for (int j = 1; j <= st.NDims; ++j) st.DimWeight[j][s] = 1.0 / st.NDims;
  WalkRecalc(st);
}

void WalkReset(Store& st) {
  for (int j = 1; j <= st.NDims; ++j) st.DimWeight[j] = st.DimWeightBase[j];
  WalkRecalc(st);
}

void WalkSortRef(Store& st) { st.RefOrder = st.Order; }

bool WalkUpdateCriteria(Store& st, int s) {
  // The aggregate has no criteria weights of its own.
  if (s < 1 || s > st.Ns || st.NDims < 1) return false;
  const int d = st.NDims;
  // Present weight of each dimension's criteria, and how many there are.
  std::vector<double> dimSum(static_cast<std::size_t>(d) + 1, 0.0);
  std::vector<int> dimCount(static_cast<std::size_t>(d) + 1, 0);
  double total = 0;
  for (int c = 1; c <= st.Nc; ++c) {
    const TCriterion& cr = st.Criteria[c];
    if (!cr.Active || cr.DimID < 1 || cr.DimID > d) continue;
    const double w = CleanWeight(cr.Pref[s].Weight);
    dimSum[cr.DimID] += w;
    ++dimCount[cr.DimID];
    total += w;
  }
  if (!(total > 0) || !(WeightSum(st, s) > 0)) return false;

  for (int c = 1; c <= st.Nc; ++c) {
    TCriterion& cr = st.Criteria[c];
    double& weight = cr.Pref[s].Weight;
    if (!cr.Active) {
      weight = 0;
      continue;
    }
    const int j = cr.DimID;
    if (j < 1 || j > d) continue;  // in no dimension: nothing to write back
    // The dimension's criteria end up weighing 100 w_j together, each in its
    // former share of the dimension (equal shares when they weighed nothing).
    const double wj = CleanWeight(st.DimWeight[j][s]);
    weight = dimSum[j] > 0 ? CleanWeight(weight) / dimSum[j] * 100.0 * wj
                           : 100.0 * wj / dimCount[j];
  }
  for (int j = 1; j <= d; ++j) st.DimWeightBase[j] = st.DimWeight[j];
  return true;
}

}  // namespace orv
