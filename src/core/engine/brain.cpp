/*
 * Computes the brain's extreme sticks. BrainInputOf collects each axis's first three components
 * with the scenario's working weights and spreads. BrainExtremes tries every weight vector with
 * each dimension at its low or high bound and keeps the sticks with extreme U, V and W. BrainCache
 * reruns BrainExtremes only when its input differs.
 */
#include "engine/brain.h"

#include <algorithm>
#include <cmath>

namespace orv {

double SpreadStep(double spread, bool up) {
  const double s = spread + (up ? 0.05 : -0.05);
  return s < 0 ? 0 : s;
}

BrainInput BrainInputOf(const Store& st, const GaiaResult& g) {
  BrainInput in;
  // Outside criteria mode the input stays empty, so d() is 0 and BrainExtremes gives a valid zero
  // stick.
  if (!g.Available || g.Mode != kGaiaCriteria) return in;
  const auto s = static_cast<std::size_t>(g.Scenario);
  for (int j = 1; j <= g.m; ++j) {
    const auto uj = static_cast<std::size_t>(j);
    const auto dim = static_cast<std::size_t>(g.Vars[uj]);
    in.U.push_back(g.AxisU[uj]);
    in.V.push_back(g.AxisV[uj]);
    in.W.push_back(g.AxisW[uj]);
    in.Weight.push_back(dim < st.DimWeight.size() ? st.DimWeight[dim][s] : 0.0);
    // Dimensions beyond the tables get weight and spread 0, and a negative brain level counts as
    // spread 0.
    in.Spread.push_back(dim < st.DimBrainLevel.size() ? std::max(st.DimBrainLevel[dim][s], 0.0)
                                                      : 0.0);
  }
  return in;
}

namespace {

// The stick of the weights w: (sum R(j, k) w_j) / |w|; false when |w| = 0.
bool StickOf(const BrainInput& in, const std::vector<double>& w, std::array<double, 3>& p) {
  const std::size_t d = w.size();
  double n2 = 0, u = 0, v = 0, x = 0;
  for (std::size_t j = 0; j < d; ++j) {
    n2 += w[j] * w[j];
    u += in.U[j] * w[j];
    v += in.V[j] * w[j];
    x += in.W[j] * w[j];
  }
  const double N = std::sqrt(n2);
  // A zero, NaN or infinite norm gives no direction, so that weight vector has no stick.
  if (!(N > 0) || !std::isfinite(N)) return false;
  p = {u / N, v / N, d > 2 ? x / N : 0.0};
  return true;
}

}  // namespace

BrainSticks BrainExtremes(const BrainInput& in) {
  BrainSticks out;
  const int d = in.d();
  if (d > kBrainMaxDims) return out;
  out.Valid = true;
  if (!StickOf(in, in.Weight, out.Stick)) out.Stick = {0, 0, 0};
  out.Rec.fill(out.Stick);
  double minU = 10, maxU = -10, minV = 10, maxV = -10, minW = 10, maxW = -10;
  const auto D = static_cast<std::size_t>(d);
  std::vector<double> low(D), high(D), w(D);
  for (std::size_t j = 0; j < D; ++j) {
    // Bounds stop at 0: spread 1.5 on weight 2 gives a low of -1, kept at 0, and a high of 5.
    low[j] = std::max(0.0, (1 - in.Spread[j]) * in.Weight[j]);
    high[j] = std::max(0.0, (1 + in.Spread[j]) * in.Weight[j]);
  }
  // Mask 0, every dimension low, is not visited, and d <= 16 keeps the shift within unsigned long;
  // with d = 3, masks 1 to 7 are tried.
  const unsigned long sets = (1UL << D) - 1;
  std::array<double, 3> p{};
  for (unsigned long mask = 1; mask <= sets; ++mask) {
    for (std::size_t j = 0; j < D; ++j) w[j] = (mask >> j) & 1 ? high[j] : low[j];
    if (!StickOf(in, w, p)) continue;
    if (p[0] < minU) out.Rec[0] = p, minU = p[0];
    if (p[0] > maxU) out.Rec[1] = p, maxU = p[0];
    if (p[1] < minV) out.Rec[2] = p, minV = p[1];
    if (p[1] > maxV) out.Rec[3] = p, maxV = p[1];
    if (d > 2) {
      if (p[2] < minW) out.Rec[4] = p, minW = p[2];
      if (p[2] > maxW) out.Rec[5] = p, maxW = p[2];
    }
  }
  return out;
}

const BrainSticks& BrainCache::Get(const BrainInput& in) {
  if (!have_ || !(in == in_)) {
    in_ = in;
    out_ = BrainExtremes(in);
    have_ = true;
    ++runs_;
  }
  return out_;
}

}  // namespace orv
