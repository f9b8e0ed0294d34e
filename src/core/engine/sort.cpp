#include "engine/sort.h"

#include <algorithm>
#include <cmath>

#include "engine/compute.h"
#include "engine/engine_util.h"

namespace orv {

namespace {

// What every action of one scenario shares: the distinct profiles, their
// class bands, the weighted criteria with the profiles' evaluations side by
// side, and the un-normalised profile flows (k - 1 times the flows within the
// profile list), copied per action.
struct SortBase {
  int s = 0;
  int k = 0;   // NProfiles, duplicates included
  int K = 0;   // LastClass
  int nC = 0;  // criteria of the problem, active or not
  std::vector<int> ids;     // distinct profiles in id order
  std::vector<int> listTo;  // ProfileActs position -> distinct index
  std::vector<int> band;    // per distinct profile: ProfID, -1 outside 0..K
  std::vector<int> crits;   // criteria with a positive normalised weight
  std::vector<double> w;
  std::vector<const TEvalCell*> cols;  // cells of (c, 0, s)
  std::vector<TPrefParams> prefs;
  std::vector<double> pv;  // profile evaluations, [ci * np + distinct]
  std::vector<char> pk;    // known
  // Only central profiles read the unicriterion flows.
  bool withUni = false;
  int stride = 0;            // 3 flows (+ one unicriterion flow per criterion)
  std::vector<double> base;  // per distinct profile, stride values
  std::vector<int> distinctOf;  // per action id: distinct index or -1
};

// What one assignment works in, kept from action to action.
struct SortWork {
  std::vector<double> ref;  // per distinct profile then the action, stride values
  std::vector<double> av;   // the action's evaluations
  std::vector<char> ak;
  std::vector<double> pba, pab;  // per ProfileActs position: pi(b, a), pi(a, b)
};

SortBase MakeSortBase(const Store& st, int s) {
  SortBase b;
  b.s = s;
  b.k = st.NProfiles;
  b.K = std::clamp(st.LastClass, 0, kMaxClassId);
  b.nC = st.Nc;
  b.withUni = !st.SortLimitProfiles;
  b.distinctOf.assign(static_cast<std::size_t>(st.Na) + 1, -1);
  for (int a : st.ProfileActs) {
    if (b.distinctOf[a] < 0) {
      b.distinctOf[a] = static_cast<int>(b.ids.size());
      b.ids.push_back(a);
      const int cat = st.Actions[a].CatID;
      const int j = (cat >= 0 && cat <= kMaxActCatId) ? st.ActCats[cat].ProfID : -1;
      // A band past the last class has no class above it to bound.
      b.band.push_back(j >= 0 && j <= b.K ? j : -1);
    }
    b.listTo.push_back(b.distinctOf[a]);
  }

  double sum = 0;
  for (int c = 1; c <= st.Nc; ++c) {
    if (!CriterionEffActive(st, c)) continue;
    const double w = CleanWeight(st.Criteria[c].Pref[s].Weight);
    if (w == 0.0) continue;
    b.crits.push_back(c);
    b.w.push_back(w);
    sum += w;
  }
  if (sum > 0)
    for (double& w : b.w) w /= sum;
  for (int c : b.crits) {
    b.cols.push_back(&st.Cells[FlatIndex(st, c, 0, s)]);
    b.prefs.push_back(st.Criteria[c].Pref[s]);
  }

  const std::size_t np = b.ids.size(), nk = b.crits.size();
  b.pv.resize(np * nk);
  b.pk.resize(np * nk);
  for (std::size_t i = 0; i < np; ++i)
    for (std::size_t ci = 0; ci < nk; ++ci) {
      const TEvalCell& cell = b.cols[ci][b.ids[i]];
      b.pv[ci * np + i] = cell.Value;
      b.pk[ci * np + i] = KnownCell(cell);
    }

  b.stride = 3 + (b.withUni ? static_cast<int>(nk) : 0);
  b.base.resize(np * b.stride);
  const double km1 = b.k - 1;
  for (std::size_t i = 0; i < np; ++i) {
    const int p = b.ids[i];
    double* row = &b.base[i * b.stride];
    row[0] = km1 * st.SortPhiPlus[p][s];
    row[1] = km1 * st.SortPhiMinus[p][s];
    row[2] = km1 * st.SortPhi[p][s];
    if (b.withUni)
      for (std::size_t ci = 0; ci < nk; ++ci) row[3 + ci] = km1 * b.cols[ci][p].UniSortPhi;
  }
  return b;
}

// Flows within R(a) into work.ref: one row per distinct profile and the
// action's own row after them. False when a relative threshold meets a worse
// evaluation that is not positive.
bool ReferenceFlows(const Store& st, const SortBase& b, int a, SortWork& work) {
  const std::size_t np = b.ids.size();
  const int nk = static_cast<int>(b.crits.size());
  std::vector<double>& ref = work.ref;
  ref.resize((np + 1) * b.stride);
  double* own = &ref[np * b.stride];
  if (b.distinctOf[a] >= 0) {
    // A profile is compared with the profiles only: their own flows.
    for (std::size_t i = 0; i <= np; ++i) {
      const int p = i < np ? b.ids[i] : a;
      double* row = &ref[i * b.stride];
      row[0] = st.SortPhiPlus[p][b.s];
      row[1] = st.SortPhiMinus[p][b.s];
      row[2] = st.SortPhi[p][b.s];
      if (b.withUni)
        for (int ci = 0; ci < nk; ++ci) row[3 + ci] = b.cols[ci][p].UniSortPhi;
    }
    return true;
  }
  work.av.resize(nk);
  work.ak.resize(nk);
  for (int ci = 0; ci < nk; ++ci) {
    const TEvalCell& cell = b.cols[ci][a];
    work.av[ci] = cell.Value;
    work.ak[ci] = KnownCell(cell);
  }
  std::copy(b.base.begin(), b.base.end(), ref.begin());
  std::fill(own, own + b.stride, 0.0);
  // Criterion by criterion, each profile's preferences summed in criterion
  // order as a pair-by-pair loop would: the same doubles, with the preference
  // function chosen once per criterion.
  const int nl = static_cast<int>(b.listTo.size());
  const int* list = b.listTo.data();
  work.pba.assign(nl, 0.0);
  work.pab.assign(nl, 0.0);
  double* pba = work.pba.data();
  double* pab = work.pab.data();
  for (int ci = 0; ci < nk; ++ci) {
    if (!work.ak[ci]) continue;
    const TPrefParams& t = b.prefs[ci];
    const double va = work.av[ci], wc = b.w[ci];
    const double* bv = &b.pv[static_cast<std::size_t>(ci) * np];
    const char* bk = &b.pk[static_cast<std::size_t>(ci) * np];
    const bool uni = b.withUni;
    auto pass = [&](auto pref) {
      for (int j = 0; j < nl; ++j) {
        const int i = list[j];
        if (!bk[i]) continue;
        double d = bv[i] - va;
        if (t.Min) d = -d;
        double x = std::fabs(d);
        if (!t.Abs) {
          const double worse = d >= 0 ? va : bv[i];
          if (!(worse > 0)) return false;
          x /= worse;
        }
        const double P = pref(x);
        if (d > 0) {
          pba[j] += wc * P;
          if (uni) {
            ref[i * b.stride + 3 + ci] += P;
            own[3 + ci] -= P;
          }
        } else {
          pab[j] += wc * P;
          if (uni) {
            ref[i * b.stride + 3 + ci] -= P;
            own[3 + ci] += P;
          }
        }
      }
      return true;
    };
    bool ok;
    switch (t.PrefFn) {
      case kPrefUsual: ok = pass([](double x) { return LevelPref(x, 0.0, 0.0); }); break;
      case kPrefUShape: ok = pass([q = t.Q](double x) { return LevelPref(x, q, q); }); break;
      case kPrefVShape: ok = pass([p = t.P](double x) { return LinearPref(x, 0.0, p); }); break;
      case kPrefLevel: ok = pass([q = t.Q, p = t.P](double x) { return LevelPref(x, q, p); }); break;
      case kPrefLinear: ok = pass([q = t.Q, p = t.P](double x) { return LinearPref(x, q, p); }); break;
      case kPrefGaussian: ok = pass([sg = t.S](double x) { return GaussPref(x, sg); }); break;
      default: ok = pass([](double) { return 0.0; }); break;
    }
    if (!ok) return false;
  }
  for (int j = 0; j < nl; ++j) {
    double* row = &ref[list[j] * b.stride];
    row[0] += pba[j];
    row[1] += pab[j];
    row[2] += pba[j] - pab[j];
    own[0] += pab[j];
    own[1] += pba[j];
    own[2] += pab[j] - pba[j];
  }
  if (b.k + 1 > 1)
    for (double& v : ref) v /= b.k;
  return true;
}

// Flows lie in [-1, 1]; differences below this share of their size are
// rounding.
constexpr double kTieTolerance = 1e-9;
bool Tied(double x, double y) {
  return std::fabs(x - y) <= kTieTolerance * std::max({1.0, std::fabs(x), std::fabs(y)});
}

void Limiting(const SortBase& b, const std::vector<double>& ref, std::array<int, 3>& low,
              std::array<int, 3>& high) {
  const std::size_t np = b.ids.size();
  const double* own = &ref[np * b.stride];
  for (int f = 0; f < 3; ++f) {
    // phi- is better when smaller: its lower reference lies above the action.
    const bool smallerBetter = f == kSortPhiMinus;
    const double fa = own[f];
    double lowBest = smallerBetter ? 2.0 : -2.0, highBest = smallerBetter ? -2.0 : 2.0;
    int lowRef = -1, highRef = -1;
    for (int i : b.listTo) {
      if (b.band[i] < 0) continue;
      const double v = ref[i * b.stride + f];
      // The action's flows are summed in another order than the profiles':
      // a copy of a profile must come out tied with it, not a rounding step
      // above or below.
      if (Tied(v, fa)) continue;
      if (!smallerBetter) {
        if (v < fa && v > lowBest) lowBest = v, lowRef = i;
        if (v > fa && v < highBest) highBest = v, highRef = i;
      } else {
        if (v > fa && v < lowBest) lowBest = v, lowRef = i;
        if (v < fa && v > highBest) highBest = v, highRef = i;
      }
    }
    int lo = lowRef >= 0 ? b.band[lowRef] : -1;
    int hi = highRef >= 0 ? b.band[highRef] : b.K;
    if (lo == hi)
      ++hi;  // inside one band of profiles: the classes on either side
    else
      ++lo;
    // Profiles of the last band would otherwise point past the last class.
    low[f] = std::clamp(lo, 0, b.K);
    high[f] = std::clamp(hi, 0, b.K);
  }
}

void Bands(const SortBase& b, const std::vector<double>& ref, TSortAssignment& out) {
  for (int j = 0; j <= b.K; ++j) {
    out.SortBandLow[j] = -1.0;
    out.SortBandHigh[j] = 1.0;
  }
  for (std::size_t i = 0; i < b.ids.size(); ++i) {
    const int j = b.band[i];
    if (j < 0) continue;
    const double phi = ref[i * b.stride + 2];
    out.SortBandHigh[j] = std::min(out.SortBandHigh[j], phi);
    if (j < b.K) out.SortBandLow[j + 1] = std::max(out.SortBandLow[j + 1], phi);
  }
}

void Central(const SortBase& b, const std::vector<double>& ref, int mode,
             std::array<double, kMaxClassId + 1>& dist) {
  const std::size_t np = b.ids.size();
  const int nk = static_cast<int>(b.crits.size());
  const double* own = &ref[np * b.stride];
  const double scale = 2.0 * b.nC;
  for (int j = 0; j <= b.K; ++j) {
    double D = mode == 0 ? scale : 0.0;
    int count = 0;
    for (std::size_t i = 0; i < np; ++i) {
      if (b.band[i] != j) continue;
      const double* row = &ref[i * b.stride];
      double sum = 0;
      for (int ci = 0; ci < nk; ++ci) sum += b.w[ci] * std::fabs(own[3 + ci] - row[3 + ci]);
      const double d = scale > 0 ? sum / scale : 0.0;
      if (mode == 0) {
        if (d < D) D = d;
      } else if (mode == 2) {
        if (d > D) D = d;
      } else {
        D += d;
        ++count;
      }
    }
    if (mode == 1 && count > 0) D /= count;
    dist[j] = D;
  }
}

// The class result of one action from its reference flows.
void Classify(const Store& st, const SortBase& b, const std::vector<double>& ref,
              std::array<int, 3>& low, std::array<int, 3>& high,
              std::array<double, kMaxClassId + 1>& dist) {
  if (st.SortLimitProfiles)
    Limiting(b, ref, low, high);
  else
    Central(b, ref, std::clamp(st.SortDistance, 0, 2), dist);
}

void FillPicture(const SortBase& b, const std::vector<double>& ref, TSortAssignment& out) {
  const std::size_t np = b.ids.size();
  out.ProfPhiPlus.clear();
  out.ProfPhiMinus.clear();
  out.ProfPhi.clear();
  for (int i : b.listTo) {
    out.ProfPhiPlus.push_back(ref[i * b.stride]);
    out.ProfPhiMinus.push_back(ref[i * b.stride + 1]);
    out.ProfPhi.push_back(ref[i * b.stride + 2]);
  }
  const double* own = &ref[np * b.stride];
  out.RefPhiPlus = own[0];
  out.RefPhiMinus = own[1];
  out.RefPhi = own[2];
  Bands(b, ref, out);
}

}  // namespace

bool IsSortable(const Store& st, int a) {
  if (a < 1 || a > st.Na || !ActionEffActive(st, a)) return false;
  return st.ActCats[st.Actions[a].CatID].ToSort;
}

std::vector<int> SortableActions(const Store& st) {
  std::vector<int> out;
  for (int p = 1; p <= st.Na; ++p)
    if (IsSortable(st, st.ActOrder[p])) out.push_back(st.ActOrder[p]);
  return out;
}

TSortAssignment SortAssign(const Store& st, int a, int s) {
  TSortAssignment out;
  if (a < 1 || a > st.Na || s < 1 || s > st.Ns) return out;
  const SortBase b = MakeSortBase(st, s);
  SortWork work;
  if (!ReferenceFlows(st, b, a, work)) return out;
  out.Assigned = true;
  Classify(st, b, work.ref, out.SortLow, out.SortHigh, out.SortDist);
  FillPicture(b, work.ref, out);
  return out;
}

TSortAssignment SortReference(const Store& st, int s) {
  TSortAssignment out;
  if (s < 1 || s > st.Ns) return out;
  const SortBase b = MakeSortBase(st, s);
  const std::size_t np = b.ids.size();
  std::vector<double> ref((np + 1) * b.stride, 0.0);
  for (std::size_t i = 0; i < np; ++i) {
    double* row = &ref[i * b.stride];
    row[0] = st.SortPhiPlus[b.ids[i]][s];
    row[1] = st.SortPhiMinus[b.ids[i]][s];
    row[2] = st.SortPhi[b.ids[i]][s];
  }
  FillPicture(b, ref, out);
  return out;
}

void ComputeSort(Store& st) {
  std::vector<int> acts;
  for (int a = 1; a <= st.Na; ++a)
    if (IsSortable(st, a)) acts.push_back(a);
  // Nothing to sort: no table (SortCellOf answers unassigned), rather than
  // a hundred bytes of it for every action.
  if (acts.empty()) {
    std::vector<TSortCell>().swap(st.SortRes);
    return;
  }
  st.SortRes.assign(static_cast<std::size_t>(st.Na + 1) * (st.Ns + 1), TSortCell{});
  SortWork work;
  std::array<int, 3> low{}, high{};
  for (int s = 1; s <= st.Ns; ++s) {
    const SortBase b = MakeSortBase(st, s);
    for (int a : acts) {
      TSortCell& cell = st.SortRes[static_cast<std::size_t>(st.Ns + 1) * a + s];
      if (!ReferenceFlows(st, b, a, work)) continue;  // stays unassigned
      cell.Assigned = true;
      Classify(st, b, work.ref, low, high, cell.SortDist);
      for (int f = 0; f < 3; ++f) {
        cell.SortLow[f] = static_cast<signed char>(low[f]);
        cell.SortHigh[f] = static_cast<signed char>(high[f]);
      }
    }
  }
}

void RefreshSort(Store& st) {
  RebuildProfiles(st);
  ComputeSort(st);
}

Change MoveSortClass(Store& st, int from, int to) {
  const int K = std::min(st.LastClass, kMaxClassId);
  if (from < 0 || from > K || to < 0 || to > K || from == to) return {};
  auto first = st.Classes.begin();
  if (from < to)
    std::rotate(first + from, first + from + 1, first + to + 1);
  else
    std::rotate(first + to, first + from, first + from + 1);
  return {ChangeKind::Sorting};
}

Change SetSortOrdered(Store& st, bool ordered) {
  const bool limit = ordered && st.SortLimitProfiles;
  if (st.SortOrdered == ordered && st.SortLimitProfiles == limit) return {};
  st.SortOrdered = ordered;
  st.SortLimitProfiles = limit;
  return {ChangeKind::Sorting};
}

Change SetSortLimitProfiles(Store& st, bool limit) {
  if (st.SortLimitProfiles == limit || (limit && !st.SortOrdered)) return {};
  st.SortLimitProfiles = limit;
  return {ChangeKind::Sorting};
}

Change SetSortDistance(Store& st, int distance) {
  if (distance < 0 || distance > 2 || st.SortDistance == distance) return {};
  st.SortDistance = distance;
  return {ChangeKind::Sorting};
}

Change SetCategorySorted(Store& st, int cat, bool sorted) {
  if (cat < 0 || cat > kMaxActCatId || st.ActCats[cat].ToSort == sorted) return {};
  st.ActCats[cat].ToSort = sorted;
  return {ChangeKind::Sorting};
}

}  // namespace orv
