/*
 * Runs the PROMETHEE computation over a Store: preference degrees of action pairs, unicriterion
 * flows and statistics, sorting profiles, dimensions, multicriteria flows, rankings and
 * performance values. Scenarios are indexed 1..Ns and index 0 holds the aggregate, so every
 * aggregate pass reads per-scenario results that must already be written. Compute drives a full
 * run: PrepareForUniFlows, then statistics and unicriterion flows of the requested range,
 * ComputeDims, ComputePerformance, and FinishComputation for flows, rankings, ComputeSort and
 * RefOrder. Every weight passes through CleanWeight and a WeightScale before it is summed.
 * TakeResults moves the results of a run on a copy back into the live store.
 */
#include "engine/compute.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/engine_util.h"
#include "engine/sort.h"

namespace orv {

// ---------------------------------------------------------------------------
// Preference functions

double PrefLevel(double x, double q, double p) { return LevelPref(x, q, p); }
double PrefLinear(double x, double q, double p) { return LinearPref(x, q, p); }
double PrefGauss(double x, double s) { return GaussPref(x, s); }

// Maps each function kind onto the level, linear or Gaussian shape; an unknown kind yields 0.
double PrefDegree(const TPrefParams& t, double x) {
  switch (t.PrefFn) {
    // With both thresholds 0, any x > 0 passes the "above q" test and is also >= p, so the result
    // is 1.
    case kPrefUsual: return LevelPref(x, 0.0, 0.0);
    // With q = p = Q, any x above Q is also >= p, so the 0.5 step never appears: 0 up to Q, then
    // 1.
    case kPrefUShape: return LevelPref(x, t.Q, t.Q);
    case kPrefVShape: return LinearPref(x, 0.0, t.P);
    case kPrefLevel: return LevelPref(x, t.Q, t.P);
    case kPrefLinear: return LinearPref(x, t.Q, t.P);
    case kPrefGaussian: return GaussPref(x, t.S);
    default: return 0.0;
  }
}

// Negating d for a minimised criterion makes d > 0 always mean that i is the better action; for
// example Min with vi = 3, vj = 5 gives d = 2.
double PairPreference(const TPrefParams& t, double vi, double vj, double* dOut) {
  double d = vi - vj;
  if (t.Min) d = -d;
  *dOut = d;
  // Equal evaluations give no preference to either side; the caller then subtracts 0 in its d <= 0
  // branch.
  if (d == 0.0) return 0.0;
  double x = std::fabs(d);
  // Relative mode divides by the worse action's evaluation: vi = 4, vj = 6 on a maximised
  // criterion gives d = -2 and x = 2/4 = 0.5. When that evaluation is 0, x becomes 10 times P;
  // with P = 0.5 that is 5, which is >= P.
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
  // Out-of-range indices, including s = 0, return without writing anything.
  if (c < 1 || c > st.Nc || s < 1 || s > st.Ns) return;
  // AdvCount is stored on the store as a side effect of every call.
  const UniSetup u = MakeUniSetup(st);
  st.AdvCount = u.advCount;
  const int n = static_cast<int>(u.acts.size());
  // Fewer than two active actions leave no pair to compare and would make the divisor n - 1 zero.
  if (n < 2) {
    ZeroUniFlows(st, c, s, u.acts);
    return;
  }
  const TPrefParams& t = st.Criteria[c].Pref[s];
  // The cells of criterion c in scenario s are read as base + action id.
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
    // Every ordered pair is visited, so each unordered pair is evaluated twice, once from each
    // side.
    for (int j : u.acts) {
      if (j == i) continue;
      const TEvalCell& cj = st.Cells[base + j];
      if (!KnownCell(cj)) continue;
      double d;
      const double pi = PairPreference(t, ci.Value, cj.Value, &d);
      const bool bothProf = profI && u.IsProfile(j);
      const bool inAdv = advI && u.IsAdviser(j);
      // Only i's wins add to plus; a loss subtracts the other's preference from net, so i's
      // negative flow is plus minus net. The sort sums take only pairs of two profiles, and the
      // adviser sum only pairs inside the adviser subset.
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
    // The divisor counts every active action, unknown ones included: with n = 4 and three full
    // wins, UniPhiPlus is 3/3 = 1.
    ci.UniPhi = net / (n - 1);
    ci.UniPhiPlus = plus / (n - 1);
    // One profile or none leaves no profile pair, so the sort flows are 0 rather than a division
    // by 0.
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
  // Every known evaluation of an action whose own switch is on.
  auto each = [&](auto&& f) {
    for (int sc = s0; sc <= s1; ++sc) {
      const TEvalCell* cells = &st.Cells[FlatIndex(st, c, 0, sc)];
      for (int a = 1; a <= st.Na; ++a)
        if (st.Actions[a].Active && KnownCell(cells[a])) f(cells[a].Value);
    }
  };
  // k counts the values; the first one seeds both lo and hi.
  long long k = 0;
  double lo = 0, hi = 0, sum = 0;
  each([&](double v) {
    if (k++ == 0) lo = hi = v;
    lo = std::min(lo, v);
    hi = std::max(hi, v);
    sum += v;
  });
  // Without any value only NoData is set; Min, Max, Mean and StdDev keep what they held.
  if (k == 0) {
    out.NoData = true;
    return;
  }
  const double n = static_cast<double>(k);
  // Two passes (mean, then squared deviations); values so large that the
  // sums overflow are scaled down first.
  double mean = sum / n, sq = 0;
  // Population deviation, divided by n: values 1 and 3 give mean 2, sq 2 and sd 1.
  if (std::isfinite(mean)) each([&](double v) { sq += (v - mean) * (v - mean); });
  double sd = std::sqrt(sq / n);
  // Two values of 1e308 overflow the sum to infinity; dividing each value by the largest
  // magnitude, 1e308, gives m = 1 and sq = 0, so mean = 1e308 and sd = 0.
  if (!std::isfinite(mean) || !std::isfinite(sd)) {
    const double scale = std::max(std::fabs(lo), std::fabs(hi));
    double m = 0;
    each([&](double v) { m += v / scale; });
    m /= n;
    sq = 0;
    each([&](double v) { sq += (v / scale - m) * (v / scale - m); });
    mean = m * scale;
    sd = std::sqrt(sq / n) * scale;
  }
  out.Min = lo;
  out.Max = hi;
  // The clamp keeps rounding from placing the mean outside [Min, Max].
  out.Mean = std::clamp(mean, lo, hi);
  out.StdDev = std::isfinite(sd) ? sd : 0.0;
  out.NoData = false;
}

// ---------------------------------------------------------------------------
// Sorting profiles

void RebuildProfiles(Store& st) {
  // IsProfile is indexed by action id, slot 0 unused, and is cleared for every action before the
  // scan.
  st.IsProfile.assign(static_cast<std::size_t>(st.Na) + 1, 0);
  st.ProfileActs.clear();
  st.NProfiles = 0;
  for (int a = 1; a <= st.Na; ++a) {
    if (!ActionEffActive(st, a)) continue;
    const int cat = st.Actions[a].CatID;
    // An action is appended once for each class that shares its category, and NProfiles counts
    // each of those entries.
    for (int k = 0; k <= st.LastClass && k <= kMaxClassId; ++k) {
      if (st.Classes[k].CatID != cat) continue;
      st.ProfileActs.push_back(a);
      ++st.NProfiles;
      st.IsProfile[a] = 1;
    }
  }
}

void PrepareForUniFlows(Store& st) {
  // The active lists are rebuilt before the profiles, which only take effectively active actions.
  RebuildActive(st);
  RebuildProfiles(st);
}

// ---------------------------------------------------------------------------
// Dimensions

void ComputeDims(Store& st, int onlyCrit) {
  const int Na = st.Na, Nc = st.Nc, Ns = st.Ns;
  std::vector<char> active(static_cast<std::size_t>(Na) + 1, 0);
  for (int a = 1; a <= Na; ++a) active[a] = ActionEffActive(st, a);

  std::vector<char> excluded(static_cast<std::size_t>(Nc) + 1, 0), taken(excluded);
  for (int c = 1; c <= Nc; ++c) {
    // Every DimID is reset, so an excluded criterion ends the run with DimID 0.
    st.Criteria[c].DimID = 0;
    excluded[c] = !CriterionEffActive(st, c);
  }
  st.NDims = 0;
  // TotalWeight is cleared at every index, the aggregate slot 0 included.
  st.TotalWeight.fill(0.0);

  // Weight of each active scenario, 0 for the others; every weight below is
  // scaled by the largest of its set (WeightScale).
  PerScen<double> scenW{};
  WeightScale scenScale;
  for (int s = 1; s <= Ns; ++s)
    if (st.Scenarios[s].Active) scenScale.Add(CleanWeight(st.Scenarios[s].Weight));
  for (int s = 1; s <= Ns; ++s)
    scenW[s] = st.Scenarios[s].Active ? scenScale(CleanWeight(st.Scenarios[s].Weight)) : 0.0;
  PerScen<WeightScale> critScale{};
  for (int c = 1; c <= Nc; ++c)
    if (!excluded[c])
      for (int s = 1; s <= Ns; ++s) critScale[s].Add(CleanWeight(st.Criteria[c].Pref[s].Weight));
  auto critW = [&](int c, int s) { return critScale[s](CleanWeight(st.Criteria[c].Pref[s].Weight)); };

  // 1. The dimensions, their members and their raw weights.
  std::vector<std::vector<int>> members;
  // Records the membership and adds the criterion's scaled weight, per scenario, to its dimension
  // and to the scenario total.
  auto add = [&](int c, int d) {
    st.Criteria[c].DimID = d;
    members[d].push_back(c);
    // Inactive scenarios get their dimensions too, so that every view of
    // their tab agrees with their ranking; the aggregate ignores them.
    for (int s = 1; s <= Ns; ++s) {
      const double w = critW(c, s);
      st.DimWeightBase[d][s] += w;
      st.TotalWeight[s] += w;
    }
  };
  // An empty entry at 0 keeps members[d] aligned with the dimension id.
  members.emplace_back();  // no dimension 0
  // Each criterion not excluded or already claimed opens a new dimension; a grouped cluster takes
  // precedence over a grouped category. With criteria 1 and 3 in one grouped cluster and criterion
  // 2 in another, dimension 1 holds {1, 3} and dimension 2 holds {2}.
  for (int c = 1; c <= Nc; ++c) {
    if (excluded[c] || taken[c]) continue;
    const int d = ++st.NDims;
    members.emplace_back();
    st.DimWeightBase[d].fill(0.0);
    const TCriterion& cr = st.Criteria[c];
    // DimGroup takes the category of the dimension's first member.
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

  // The aggregate weighs each scenario's normalised weights by the scenario
  // weight, as the aggregated flows do; raw weights would let a scenario with
  // larger numbers outweigh the others.
  auto aggWeight = [&](int s, double w) {
    // A dimension weight w in scenario s becomes scenW[s] * w / TotalWeight[s]: scenario weight 1,
    // total 4 and w = 1 give 0.25.
    return st.TotalWeight[s] > 0 ? scenW[s] * w / st.TotalWeight[s] : 0.0;
  };
  for (int s = 1; s <= Ns; ++s)
    if (st.TotalWeight[s] > 0) st.TotalWeight[0] += scenW[s];
  for (int d = 1; d <= st.NDims; ++d)
    for (int s = 1; s <= Ns; ++s) st.DimWeightBase[d][0] += aggWeight(s, st.DimWeightBase[d][s]);

  // 2. Dimension flows: weighted means of the members' unicriterion flows,
  // each entry written once. Entries of inactive actions are 0. A dimension
  // whose members all weigh 0 takes the plain mean of their flows (the limit
  // of the weighted mean), so that its axis shows and walking it up gives
  // what typing the weight would. Only the rows of the new dimension set are
  // written; rows past NDims are never read.
  const std::size_t n1 = static_cast<std::size_t>(Na) + 1;
  std::vector<double> on(n1, 0.0);  // 1 for the effectively active actions
  for (int a = 1; a <= Na; ++a) on[a] = active[a] ? 1.0 : 0.0;
  // Accumulators; 'keep' is 0 for the first term of a sum, so that they need
  // no clearing (they only ever hold finite values).
  std::vector<double> sp(n1), sn(n1), sa(n1), zp(n1), zn(n1), za(n1);
  // Divides the accumulated sums by div and multiplies by the active mask, so inactive actions get
  // 0.
  auto write = [&](int d, int s, double div, const std::vector<double>& p,
                   const std::vector<double>& n, const std::vector<double>& ad) {
    const int db = FlatIndex(st, d, 0, s);
    double* dp = &st.DimPhiPlus[db];
    double* dn = &st.DimPhi[db];
    double* da = &st.DimAdviserPhi[db];
    for (int a = 1; a <= Na; ++a) {
      dp[a] = p[a] / div * on[a];
      dn[a] = n[a] / div * on[a];
      da[a] = ad[a] / div * on[a];
    }
  };
  // When only one criterion's unicriterion flows changed, only its
  // dimension's flows can.
  const int onlyDim = onlyCrit > 0 && onlyCrit <= Nc ? st.Criteria[onlyCrit].DimID : -1;
  for (int d = 1; d <= st.NDims; ++d) {
    if (onlyDim >= 0 && d != onlyDim) continue;
    // anyZ records, across all scenarios of this dimension, whether any aggregate term was
    // written.
    bool anyZ = false;
    for (int s = 1; s <= Ns; ++s) {
      bool anyS = false;
      // Pass 1 only runs when pass 0 found no member with weight.
      for (int pass = 0; pass < 2 && !anyS; ++pass) {
        // Pass 0 weighs the members; pass 1 (all weigh 0) takes them equally.
        bool first = true;
        for (int c : members[d]) {
          const double w = pass == 0 ? critW(c, s) : 1.0;
          if (w == 0.0) continue;
          const double ws = pass == 0 ? aggWeight(s, w) : 0.0;
          // A factor of 0 on the first term overwrites whatever the previous dimension or scenario
          // left in the accumulator.
          const double keepS = first ? 0.0 : 1.0, keepZ = anyZ ? 1.0 : 0.0;
          // ws is 0 for an inactive scenario or one without total weight, so such scenarios never
          // feed the aggregate sums.
          const bool toZ = ws != 0.0;
          first = false;
          // Setting anyS in pass 0 ends the pass loop after the weighted pass.
          anyS = pass == 0;
          const TEvalCell* cells = &st.Cells[FlatIndex(st, c, 0, s)];
          for (int a = 1; a <= Na; ++a) {
            const TEvalCell& cell = cells[a];
            sp[a] = keepS * sp[a] + w * cell.UniPhiPlus;
            sn[a] = keepS * sn[a] + w * cell.UniPhi;
            sa[a] = keepS * sa[a] + w * cell.UniAdviserPhi;
          }
          if (!toZ) continue;
          anyZ = true;
          for (int a = 1; a <= Na; ++a) {
            const TEvalCell& cell = cells[a];
            zp[a] = keepZ * zp[a] + ws * cell.UniPhiPlus;
            zn[a] = keepZ * zn[a] + ws * cell.UniPhi;
            za[a] = keepZ * za[a] + ws * cell.UniAdviserPhi;
          }
        }
        // Plain mean: two members with flows 0.2 and 0.6 give 0.4.
        if (pass == 1) write(d, s, static_cast<double>(members[d].size()), sp, sn, sa);
      }
      // Divided by the raw scaled weight, before step 3 normalises it: weights 1 and 3 with flows
      // 0.2 and 0.6 give (0.2 + 1.8) / 4 = 0.5.
      if (anyS) write(d, s, st.DimWeightBase[d][s], sp, sn, sa);
    }
    const double baseZ = st.DimWeightBase[d][0];
    // The zp sums and baseZ are both built from aggWeight, so the quotient is a weighted mean.
    if (anyZ && baseZ > 0) {
      write(d, 0, baseZ, zp, zn, za);
      continue;
    }
    // No weight in any active scenario: the scenarios' own dimension flows,
    // weighed as the aggregate flows weigh the scenarios.
    double W = 0;
    for (int s = 1; s <= Ns; ++s) W += st.TotalWeight[s] > 0 ? scenW[s] : 0.0;
    const int b0 = FlatIndex(st, d, 0, 0);
    for (int a = 1; a <= Na; ++a) {
      double p = 0, n = 0, ad = 0;
      // Reads the per-scenario dimension flows written just above for this d, so they must be
      // complete before index 0 is.
      for (int s = 1; s <= Ns && W > 0; ++s) {
        if (!(st.TotalWeight[s] > 0) || scenW[s] == 0.0) continue;
        const int b = FlatIndex(st, d, a, s);
        p += scenW[s] * st.DimPhiPlus[b];
        n += scenW[s] * st.DimPhi[b];
        ad += scenW[s] * st.DimAdviserPhi[b];
      }
      st.DimPhiPlus[b0 + a] = W > 0 ? p / W : 0.0;
      st.DimPhi[b0 + a] = W > 0 ? n / W : 0.0;
      st.DimAdviserPhi[b0 + a] = W > 0 ? ad / W : 0.0;
    }
  }

  // 3. Normalised weights.
  for (int s = 0; s <= Ns; ++s) {
    // Each dimension weight is divided by its index's total, so the weights at each index with
    // positive total sum to 1.
    const double tw = st.TotalWeight[s];
    for (int d = 1; d <= st.NDims; ++d) {
      double& base = st.DimWeightBase[d][s];
      // No weight at all in this scenario index: no stale weights survive.
      base = tw > 0 ? base / tw : 0.0;
      st.DimWeight[d][s] = base;
      // DimWeight and DimBrainLevel are reset to these values on every rebuild, discarding earlier
      // per-dimension settings.
      st.DimBrainLevel[d][s] = 0.2;
    }
  }
  // Every rebuild clears the locks.
  for (int d = 1; d <= st.NDims; ++d) st.DimLocked[d] = 0;
}

// ---------------------------------------------------------------------------
// Multicriteria flows

void ComputeMultiFlows(Store& st, int s) {
  const int Na = st.Na;
  if (s < 0 || s > st.Ns) return;
  // The aggregate averages the stored scenario flows over active scenarios, weighted by their
  // scaled weights, so every active scenario must already hold its flows. A total of 0 writes 0
  // everywhere.
  if (s == 0) {
    WeightScale scale;
    for (int sc = 1; sc <= st.Ns; ++sc)
      if (st.Scenarios[sc].Active) scale.Add(CleanWeight(st.Scenarios[sc].Weight));
    double W = 0;
    for (int sc = 1; sc <= st.Ns; ++sc)
      if (st.Scenarios[sc].Active) W += scale(CleanWeight(st.Scenarios[sc].Weight));
    for (int a = 1; a <= Na; ++a) {
      double pp = 0, pm = 0, adv = 0, sp = 0, sm = 0;
      if (W > 0) {
        for (int sc = 1; sc <= st.Ns; ++sc) {
          if (!st.Scenarios[sc].Active) continue;
          const double w = scale(CleanWeight(st.Scenarios[sc].Weight));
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

  WeightScale scale;
  // Only the criteria's own Active flag selects them here, not effective activity.
  const double W = CriteriaWeightTotal(st, s, scale);
  if (!(W > 0)) return;  // no weight: the scenario keeps its previous flows

  std::vector<double> pp(static_cast<std::size_t>(Na) + 1, 0.0), net(pp), adv(pp), sp(pp),
      sn(pp);
  for (int c = 1; c <= st.Nc; ++c) {
    if (!st.Criteria[c].Active) continue;
    const double w = scale(CleanWeight(st.Criteria[c].Pref[s].Weight));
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
    // Actions whose own Active flag is off get zero flows in this scenario.
    if (!st.Actions[a].Active) {
      st.PhiPlus[a][s] = st.PhiMinus[a][s] = st.Phi[a][s] = st.AdviserPhi[a][s] = 0.0;
      st.SortPhiPlus[a][s] = st.SortPhiMinus[a][s] = st.SortPhi[a][s] = 0.0;
      continue;
    }
    // The negative flows are derived from positive minus net: plus 0.5 and net 0.2 give minus 0.3.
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
  std::vector<KeyedId> keys;
  keys.reserve(static_cast<std::size_t>(st.Na));
  // Only effectively active actions are ranked; Order rows past their count keep earlier values.
  for (int a = 1; a <= st.Na; ++a)
    if (ActionEffActive(st, a)) keys.push_back({DescendingKey(st.Phi[a][s]), a});
  // Net flow descending, NaN last; the stable sort keeps equal flows in
  // ascending id, the order the tie-by-tie selection of the largest
  // remaining flow gives.
  SortByKey(keys);
  for (std::size_t p = 0; p < keys.size(); ++p) st.Order[p + 1][s] = keys[p].id;
}

// ---------------------------------------------------------------------------
// Performance

void ComputePerformance(Store& st) {
  const int Na = st.Na, Ns = st.Ns;
  // The criteria of the input and output clusters: own switch and group on.
  std::vector<int> crits;
  std::vector<char> isIn, isOut;
  for (int c = 1; c <= st.Nc; ++c) {
    const TCriterion& cr = st.Criteria[c];
    // A category id outside 0..kMaxCritCatId drops the criterion rather than indexing CritCats.
    if (!cr.Active || cr.CatID < 0 || cr.CatID > kMaxCritCatId) continue;
    const TCritCat& grp = st.CritCats[cr.CatID];
    if (!grp.Active) continue;
    // When PerfInput equals PerfOutput, a criterion counts as both input and output.
    const bool in = grp.ClusterID == st.PerfInput, out = grp.ClusterID == st.PerfOutput;
    if (!in && !out) continue;
    crits.push_back(c);
    isIn.push_back(in);
    isOut.push_back(out);
  }
  const std::size_t n1 = static_cast<std::size_t>(Na) + 1;
  std::vector<double> in(n1), out(n1);
  // best collects the largest ratio over all actions and scenarios, so the scores below are
  // relative to one common maximum.
  double best = 0;
  for (int s = 1; s <= Ns; ++s) {
    std::fill(in.begin(), in.end(), 0.0);
    std::fill(out.begin(), out.end(), 0.0);
    double wIn = 0, wOut = 0;
    WeightScale scale;
    for (int c : crits) scale.Add(CleanWeight(st.Criteria[c].Pref[s].Weight));
    for (std::size_t k = 0; k < crits.size(); ++k) {
      const double w = scale(CleanWeight(st.Criteria[crits[k]].Pref[s].Weight));
      if (isIn[k]) wIn += w;
      if (isOut[k]) wOut += w;
      if (w == 0.0) continue;
      const TEvalCell* cells = &st.Cells[FlatIndex(st, crits[k], 0, s)];
      if (isIn[k])
        for (int a = 1; a <= Na; ++a) in[a] += w * cells[a].UniPhi;
      if (isOut[k])
        for (int a = 1; a <= Na; ++a) out[a] += w * cells[a].UniPhi;
    }
    for (int a = 1; a <= Na; ++a) {
      // A zero weight total leaves the sum at 0, so the share is 0.
      const double pin = wIn > 0 ? in[a] / wIn : in[a];
      const double pout = wOut > 0 ? out[a] / wOut : out[a];
      // pin = -0.5 and pout = 0.2 give 1.2 / 1.5 = 0.8; a pin of 1 or more gives 10000 in place of
      // the division.
      const double r = pin < 1.0 ? (pout + 1.0) / (1.0 - pin) : 10000.0;
      st.PerfIn[a][s] = pin;
      st.PerfOut[a][s] = pout;
      st.PerfRatio[a][s] = r;
      best = std::max(best, r);
    }
  }
  for (int a = 1; a <= Na; ++a) {
    // The aggregate index holds no performance values, only zeros.
    st.PerfIn[a][0] = st.PerfOut[a][0] = st.PerfRatio[a][0] = st.PerfScore[a][0] = 0.0;
    // No positive ratio anywhere: every score is 0 rather than a division by 0.
    for (int s = 1; s <= Ns; ++s)
      st.PerfScore[a][s] = best > 0 ? st.PerfRatio[a][s] * 100.0 / best : 0.0;
  }
}

// ---------------------------------------------------------------------------
// Full computation

namespace {

void FinishComputation(Store& st, int sLo, int sHi) {
  // Each scenario's flows come before its ranking, which sorts them.
  for (int s = sHi; s >= sLo; --s) {
    ComputeMultiFlows(st, s);
    ComputeRanking(st, s);
  }
  // The aggregate runs after every scenario, since it reads their flows.
  ComputeMultiFlows(st, 0);
  ComputeRanking(st, 0);
  // The sortable actions against the profile list rebuilt above.
  ComputeSort(st);
  // RefOrder takes a copy of the rankings just computed.
  st.RefOrder = st.Order;
  st.CritsChanged = st.ActsChanged = st.ScensChanged = false;
}

}  // namespace

void Compute(Store& st, int whichCrit, int whichSc) {
  PrepareForUniFlows(st);
  int sLo = 1, sHi = st.Ns;
  // whichSc above Ns gives sLo = sHi = 0: no scenario loop runs, and FinishComputation(1, 0)
  // writes only the aggregate.
  if (whichSc > 0) sLo = sHi = whichSc > st.Ns ? 0 : whichSc;
  int cLo = 1, cHi = st.Nc;
  // whichCrit = 0 empties the criterion range; the dimensions, performance and flows are still
  // recomputed.
  if (whichCrit == 0) cHi = 0;
  if (whichCrit > 0) cLo = cHi = whichCrit;
  // A criterion id past Nc also empties the range.
  if (cHi > st.Nc) cHi = 0;
  for (int c = cLo; c <= cHi; ++c) {
    for (int s = std::max(sLo, 1); s <= sHi; ++s) {
      ComputeStats(st, c, s);
      ComputeUniFlows(st, c, s);
    }
    // The pooled statistics come after every scenario of the criterion and read all scenarios,
    // even when only one was recomputed.
    ComputeStats(st, c, 0);
  }
  // One criterion's values or parameters: the other dimensions keep their
  // flows (weights and structure did not change).
  ComputeDims(st, whichCrit > 0 ? whichCrit : 0);
  ComputePerformance(st);
  FinishComputation(st, std::max(sLo, 1), sHi);
}

void ComputeAdviser(Store& st) {
  PrepareForUniFlows(st);
  // Built after the profiles and active lists are rebuilt, since it reads them.
  const UniSetup u = MakeUniSetup(st);
  for (int c = 1; c <= st.Nc; ++c)
    for (int s = 1; s <= st.Ns; ++s) ComputeUniAdviserFlows(st, c, s, u);
  // No criterion and every scenario: dimensions, performance, flows and rankings from the fresh
  // adviser flows.
  Compute(st, 0, -1);
}

void ComputeAfterUniFlows(Store& st) {
  PrepareForUniFlows(st);
  // No statistics or unicriterion flows are computed; the cells must already hold them.
  ComputeDims(st);
  ComputePerformance(st);
  FinishComputation(st, 1, st.Ns);
}

bool ComputeTakesLong(const Store& st, int whichCrit, int whichSc) {
  // About 10 ns a pair with an exponential: 1e7 pairs are 100 ms.
  constexpr double kLongPairs = 1e7;
  int cLo = 1, cHi = st.Nc;
  // whichCrit = 0 computes no unicriterion flows, so nothing slow remains.
  if (whichCrit == 0) return false;
  if (whichCrit > 0) cLo = cHi = whichCrit;
  int sLo = 1, sHi = st.Ns;
  if (whichSc > 0) sLo = sHi = whichSc;
  if (cHi > st.Nc || sHi > st.Ns) return false;
  double n = 0;
  for (int a = 1; a <= st.Na; ++a) n += ActionEffActive(st, a) ? 1 : 0;
  double pairs = 0;
  for (int c = cLo; c <= cHi; ++c)
    for (int s = sLo; s <= sHi; ++s) {
      const TPrefParams& t = st.Criteria[c].Pref[s];
      // Only relative Gaussian criteria are counted, at n(n - 1)/2 pairs each; 4500 active actions
      // give 10,122,750 pairs, just above the limit for one criterion and scenario.
      if (!t.Abs && t.PrefFn == kPrefGaussian) pairs += n * (n - 1) / 2;
    }
  return pairs > kLongPairs;
}

bool TakeResults(Store& st, Store&& computed) {
  Store& r = computed;
  // Differing counts or cell totals return false before anything in st changes.
  if (r.Na != st.Na || r.Nc != st.Nc || r.Ns != st.Ns || r.Cells.size() != st.Cells.size())
    return false;
  // Only the five flow fields are copied; evaluations and the other cell fields of st remain.
  for (std::size_t i = 0; i < st.Cells.size(); ++i) {
    TEvalCell& to = st.Cells[i];
    const TEvalCell& from = r.Cells[i];
    to.UniPhiPlus = from.UniPhiPlus;
    to.UniPhi = from.UniPhi;
    to.UniAdviserPhi = from.UniAdviserPhi;
    to.UniSortPhiPlus = from.UniSortPhiPlus;
    to.UniSortPhi = from.UniSortPhi;
  }
  for (int c = 1; c <= st.Nc; ++c) {
    st.Criteria[c].Stat = r.Criteria[c].Stat;
    st.Criteria[c].DimID = r.Criteria[c].DimID;
  }
  // Compute never writes the PROMETHEE V results: keep the ones st shows now.
  ComputedResults& out = r.Results();
  out.OptimalSelection = std::move(st.OptimalSelection);
  out.CompareSelection = std::move(st.CompareSelection);
  out.OptimalValue = st.OptimalValue;
  out.CompareValue = st.CompareValue;
  out.OptimalLHS = std::move(st.OptimalLHS);
  out.CompareLHS = std::move(st.CompareLHS);
  out.CompareFeasible = st.CompareFeasible;
  out.PromVDirty = st.PromVDirty;
  out.PromVStatus = st.PromVStatus;
  out.PromVNodes = st.PromVNodes;
  out.PromVScen = st.PromVScen;
  st.Results() = std::move(out);
  return true;
}

}  // namespace orv
