// PROMETHEE computation over the store: preference functions, unicriterion
// flows and statistics, sorting profiles, dimensions, multicriteria flows,
// rankings, performance values and the full recomputation after a change.
#pragma once

#include "model/store.h"

namespace orv {

// Preference functions of a deviation x >= 0.
double PrefLevel(double x, double q, double p);
double PrefLinear(double x, double q, double p);
double PrefGauss(double x, double s);
// The thresholds a function reads: Q indifference, P preference, S Gaussian.
constexpr bool UsesQ(int fn) { return fn == kPrefUShape || fn == kPrefLevel || fn == kPrefLinear; }
constexpr bool UsesP(int fn) { return fn == kPrefVShape || fn == kPrefLevel || fn == kPrefLinear; }
constexpr bool UsesS(int fn) { return fn == kPrefGaussian; }
// Level and Linear read both Q and P and need Q <= P. An edit never leaves
// Q above P; a file may still hold it, and is computed as it stands.
constexpr bool ThresholdsCrossed(int fn, double q, double p) {
  return UsesQ(fn) && UsesP(fn) && q > p;
}
// Preference degree of a (possibly relative) deviation x under parameters t.
double PrefDegree(const TPrefParams& t, double x);

// Unicriterion flows of criterion c in scenario s (1..Ns); s = 0 does nothing.
void ComputeUniFlows(Store& st, int c, int s);
// The same results by comparing every pair of actions; the reference the
// fast path is checked and measured against.
void ComputeUniFlowsPairwise(Store& st, int c, int s);
// Statistics of criterion c in scenario s, or over all scenarios when s = 0.
void ComputeStats(Store& st, int c, int s);

// IsProfile, ProfileActs, NProfiles from the classes and the active actions.
void RebuildProfiles(Store& st);
// RebuildActive then RebuildProfiles: what the unicriterion flows read. Run it
// before ComputeUniFlows whenever activity, categories or classes may have
// changed (Compute and ComputeAfterUniFlows run it themselves).
void PrepareForUniFlows(Store& st);
// The dimensions, their weights and flows. With onlyCrit > 0 only the flows
// of that criterion's dimension are written again: the caller knows that
// nothing else a dimension's flows read has changed since the last run.
void ComputeDims(Store& st, int onlyCrit = 0);
void ComputeMultiFlows(Store& st, int s);
void ComputeRanking(Store& st, int s);
void ComputePerformance(Store& st);

// Full computation after a change. whichCrit < 0: every criterion, 0: none,
// c > 0: criterion c. whichSc <= 0: every scenario, s > 0: scenario s.
// Rebuilds the active lists and the sorting profiles first, then the
// statistics and unicriterion flows of the range, dimensions, performance,
// flows and rankings of the scenario range and of the aggregate, the sorting
// of the sortable actions (ComputeSort), RefOrder; clears the change flags.
void Compute(Store& st, int whichCrit, int whichSc);

// The recomputation after a new adviser choice (AdvAction, AdvCategory),
// from a store whose results are those of its inputs before the choice: only
// the adviser flows depend on it, so the adviser flows of every criterion and
// scenario, then Compute(0, -1). Leaves what Compute(-1, -1) would, bit for
// bit, in a fraction of the time.
void ComputeAdviser(Store& st);

// Whether Compute(st, whichCrit, whichSc) may take more than about 100 ms on
// a desktop: criteria whose unicriterion flows stay pairwise (the Gaussian
// function with relative thresholds) at thousands of active actions.
bool ComputeTakesLong(const Store& st, int whichCrit, int whichSc);

// Moves into st what Compute wrote into computed, a copy of st made before
// the computation: every result table, the flows in the cells, the criteria's
// statistics and dimension ids. The problem itself (records, evaluations,
// settings) and the session state of st are left alone. False, with st
// unchanged, when the copy's counts differ from st's.
bool TakeResults(Store& st, Store&& computed);

// What reading a file, creating a problem and the structural edits run after
// the unicriterion flows: profiles, dimensions, performance, flows and
// rankings of every scenario index, sorting, RefOrder.
void ComputeAfterUniFlows(Store& st);

}  // namespace orv
