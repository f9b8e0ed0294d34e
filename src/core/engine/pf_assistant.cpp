/*
 * Preference-function assistant. PfwLoad copies a criterion's statistics and current preference
 * parameters for one scenario into a PfwState, including the difference statistics that PfwSuggest
 * reads, so it runs first. Each answer setter changes one flag and reruns PfwSuggest so the
 * suggestions follow. Threshold edits and adopted suggestions change only the state.
 * ApplyPrefChoice is the only function here that writes the store.
 */
#include "engine/pf_assistant.h"

#include <algorithm>
#include <cmath>

#include "engine/compute.h"

namespace orv {

namespace {

// Criterion and scenario ids are 1-based.
bool Valid(const ProblemInputs& st, int c, int t) {
  return c >= 1 && c <= st.Nc && t >= 1 && t <= st.Ns;
}

// The known evaluations of the own-active actions, in id order.
std::vector<double> KnownValues(const ProblemInputs& st, int c, int t) {
  std::vector<double> v;
  if (!Valid(st, c, t)) return v;
  v.reserve(static_cast<std::size_t>(st.Na));
  for (int a = 1; a <= st.Na; ++a) {
    if (!st.Actions[a].Active) continue;
    const TEvalCell& cell = st.Cells[FlatIndex(st, c, a, t)];
    if (!cell.Missing) v.push_back(cell.Value);
  }
  return v;
}

// These two functions take both q and p, with q not above p.
bool UsesBoth(int fn) { return fn == kPrefLevel || fn == kPrefLinear; }

}  // namespace

// Compares every pair, O(k²). Dmin starts at range, so a set with no positive difference reports
// the range.
PfwDiffStats PfwDiffStatsPairwise(const ProblemInputs& st, int c, int t, double range) {
  const std::vector<double> v = KnownValues(st, c, t);
  PfwDiffStats r;
  r.Known = static_cast<int>(v.size());
  r.Dmin = range;
  for (std::size_t i = 0; i < v.size(); ++i) {
    bool seen = false;
    for (std::size_t j = 0; j < i && !seen; ++j) seen = v[j] == v[i];
    if (!seen) ++r.Distinct;
    for (std::size_t j = i + 1; j < v.size(); ++j) {
      const double d = std::fabs(v[i] - v[j]);
      ++r.Count;
      r.Sum += d;
      r.SumSq += d * d;
      if (d > 0 && d < r.Dmin) r.Dmin = d;
    }
  }
  return r;
}

// Gives the same statistics in O(k log k); empty input leaves Distinct and Count at 0.
PfwDiffStats PfwDiffStatsSorted(const ProblemInputs& st, int c, int t, double range) {
  std::vector<double> v = KnownValues(st, c, t);
  PfwDiffStats r;
  r.Known = static_cast<int>(v.size());
  r.Dmin = range;
  if (v.empty()) return r;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  // Neighbours hold every distinct value once and the smallest positive gap
  // (rounding is monotone, so no wider pair rounds below it).
  r.Distinct = 1;
  for (std::size_t i = 1; i < n; ++i) {
    const double d = v[i] - v[i - 1];
    if (d > 0) {
      ++r.Distinct;
      if (d < r.Dmin) r.Dmin = d;
    }
  }
  // Shifted by the mean, the sums stay small and lose little to rounding:
  // sum over i < j of (y_j - y_i) = sum y_j (2j - n + 1), and of the squares
  // n sum y^2 - (sum y)^2.
  double mean = 0;
  for (double x : v) mean += x;
  mean /= static_cast<double>(n);
  double sy = 0, syy = 0, sum = 0;
  for (std::size_t j = 0; j < n; ++j) {
    const double y = v[j] - mean;
    sy += y;
    syy += y * y;
    // For the values {1, 1, 3}: mean 5/3, and the weights -2, 0 and 2 give a Sum of 4. n syy - sy²
    // gives 8, and Count is 3.
    sum += y * (2.0 * static_cast<double>(j) - static_cast<double>(n) + 1);
  }
  r.Count = static_cast<long long>(n) * static_cast<long long>(n - 1) / 2;
  r.Sum = sum;
  r.SumSq = std::max(0.0, static_cast<double>(n) * syy - sy * sy);
  return r;
}

PfwState PfwLoad(const Store& st, int c, int t) {
  PfwState w;
  if (!Valid(st, c, t)) return w;
  const TCriterion& cr = st.Criteria[c];
  const TPrefParams& p = cr.Pref[t];
  const TCritStat& stat = cr.Stat[t];
  w.Crit = c;
  w.Scen = t;
  w.Name = cr.Name;
  w.Scale = cr.ScaleType;
  w.PfwQualitative = cr.ScaleType == stQual;
  w.Minimise = p.Min;
  w.Decs = cr.Decs;
  w.PfwAbs = p.Abs;
  // Absolute thresholds start at the NotSoDifferent case, relative ones at MoreInCase1.
  w.Case = p.Abs ? PfwCase::NotSoDifferent : PfwCase::MoreInCase1;
  w.PfwMin = stat.Min;
  w.PfwMax = stat.Max;
  w.PfwRange = stat.Max - stat.Min;
  w.Mean = stat.Mean;
  w.StdDev = stat.StdDev;
  w.Stats = PfwDiffStatsSorted(st, c, t, w.PfwRange);
  w.PfwDmin = w.Stats.Dmin;
  // With fewer than two known values, Dave and Dstd keep their defaults.
  if (w.Stats.Count > 0) {
    w.PfwDave = w.Stats.Sum / static_cast<double>(w.Stats.Count);
    // Rounding may leave the variance a hair below zero.
    w.PfwDstd = std::sqrt(
        std::max(0.0, w.Stats.SumSq / static_cast<double>(w.Stats.Count) - w.PfwDave * w.PfwDave));
  }
  // Distinct values beyond the first as a percentage of active actions beyond the first: 5 active
  // with 3 distinct gives 50.
  w.PfwDiversity =
      st.NaActive < 2 ? 0.0 : (w.Stats.Distinct - 1) * 100.0 / (st.NaActive - 1);
  if (w.Stats.Distinct == 0) w.PfwDiversity = 0;
  // PfwSuggest reads only the flags and statistics set above, not the current thresholds loaded
  // below.
  PfwSuggest(w);
  w.PfwType = p.PrefFn;
  w.PfwQ = p.Q;
  w.PfwP = p.P;
  w.PfwS = p.S;
  return w;
}

void PfwSuggest(PfwState& w) {
  if (w.PfwQualitative) w.PfwSuggType = w.AnswerYes ? kPrefUsual : kPrefLevel;
  else w.PfwSuggType = w.AnswerYes ? kPrefLinear : kPrefVShape;
  if (w.PfwAbs) {
    const int t = w.PfwSuggType;
    // For example, with Dave 4 and Dstd 1, linear gets q 1, p 5 and s 2.5.
    w.PfwSuggQ = t == kPrefUShape || t == kPrefLevel || t == kPrefLinear ? w.PfwDstd : 0.0;
    w.PfwSuggP = w.PfwDave + w.PfwDstd;
    w.PfwSuggS = w.PfwSuggP / 2;
  } else {
    // Relative thresholds get fixed fractions.
    w.PfwSuggQ = 0.025;
    w.PfwSuggP = 0.25;
    w.PfwSuggS = 0.125;
  }
}

void PfwAnswer(PfwState& w, bool yes) {
  w.AnswerYes = yes;
  PfwSuggest(w);
}

void PfwAnswerCase(PfwState& w, PfwCase answer) {
  w.Case = answer;
  // Any case other than MoreInCase1 means absolute thresholds.
  w.PfwAbs = answer != PfwCase::MoreInCase1;
  PfwSuggest(w);
}

void PfwSetAbsolute(PfwState& w, bool absolute) {
  w.PfwAbs = absolute;
  PfwSuggest(w);
}

bool PfwEditThreshold(PfwState& w, PfwThreshold which, const std::string& text,
                      const TLocaleEntry& fmt) {
  std::string kept;
  // Keeps digits, comma, minus and dot: "1 250,5 €" becomes "1250,5".
  for (char ch : text)
    if ((ch >= '0' && ch <= '9') || ch == ',' || ch == '-' || ch == '.') kept += ch;
  double v = 0;
  // Zero, negative or unparsable input is rejected and leaves the state unchanged.
  if (kept.empty() || !ParseNumber(kept, fmt, v) || !std::isfinite(v) || !(v > 0)) return false;
  const bool both = UsesBoth(w.PfwType);
  switch (which) {
    case PfwThreshold::Q:
      // q may equal p here, while an adopted suggestion must be strictly below.
      if (both && v > w.PfwP) return false;
      w.PfwQ = v;
      return true;
    case PfwThreshold::P:
      if (both && v < w.PfwQ) return false;
      w.PfwP = v;
      return true;
    case PfwThreshold::S:
      w.PfwS = v;
      return true;
  }
  return false;
}

bool PfwTakeSuggestion(PfwState& w, PfwThreshold which) {
  const bool both = UsesBoth(w.PfwType);
  // Unlike typed values, a suggestion may be 0.
  auto ok = [](double v) { return std::isfinite(v) && v >= 0; };
  switch (which) {
    case PfwThreshold::Q:
      if (!ok(w.PfwSuggQ) || (both && !(w.PfwSuggQ < w.PfwP))) return false;
      w.PfwQ = w.PfwSuggQ;
      return true;
    case PfwThreshold::P:
      if (!ok(w.PfwSuggP) || (both && !(w.PfwSuggP > w.PfwQ))) return false;
      w.PfwP = w.PfwSuggP;
      return true;
    case PfwThreshold::S:
      if (!ok(w.PfwSuggS)) return false;
      w.PfwS = w.PfwSuggS;
      return true;
  }
  return false;
}

std::string PfwFormatValue(const PfwState& w, const ProblemInputs& st, double v,
                           const TLocaleEntry& fmt) {
  if (w.Scale == stCurr && w.Crit >= 1 && w.Crit <= st.Nc) {
    const TCriterion& c = st.Criteria[w.Crit];
    return FormatMoney(v, w.Decs, c.CurrSt, c.CurrFmt, c.NegCurrFmt, fmt);
  }
  return FormatFixed(v, w.Decs, fmt);
}

double PfwGraphExtent(const PfwState& w) {
  double x = 1.1 * w.PfwRange;
  // Relative thresholds are scaled by the minimum. A zero minimum gives a non-finite extent, which
  // the fallback below replaces.
  if (!w.PfwAbs) x /= w.PfwMin;
  // The Gaussian function is drawn out to s; the others to p.
  if (w.PfwType == kPrefGaussian) {
    if (w.PfwS > x) x = w.PfwS;
  } else if (w.PfwP > x) {
    x = w.PfwP;
  }
  if (!std::isfinite(x) || x <= 0) {
    x = 1;
    for (double v : {w.PfwP, w.PfwS})
      if (std::isfinite(v) && v > x) x = v;
  }
  return x;
}

Change ApplyPrefChoice(Store& st, int c, int t, int fn, double q, double p, double s, bool abs) {
  if (!Valid(st, c, t) || fn < kPrefUsual || fn > kPrefGaussian) return Change::Refused();
  for (double v : {q, p, s})
    if (!std::isfinite(v)) return Change::Refused();
  if (ThresholdsCrossed(fn, q, p)) return Change::Refused();
  TPrefParams next = st.Criteria[c].Pref[t];
  next.PrefFn = static_cast<PrefFunction>(fn);
  next.Q = q;
  next.P = p;
  next.S = s;
  next.Abs = abs;
  // An unchanged choice is refused, so no change is reported.
  if (next == st.Criteria[c].Pref[t]) return Change::Refused();
  st.Criteria[c].Pref[t] = next;
  return {ChangeKind::Criterion, c, t};
}

}  // namespace orv
