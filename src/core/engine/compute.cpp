#include "engine/compute.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/engine_util.h"

namespace orv {

// ---------------------------------------------------------------------------
// Preference functions

double PrefLevel(double x, double q, double p) {
  // Written as "not above q" so that a NaN deviation or threshold gives 0.
  if (!(x > q)) return 0.0;
  return x >= p ? 1.0 : 0.5;
}

double PrefLinear(double x, double q, double p) {
  double r = 0.0;
  if (p > q) r = (x - q) / (p - q);
  if (!(r > 0.0)) return 0.0;  // also catches NaN from infinite thresholds
  if (r > 1.0) return 1.0;
  return r;
}

double PrefGauss(double x, double s) {
  if (!(s > 0.0)) return 0.0;
  const double g = 1.0 - std::exp(-(x * x) / (2.0 * s * s));
  return g >= 0.0 ? g : 0.0;  // inf/inf when both are infinite
}

double PrefDegree(const TPrefParams& t, double x) {
  switch (t.PrefFn) {
    case 1: return PrefLevel(x, 0.0, 0.0);
    case 2: return PrefLevel(x, t.Q, t.Q);
    case 3: return PrefLinear(x, 0.0, t.P);
    case 4: return PrefLevel(x, t.Q, t.P);
    case 5: return PrefLinear(x, t.Q, t.P);
    case 6: return PrefGauss(x, t.S);
    default: return 0.0;
  }
}

double PairPreference(const TPrefParams& t, double vi, double vj, double* dOut) {
  double d = vi - vj;
  if (t.Min) d = -d;
  *dOut = d;
  if (d == 0.0) return 0.0;
  double x = std::fabs(d);
  if (!t.Abs) {
    // The worse action's evaluation is the reference of a relative deviation.
    if (d < 0.0 && vi != 0.0)
      x = x / std::fabs(vi);
    else if (d > 0.0 && vj != 0.0)
      x = x / std::fabs(vj);
    else
      x = 10.0 * t.P;
  }
  return PrefDegree(t, x);
}

// ---------------------------------------------------------------------------
// Unicriterion flows, written pairwise

void ComputeUniFlowsPairwise(Store& st, int c, int s) {
  if (c < 1 || c > st.Nc || s < 1 || s > st.Ns) return;
  const UniSetup u = MakeUniSetup(st);
  st.AdvCount = u.advCount;
  const int n = static_cast<int>(u.acts.size());
  if (n < 2) {
    ZeroUniFlows(st, c, s, u.acts);
    return;
  }
  const TPrefParams& t = st.Criteria[c].Pref[s];
  const int base = FlatIndex(st, c, 0, s);
  for (int i : u.acts) {
    TEvalCell& ci = st.Cells[base + i];
    if (!KnownCell(ci)) {
      ci.UniPhiPlus = ci.UniPhi = ci.UniAdviserPhi = ci.UniSortPhiPlus = ci.UniSortPhi = 0.0;
      continue;
    }
    double plus = 0, net = 0, adviser = 0, sortplus = 0, sortnet = 0;
    const bool profI = u.IsProfile(i);
    const bool advI = u.IsAdviser(i);
    for (int j : u.acts) {
      if (j == i) continue;
      const TEvalCell& cj = st.Cells[base + j];
      if (!KnownCell(cj)) continue;
      double d;
      const double pi = PairPreference(t, ci.Value, cj.Value, &d);
      const bool bothProf = profI && u.IsProfile(j);
      const bool inAdv = advI && u.IsAdviser(j);
      if (d > 0.0) {
        plus += pi;
        net += pi;
        if (bothProf) {
          sortplus += pi;
          sortnet += pi;
        }
        if (inAdv) adviser += pi;
      } else {
        net -= pi;
        if (bothProf) sortnet -= pi;
        if (inAdv) adviser -= pi;
      }
    }
    ci.UniPhi = net / (n - 1);
    ci.UniPhiPlus = plus / (n - 1);
    if (st.NProfiles > 1) {
      ci.UniSortPhi = sortnet / (st.NProfiles - 1);
      ci.UniSortPhiPlus = sortplus / (st.NProfiles - 1);
    } else {
      ci.UniSortPhi = ci.UniSortPhiPlus = 0.0;
    }
    ci.UniAdviserPhi = u.advCount > 1 ? adviser / (u.advCount - 1) : 0.0;
  }
}

// ---------------------------------------------------------------------------
// Statistics

void ComputeStats(Store& st, int c, int s) {
  if (c < 1 || c > st.Nc || s < 0 || s > st.Ns) return;
  TCritStat& out = st.Criteria[c].Stat[s];
  const int s0 = s == 0 ? 1 : s;
  const int s1 = s == 0 ? st.Ns : s;
  // Scaled two passes: exact enough for the worked cases and immune to
  // overflow of the sum of squares.
  long long k = 0;
  double lo = 0, hi = 0, scale = 0;
  for (int sc = s0; sc <= s1; ++sc) {
    const int base = FlatIndex(st, c, 0, sc);
    for (int a = 1; a <= st.Na; ++a) {
      if (!st.Actions[a].Active) continue;
      const TEvalCell& cell = st.Cells[base + a];
      if (!KnownCell(cell)) continue;
      const double v = cell.Value;
      if (k == 0) lo = hi = v;
      lo = std::min(lo, v);
      hi = std::max(hi, v);
      scale = std::max(scale, std::fabs(v));
      ++k;
    }
  }
  if (k == 0) {
    out.NoData = true;
    return;
  }
  double mean = 0, var = 0;
  if (scale > 0) {
    double sum = 0;
    for (int sc = s0; sc <= s1; ++sc) {
      const int base = FlatIndex(st, c, 0, sc);
      for (int a = 1; a <= st.Na; ++a) {
        if (!st.Actions[a].Active) continue;
        const TEvalCell& cell = st.Cells[base + a];
        if (KnownCell(cell)) sum += cell.Value / scale;
      }
    }
    const double m = sum / static_cast<double>(k);
    double sq = 0;
    for (int sc = s0; sc <= s1; ++sc) {
      const int base = FlatIndex(st, c, 0, sc);
      for (int a = 1; a <= st.Na; ++a) {
        if (!st.Actions[a].Active) continue;
        const TEvalCell& cell = st.Cells[base + a];
        if (!KnownCell(cell)) continue;
        const double e = cell.Value / scale - m;
        sq += e * e;
      }
    }
    mean = std::clamp(m * scale, lo, hi);
    var = sq / static_cast<double>(k);
    out.StdDev = var > 0 ? std::sqrt(var) * scale : 0.0;
  } else {
    out.StdDev = 0;
  }
  out.Min = lo;
  out.Max = hi;
  out.Mean = mean;
  if (!std::isfinite(out.StdDev)) out.StdDev = 0;
  out.NoData = false;
}

// ---------------------------------------------------------------------------
// Sorting profiles

void RebuildProfiles(Store& st) {
  st.IsProfile.assign(static_cast<std::size_t>(st.Na) + 1, 0);
  st.ProfileActs.clear();
  st.NProfiles = 0;
  for (int a = 1; a <= st.Na; ++a) {
    if (!ActionEffActive(st, a)) continue;
    const int cat = st.Actions[a].CatID;
    for (int k = 0; k <= st.LastClass && k <= kMaxClassId; ++k) {
      if (st.Classes[k].CatID != cat) continue;
      st.ProfileActs.push_back(a);
      ++st.NProfiles;
      st.IsProfile[a] = 1;
    }
  }
}

void PrepareForUniFlows(Store& st) {
  RebuildActive(st);
  RebuildProfiles(st);
}

// ---------------------------------------------------------------------------
// Dimensions

void ComputeDims(Store& st) {
  const int Na = st.Na, Nc = st.Nc, Ns = st.Ns;
  std::vector<int> acts;
  acts.reserve(static_cast<std::size_t>(Na));
  for (int a = 1; a <= Na; ++a)
    if (ActionEffActive(st, a)) acts.push_back(a);

  std::vector<char> excluded(static_cast<std::size_t>(Nc) + 1, 0), taken(excluded);
  for (int c = 1; c <= Nc; ++c) {
    st.Criteria[c].DimID = 0;
    excluded[c] = !CriterionEffActive(st, c);
  }
  st.NDims = 0;
  st.TotalWeight.fill(0.0);

  PerScen<double> scenW{};  // scenario weight of each active scenario, 0 otherwise
  for (int s = 1; s <= Ns; ++s)
    scenW[s] = st.Scenarios[s].Active ? CleanWeight(st.Scenarios[s].Weight) : 0.0;

  auto add = [&](int c, int d) {
    st.Criteria[c].DimID = d;
    for (int s = 1; s <= Ns; ++s) {
      if (!st.Scenarios[s].Active) continue;
      const double w = CleanWeight(st.Criteria[c].Pref[s].Weight);
      const double ws = scenW[s] * w;
      st.DimWeightBase[d][s] += w;
      st.DimWeightBase[d][0] += ws;
      st.TotalWeight[s] += w;
      st.TotalWeight[0] += ws;
      if (w == 0.0) continue;
      const int cb = FlatIndex(st, c, 0, s);
      const int db = FlatIndex(st, d, 0, s);
      const int d0 = FlatIndex(st, d, 0, 0);
      for (int a : acts) {
        const TEvalCell& cell = st.Cells[cb + a];
        st.DimPhiPlus[db + a] += w * cell.UniPhiPlus;
        st.DimPhi[db + a] += w * cell.UniPhi;
        st.DimAdviserPhi[db + a] += w * cell.UniAdviserPhi;
        st.DimPhiPlus[d0 + a] += ws * cell.UniPhiPlus;
        st.DimPhi[d0 + a] += ws * cell.UniPhi;
        st.DimAdviserPhi[d0 + a] += ws * cell.UniAdviserPhi;
      }
    }
  };

  for (int c = 1; c <= Nc; ++c) {
    if (excluded[c] || taken[c]) continue;
    const int d = ++st.NDims;
    // Only the rows of the new dimension set are cleared; rows past NDims
    // are never read.
    st.DimWeightBase[d].fill(0.0);
    for (int s = 0; s <= Ns; ++s) {
      const int db = FlatIndex(st, d, 0, s);
      std::fill(st.DimPhiPlus.begin() + db + 1, st.DimPhiPlus.begin() + db + Na + 1, 0.0);
      std::fill(st.DimPhi.begin() + db + 1, st.DimPhi.begin() + db + Na + 1, 0.0);
      std::fill(st.DimAdviserPhi.begin() + db + 1, st.DimAdviserPhi.begin() + db + Na + 1, 0.0);
    }
    const TCriterion& cr = st.Criteria[c];
    st.DimGroup[d] = cr.CatID;
    taken[c] = 1;
    add(c, d);
    const TCritCat& grp = st.CritCats[cr.CatID];
    const TCluster& clu = st.Clusters[grp.ClusterID];
    if (clu.Grouped) {
      st.DimName[d] = st.DimShort[d] = clu.Name;
      for (int c2 = c + 1; c2 <= Nc; ++c2) {
        if (excluded[c2] || taken[c2]) continue;
        if (st.CritCats[st.Criteria[c2].CatID].ClusterID != grp.ClusterID) continue;
        taken[c2] = 1;
        add(c2, d);
      }
    } else if (grp.Grouped) {
      st.DimName[d] = st.DimShort[d] = grp.Name;
      for (int c2 = c + 1; c2 <= Nc; ++c2) {
        if (excluded[c2] || taken[c2]) continue;
        if (st.Criteria[c2].CatID != cr.CatID) continue;
        taken[c2] = 1;
        add(c2, d);
      }
    } else {
      st.DimName[d] = cr.Name;
      st.DimShort[d] = cr.Short;
    }
  }

  for (int s = 0; s <= Ns; ++s) {
    const double tw = st.TotalWeight[s];
    for (int d = 1; d <= st.NDims; ++d) {
      double& base = st.DimWeightBase[d][s];
      if (tw > 0) {
        if (base > 0) {
          const int db = FlatIndex(st, d, 0, s);
          for (int a : acts) {
            st.DimPhiPlus[db + a] /= base;
            st.DimPhi[db + a] /= base;
            st.DimAdviserPhi[db + a] /= base;
          }
        }
        base /= tw;
      } else {
        // No weight at all in this scenario index: no stale weights survive.
        base = 0.0;
      }
      st.DimWeight[d][s] = base;
      st.DimBrainLevel[d][s] = 0.2;
    }
  }
  for (int d = 1; d <= st.NDims; ++d) st.DimLocked[d] = 0;
}

// ---------------------------------------------------------------------------
// Multicriteria flows

void ComputeMultiFlows(Store& st, int s) {
  const int Na = st.Na;
  if (s < 0 || s > st.Ns) return;
  if (s == 0) {
    double W = 0;
    for (int sc = 1; sc <= st.Ns; ++sc)
      if (st.Scenarios[sc].Active) W += CleanWeight(st.Scenarios[sc].Weight);
    for (int a = 1; a <= Na; ++a) {
      double pp = 0, pm = 0, adv = 0, sp = 0, sm = 0;
      if (W > 0) {
        for (int sc = 1; sc <= st.Ns; ++sc) {
          if (!st.Scenarios[sc].Active) continue;
          const double w = CleanWeight(st.Scenarios[sc].Weight);
          if (w == 0.0) continue;
          pp += w * st.PhiPlus[a][sc];
          pm += w * st.PhiMinus[a][sc];
          adv += w * st.AdviserPhi[a][sc];
          sp += w * st.SortPhiPlus[a][sc];
          sm += w * st.SortPhiMinus[a][sc];
        }
        pp /= W;
        pm /= W;
        adv /= W;
        sp /= W;
        sm /= W;
      }
      st.PhiPlus[a][0] = pp;
      st.PhiMinus[a][0] = pm;
      st.Phi[a][0] = pp - pm;
      st.AdviserPhi[a][0] = adv;
      st.SortPhiPlus[a][0] = sp;
      st.SortPhiMinus[a][0] = sm;
      st.SortPhi[a][0] = sp - sm;
    }
    return;
  }

  double W = 0;
  for (int c = 1; c <= st.Nc; ++c)
    if (st.Criteria[c].Active) W += CleanWeight(st.Criteria[c].Pref[s].Weight);
  if (!(W > 0)) return;  // no weight: the scenario keeps its previous flows

  std::vector<double> pp(static_cast<std::size_t>(Na) + 1, 0.0), net(pp), adv(pp), sp(pp),
      sn(pp);
  for (int c = 1; c <= st.Nc; ++c) {
    if (!st.Criteria[c].Active) continue;
    const double w = CleanWeight(st.Criteria[c].Pref[s].Weight);
    if (w == 0.0) continue;
    const TEvalCell* cells = &st.Cells[FlatIndex(st, c, 0, s)];
    for (int a = 1; a <= Na; ++a) {
      const TEvalCell& cell = cells[a];
      pp[a] += w * cell.UniPhiPlus;
      net[a] += w * cell.UniPhi;
      adv[a] += w * cell.UniAdviserPhi;
      sp[a] += w * cell.UniSortPhiPlus;
      sn[a] += w * cell.UniSortPhi;
    }
  }
  for (int a = 1; a <= Na; ++a) {
    if (!st.Actions[a].Active) {
      st.PhiPlus[a][s] = st.PhiMinus[a][s] = st.Phi[a][s] = st.AdviserPhi[a][s] = 0.0;
      st.SortPhiPlus[a][s] = st.SortPhiMinus[a][s] = st.SortPhi[a][s] = 0.0;
      continue;
    }
    const double p = pp[a] / W, n = net[a] / W, spl = sp[a] / W, snt = sn[a] / W;
    st.PhiPlus[a][s] = p;
    st.Phi[a][s] = n;
    st.PhiMinus[a][s] = p - n;
    st.AdviserPhi[a][s] = adv[a] / W;
    st.SortPhiPlus[a][s] = spl;
    st.SortPhi[a][s] = snt;
    st.SortPhiMinus[a][s] = spl - snt;
  }
}

// ---------------------------------------------------------------------------
// Ranking

void ComputeRanking(Store& st, int s) {
  if (s < 0 || s > st.Ns) return;
  std::vector<int> ids;
  ids.reserve(static_cast<std::size_t>(st.Na));
  for (int a = 1; a <= st.Na; ++a)
    if (ActionEffActive(st, a)) ids.push_back(a);
  // Net flow descending, NaN last; a stable sort keeps ties in id order,
  // which is the order the tie-by-tie selection gives.
  std::stable_sort(ids.begin(), ids.end(), [&](int a, int b) {
    const double x = st.Phi[a][s], y = st.Phi[b][s];
    if (std::isnan(x)) return false;
    if (std::isnan(y)) return true;
    return x > y;
  });
  for (std::size_t p = 0; p < ids.size(); ++p) st.Order[p + 1][s] = ids[p];
}

// ---------------------------------------------------------------------------
// Performance

void ComputePerformance(Store& st) {
  const int Na = st.Na, Ns = st.Ns;
  for (int a = 1; a <= Na; ++a) {
    st.PerfIn[a].fill(0.0);
    st.PerfOut[a].fill(0.0);
    st.PerfRatio[a].fill(0.0);
    st.PerfScore[a].fill(0.0);
  }
  PerScen<double> wIn{}, wOut{};
  for (int c = 1; c <= st.Nc; ++c) {
    const TCriterion& cr = st.Criteria[c];
    if (!cr.Active) continue;
    if (cr.CatID < 0 || cr.CatID > kMaxCritCatId) continue;
    const TCritCat& grp = st.CritCats[cr.CatID];
    if (!grp.Active) continue;
    const int K = grp.ClusterID;
    const bool in = K == st.PerfInput, out = K == st.PerfOutput;
    if (!in && !out) continue;
    for (int s = 1; s <= Ns; ++s) {
      const double w = CleanWeight(cr.Pref[s].Weight);
      if (in) wIn[s] += w;
      if (out) wOut[s] += w;
      if (w == 0.0) continue;
      const TEvalCell* cells = &st.Cells[FlatIndex(st, c, 0, s)];
      for (int a = 1; a <= Na; ++a) {
        const double v = w * cells[a].UniPhi;
        if (in) st.PerfIn[a][s] += v;
        if (out) st.PerfOut[a][s] += v;
      }
    }
  }
  double best = 0;
  for (int a = 1; a <= Na; ++a) {
    for (int s = 1; s <= Ns; ++s) {
      if (wOut[s] > 0) st.PerfOut[a][s] /= wOut[s];
      if (wIn[s] > 0) st.PerfIn[a][s] /= wIn[s];
      const double in = st.PerfIn[a][s], out = st.PerfOut[a][s];
      const double r = in < 1.0 ? (out + 1.0) / (1.0 - in) : 10000.0;
      st.PerfRatio[a][s] = r;
      best = std::max(best, r);
    }
  }
  for (int a = 1; a <= Na; ++a)
    for (int s = 1; s <= Ns; ++s)
      st.PerfScore[a][s] = best > 0 ? st.PerfRatio[a][s] * 100.0 / best : 0.0;
}

// ---------------------------------------------------------------------------
// Full computation

namespace {

void FinishComputation(Store& st, int sLo, int sHi) {
  for (int s = sHi; s >= sLo; --s) {
    ComputeMultiFlows(st, s);
    ComputeRanking(st, s);
  }
  ComputeMultiFlows(st, 0);
  ComputeRanking(st, 0);
  st.RefOrder = st.Order;
  st.CritsChanged = st.ActsChanged = st.ScensChanged = false;
}

}  // namespace

void Compute(Store& st, int whichCrit, int whichSc) {
  PrepareForUniFlows(st);
  int sLo = 1, sHi = st.Ns;
  if (whichSc > 0) sLo = sHi = whichSc > st.Ns ? 0 : whichSc;
  int cLo = 1, cHi = st.Nc;
  if (whichCrit == 0) cHi = 0;
  if (whichCrit > 0) cLo = cHi = whichCrit;
  if (cHi > st.Nc) cHi = 0;
  for (int c = cLo; c <= cHi; ++c) {
    for (int s = std::max(sLo, 1); s <= sHi; ++s) {
      ComputeStats(st, c, s);
      ComputeUniFlows(st, c, s);
    }
    ComputeStats(st, c, 0);
  }
  ComputeDims(st);
  ComputePerformance(st);
  FinishComputation(st, std::max(sLo, 1), sHi);
}

void ComputeAfterUniFlows(Store& st) {
  PrepareForUniFlows(st);
  ComputeDims(st);
  ComputePerformance(st);
  FinishComputation(st, 1, st.Ns);
}

}  // namespace orv
