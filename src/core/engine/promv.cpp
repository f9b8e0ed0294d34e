#include "engine/promv.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

namespace orv {

namespace {

constexpr double kNoIncumbent = 1e25;
// Bound on sum |a_ri| + |b_r| of a row for integer slacks: every slack,
// free-coefficient sum and score then stays exact both as int64 and as a
// double, so the integer search and the reference agree bit for bit.
constexpr double kWholeRowBound = 17592186044416.0;  // 2^44

enum : char { kFree = -1, kZero = 0, kOne = 1 };

void Report(const SelControl& ctl, std::int64_t nodes, bool has, double cost) {
  if (ctl.progress) ctl.progress(nodes, has, has ? -cost : 0.0);
}

bool Stop(const SelControl& ctl, std::int64_t nodes) {
  if (ctl.maxNodes > 0 && nodes >= ctl.maxNodes) return true;
  return ctl.cancel && ctl.cancel->load(std::memory_order_relaxed);
}

// The search over one state array with an undo trail. T is std::int64_t
// (whole coefficients: undo by adding back is exact) or double (undo
// restores the saved values of the rows a fix touched).
template <typename T>
class Search {
 public:
  Search(const SelectionForm& f, const SelControl& ctl) : f_(f), ctl_(ctl) {
    const int n = f.n, R = f.rows;
    state_.assign(n, kFree);
    score_.assign(n, T(0));
    col_.resize(n);
    for (int r = 0; r < R; ++r)
      for (int i = 0; i < n; ++i) {
        const double v = f.a[static_cast<std::size_t>(r) * n + i];
        if (v != 0) col_[i].push_back({r, T(v)});
      }
    s_.resize(R);
    p_.assign(R, T(0));
    for (int r = 0; r < R; ++r) {
      s_[r] = T(f.b[r]);
      for (int i = 0; i < n; ++i) {
        const double v = f.a[static_cast<std::size_t>(r) * n + i];
        if (v > 0) p_[r] += T(v);
      }
    }
    rowA_.resize(static_cast<std::size_t>(R) * n);
    for (std::size_t k = 0; k < rowA_.size(); ++k) rowA_[k] = T(f.a[k]);
  }

  SelResult Run() {
    SelResult res;
    std::int64_t nodes = 0;
    bool stopped = false;
    if (Stop(ctl_, nodes)) {
      stopped = true;
    } else {
      ++nodes;
      int j = Evaluate(0.0, res);
      if (j >= 0) stack_.push_back({j, 0, trail_.size(), 0.0});
    }
    while (!stopped && !stack_.empty()) {
      Frame& fr = stack_.back();
      if (fr.next == 2) {
        stack_.pop_back();
        continue;
      }
      Undo(fr.mark);
      const int var = fr.var;
      const bool one = fr.next == 0;  // child "1" first
      const double z = one ? fr.z + f_.c[var] : fr.z;
      ++fr.next;
      if (ctl_.progress && ctl_.progressEvery > 0 && nodes % ctl_.progressEvery == 0)
        Report(ctl_, nodes, res.hasIncumbent, res.cost);
      if (Stop(ctl_, nodes)) {
        stopped = true;
        break;
      }
      Fix(var, one ? kOne : kZero);
      ++nodes;
      const int j = Evaluate(z, res);
      if (j >= 0) stack_.push_back({j, 0, trail_.size(), z});
    }
    res.nodes = nodes;
    res.status = stopped ? SelStatus::Interrupted
                         : (res.hasIncumbent ? SelStatus::Optimal : SelStatus::Infeasible);
    Report(ctl_, nodes, res.hasIncumbent, res.cost);
    return res;
  }

 private:
  struct Entry {
    int row;
    T a;
  };
  struct Frame {
    int var;    // the branch variable
    int next;   // 0: child "1" next, 1: child "0" next, 2: finished
    std::size_t mark;  // trail size once the node's own fixes were made
    double z;   // the node's cost
  };
  struct Saved {
    int row;
    T s, p;
  };
  struct TrailEntry {
    int var;
    std::size_t saved;  // start of its saved rows (double slacks only)
  };
  static constexpr bool kExactUndo = std::is_same_v<T, double>;

  void Fix(int i, char v) {
    trail_.push_back({i, saved_.size()});
    state_[i] = v;
    for (const Entry& e : col_[i]) {
      if (v == kZero && !(e.a > 0)) continue;
      if constexpr (kExactUndo) saved_.push_back({e.row, s_[e.row], p_[e.row]});
      if (v == kOne) s_[e.row] -= e.a;
      if (e.a > 0) p_[e.row] -= e.a;
    }
  }

  void Undo(std::size_t mark) {
    while (trail_.size() > mark) {
      const TrailEntry t = trail_.back();
      trail_.pop_back();
      if constexpr (kExactUndo) {
        for (std::size_t k = saved_.size(); k > t.saved; --k) {
          const Saved& sv = saved_[k - 1];
          s_[sv.row] = sv.s;
          p_[sv.row] = sv.p;
        }
        saved_.resize(t.saved);
      } else {
        const char v = state_[t.var];
        for (const Entry& e : col_[t.var]) {
          if (v == kOne) s_[e.row] += e.a;
          if (e.a > 0) p_[e.row] += e.a;
        }
      }
      state_[t.var] = kFree;
    }
  }

  // One node: prune, fix, incumbent, closure or the branch variable.
  int Evaluate(double z, SelResult& res) {
    const int n = f_.n, R = f_.rows;
    const double zs = res.hasIncumbent ? res.cost : kNoIncumbent;
    if (z >= zs) return Traced(-1, z);
    for (int i = 0; i < n; ++i)
      if (state_[i] == kFree && z + f_.c[i] > zs) Fix(i, kZero);
    bool positive = false;
    for (int r = 0; r < R && !positive; ++r) positive = s_[r] > 0;
    if (!positive) {
      res.hasIncumbent = true;
      res.cost = z;
      res.y.assign(n, 0);
      for (int i = 0; i < n; ++i) res.y[i] = state_[i] == kOne;
      return Traced(-1, z);
    }
    for (int r = 0; r < R; ++r)
      if (s_[r] - p_[r] > 0) return Traced(-1, z);
    bool any = false;
    for (int i = 0; i < n; ++i)
      if (state_[i] == kFree) {
        score_[i] = T(0);
        any = true;
      }
    if (!any) return Traced(-1, z);
    for (int r = 0; r < R; ++r) {
      const T sr = s_[r];
      if (!(sr > 0)) continue;
      const T* row = rowA_.data() + static_cast<std::size_t>(r) * n;
      for (int i = 0; i < n; ++i) {
        const T d = sr - row[i];
        if (state_[i] == kFree && d > 0) score_[i] += d;
      }
    }
    int best = -1;
    for (int i = 0; i < n; ++i)
      if (state_[i] == kFree && (best < 0 || score_[i] <= score_[best])) best = i;
    return Traced(best, z);
  }

  int Traced(int branch, double z) {
    if (ctl_.trace) ctl_.trace->push_back({branch, z});
    return branch;
  }

  const SelectionForm& f_;
  const SelControl& ctl_;
  std::vector<char> state_;
  std::vector<T> score_, s_, p_, rowA_;
  std::vector<std::vector<Entry>> col_;
  std::vector<Frame> stack_;
  std::vector<TrailEntry> trail_;
  std::vector<Saved> saved_;
};

// The search as first written: a node is its own copy of the states and of
// the fixes made along its path, every sum recomputed from them.
class ReferenceSearch {
 public:
  ReferenceSearch(const SelectionForm& f, const SelControl& ctl) : f_(f), ctl_(ctl) {}

  SelResult Run() {
    Node root;
    root.state.assign(f_.n, kFree);
    bool finished = Visit(root);
    res_.nodes = nodes_;
    res_.status = !finished ? SelStatus::Interrupted
                            : (res_.hasIncumbent ? SelStatus::Optimal : SelStatus::Infeasible);
    Report(ctl_, nodes_, res_.hasIncumbent, res_.cost);
    return res_;
  }

 private:
  struct Node {
    std::vector<char> state;
    std::vector<int> fixes;  // variables in the order they were fixed
  };

  double A(int r, int i) const { return f_.a[static_cast<std::size_t>(r) * f_.n + i]; }

  // false when the search was stopped.
  bool Visit(Node& node) {
    if (nodes_ > 0 && ctl_.progress && ctl_.progressEvery > 0 && nodes_ % ctl_.progressEvery == 0)
      Report(ctl_, nodes_, res_.hasIncumbent, res_.cost);
    if (Stop(ctl_, nodes_)) return false;
    ++nodes_;
    const int n = f_.n, R = f_.rows;
    double z = 0;
    for (int i : node.fixes)
      if (node.state[i] == kOne) z += f_.c[i];
    const double zs = res_.hasIncumbent ? res_.cost : kNoIncumbent;
    if (z >= zs) return Traced(-1, z);
    for (int i = 0; i < n; ++i)
      if (node.state[i] == kFree && z + f_.c[i] > zs) {
        node.state[i] = kZero;
        node.fixes.push_back(i);
      }
    std::vector<double> s(R), p(R, 0.0);
    for (int r = 0; r < R; ++r) {
      s[r] = f_.b[r];
      for (int i = 0; i < n; ++i)
        if (A(r, i) > 0) p[r] += A(r, i);
      for (int i : node.fixes) {
        if (node.state[i] == kOne) s[r] -= A(r, i);
        if (A(r, i) > 0) p[r] -= A(r, i);
      }
    }
    bool positive = false;
    for (int r = 0; r < R; ++r) positive = positive || s[r] > 0;
    if (!positive) {
      res_.hasIncumbent = true;
      res_.cost = z;
      res_.y.assign(n, 0);
      for (int i = 0; i < n; ++i) res_.y[i] = node.state[i] == kOne;
      return Traced(-1, z);
    }
    for (int r = 0; r < R; ++r)
      if (s[r] - p[r] > 0) return Traced(-1, z);
    int best = -1;
    double bestScore = 0;
    for (int j = 0; j < n; ++j) {
      if (node.state[j] != kFree) continue;
      double score = 0;
      for (int r = 0; r < R; ++r)
        if (s[r] > 0 && s[r] - A(r, j) > 0) score += s[r] - A(r, j);
      if (best < 0 || score <= bestScore) {
        best = j;
        bestScore = score;
      }
    }
    Traced(best, z);
    if (best < 0) return true;
    for (char v : {kOne, kZero}) {
      Node child = node;
      child.state[best] = v;
      child.fixes.push_back(best);
      if (!Visit(child)) return false;
    }
    return true;
  }

  bool Traced(int branch, double z) {
    if (ctl_.trace) ctl_.trace->push_back({branch, z});
    return true;
  }

  const SelectionForm& f_;
  const SelControl& ctl_;
  SelResult res_;
  std::int64_t nodes_ = 0;
};

double Phi(const Store& st, int a, int s) {
  if (a < static_cast<int>(st.Phi.size())) return st.Phi[a][s];
  return 0;
}

}  // namespace

SelectionForm BuildSelectionForm(const Store& st, int s) {
  SelectionForm f;
  f.scenario = s;
  f.n = static_cast<int>(st.ActiveActs.size());
  f.actionOf = st.ActiveActs;
  const int n = f.n;
  auto addRow = [&](const TConstraint& k, double sign) {
    for (int i = 0; i < n; ++i) {
      const int a = f.actionOf[i];
      f.a.push_back(a < static_cast<int>(k.A.size()) ? sign * k.A[a] : 0.0);
    }
    f.b.push_back(sign * k.B);
    ++f.rows;
  };
  for (int k = 1; k <= st.NConstraints && k < static_cast<int>(st.Constraints.size()); ++k) {
    const TConstraint& ck = st.Constraints[k];
    if (!ck.Active) continue;
    if (ck.LGE >= 0) addRow(ck, 1.0);
    if (ck.LGE <= 0) addRow(ck, -1.0);
  }
  f.c.resize(n);
  f.complemented.assign(n, 0);
  for (int i = 0; i < n; ++i) {
    f.c[i] = -Phi(st, f.actionOf[i], s);
    if (f.c[i] < 0) {
      f.c[i] = -f.c[i];
      f.complemented[i] = 1;
      for (int r = 0; r < f.rows; ++r) {
        double& v = f.a[static_cast<std::size_t>(r) * n + i];
        v = -v;
        f.b[r] += v;
      }
    }
  }
  f.whole = true;
  for (int r = 0; r < f.rows && f.whole; ++r) {
    double total = std::fabs(f.b[r]);
    bool whole = std::isfinite(f.b[r]) && std::trunc(f.b[r]) == f.b[r];
    for (int i = 0; i < n && whole; ++i) {
      const double v = f.a[static_cast<std::size_t>(r) * n + i];
      whole = std::isfinite(v) && std::trunc(v) == v;
      total += std::fabs(v);
    }
    f.whole = whole && total <= kWholeRowBound;
  }
  return f;
}

SelResult SolveSelection(const SelectionForm& form, const SelControl& control) {
  if (form.whole) return Search<std::int64_t>(form, control).Run();
  return Search<double>(form, control).Run();
}

SelResult SolveSelectionReference(const SelectionForm& form, const SelControl& control) {
  return ReferenceSearch(form, control).Run();
}

std::vector<int> SelectionFromResult(const Store& st, const SelectionForm& form,
                                     const SelResult& result) {
  std::vector<int> x(static_cast<std::size_t>(st.Na) + 1, -1);
  for (int i = 0; i < form.n; ++i) {
    const int a = form.actionOf[i];
    if (a < 1 || a > st.Na) continue;
    int v = 0;
    if (result.hasIncumbent) {
      v = result.y[i] ? 1 : 0;
      if (form.complemented[i]) v = 1 - v;
    }
    x[a] = v;
  }
  return x;
}

bool ConstraintHolds(const TConstraint& k, double lhs) {
  if (k.LGE < 0) return !(lhs > k.B);
  if (k.LGE == 0) return lhs == k.B;
  return !(lhs < k.B);
}

const char* RelationText(int lge) { return lge < 0 ? "<=" : (lge == 0 ? " =" : ">="); }

SelEvaluation EvaluateSelection(const Store& st, const std::vector<int>& x, int s) {
  SelEvaluation e;
  e.lhs.assign(static_cast<std::size_t>(std::max(st.NConstraints, 0)) + 1, 0.0);
  auto selected = [&](int a) { return a < static_cast<int>(x.size()) && x[a] == 1; };
  for (int a : st.ActiveActs)
    if (selected(a)) e.value += Phi(st, a, s);
  for (int k = 1; k <= st.NConstraints && k < static_cast<int>(st.Constraints.size()); ++k) {
    const TConstraint& ck = st.Constraints[k];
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
  SelEvaluation e = EvaluateSelection(st, st.CompareSelection, st.PromVScen);
  st.CompareValue = e.value;
  st.CompareLHS = std::move(e.lhs);
  st.CompareFeasible = e.feasible;
}

void StoreSelection(Store& st, const SelectionForm& form, const SelResult& result) {
  st.PromVScen = form.scenario;
  st.OptimalSelection = SelectionFromResult(st, form, result);
  st.CompareSelection = st.OptimalSelection;
  SelEvaluation e = EvaluateSelection(st, st.OptimalSelection, form.scenario);
  st.OptimalValue = e.value;
  st.OptimalLHS = std::move(e.lhs);
  EvaluateComparison(st);
  st.PromVStatus = static_cast<int>(result.status);
  st.PromVNodes = result.nodes;
  st.PromVDirty = false;
}

SelResult SolveAndStoreSelection(Store& st, int s, const SelControl& control) {
  const SelectionForm form = BuildSelectionForm(st, s);
  SelResult r = SolveSelection(form, control);
  StoreSelection(st, form, r);
  return r;
}

namespace {
constexpr Change kSelection{ChangeKind::Selection};
bool UserConstraint(const Store& st, int k) {
  return k >= 3 && k <= st.NConstraints && k < static_cast<int>(st.Constraints.size());
}
// The same number, bit for bit (a NaN never reaches here).
bool Same(double a, double b) { return a == b && std::signbit(a) == std::signbit(b); }
}  // namespace

Change AddConstraint(Store& st) {
  if (st.NConstraints >= kMaxConstraints || st.NConstraints < 2) return {};
  const int m = st.NConstraints + 1;
  st.Constraints.resize(static_cast<std::size_t>(m) + 1);
  TConstraint& k = st.Constraints[m];
  k = TConstraint{};
  k.Name = "restricci\xC3\xB3n " + std::to_string(m);  // restricción m
  k.Active = true;
  k.LGE = 1;
  st.NConstraints = st.NConstraints2 = m;
  return kSelection;
}

Change DeleteConstraint(Store& st, int k) {
  if (!UserConstraint(st, k)) return {};
  st.Constraints.erase(st.Constraints.begin() + k);
  st.NConstraints = st.NConstraints2 = st.NConstraints - 1;
  return kSelection;
}

Change SetConstraintValue(Store& st, int k, int a, double v) {
  if (!UserConstraint(st, k) || !std::isfinite(v)) return {};
  TConstraint& c = st.Constraints[k];
  if (a < 0 || a > st.Na || a >= static_cast<int>(c.A.size())) return {};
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
  min = std::max(min, 1);
  if (min > n) min = max = n;
  else if (max < min) max = min;
  return StoreMinMax(st, min, max);
}

Change SetSelectionMax(Store& st, int max) {
  if (st.Constraints.size() < 3) return {};
  int min = Rounded(st.Constraints[1].B);
  if (max < 1) min = max = 1;
  else if (max < min) min = max;
  return StoreMinMax(st, min, max);
}

}  // namespace orv
