/*
 * Solves the PROMETHEE V selection in three stages. BuildSelectionForm copies the active action
 * ids, their net flows in one scenario and the active constraints into a form. SolveSelection
 * turns each row into integer or scaled coefficients and loads a 0-1 model into CLP/CBC, whose
 * event handlers poll one shared Watch for a cancel or the time limit; it then re-checks the
 * solver's best selection against the form's own rows. StoreSelection writes that selection and
 * its evaluation into the store. A process-wide timed mutex lets only one CBC run proceed at a
 * time, and the constraint edits below each return a Selection change or refuse.
 */
#include "engine/promv.h"

#include <CbcEventHandler.hpp>
#include <CbcModel.hpp>
#include <CbcSolver.hpp>
#include <ClpEventHandler.hpp>
#include <CoinPackedMatrix.hpp>
#include <OsiClpSolverInterface.hpp>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <mutex>

namespace orv {

namespace {

// An action id beyond the Phi table counts as a net flow of 0.
double Phi(const Store& st, int a, int s) {
  if (a < static_cast<int>(st.Phi.size())) return st.Phi[a][s];
  return 0;
}

// What the solve is told to stop by: the cancel flag or the time limit.
class Watch {
 public:
  // The clock starts at construction, so the time limit also counts the wait for the solver lock.
  // lastReport_ starts equal to start_, so the first non-final report comes no sooner than 100 ms
  // in.
  explicit Watch(const SelOptions& o) : o_(o), start_(Clock::now()), lastReport_(start_) {}
  // Stopping is sticky: once the cancel flag or the limit has been seen, later calls return true
  // without reading them again, so the handlers and the final status all agree.
  bool Stop() {
    if (stopped_) return true;
    if (o_.cancel && o_.cancel->load(std::memory_order_relaxed)) stopped_ = true;
    else if (o_.timeLimit > 0 && Seconds() >= o_.timeLimit) stopped_ = true;
    return stopped_;
  }
  bool Stopped() const { return stopped_; }
  double Seconds() const { return std::chrono::duration<double>(Clock::now() - start_).count(); }
  // Progress at most every 100 ms, or now when final.
  void Report(const SelProgress& p, bool final) {
    if (!o_.progress) return;
    const auto now = Clock::now();
    if (!final && now - lastReport_ < std::chrono::milliseconds(100)) return;
    lastReport_ = now;
    o_.progress(p);
  }
  bool WantsProgress() const { return static_cast<bool>(o_.progress); }
  double TimeLimit() const { return o_.timeLimit; }

 private:
  using Clock = std::chrono::steady_clock;
  // Held by reference, so the options must outlive the Watch; in SolveSelection both live for the
  // whole call.
  const SelOptions& o_;
  Clock::time_point start_, lastReport_;
  bool stopped_ = false;
};

// Stops a simplex run between two iterations; the LP of a node, the root's
// cut rounds and the heuristics all pass here.
class LpWatch : public ClpEventHandler {
 public:
  explicit LpWatch(Watch* w) : w_(w) {}
  // The watch is polled at the end of each simplex iteration: 5 is returned once it has stopped,
  // and -1 otherwise. clone copies only the pointer, so every copy polls the same Watch.
  int event(Event which) override {
    if (which == endOfIteration && w_->Stop()) return 5;
    return -1;
  }
  ClpEventHandler* clone() const override { return new LpWatch(*this); }

 private:
  Watch* w_;
};

// Stops the branch and bound between two nodes and reports its progress.
class TreeWatch : public CbcEventHandler {
 public:
  explicit TreeWatch(Watch* w) : w_(w) {}
  CbcAction event(CbcEvent which) override {
    // Progress is offered on every event and throttled by Report, but stop is only returned at the
    // listed events.
    if (w_->WantsProgress() && model_) w_->Report(ProgressOf(*model_), false);
    if ((which == node || which == treeStatus || which == heuristicPass ||
         which == afterHeuristic || which == generatedCuts) &&
        w_->Stop())
      return stop;
    return noAction;
  }
  CbcEventHandler* clone() const override { return new TreeWatch(*this); }

  // CBC minimises the negated flows.
  static SelProgress ProgressOf(const CbcModel& m) {
    SelProgress p;
    p.nodes = m.getNodeCount();
    p.hasBest = m.bestSolution() != nullptr;
    // The objective is negated back into a sum of flows: an objective of -3.5 reports best 3.5. A
    // bound of magnitude 1e30 or more is treated as no bound.
    if (p.hasBest) p.best = -m.getObjValue();
    const double bound = m.getBestPossibleObjValue();
    p.hasBound = std::isfinite(bound) && std::fabs(bound) < 1e30;
    if (p.hasBound) p.bound = -bound;
    return p;
  }

 private:
  Watch* w_;
};

// The row's coefficients times 10^k when that makes them whole for some k
// in 0..6 (amounts in tenths or cents), with the bounds of its sum rounded
// inwards: an integer row is met exactly by the solver's tolerances.
bool WholeRow(const SelectionRow& r, std::vector<double>& out, double& lo, double& up) {
  // Example: coefficients 1.25 and 3 with b = 10.5. At k = 0 and k = 1 the coefficient 1.25 is not
  // whole (1.25, 12.5); k = 2 gives 125, 300 and b = 1050. kLimit keeps every scaled value far
  // below 2^53, where doubles still hold whole numbers exactly.
  constexpr double kLimit = 1e12;
  double scale = 1;
  for (int k = 0; k <= 6; ++k, scale *= 10) {
    bool whole = true;
    out.resize(r.a.size());
    for (std::size_t i = 0; i < r.a.size() && whole; ++i) {
      const double v = r.a[i] * scale, w = std::nearbyint(v);
      // The relative test accepts products such as 0.1 * 10 that miss the whole number by one
      // rounding step.
      whole = std::fabs(v - w) <= 1e-9 * std::max(1.0, std::fabs(v)) && std::fabs(w) <= kLimit;
      out[i] = w;
    }
    // b itself need not be whole. Rounding inwards keeps the same integer sums: b = 7.5 under ">="
    // gives lo = 8, and an integer sum of at least 7.5 is at least 8.
    if (!whole || !(std::fabs(r.b * scale) <= kLimit)) continue;
    const double b = r.b * scale, tol = r.tol * scale;
    lo = r.lge >= 0 ? std::ceil(b - tol) : -COIN_DBL_MAX;
    up = r.lge <= 0 ? std::floor(b + tol) : COIN_DBL_MAX;
    return true;
  }
  return false;
}

// Any other row divided by its largest magnitude, its bounds widened by the
// tolerance.
void ScaledRow(const SelectionRow& r, std::vector<double>& out, double& lo, double& up) {
  // m includes |b|. Example: a = {2, 4}, b = 8 gives m = 8, coefficients 0.25 and 0.5, and bounds
  // around 1 widened by tol / 8. An all-zero row keeps m = 1 to avoid dividing by zero.
  double m = std::fabs(r.b);
  for (double v : r.a) m = std::max(m, std::fabs(v));
  if (m == 0) m = 1;
  out.resize(r.a.size());
  for (std::size_t i = 0; i < r.a.size(); ++i) out[i] = r.a[i] / m;
  lo = r.lge >= 0 ? (r.b - r.tol) / m : -COIN_DBL_MAX;
  up = r.lge <= 0 ? (r.b + r.tol) / m : COIN_DBL_MAX;
}

// Uses the unscaled coefficients and RowHolds, so the solver's answer is judged by the same rule
// as EvaluateSelection rather than by the scaled model.
bool Feasible(const SelectionForm& f, const std::vector<char>& x) {
  for (const SelectionRow& r : f.rows) {
    double lhs = 0;
    for (int i = 0; i < f.n; ++i)
      if (x[i]) lhs += r.a[i];
    if (!RowHolds(r.lge, lhs, r.b, r.tol)) return false;
  }
  return true;
}

// Among optima of equal value the one without needless actions of flow 0.
void DropZeroFlows(const SelectionForm& f, std::vector<char>& x) {
  // Actions are tried in variable order, and each is dropped only if the rows still hold without
  // it, so the value never changes but the result can depend on that order.
  for (int i = 0; i < f.n; ++i) {
    if (!x[i] || f.phi[i] != 0) continue;
    x[i] = 0;
    if (!Feasible(f, x)) x[i] = 1;
  }
}

// The value is summed from phi over the returned x, not taken from the solver's objective.
void Finish(const SelectionForm& f, SelResult& r) {
  r.value = 0;
  for (int i = 0; i < f.n; ++i)
    if (r.x[i]) r.value += f.phi[i];
}

// The CBC command line parser keeps global state: one solve at a time.
std::timed_mutex& SolverLock() {
  // A function-local static, initialised once even when several threads call at the same time.
  static std::timed_mutex m;
  return m;
}

std::string Number(double v) {
  char buf[64];
  // %.17g gives enough digits that the text passed to CBC reads back as the same double.
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

}  // namespace

SelectionForm BuildSelectionForm(const Store& st, int s) {
  SelectionForm f;
  f.scenario = s;
  f.n = static_cast<int>(st.ActiveActs.size());
  f.actionOf = st.ActiveActs;
  f.phi.resize(f.n);
  for (int i = 0; i < f.n; ++i) f.phi[i] = Phi(st, f.actionOf[i], s);
  // Constraints are read only up to NConstraints and within the vector's size; an action beyond a
  // constraint's A gets coefficient 0.
  for (int k = 1; k <= st.NConstraints && k < static_cast<int>(st.Constraints.size()); ++k) {
    const TConstraint& ck = st.Constraints[k];
    if (!ck.Active) continue;
    SelectionRow r;
    r.constraint = k;
    r.lge = ck.LGE < 0 ? -1 : (ck.LGE > 0 ? 1 : 0);
    r.a.resize(f.n);
    for (int i = 0; i < f.n; ++i) {
      const int a = f.actionOf[i];
      r.a[i] = a < static_cast<int>(ck.A.size()) ? ck.A[a] : 0.0;
    }
    r.b = ck.B;
    r.tol = ConstraintTolerance(ck);
    f.rows.push_back(std::move(r));
  }
  return f;
}

SelResult SolveSelection(const SelectionForm& f, const SelOptions& options) {
  Watch watch(options);
  SelResult res;
  res.x.assign(f.n, 0);
  auto finalReport = [&] {
    SelProgress p;
    p.nodes = res.nodes;
    p.hasBest = res.hasIncumbent;
    p.best = res.value;
    p.hasBound = res.hasBound;
    p.bound = res.bound;
    watch.Report(p, true);
  };
  // A stop before any work returns Interrupted with an all-zero x and no incumbent.
  if (watch.Stop()) {
    res.status = SelStatus::Interrupted;
    finalReport();
    return res;
  }
  // No variable, or no row: nothing for the solver to do.
  if (f.n == 0 || f.rows.empty()) {
    // With no rows, taking every action of positive flow is optimal. With n == 0 the empty
    // selection is still checked, so a ">= 1" row makes the result Infeasible.
    for (int i = 0; i < f.n; ++i) res.x[i] = f.phi[i] > 0;
    res.hasIncumbent = Feasible(f, res.x);
    res.status = res.hasIncumbent ? SelStatus::Optimal : SelStatus::Infeasible;
    if (!res.hasIncumbent) res.x.assign(f.n, 0);
    Finish(f, res);
    res.hasBound = res.hasIncumbent;
    res.bound = res.value;
    finalReport();
    return res;
  }

  // The lock is retried every 20 ms, so a cancel or the time limit still ends the wait while
  // another solve holds it.
  std::unique_lock<std::timed_mutex> lock(SolverLock(), std::defer_lock);
  while (!lock.try_lock_for(std::chrono::milliseconds(20)))
    if (watch.Stop()) {
      res.status = SelStatus::Interrupted;
      finalReport();
      return res;
    }

  const int n = f.n;
  CoinPackedMatrix matrix(false, 0, 0);
  matrix.reserve(static_cast<int>(f.rows.size()), static_cast<CoinBigIndex>(n * f.rows.size()));
  std::vector<double> rowLo, rowUp, coef;
  std::vector<int> index;
  double sumAbs = 0;
  for (double p : f.phi) sumAbs += std::fabs(p);
  for (const SelectionRow& r : f.rows) {
    double lo = 0, up = 0;
    if (!WholeRow(r, coef, lo, up)) ScaledRow(r, coef, lo, up);
    index.clear();
    std::vector<double> nz;
    // Zero coefficients are left out, so the matrix stays sparse.
    for (int i = 0; i < n; ++i)
      if (coef[i] != 0) {
        index.push_back(i);
        nz.push_back(coef[i]);
      }
    matrix.appendRow(static_cast<int>(index.size()), index.data(), nz.data());
    rowLo.push_back(lo);
    rowUp.push_back(up);
  }
  // Bounds 0..1 together with setInteger make every variable binary; the costs are negated because
  // CBC minimises.
  std::vector<double> colLo(n, 0.0), colUp(n, 1.0), cost(n);
  for (int i = 0; i < n; ++i) cost[i] = -f.phi[i];

  OsiClpSolverInterface lp;
  lp.messageHandler()->setLogLevel(0);
  lp.loadProblem(matrix, colLo.data(), colUp.data(), cost.data(), rowLo.data(), rowUp.data());
  for (int i = 0; i < n; ++i) lp.setInteger(i);
  LpWatch lpWatch(&watch);
  lp.getModelPtr()->passInEventHandler(&lpWatch);

  CbcModel model(lp);
  TreeWatch treeWatch(&watch);
  model.passInEventHandler(&treeWatch);
  CbcSolverUsefulData data;
  data.noPrinting_ = true;
  data.useSignalHandler_ = false;  // Ctrl+C belongs to the program
  // CbcMain0 sets the model's defaults before CbcMain1 reads the argument list; both run under the
  // lock.
  CbcMain0(model, data);
  // Gaps far below any difference of flows a user could mean; the cut
  // rounds' preprocessing only costs time on these problems.
  const std::string gap = Number(1e-9 * std::max(1.0, sumAbs));
  std::vector<std::string> args = {"orvanta", "-log", "0", "-ratio", "0", "-allow", gap,
                                   "-increment", gap, "-preprocess", "off", "-timeMode",
                                   "elapsed"};
  if (options.timeLimit > 0) {
    args.push_back("-sec");
    // One second past the limit, so the watch normally ends the search first.
    args.push_back(Number(options.timeLimit + 1));  // a backstop: the watch stops first
  }
  args.push_back("-solve");
  args.push_back("-quit");
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  // Checked once more, so a stop during setup skips the search; the model is then read back with
  // no solution.
  if (!watch.Stop()) CbcMain1(static_cast<int>(argv.size()), argv.data(), model, nullptr, data);

  res.nodes = model.getNodeCount();
  if (const double* best = model.bestSolution()) {
    // Values are rounded at 0.5. If the re-check against the form fails, x is cleared below and no
    // incumbent is reported.
    for (int i = 0; i < n; ++i) res.x[i] = best[i] > 0.5;
    DropZeroFlows(f, res.x);
    res.hasIncumbent = Feasible(f, res.x);
  }
  if (!res.hasIncumbent) res.x.assign(n, 0);
  Finish(f, res);
  const bool stopped = watch.Stopped();
  // Optimal needs no stop, an incumbent and the solver's proof; a stop anywhere gives Interrupted
  // even when the solver finished.
  if (!stopped && res.hasIncumbent && model.isProvenOptimal()) {
    res.status = SelStatus::Optimal;
  } else if (!stopped && !res.hasIncumbent && model.isProvenInfeasible()) {
    res.status = SelStatus::Infeasible;
  } else {
    res.status = SelStatus::Interrupted;
  }
  const double bound = model.getBestPossibleObjValue();
  if (res.status == SelStatus::Optimal) {
    res.hasBound = true;
    res.bound = res.value;
  } else if (res.status == SelStatus::Interrupted && std::isfinite(bound) &&
             std::fabs(bound) < 1e30) {
    res.hasBound = true;
    // The reported bound is never below the incumbent's value.
    res.bound = std::max(-bound, res.value);
  }
  finalReport();
  return res;
}

std::vector<int> SelectionFromResult(const Store& st, const SelectionForm& form,
                                     const SelResult& result) {
  // Indexed by action id 0..Na. Index 0 and every action missing from the form stay -1.
  std::vector<int> x(static_cast<std::size_t>(st.Na) + 1, -1);
  for (int i = 0; i < form.n; ++i) {
    const int a = form.actionOf[i];
    if (a < 1 || a > st.Na) continue;
    x[a] = result.hasIncumbent && result.x[i] ? 1 : 0;
  }
  return x;
}

// Example: A = {0, 3, -5} and B = 2 give m = 5 and tol = 5e-9.
double ConstraintTolerance(const TConstraint& k) {
  double m = std::fabs(k.B);
  for (double v : k.A) m = std::max(m, std::fabs(v));
  return 1e-9 * m;
}

bool RowHolds(int lge, double lhs, double b, double tol) {
  if (lge < 0) return !(lhs > b + tol);
  if (lge == 0) return std::fabs(lhs - b) <= tol;
  return !(lhs < b - tol);
}

bool ConstraintHolds(const TConstraint& k, double lhs) {
  return RowHolds(k.LGE, lhs, k.B, ConstraintTolerance(k));
}

const char* RelationText(int lge) { return lge < 0 ? "<=" : (lge == 0 ? " =" : ">="); }

SelEvaluation EvaluateSelection(const Store& st, const std::vector<int>& x, int s) {
  SelEvaluation e;
  e.lhs.assign(static_cast<std::size_t>(std::max(st.NConstraints, 0)) + 1, 0.0);
  // Only x[a] == 1 counts as selected; ids beyond x count as not selected.
  auto selected = [&](int a) { return a < static_cast<int>(x.size()) && x[a] == 1; };
  for (int a : st.ActiveActs)
    if (selected(a)) e.value += Phi(st, a, s);
  for (int k = 1; k <= st.NConstraints && k < static_cast<int>(st.Constraints.size()); ++k) {
    const TConstraint& ck = st.Constraints[k];
    // Inactive constraints keep lhs 0 and never affect feasibility.
    if (!ck.Active) continue;
    double lhs = 0;
    for (int a : st.ActiveActs)
      if (selected(a) && a < static_cast<int>(ck.A.size())) lhs += ck.A[a];
    e.lhs[k] = lhs;
    if (!ConstraintHolds(ck, lhs)) e.feasible = false;
  }
  return e;
}

void EvaluateComparison(Store& st) {
  // Evaluated in PromVScen, the scenario of the last stored solve.
  SelEvaluation e = EvaluateSelection(st, st.CompareSelection, st.PromVScen);
  st.CompareValue = e.value;
  st.CompareLHS = std::move(e.lhs);
  st.CompareFeasible = e.feasible;
}

void StoreSelection(Store& st, const SelectionForm& form, const SelResult& result) {
  st.PromVScen = form.scenario;
  st.OptimalSelection = SelectionFromResult(st, form, result);
  // The comparison starts as a copy of the optimum, so right after a solve both evaluations are
  // equal.
  st.CompareSelection = st.OptimalSelection;
  SelEvaluation e = EvaluateSelection(st, st.OptimalSelection, form.scenario);
  st.OptimalValue = e.value;
  st.OptimalLHS = std::move(e.lhs);
  EvaluateComparison(st);
  st.PromVStatus = static_cast<int>(result.status);
  st.PromVNodes = result.nodes;
  st.PromVDirty = false;
}

SelResult SolveAndStoreSelection(Store& st, int s, const SelOptions& options) {
  const SelectionForm form = BuildSelectionForm(st, s);
  SelResult r = SolveSelection(form, options);
  StoreSelection(st, form, r);
  return r;
}

namespace {
constexpr Change kSelection{ChangeKind::Selection};
bool UserConstraint(const Store& st, int k) {
  // Constraints 1 and 2 hold the cardinality bounds and are changed only through SetSelectionMin
  // and SetSelectionMax.
  return k >= 3 && k <= st.NConstraints && k < static_cast<int>(st.Constraints.size());
}
// The same number, bit for bit (a NaN never reaches here).
bool Same(double a, double b) { return a == b && std::signbit(a) == std::signbit(b); }
}  // namespace

Change AddConstraint(Store& st) {
  // Requires both cardinality constraints to exist and refuses beyond kMaxConstraints.
  if (st.NConstraints >= kMaxConstraints || st.NConstraints < 2) return {};
  const int m = st.NConstraints + 1;
  // Index 0 of Constraints is unused, hence m + 1 entries.
  st.Constraints.resize(static_cast<std::size_t>(m) + 1);
  TConstraint& k = st.Constraints[m];
  k = TConstraint{};
  k.Name = "restricci\xC3\xB3n " + std::to_string(m);  // restricción m
  k.Active = true;
  k.LGE = 1;
  // NConstraints2 is kept equal to NConstraints on every add and delete.
  st.NConstraints = st.NConstraints2 = m;
  return kSelection;
}

Change DeleteConstraint(Store& st, int k) {
  if (!UserConstraint(st, k)) return {};
  // Every later constraint moves down one index.
  st.Constraints.erase(st.Constraints.begin() + k);
  st.NConstraints = st.NConstraints2 = st.NConstraints - 1;
  return kSelection;
}

Change SetConstraintValue(Store& st, int k, int a, double v) {
  if (!UserConstraint(st, k) || !std::isfinite(v)) return {};
  TConstraint& c = st.Constraints[k];
  if (a < 0 || a > st.Na || a >= static_cast<int>(c.A.size())) return {};
  // a = 0 addresses the right-hand side; action ids start at 1.
  double& field = a ? c.A[a] : c.B;
  if (Same(field, v)) return {};
  field = v;
  return kSelection;
}

Change SetConstraintRelation(Store& st, int k, int lge) {
  if (!UserConstraint(st, k) || lge < -1 || lge > 1 || st.Constraints[k].LGE == lge) return {};
  st.Constraints[k].LGE = lge;
  return kSelection;
}

Change SetConstraintActive(Store& st, int k, bool active) {
  if (!UserConstraint(st, k) || st.Constraints[k].Active == active) return {};
  st.Constraints[k].Active = active;
  return kSelection;
}

Change SetConstraintTexts(Store& st, int k, const ConstraintTexts& texts) {
  if (!UserConstraint(st, k)) return {};
  TConstraint& c = st.Constraints[k];
  // Active is compared too, so this call alone can switch a constraint on or off.
  if (c.Name == texts.Name && c.Short == texts.Short && c.Desc == texts.Desc &&
      c.Active == texts.Active)
    return {};
  c.Name = texts.Name;
  c.Short = texts.Short;
  c.Desc = texts.Desc;
  c.Active = texts.Active;
  return kSelection;
}

namespace {
Change StoreMinMax(Store& st, int min, int max) {
  if (st.NConstraints < 2 || st.Constraints.size() < 3) return {};
  // The int bounds are compared as doubles with the stored right-hand sides.
  if (Same(st.Constraints[1].B, min) && Same(st.Constraints[2].B, max)) return {};
  st.Constraints[1].B = min;
  st.Constraints[2].B = max;
  return kSelection;
}
int Rounded(double v) { return static_cast<int>(std::nearbyint(v)); }
}  // namespace

Change SetSelectionMin(Store& st, int min) {
  if (st.Constraints.size() < 3) return {};
  const int n = st.NaActive;
  int max = Rounded(st.Constraints[2].B);
  // Example with 5 active actions and max 3: min 4 raises max to 4; min 9 sets both to 5; min 0
  // becomes 1.
  min = std::max(min, 1);
  if (min > n) min = max = n;
  else if (max < min) max = min;
  return StoreMinMax(st, min, max);
}

Change SetSelectionMax(Store& st, int max) {
  if (st.Constraints.size() < 3) return {};
  int min = Rounded(st.Constraints[1].B);
  // A max below 1 sets both bounds to 1; a max below min pulls min down to it.
  if (max < 1) min = max = 1;
  else if (max < min) min = max;
  return StoreMinMax(st, min, max);
}

}  // namespace orv
