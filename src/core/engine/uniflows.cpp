// Unicriterion flows in O(n log n) per criterion and scenario.
//
// With absolute thresholds the preference of a pair depends only on the
// difference of the two (oriented) evaluations, and every preference function
// is non-decreasing in it. Once the evaluations are sorted, the actions an
// action beats with preference 0, a constant (0.5 or 1) or a linear share form
// contiguous ranges whose ends move monotonically, so each action's sums come
// from counts and prefix sums. Range ends are found with the preference
// functions themselves, so every pair is classified exactly as the pairwise
// loop classifies it.
//
// The adviser and sorting-profile flows are the same sums over the members
// of those subsets. Relative thresholds make the preference depend on the
// evaluations themselves and stay pairwise (each pair evaluated once).

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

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

void SortByKey(std::vector<KeyedId>& v) {
  const std::size_t n = v.size();
  if (n < 2) return;
  if (n < 1024) {
    // Ids are unique: ordering by (key, id) is the stable order.
    std::sort(v.begin(), v.end(), [](const KeyedId& x, const KeyedId& y) {
      return x.key != y.key ? x.key < y.key : x.id < y.id;
    });
    return;
  }
  // Six passes of 11 bits, every histogram in one read; a digit shared by
  // every key orders nothing and is skipped.
  constexpr int kBits = 11, kPasses = 6, kDigits = 1 << kBits;
  std::vector<std::size_t> count(kPasses * kDigits, 0);
  for (const KeyedId& k : v)
    for (int b = 0; b < kPasses; ++b) ++count[b * kDigits + ((k.key >> (kBits * b)) & (kDigits - 1))];
  std::vector<KeyedId> buf(n);
  for (int b = 0; b < kPasses; ++b) {
    std::size_t* c = &count[b * kDigits];
    const int shift = kBits * b;
    if (c[(v[0].key >> shift) & (kDigits - 1)] == n) continue;
    std::size_t sum = 0;
    for (int d = 0; d < kDigits; ++d) {
      const std::size_t x = c[d];
      c[d] = sum;
      sum += x;
    }
    for (const KeyedId& k : v) buf[c[(k.key >> shift) & (kDigits - 1)]++] = k;
    v.swap(buf);
  }
}

void ZeroUniFlows(Store& st, int c, int s, const std::vector<int>& acts) {
  const int base = FlatIndex(st, c, 0, s);
  for (int a : acts) {
    TEvalCell& cell = st.Cells[base + a];
    cell.UniPhiPlus = cell.UniPhi = cell.UniAdviserPhi = cell.UniSortPhiPlus =
        cell.UniSortPhi = 0.0;
  }
}

namespace {

// Double-double arithmetic for prefix sums: the window sums of the linear
// functions are differences of large prefixes, which plain doubles would
// round away when the thresholds are small against the evaluations.
struct DD {
  double hi = 0, lo = 0;
};

inline DD TwoSum(double a, double b) {
  const double s = a + b;
  const double bb = s - a;
  return {s, (a - (s - bb)) + (b - bb)};
}

inline DD Add(DD x, DD y) {
  DD s = TwoSum(x.hi, y.hi);
  s.lo += x.lo + y.lo;
  return TwoSum(s.hi, s.lo);
}

inline DD Neg(DD x) { return {-x.hi, -x.lo}; }

inline DD Prod(double a, double b) {
  const double p = a * b;
  return {p, std::fma(a, b, -p)};
}

// Distinct values of one set of members, ascending, with their counts.
struct Groups {
  std::vector<double> W;   // distinct oriented evaluations, ascending
  std::vector<double> C;   // how many members share each value
  std::vector<double> CC;  // CC[g] = members below group g; CC[G] = all
  int size() const { return static_cast<int>(W.size()); }
};

// u must be sorted ascending; groupOf[k], when given, receives the group of u[k].
void MakeGroups(const std::vector<double>& u, Groups& g, std::vector<int>* groupOf) {
  g.W.clear();
  g.C.clear();
  if (groupOf) groupOf->resize(u.size());
  for (std::size_t k = 0; k < u.size(); ++k) {
    if (g.W.empty() || u[k] != g.W.back()) {
      g.W.push_back(u[k]);
      g.C.push_back(0.0);
    }
    g.C.back() += 1.0;
    if (groupOf) (*groupOf)[k] = static_cast<int>(g.W.size()) - 1;
  }
  g.CC.assign(g.W.size() + 1, 0.0);
  for (std::size_t k = 0; k < g.W.size(); ++k) g.CC[k + 1] = g.CC[k] + g.C[k];
}

// Usual, U-shape and Level: the preference takes the values 0, 0.5 and 1.
void LevelSums(const Groups& G, double q, double p, std::vector<double>& plus,
               std::vector<double>& minus) {
  const int n = G.size();
  const std::vector<double>& W = G.W;
  auto pref = [&](double x) { return LevelPref(x, q, p); };
  // Below group g: groups [0, a) give at least 0.5, [0, b) give 1 (b <= a).
  int a = 0, b = 0;
  // Above group g: groups [ma, n) give at least 0.5, [mb, n) give 1.
  int ma = 0, mb = 0;
  for (int g = 0; g < n; ++g) {
    while (a < g && pref(W[g] - W[a]) >= 0.5) ++a;
    while (b < g && pref(W[g] - W[b]) >= 1.0) ++b;
    plus[g] = 0.5 * G.CC[a] + 0.5 * G.CC[b];
    ma = std::max(ma, g + 1);
    mb = std::max(mb, g + 1);
    while (ma < n && pref(W[ma] - W[g]) < 0.5) ++ma;
    while (mb < n && pref(W[mb] - W[g]) < 1.0) ++mb;
    minus[g] = 0.5 * (G.CC[n] - G.CC[ma]) + 0.5 * (G.CC[n] - G.CC[mb]);
  }
}

// V-shape and Linear: 0, then (x - q) / (p - q), then 1.
void LinearSums(const Groups& G, double q, double p, std::vector<double>& plus,
                std::vector<double>& minus) {
  const int n = G.size();
  std::fill(plus.begin(), plus.begin() + n, 0.0);
  std::fill(minus.begin(), minus.begin() + n, 0.0);
  if (!(p > q)) return;  // the function is 0 everywhere
  const std::vector<double>& W = G.W;
  const std::vector<double>& C = G.C;
  auto pref = [&](double x) { return LinearPref(x, q, p); };

  // Window ends. Below g: [0, ps) saturate, [ps, pz) are linear, the rest 0.
  // Above g: [ms, n) saturate, [mz, ms) are linear.
  std::vector<int> ps(n), pz(n), mz(n), ms(n);
  double near = 0, maxAbs = 0;
  for (int g = 0, a = 0, b = 0, za = 0, sa = 0; g < n; ++g) {
    while (a < g && pref(W[g] - W[a]) >= 1.0) ++a;
    b = std::max(b, a);
    while (b < g && pref(W[g] - W[b]) > 0.0) ++b;
    ps[g] = a;
    pz[g] = b;
    za = std::max(za, g + 1);
    while (za < n && !(pref(W[za] - W[g]) > 0.0)) ++za;
    sa = std::max(sa, za);
    while (sa < n && pref(W[sa] - W[g]) < 1.0) ++sa;
    mz[g] = za;
    ms[g] = sa;
    near += (b - a) + (sa - za);
    maxAbs = std::max(maxAbs, std::fabs(W[g]));
  }
  const double width = p - q;
  // Short windows, or evaluations so far apart that even double-double prefix
  // sums would lose the window sums: add the window terms one by one.
  const bool direct = near <= 8.0 * n || maxAbs * G.CC[n] > 1e290 ||
                      maxAbs * G.CC[n] * 1e-28 > width;
  if (direct) {
    for (int g = 0; g < n; ++g) {
      double sp = G.CC[ps[g]], sm = G.CC[n] - G.CC[ms[g]];
      for (int h = ps[g]; h < pz[g]; ++h) sp += C[h] * pref(W[g] - W[h]);
      for (int h = mz[g]; h < ms[g]; ++h) sm += C[h] * pref(W[h] - W[g]);
      plus[g] = sp;
      minus[g] = sm;
    }
    return;
  }
  std::vector<DD> S(n + 1);  // S[g] = sum of C * W over groups below g
  for (int g = 0; g < n; ++g) S[g + 1] = Add(S[g], Prod(C[g], W[g]));
  for (int g = 0; g < n; ++g) {
    // Below: sum over the window of (W[g] - W[h] - q) / width.
    double k = G.CC[pz[g]] - G.CC[ps[g]];
    double lin = 0;
    if (k > 0) {
      const DD win = Add(S[pz[g]], Neg(S[ps[g]]));
      const DD num = Add(Add(Prod(k, W[g]), Neg(win)), Neg(Prod(k, q)));
      lin = std::clamp((num.hi + num.lo) / width, 0.0, k);
    }
    plus[g] = G.CC[ps[g]] + lin;
    // Above: sum over the window of (W[h] - W[g] - q) / width.
    k = G.CC[ms[g]] - G.CC[mz[g]];
    lin = 0;
    if (k > 0) {
      const DD win = Add(S[ms[g]], Neg(S[mz[g]]));
      const DD num = Add(Add(win, Neg(Prod(k, W[g]))), Neg(Prod(k, q)));
      lin = std::clamp((num.hi + num.lo) / width, 0.0, k);
    }
    minus[g] = (G.CC[n] - G.CC[ms[g]]) + lin;
  }
}

// Gaussian. Pairs further apart than the distance at which the preference
// rounds to 1 count 1 each; nearer pairs need exp(). When there are many near
// pairs, the exponentials are summed by a Taylor expansion about the centres
// of the cells of a regular grid of values (a one-dimensional fast Gauss
// transform), accurate to a few units of rounding:
//   sum_j C_j exp(-((x - y_j)/h)^2) = exp(-t^2) sum_k M_k (2t)^k,
// with t = (x - centre)/h, e_j = (y_j - centre)/h and
// M_k = sum_j C_j exp(-e_j^2) e_j^k / k!. Cells are h/4 wide; cells more than
// 6.5 h from a target add less than exp(-38) per member and are left out.
constexpr int kGaussTerms = 26;
constexpr double kGaussCell = 0.25;  // cell width in units of h = s * sqrt(2)
constexpr int kGaussReachCells = 26;  // 6.5 h

double GaussSeries(const double* m, double t, int terms) {
  const double tt = 2.0 * t;
  double acc = m[terms - 1];
  for (int k = terms - 2; k >= 0; --k) acc = acc * tt + m[k];
  return acc;
}

// Terms needed for a cell m cells away: the series' tail (2|t|r)^K / K!,
// scaled by exp(-t^2) and by the cancellation of alternating terms, must
// stay below 1e-19 per member. Far cells need few terms, being tiny.
int GaussTermsFor(int m) {
  const double r = 0.5 * kGaussCell;
  const double tMin = std::max(0.0, m * kGaussCell - r), tMax = m * kGaussCell + r;
  const double x = 2.0 * tMax * r;
  const double scale = std::exp(-tMin * tMin) * std::exp(2.0 * x);
  double tail = 1.0;
  for (int k = 1; k < kGaussTerms; ++k) {
    tail *= x / k;
    if (scale * tail < 1e-19) return k;
  }
  return kGaussTerms;
}

// Sum of w[i] * GaussSeries(m[i], t[i]): four series at a time, so that
// their independent Horner chains overlap.
double GaussSeriesSum(const double* const* m, const double* t, const double* w,
                      const int* terms, int count) {
  double sum = 0;
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    const int kt = std::max(std::max(terms[i], terms[i + 1]), std::max(terms[i + 2], terms[i + 3]));
    const double* m0 = m[i];
    const double* m1 = m[i + 1];
    const double* m2 = m[i + 2];
    const double* m3 = m[i + 3];
    const double t0 = 2.0 * t[i], t1 = 2.0 * t[i + 1], t2 = 2.0 * t[i + 2], t3 = 2.0 * t[i + 3];
    double a0 = m0[kt - 1], a1 = m1[kt - 1], a2 = m2[kt - 1], a3 = m3[kt - 1];
    for (int k = kt - 2; k >= 0; --k) {
      a0 = a0 * t0 + m0[k];
      a1 = a1 * t1 + m1[k];
      a2 = a2 * t2 + m2[k];
      a3 = a3 * t3 + m3[k];
    }
    sum += (w[i] * a0 + w[i + 1] * a1) + (w[i + 2] * a2 + w[i + 3] * a3);
  }
  for (; i < count; ++i) sum += w[i] * GaussSeries(m[i], t[i], terms[i]);
  return sum;
}

void GaussSumsExpanded(const Groups& G, double s, std::vector<double>& plus,
                       std::vector<double>& minus) {
  const int n = G.size();
  const std::vector<double>& W = G.W;
  const double h = s * std::sqrt(2.0);
  const double invh = 1.0 / h;
  const double bw = kGaussCell * h;
  const double reach = kGaussReachCells * bw;
  // Non-empty cells in ascending order: index, first group, centre. Cells
  // are counted from the start of a run of values without a gap wider than
  // the reach; the next run starts beyond the reach of the last cell, so
  // that one far outlier neither spreads the grid nor overflows its index.
  std::vector<long long> cellIdx;
  std::vector<int> cellStart, cellOf(n);
  std::vector<double> centre;
  long long runBase = 0;
  double runX0 = W[0];
  for (int g = 0; g < n; ++g) {
    if (g > 0 && !(W[g] - W[g - 1] <= reach)) {
      runBase = cellIdx.back() + kGaussReachCells + 2;
      runX0 = W[g];
    }
    const long long local = static_cast<long long>(std::floor((W[g] - runX0) / bw));
    const long long idx = runBase + local;
    if (cellIdx.empty() || idx != cellIdx.back()) {
      cellIdx.push_back(idx);
      cellStart.push_back(g);
      centre.push_back(runX0 + (static_cast<double>(local) + 0.5) * bw);
    }
    cellOf[g] = static_cast<int>(cellIdx.size()) - 1;
  }
  const int nc = static_cast<int>(cellIdx.size());
  cellStart.push_back(n);
  // Moments of each cell as prefixes over its groups, so that the target's
  // own cell splits into the groups below and above it.
  std::vector<double> pin(static_cast<std::size_t>(n) * kGaussTerms);
  for (int g = 0; g < n; ++g) {
    const int b = cellOf[g];
    const double e = (W[g] - centre[b]) * invh;
    double term = G.C[g] * std::exp(-e * e);
    double* row = &pin[static_cast<std::size_t>(g) * kGaussTerms];
    const double* prev = g > cellStart[b] ? row - kGaussTerms : nullptr;
    for (int k = 0; k < kGaussTerms; ++k) {
      row[k] = (prev ? prev[k] : 0.0) + term;
      term *= e / (k + 1);
    }
  }
  auto total = [&](int b) {
    return &pin[static_cast<std::size_t>(cellStart[b + 1] - 1) * kGaussTerms];
  };
  // exp(-(tau + m/4)^2) = exp(-tau^2) * exp(-m^2/16) * exp(-tau/2)^m.
  double gm[kGaussReachCells + 1];
  int km[kGaussReachCells + 1];
  for (int m = 0; m <= kGaussReachCells; ++m) {
    gm[m] = std::exp(-(m * kGaussCell) * (m * kGaussCell));
    km[m] = GaussTermsFor(m);
  }
  double above[kGaussTerms];
  const double* bm[kGaussReachCells];
  double bt[kGaussReachCells], cw[kGaussReachCells];
  int bk[kGaussReachCells];
  for (int g = 0; g < n; ++g) {
    const int b = cellOf[g];
    const double tau = (W[g] - centre[b]) * invh;
    const double e0 = std::exp(-tau * tau);
    const double fDown = std::exp(-2.0 * kGaussCell * tau), fUp = 1.0 / fDown;
    double below = 0;
    if (g > cellStart[b])
      below += e0 * GaussSeries(&pin[static_cast<std::size_t>(g - 1) * kGaussTerms], tau, km[0]);
    // Cells below, then cells above, each as one batch of series.
    int cnt = 0;
    double pw = 1;
    long long m0 = 0;
    for (int a = b - 1; a >= 0; --a) {
      const long long m = cellIdx[b] - cellIdx[a];
      if (m > kGaussReachCells) break;
      for (; m0 < m; ++m0) pw *= fDown;
      bm[cnt] = total(a);
      bt[cnt] = tau + static_cast<double>(m) * kGaussCell;
      bk[cnt] = km[m];
      cw[cnt++] = gm[m] * pw;
    }
    below += e0 * GaussSeriesSum(bm, bt, cw, bk, cnt);
    double up = 0;
    if (g + 1 < cellStart[b + 1]) {
      const double* tot = total(b);
      const double* mine = &pin[static_cast<std::size_t>(g) * kGaussTerms];
      for (int k = 0; k < km[0]; ++k) above[k] = tot[k] - mine[k];
      up += e0 * GaussSeries(above, tau, km[0]);
    }
    cnt = 0;
    pw = 1;
    m0 = 0;
    for (int a = b + 1; a < nc; ++a) {
      const long long m = cellIdx[a] - cellIdx[b];
      if (m > kGaussReachCells) break;
      for (; m0 < m; ++m0) pw *= fUp;
      bm[cnt] = total(a);
      bt[cnt] = tau - static_cast<double>(m) * kGaussCell;
      bk[cnt] = km[m];
      cw[cnt++] = gm[m] * pw;
    }
    up += e0 * GaussSeriesSum(bm, bt, cw, bk, cnt);
    const double nBelow = G.CC[g], nAbove = G.CC[n] - G.CC[g + 1];
    plus[g] = std::clamp(nBelow - below, 0.0, nBelow);
    minus[g] = std::clamp(nAbove - up, 0.0, nAbove);
  }
}

void GaussSums(const Groups& G, double s, std::vector<double>& plus,
               std::vector<double>& minus) {
  const int n = G.size();
  std::fill(plus.begin(), plus.begin() + n, 0.0);
  std::fill(minus.begin(), minus.begin() + n, 0.0);
  if (!(s > 0.0) || !std::isfinite(s)) return;  // PrefGauss is 0 everywhere
  const std::vector<double>& W = G.W;
  auto one = [&](double x) { return GaussPref(x, s) >= 1.0; };
  // Below g: [0, ps) count 1; [ps, g) are near. Above g: [ms, n) count 1.
  std::vector<int> ps(n), ms(n);
  double near = 0;
  for (int g = 0, a = 0, m = 0; g < n; ++g) {
    while (a < g && one(W[g] - W[a])) ++a;
    m = std::max(m, g + 1);
    while (m < n && !one(W[m] - W[g])) ++m;
    ps[g] = a;
    ms[g] = m;
    near += g - a;
  }
  if (near > 64.0 * n && n >= 64 && std::isfinite(s * std::sqrt(2.0))) {
    GaussSumsExpanded(G, s, plus, minus);
    return;
  }
  for (int g = 0; g < n; ++g) {
    plus[g] += G.CC[ps[g]];
    minus[g] += G.CC[n] - G.CC[ms[g]];
    for (int h = ps[g]; h < g; ++h) {
      const double v = GaussPref(W[g] - W[h], s);
      plus[g] += G.C[h] * v;
      minus[h] += G.C[g] * v;
    }
  }
}

inline DD MulDD(DD a, double b) {
  DD p = Prod(a.hi, b);
  p.lo += a.lo * b;
  return TwoSum(p.hi, p.lo);
}

// 1 / x to about twice double precision.
inline DD InvDD(double x) {
  const double hi = 1.0 / x;
  return {hi, std::fma(-hi, x, 1.0) / x};
}

// Relative thresholds, for the functions with levels and linear ramps.
// With oriented evaluations u, the deviation of a better b over a worse w is
// x = (u_b - u_w) / |u_w|, or 10 P when u_w = 0 (the orientation does not
// change |u_w| = |v_w|). For a fixed worse w, x grows with u_b: the actions
// that beat w form ranges above it, as with absolute thresholds but scaled
// by |u_w|. For a fixed better b, x is monotone in u_w within each sign of
// u_w: the negative, the zero and the positive evaluations below b each
// form ranges. Range ends are found by bisection with the preference
// function itself; linear ranges are summed from double-double prefix sums
// of C u and C / |u|:
//   sum over worse w of x = u_b * sum(C / |u_w|) - sum(C sign(u_w)).
void RelativeSums(const Groups& G, const TPrefParams& t, std::vector<double>& plus,
                  std::vector<double>& minus) {
  const int n = G.size();
  const std::vector<double>& W = G.W;
  const std::vector<double>& C = G.C;
  const std::vector<double>& CC = G.CC;
  const bool linear = t.PrefFn == kPrefVShape || t.PrefFn == kPrefLinear;
  const double q = t.PrefFn == kPrefVShape || t.PrefFn == kPrefUsual ? 0.0 : t.Q;
  const double p = t.PrefFn == kPrefUShape ? t.Q : t.PrefFn == kPrefUsual ? 0.0 : t.P;
  auto pref = [&](double x) { return linear ? LinearPref(x, q, p) : LevelPref(x, q, p); };
  // The deviation of group b over group w (w below b), as the pairwise loop
  // computes it.
  auto dev = [&](int b, int w) {
    const double x = std::fabs(W[b] - W[w]);
    return W[w] != 0.0 ? x / std::fabs(W[w]) : 10.0 * t.P;
  };
  const double width = p - q;
  const bool ramp = linear && p > q;

  // Sign classes: [0, neg) negative, [neg, pos) zero, [pos, n) positive.
  const int neg = static_cast<int>(std::lower_bound(W.begin(), W.end(), 0.0) - W.begin());
  const int pos = static_cast<int>(std::upper_bound(W.begin(), W.end(), 0.0) - W.begin());

  // Prefix sums; evaluations so large or so small that they would overflow
  // them are summed term by term in their ranges instead.
  double maxAbs = 0, minAbs = std::numeric_limits<double>::infinity();
  for (double w : W) {
    maxAbs = std::max(maxAbs, std::fabs(w));
    if (w != 0.0) minAbs = std::min(minAbs, std::fabs(w));
  }
  const bool direct = maxAbs * CC[n] > 1e290 || minAbs < 1e-290 * CC[n];
  std::vector<DD> S, R;
  if (ramp && !direct) {
    S.resize(n + 1);
    R.resize(n + 1);
    for (int g = 0; g < n; ++g) {
      S[g + 1] = Add(S[g], Prod(C[g], W[g]));
      R[g + 1] = W[g] != 0.0 ? Add(R[g], MulDD(InvDD(std::fabs(W[g])), C[g])) : R[g];
    }
  }
  // First index in [lo, hi) where pred turns from false to true (pred is
  // monotone over the range), hi when it never does.
  auto firstTrue = [](int lo, int hi, auto pred) {
    while (lo < hi) {
      const int mid = lo + (hi - lo) / 2;
      if (pred(mid)) hi = mid;
      else lo = mid + 1;
    }
    return lo;
  };

  // Sum of the preferences over a range [lo, hi) of groups whose preference
  // is monotone in the index: non-increasing when down is true. xOf gives a
  // group's deviation; linSum(a, b) the sum of the deviations of [a, b)
  // times their counts, as a double-double.
  auto rangeSum = [&](int lo, int hi, bool down, auto xOf, auto linSum) {
    if (lo >= hi) return 0.0;
    if (!linear) {
      // Levels 0, 0.5 and 1.
      int half, one;
      if (down) {
        half = firstTrue(lo, hi, [&](int h) { return pref(xOf(h)) < 0.5; });
        one = firstTrue(lo, half, [&](int h) { return pref(xOf(h)) < 1.0; });
        return 0.5 * (CC[half] - CC[lo]) + 0.5 * (CC[one] - CC[lo]);
      }
      half = firstTrue(lo, hi, [&](int h) { return pref(xOf(h)) >= 0.5; });
      one = firstTrue(half, hi, [&](int h) { return pref(xOf(h)) >= 1.0; });
      return 0.5 * (CC[hi] - CC[half]) + 0.5 * (CC[hi] - CC[one]);
    }
    if (!ramp) return 0.0;
    int a, b;  // [a, b) on the ramp; the saturated ones beside it
    double full;
    if (down) {
      a = firstTrue(lo, hi, [&](int h) { return pref(xOf(h)) < 1.0; });
      b = firstTrue(a, hi, [&](int h) { return !(pref(xOf(h)) > 0.0); });
      full = CC[a] - CC[lo];
    } else {
      a = firstTrue(lo, hi, [&](int h) { return pref(xOf(h)) > 0.0; });
      b = firstTrue(a, hi, [&](int h) { return pref(xOf(h)) >= 1.0; });
      full = CC[hi] - CC[b];
    }
    const double k = CC[b] - CC[a];
    if (k == 0) return full;
    double lin = 0;
    if (direct || b - a <= 8) {
      for (int h = a; h < b; ++h) lin += C[h] * pref(xOf(h));
    } else {
      // sum of (x - q) / width over the ramp.
      const DD num = Add(linSum(a, b), Neg(Prod(k, q)));
      lin = std::clamp((num.hi + num.lo) / width, 0.0, k);
    }
    return full + lin;
  };

  const double zeroPref = pref(10.0 * t.P);
  for (int g = 0; g < n; ++g) {
    // g the worse: the better groups above it, measured against |W[g]|.
    if (W[g] == 0.0) {
      minus[g] = (CC[n] - CC[g + 1]) * zeroPref;
    } else {
      const double ref = std::fabs(W[g]);
      minus[g] = rangeSum(
          g + 1, n, false, [&](int h) { return dev(h, g); },
          [&](int a, int b) {
            // sum of C (W[h] - W[g]) / |W[g]| = (S - k W[g]) / |W[g]|.
            const DD num = Add(Add(S[b], Neg(S[a])), Neg(Prod(CC[b] - CC[a], W[g])));
            return DD{num.hi / ref, num.lo / ref};
          });
    }
    // g the better: the worse groups below it, by the sign of their values.
    double sum = 0;
    auto xBelow = [&](int h) { return dev(g, h); };
    auto linBelow = [&](double sign) {
      return [&, sign](int a, int b) {
        const DD r = Add(R[b], Neg(R[a]));
        return Add(MulDD(r, W[g]), Prod(-sign, CC[b] - CC[a]));
      };
    };
    // Negative worse values: x = 1 + W[g] / |W[h]| falls as h rises when
    // W[g] <= 0 and rises when W[g] > 0.
    sum += rangeSum(0, std::min(g, neg), !(W[g] > 0.0), xBelow, linBelow(-1.0));
    if (g >= pos && pos > neg) sum += (CC[pos] - CC[neg]) * zeroPref;
    if (g > pos) sum += rangeSum(pos, g, true, xBelow, linBelow(1.0));
    plus[g] = sum;
  }
}

// Positive and negative sums of every member of one set, from the members'
// oriented evaluations sorted ascending. Members with equal values share
// their sums.
// Positive and negative sums of every group.
void GroupSums(const TPrefParams& t, const Groups& G, std::vector<double>& gp,
               std::vector<double>& gm) {
  const int n = G.size();
  gp.assign(static_cast<std::size_t>(n), 0.0);
  gm.assign(static_cast<std::size_t>(n), 0.0);
  if (!t.Abs) {
    RelativeSums(G, t, gp, gm);
  } else switch (t.PrefFn) {
    case kPrefUsual: LevelSums(G, 0.0, 0.0, gp, gm); break;
    case kPrefUShape: LevelSums(G, t.Q, t.Q, gp, gm); break;
    case kPrefVShape: LinearSums(G, 0.0, t.P, gp, gm); break;
    case kPrefLevel: LevelSums(G, t.Q, t.P, gp, gm); break;
    case kPrefLinear: LinearSums(G, t.Q, t.P, gp, gm); break;
    case kPrefGaussian: GaussSums(G, t.S, gp, gm); break;
    default: break;
  }
}

void SortedSums(const TPrefParams& t, const std::vector<double>& u, std::vector<double>& plus,
                std::vector<double>& minus) {
  Groups G;
  std::vector<int> groupOf;
  MakeGroups(u, G, &groupOf);
  std::vector<double> gp, gm;
  GroupSums(t, G, gp, gm);
  plus.resize(u.size());
  minus.resize(u.size());
  for (std::size_t k = 0; k < u.size(); ++k) {
    plus[k] = gp[groupOf[k]];
    minus[k] = gm[groupOf[k]];
  }
}

struct Member {
  double u;  // evaluation oriented so that larger is better
  int id;
};

void SubsetSums(const TPrefParams& t, const std::vector<Member>& m, std::vector<double>& plus,
                std::vector<double>& minus) {
  std::vector<double> u(m.size());
  for (std::size_t k = 0; k < m.size(); ++k) u[k] = m[k].u;
  SortedSums(t, u, plus, minus);
}

bool RelativeSortable(const TPrefParams& t) { return t.PrefFn >= kPrefUsual && t.PrefFn <= kPrefLinear; }

// One pair's preference pi in a set's net sums: the winner w gains it, the
// loser l loses it.
inline void AddPairTo(std::vector<double>& net, std::size_t w, std::size_t l, double pi) {
  net[w] += pi;
  net[l] -= pi;
}

inline double AdviserNet(double sum, int advCount) {
  return advCount > 1 ? sum / (advCount - 1) : 0.0;
}

// Relative thresholds: each pair once, its preference added to the sums of
// every set both actions belong to.
void RelativeFlows(Store& st, int c, int s, const UniSetup& u, const std::vector<int>& known) {
  const TPrefParams& t = st.Criteria[c].Pref[s];
  const int base = FlatIndex(st, c, 0, s);
  const std::size_t m = known.size();
  std::vector<double> v(m), plus(m, 0.0), net(m, 0.0), adv(m, 0.0), splus(m, 0.0),
      snet(m, 0.0);
  std::vector<char> inAdv(m), inProf(m);
  for (std::size_t k = 0; k < m; ++k) {
    v[k] = st.Cells[base + known[k]].Value;
    inAdv[k] = u.IsAdviser(known[k]);
    inProf[k] = u.IsProfile(known[k]);
  }
  for (std::size_t i = 0; i < m; ++i) {
    for (std::size_t j = i + 1; j < m; ++j) {
      double d;
      const double pi = PairPreference(t, v[i], v[j], &d);
      if (pi == 0.0) continue;
      const std::size_t w = d > 0 ? i : j, l = d > 0 ? j : i;  // winner, loser
      plus[w] += pi;
      net[w] += pi;
      net[l] -= pi;
      if (inAdv[i] && inAdv[j]) AddPairTo(adv, w, l, pi);
      if (inProf[i] && inProf[j]) {
        splus[w] += pi;
        snet[w] += pi;
        snet[l] -= pi;
      }
    }
  }
  const double div = static_cast<double>(u.acts.size()) - 1;
  for (std::size_t k = 0; k < m; ++k) {
    TEvalCell& cell = st.Cells[base + known[k]];
    cell.UniPhiPlus = plus[k] / div;
    cell.UniPhi = net[k] / div;
    cell.UniAdviserPhi = AdviserNet(adv[k], u.advCount);
    if (st.NProfiles > 1) {
      cell.UniSortPhiPlus = splus[k] / (st.NProfiles - 1);
      cell.UniSortPhi = snet[k] / (st.NProfiles - 1);
    } else {
      cell.UniSortPhiPlus = cell.UniSortPhi = 0.0;
    }
  }
}

// The adviser sums alone, as RelativeFlows adds them: the pairs of adviser
// members in the same order, so the same additions in the same order.
void RelativeAdviserFlows(Store& st, int c, int s, const UniSetup& u,
                          const std::vector<int>& known) {
  const TPrefParams& t = st.Criteria[c].Pref[s];
  const int base = FlatIndex(st, c, 0, s);
  std::vector<int> m;
  for (int a : known)
    if (u.IsAdviser(a)) m.push_back(a);
  std::vector<double> v(m.size()), adv(m.size(), 0.0);
  for (std::size_t k = 0; k < m.size(); ++k) v[k] = st.Cells[base + m[k]].Value;
  for (std::size_t i = 0; i < m.size(); ++i)
    for (std::size_t j = i + 1; j < m.size(); ++j) {
      double d;
      const double pi = PairPreference(t, v[i], v[j], &d);
      if (pi == 0.0) continue;
      AddPairTo(adv, d > 0 ? i : j, d > 0 ? j : i, pi);
    }
  for (std::size_t k = 0; k < m.size(); ++k)
    st.Cells[base + m[k]].UniAdviserPhi = AdviserNet(adv[k], u.advCount);
}

// The given actions (ascending ids, known evaluations) with their oriented
// evaluations, sorted ascending; equal values keep id order.
std::vector<Member> SortedMembers(const Store& st, int base, const TPrefParams& t,
                                  const std::vector<int>& ids) {
  std::vector<KeyedId> order(ids.size());
  for (std::size_t k = 0; k < ids.size(); ++k) {
    const double v = st.Cells[base + ids[k]].Value;
    order[k] = {AscendingKey(t.Min ? -v : v), ids[k]};
  }
  SortByKey(order);
  std::vector<Member> m(order.size());
  for (std::size_t k = 0; k < order.size(); ++k) {
    const double v = st.Cells[base + order[k].id].Value;
    m[k] = {t.Min ? -v : v, order[k].id};
  }
  return m;
}

// Sums of one subset (sorted members of the whole list, 'all'), stored by
// 'store'; plus/minus are the sums of 'all' itself, reused when the subset
// holds everyone.
template <class StoreFn>
void SubsetFlows(Store& st, int base, const TPrefParams& t, const std::vector<Member>& sub,
                 std::size_t allSize, const std::vector<double>& plus,
                 const std::vector<double>& minus, int divisorCount, StoreFn store) {
  if (divisorCount <= 1 || sub.empty()) return;
  std::vector<double> sp, sm;
  const std::vector<double>* pp = &plus;
  const std::vector<double>* pm = &minus;
  if (sub.size() != allSize) {
    SubsetSums(t, sub, sp, sm);
    pp = &sp;
    pm = &sm;
  }
  const double d = divisorCount - 1;
  for (std::size_t k = 0; k < sub.size(); ++k)
    store(st.Cells[base + sub[k].id], (*pp)[k] / d, ((*pp)[k] - (*pm)[k]) / d);
}

void StoreAdviserNet(TEvalCell& cell, double, double net) { cell.UniAdviserPhi = net; }

}  // namespace

void ComputeUniFlows(Store& st, int c, int s) {
  if (c < 1 || c > st.Nc || s < 1 || s > st.Ns) return;
  const UniSetup u = MakeUniSetup(st);
  st.AdvCount = u.advCount;
  // Every effectively active action starts at 0: missing evaluations keep it,
  // and so does everyone while fewer than two actions are active.
  ZeroUniFlows(st, c, s, u.acts);
  const int n = static_cast<int>(u.acts.size());
  if (n < 2) return;

  const TPrefParams& t = st.Criteria[c].Pref[s];
  const int base = FlatIndex(st, c, 0, s);
  std::vector<int> known;
  known.reserve(u.acts.size());
  for (int a : u.acts)
    if (KnownCell(st.Cells[base + a])) known.push_back(a);

  // Relative thresholds with the Gaussian function stay pairwise: its
  // preference has no sums over ranges.
  if (!t.Abs && !RelativeSortable(t)) {
    RelativeFlows(st, c, s, u, known);
    return;
  }

  const std::vector<Member> all = SortedMembers(st, base, t, known);

  std::vector<double> plus, minus;
  SubsetSums(t, all, plus, minus);
  const double div = n - 1;
  for (std::size_t k = 0; k < all.size(); ++k) {
    TEvalCell& cell = st.Cells[base + all[k].id];
    cell.UniPhiPlus = plus[k] / div;
    cell.UniPhi = (plus[k] - minus[k]) / div;
  }

  // The adviser and profile subsets: the same sums over their own members.
  // By default both hold every action, and then the sums above serve again.
  std::vector<Member> adv, prof;
  for (const Member& m : all) {
    if (u.IsAdviser(m.id)) adv.push_back(m);
    if (u.IsProfile(m.id)) prof.push_back(m);
  }
  SubsetFlows(st, base, t, adv, all.size(), plus, minus, u.advCount, StoreAdviserNet);
  SubsetFlows(st, base, t, prof, all.size(), plus, minus, st.NProfiles,
              [](TEvalCell& cell, double pl, double net) {
                cell.UniSortPhiPlus = pl;
                cell.UniSortPhi = net;
              });
}

void ComputeUniAdviserFlows(Store& st, int c, int s, const UniSetup& u) {
  if (c < 1 || c > st.Nc || s < 1 || s > st.Ns) return;
  st.AdvCount = u.advCount;
  const int base = FlatIndex(st, c, 0, s);
  for (int a : u.acts) st.Cells[base + a].UniAdviserPhi = 0.0;
  if (u.acts.size() < 2) return;
  const TPrefParams& t = st.Criteria[c].Pref[s];
  // The known members of the subset, ascending ids: what ComputeUniFlows
  // filters out of its own list.
  std::vector<int> known;
  for (int a : u.acts)
    if (u.IsAdviser(a) && KnownCell(st.Cells[base + a])) known.push_back(a);
  if (!t.Abs && !RelativeSortable(t)) {
    RelativeAdviserFlows(st, c, s, u, known);
    return;
  }
  // Sorting the subset alone gives the subset of the sorted list (by value,
  // then by id). Where the subset holds every known action, ComputeUniFlows
  // reuses the sums of its whole list: the same routine on the same members.
  const std::vector<Member> adv = SortedMembers(st, base, t, known);
  const std::vector<double> none;
  SubsetFlows(st, base, t, adv, 0, none, none, u.advCount, StoreAdviserNet);
}

}  // namespace orv

namespace orv {

void ColumnUniFlows(const TPrefParams& t, const double* v, std::size_t n, double* uniPlus,
                    double* uniNet) {
  std::fill(uniPlus, uniPlus + n, 0.0);
  std::fill(uniNet, uniNet + n, 0.0);
  if (n < 2) return;
  const double div = static_cast<double>(n) - 1;
  std::vector<int> known;
  for (std::size_t k = 0; k < n; ++k)
    if (std::isfinite(v[k])) known.push_back(static_cast<int>(k));

  if (!t.Abs && !RelativeSortable(t)) {
    // The pairs in the order RelativeFlows takes them.
    const std::size_t m = known.size();
    for (std::size_t i = 0; i < m; ++i) {
      const double vi = v[known[i]];
      for (std::size_t j = i + 1; j < m; ++j) {
        double d;
        const double pi = PairPreference(t, vi, v[known[j]], &d);
        if (pi == 0.0) continue;
        const int w = d > 0 ? known[i] : known[j], l = d > 0 ? known[j] : known[i];
        uniPlus[w] += pi;
        uniNet[w] += pi;
        uniNet[l] -= pi;
      }
    }
    for (int k : known) {
      uniPlus[k] /= div;
      uniNet[k] /= div;
    }
    return;
  }

  // SortedMembers and SubsetSums of ComputeUniFlows, without the per-member
  // copies of the group sums: a member's group advances with its value.
  std::vector<int> ids;
  std::vector<double> u;
  {
    std::vector<KeyedId> order(known.size());
    for (std::size_t k = 0; k < known.size(); ++k) {
      const double x = v[known[k]];
      order[k] = {AscendingKey(t.Min ? -x : x), known[k]};
    }
    std::vector<int>().swap(known);
    SortByKey(order);
    ids.resize(order.size());
    u.resize(order.size());
    constexpr std::uint64_t kSign = std::uint64_t{1} << 63;
    for (std::size_t k = 0; k < order.size(); ++k) {
      ids[k] = order[k].id;
      // The key gives the value back, but for the sign of a zero.
      const std::uint64_t key = order[k].key;
      if (key == kSign) {
        const double x = v[order[k].id];
        u[k] = t.Min ? -x : x;
        continue;
      }
      const std::uint64_t bits = (key & kSign) ? key & ~kSign : ~key;
      std::memcpy(&u[k], &bits, sizeof bits);
    }
  }
  Groups G;
  MakeGroups(u, G, nullptr);
  std::vector<double> gp, gm;
  GroupSums(t, G, gp, gm);
  // The flows of each group, divided as ComputeUniFlows divides each member's.
  for (std::size_t g = 0; g < gp.size(); ++g) {
    const double p = gp[g], m = gm[g];
    gp[g] = p / div;
    gm[g] = (p - m) / div;
  }
  std::size_t g = 0;
  for (std::size_t k = 0; k < u.size(); ++k) {
    if (u[k] != G.W[g]) ++g;
    uniPlus[ids[k]] = gp[g];
    uniNet[ids[k]] = gm[g];
  }
}

}  // namespace orv
