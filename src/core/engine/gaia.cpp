/*
 * Builds the GAIA plane for a request. GaiaVariables picks the ranked actions and the variables
 * and fills X column by column. ComputeGAIA then decomposes X, fills the 1-based result vectors,
 * projects the actions on up to three axes, and sets the radius and availability. The
 * decomposition takes one of three routes: threshold Jacobi on A = X^T X / n, Eigen's self-adjoint
 * solver on that same matrix, or the n x n matrix X X^T / n when there are fewer actions than
 * variables. ComputeStick reads the axes and Vars already stored in the result, so it runs last.
 */
#include "engine/gaia.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include <Eigen/Eigenvalues>

#include "engine/engine_util.h"

namespace orv {

namespace {

// A level that still rotates after this many sweeps is not converging (NaN or
// overflow somewhere); converging levels stop after a handful.
constexpr int kMaxSweepsPerLevel = 60;

// Below this share of the largest eigenvalue an eigenvector of the actions'
// matrix is noise, and X^T u has no direction of its own.
constexpr double kNullEigenShare = 1e-12;

// Rotates the pair (l, k), l < k, of the symmetric matrix a (both triangles
// kept) and the eigenvector rows l and k of v.
void Rotate(double* a, double* v, std::size_t m, std::size_t l, std::size_t k) {
  double* rl = a + l * m;
  double* rk = a + k * m;
  const double all = rl[l], akk = rk[k], alk = rl[k];
  // x and y set the angle θ that zeroes a[l][k]. Here y is sin 2θ and cos 2θ = |x| / hypot(alk, x)
  // ≥ 0. With all = akk and alk = 1, x is 0 and y is -1, so sn = -0.7071 and cs = 0.7071, a 45°
  // turn.
  const double x = (all - akk) / 2;
  double y = -alk / std::hypot(alk, x);
  if (x < 0) y = -y;
  // 1 - y^2 may round below 0 when |y| is 1.
  const double sn = y / std::sqrt(2 * (1 + std::sqrt(std::max(0.0, 1 - y * y))));
  // sn above is sin θ, from sin θ = sin 2θ / (2 cos θ) with 2 cos θ = sqrt(2(1 + cos 2θ)). cs is
  // then the positive cosine, so 2 sn cs equals y.
  const double cs = std::sqrt(1 - sn * sn);

  // Rows l and k over every column; the 2 x 2 block is set afterwards.
  for (std::size_t i = 0; i < m; ++i) {
    const double ail = rl[i], aik = rk[i];
    rl[i] = ail * cs - aik * sn;
    rk[i] = ail * sn + aik * cs;
  }
  // Mirrors the new rows into columns l and k so both triangles agree for the next rotation's
  // reads. The four 2 x 2 cells written here hold mixed values and are replaced below from the
  // saved all, akk and alk.
  for (std::size_t i = 0; i < m; ++i) {
    a[i * m + l] = rl[i];
    a[i * m + k] = rk[i];
  }
  const double t = 2 * alk * sn * cs;
  rl[l] = all * cs * cs + akk * sn * sn - t;
  rk[k] = all * sn * sn + akk * cs * cs + t;
  // For the chosen angle this off-diagonal pair is zero in exact arithmetic; only roundoff
  // remains.
  rl[k] = rk[l] = (all - akk) * sn * cs + alk * (cs * cs - sn * sn);

  // v starts as the identity, and turning its rows keeps each eigenvector as a row, so row i pairs
  // with diagonal entry i.
  double* vl = v + l * m;
  double* vk = v + k * m;
  for (std::size_t i = 0; i < m; ++i) {
    const double ril = vl[i], rik = vk[i];
    vl[i] = ril * cs - rik * sn;
    vk[i] = ril * sn + rik * cs;
  }
}

double Dot(const double* p, const double* q, std::size_t n) {
  double s = 0;
  for (std::size_t i = 0; i < n; ++i) s += p[i] * q[i];
  return s;
}

// Scales v to unit length; false when it has none.
bool Normalise(std::vector<double>& v) {
  const double len = std::sqrt(Dot(v.data(), v.data(), v.size()));
  // The negated test also rejects a NaN length.
  if (!(len > 0) || !std::isfinite(len)) return false;
  for (double& e : v) e /= len;
  return true;
}

// Removes from v its components along the (unit) axes.
void Orthogonalise(std::vector<double>& v, const std::vector<std::vector<double>>& axes) {
  // One projection per axis is enough only when the axes are unit length and mutually orthogonal.
  for (const auto& p : axes) {
    const double c = Dot(v.data(), p.data(), v.size());
    for (std::size_t i = 0; i < v.size(); ++i) v[i] -= c * p[i];
  }
}

// A unit vector orthogonal to the axes, from the first basis vector that
// keeps a fair part of its length.
std::vector<double> CompleteBasis(const std::vector<std::vector<double>>& axes, std::size_t m) {
  std::vector<double> v(m, 0.0);
  for (std::size_t e = 0; e < m; ++e) {
    std::fill(v.begin(), v.end(), 0.0);
    v[e] = 1;
    Orthogonalise(v, axes);
    // A second pass removes what roundoff left after the first.
    Orthogonalise(v, axes);
    // A squared length above 0.25 means more than half of the unit length survived. For example,
    // with axes e0 and e1 in three dimensions, e0 and e1 vanish and e2 is returned.
    if (Dot(v.data(), v.data(), m) > 0.25 && Normalise(v)) return v;
  }
  // No basis vector qualified, so the caller gets the zero vector.
  std::fill(v.begin(), v.end(), 0.0);
  return v;
}

// Eigenvalues in decreasing order and the eigenvectors (row i for value i)
// of a symmetric m x m row-major matrix.
struct SymEigen {
  std::vector<double> Values;
  std::vector<double> Vecs;
  // False when the solver reports failure or a Jacobi level hit its sweep cap.
  bool Converged = true;
};

// a is taken by value because the Jacobi route overwrites it.
SymEigen SolveSymmetric(std::vector<double> a, int m, bool jacobi) {
  const std::size_t M = static_cast<std::size_t>(m);
  SymEigen e;
  e.Values.resize(M);
  if (jacobi) {
    JacobiOutput jo = EigenJacobi(a, m);
    // EigenJacobi leaves the eigenvalues, already sorted, on the diagonal.
    for (std::size_t i = 0; i < M; ++i) e.Values[i] = a[i * M + i];
    e.Vecs = std::move(jo.Vecs);
    e.Converged = jo.Converged;
    return e;
  }
  // Eigen reads the row-major buffer as column-major, which is the transpose; for a symmetric
  // matrix that is the same matrix.
  const Eigen::Map<const Eigen::MatrixXd> am(a.data(), m, m);
  Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd> es(am);
  e.Converged = es.info() == Eigen::Success;
  e.Vecs.resize(M * M);
  // The solver sorts upwards.
  for (std::size_t i = 0; i < M; ++i) {
    // c walks the solver's columns from the last: for m = 3, i = 0 reads column 2.
    const Eigen::Index c = m - 1 - static_cast<Eigen::Index>(i);
    e.Values[i] = es.eigenvalues()(c);
    // The solver returns eigenvectors as columns; they are copied into rows to match the Jacobi
    // layout.
    for (std::size_t j = 0; j < M; ++j) e.Vecs[i * M + j] = es.eigenvectors()(static_cast<Eigen::Index>(j), c);
  }
  return e;
}

// Eigenvalues (m, descending) and the first three unit axes (m components
// each) of X^T X / n.
struct Decomposition {
  // On the actions route, entries from n onward stay zero.
  std::vector<double> Eigen;
  std::vector<std::vector<double>> Axes;
  bool Converged = true;
};

Decomposition DecomposeVariables(const GaiaData& x, bool jacobi) {
  const int m = x.m();
  const std::size_t M = static_cast<std::size_t>(m);
  Decomposition d;
  std::vector<double> a = BuildGaiaMatrix(x);
  d.Eigen.resize(M);
  if (m < 2) {
    // Nothing to rotate: the identity axis, and no share of information.
    if (m == 1) {
      // A 1 x 1 matrix is its own eigenvalue: the mean square of the single column.
      d.Eigen[0] = a[0];
      d.Axes.push_back({1.0});
    }
    // m = 0 leaves Eigen empty and no axes; ComputeGAIA returns before decomposing in that case.
    return d;
  }
  SymEigen e = SolveSymmetric(std::move(a), m, jacobi);
  d.Converged = e.Converged;
  d.Eigen = e.Values;
  // At most three eigenvector rows become axes, one slice of M entries each.
  for (std::size_t i = 0; i < std::min<std::size_t>(3, M); ++i)
    d.Axes.emplace_back(e.Vecs.begin() + i * M, e.Vecs.begin() + (i + 1) * M);
  return d;
}

// Through the n x n matrix G = X X^T / n: it shares the non-zero eigenvalues
// of X^T X / n, and X^T u is the axis of each eigenvector u of G.
Decomposition DecomposeActions(const GaiaData& x) {
  const int n = x.n(), m = x.m();
  const std::size_t N = static_cast<std::size_t>(n), M = static_cast<std::size_t>(m);
  Decomposition d;
  d.Eigen.assign(M, 0.0);

  // Only the upper triangle of G is accumulated, one column of X at a time.
  std::vector<double> g(N * N, 0.0);
  for (std::size_t j = 0; j < M; ++j) {
    const double* c = x.Col(static_cast<int>(j));
    for (std::size_t p = 0; p < N; ++p) {
      const double cp = c[p];
      double* gp = g.data() + p * N;
      for (std::size_t q = p; q < N; ++q) gp[q] += cp * c[q];
    }
  }
  // n = 0 gives inv 0; G is then empty and every axis comes from CompleteBasis below.
  const double inv = n > 0 ? 1.0 / n : 0.0;
  for (std::size_t p = 0; p < N; ++p)
    for (std::size_t q = p; q < N; ++q) g[q * N + p] = g[p * N + q] = inv * g[p * N + q];

  std::vector<double> vecs;
  if (n >= 2) {
    SymEigen e = SolveSymmetric(std::move(g), n, n <= kGaiaJacobiUpTo);
    d.Converged = e.Converged;
    // G has only n eigenvalues. The remaining m - n slots stay zero, which matches X^T X / n,
    // whose rank is at most n.
    std::copy(e.Values.begin(), e.Values.end(), d.Eigen.begin());
    vecs = std::move(e.Vecs);
  } else if (n == 1) {
    d.Eigen[0] = g[0];
    vecs.assign(1, 1.0);
  }

  const double top = N > 0 ? d.Eigen[0] : 0.0;
  for (std::size_t i = 0; i < std::min<std::size_t>(3, M); ++i) {
    std::vector<double> axis(M, 0.0);
    bool ok = false;
    // An eigenvalue not above 1e-12 of the largest gives no axis. When the largest is 0, none
    // does.
    if (i < N && d.Eigen[i] > kNullEigenShare * top) {
      const double* u = vecs.data() + i * N;
      // X^T u has squared length n λ, since u^T X X^T u = n λ; Normalise makes it unit.
      for (std::size_t j = 0; j < M; ++j) axis[j] = Dot(x.Col(static_cast<int>(j)), u, N);
      // Only roundoff separates these from the earlier axes.
      Orthogonalise(axis, d.Axes);
      ok = Normalise(axis);
    }
    // This also covers i >= n. For instance, with m = 5 and n = 2, the third axis comes from
    // CompleteBasis.
    if (!ok) axis = CompleteBasis(d.Axes, M);
    d.Axes.push_back(std::move(axis));
  }
  return d;
}

bool AllFinite(const std::vector<double>& v) {
  return std::all_of(v.begin(), v.end(), [](double e) { return std::isfinite(e); });
}

}  // namespace

GaiaData GaiaVariables(const Store& st, const GaiaRequest& req) {
  GaiaData x;
  // Out-of-range scenarios are clamped: -3 becomes 0 (all scenarios) and Ns + 5 becomes Ns.
  x.Scenario = std::clamp(req.Scenario, 0, st.Ns);
  const int s = x.Scenario;

  for (int a = 1; a <= st.Na; ++a)
    if (ActionEffActive(st, a)) x.Acts.push_back(a);

  std::vector<int> scens;  // active scenarios, display order
  for (int p = 1; p <= st.Ns; ++p) {
    // ScenOrder maps display position p to a scenario id; ids outside 1..Ns are skipped.
    const int t = st.ScenOrder[p];
    if (t >= 1 && t <= st.Ns && st.Scenarios[t].Active) scens.push_back(t);
  }
  const bool multi = s == 0 && scens.size() > 1;
  x.Mode = req.Mode;
  // For example, mode 3 with Scenario 2 becomes criteria, and so does mode 2 or any unknown
  // number.
  if ((x.Mode != kGaiaScenarios && x.Mode != kGaiaOneCrit) || !multi) x.Mode = kGaiaCriteria;

  const std::size_t n = x.Acts.size();
  // Appends one column: DimPhi of dimension d under scenario t, read at base + a for each ranked
  // action, in Acts order.
  auto dimCol = [&](int d, int t) {
    const int base = FlatIndex(st, d, 0, t);
    for (int a : x.Acts) x.X.push_back(st.DimPhi[base + a]);
  };
  switch (x.Mode) {
    case kGaiaScenarios:
      x.Vars = scens;
      x.X.reserve(n * scens.size());
      for (int t : scens)
        for (int a : x.Acts) x.X.push_back(st.Phi[a][t]);
      break;
    case kGaiaOneCrit:
      // The criterion's dimension, not its place in a list: grouping,
      // deactivation and reordering all move that place.
      if (req.Criterion >= 1 && req.Criterion <= st.Nc)
        x.Dim = st.Criteria[req.Criterion].DimID;
      // An unknown criterion id leaves Dim at 0 and also lands here. Vars stays empty, so m is 0
      // and ComputeGAIA returns an unavailable result.
      if (x.Dim < 1 || x.Dim > st.NDims) {
        x.Dim = 0;
        x.Valid = false;
        break;
      }
      x.Vars = scens;
      x.X.reserve(n * scens.size());
      for (int t : scens) dimCol(x.Dim, t);
      break;
    default:
      x.X.reserve(n * static_cast<std::size_t>(st.NDims));
      for (int d = 1; d <= st.NDims; ++d) {
        x.Vars.push_back(d);
        dimCol(d, s);
      }
      break;
  }
  return x;
}

std::vector<double> BuildGaiaMatrix(const GaiaData& x) {
  const int n = x.n(), m = x.m();
  const std::size_t M = static_cast<std::size_t>(m);
  std::vector<double> a(M * M, 0.0);
  // With no actions the zero matrix is returned, avoiding the division by n.
  if (n == 0) return a;
  const double inv = 1.0 / n;
  // Each pair (j, l) is computed once and mirrored. It is the mean over ranked actions of x_j(a)
  // x_l(a), with no mean subtracted.
  for (std::size_t j = 0; j < M; ++j)
    for (std::size_t l = j; l < M; ++l)
      a[j * M + l] = a[l * M + j] =
          inv * Dot(x.Col(static_cast<int>(j)), x.Col(static_cast<int>(l)), x.Acts.size());
  return a;
}

JacobiOutput EigenJacobi(std::vector<double>& a, int m) {
  JacobiOutput out;
  if (m <= 0) return out;
  const std::size_t M = static_cast<std::size_t>(m);
  out.Vecs.assign(M * M, 0.0);
  for (std::size_t i = 0; i < M; ++i) out.Vecs[i * M + i] = 1;
  out.Delta.assign(M, 0.0);

  double S = 0;
  for (std::size_t i = 0; i < M; ++i)
    for (std::size_t j = i + 1; j < M; ++j) S += a[i * M + j] * a[i * M + j];
  // S = 0 (already diagonal, which includes m = 1) skips the rotations. This keeps m = 1 out of
  // the loop, where dividing theta by m would never shrink it; a NaN sum fails the test too.
  if (S > 0) {
    // nu is about sqrt(2S), the norm of both off-diagonal triangles, and the levels stop once the
    // threshold reaches nuEnd.
    const double nu = 1.414 * std::sqrt(S);
    const double nuEnd = nu * 1e-8 / m;
    double theta = nu;
    do {
      // Each level shrinks the threshold by m. With m = 4 and nu = 2, the levels run at 0.5,
      // 0.125, and so on, until one is at or below 5e-9.
      theta /= m;
      for (int sweep = 1;; ++sweep) {
        bool rotated = false;
        for (std::size_t l = 0; l + 1 < M; ++l)
          for (std::size_t k = l + 1; k < M; ++k)
            if (std::fabs(a[l * M + k]) > theta) {
              Rotate(a.data(), out.Vecs.data(), M, l, k);
              rotated = true;
            }
        if (!rotated) break;
        // The cap ends only this level; lower levels still run.
        if (sweep >= kMaxSweepsPerLevel) {
          out.Converged = false;
          break;
        }
      }
    } while (theta > nuEnd);
  }

  // Plain exchange sort on the diagonal: equal eigenvalues keep their order.
  // The permutation is found first and the eigenvectors moved once.
  std::vector<double> diag(M);
  for (std::size_t i = 0; i < M; ++i) diag[i] = a[i * M + i];
  std::vector<std::size_t> perm(M);
  std::iota(perm.begin(), perm.end(), 0);
  for (std::size_t i = 0; i < M; ++i)
    for (std::size_t j = i; j < M; ++j)
      if (diag[j] > diag[i]) {
        std::swap(diag[i], diag[j]);
        std::swap(perm[i], perm[j]);
      }
  std::vector<double> sorted(M * M);
  for (std::size_t i = 0; i < M; ++i) {
    a[i * M + i] = diag[i];
    // Row i takes the eigenvector that went with diag[i]: a diagonal of (1, 3, 2) sorts to (3, 2,
    // 1) with perm (1, 2, 0).
    std::copy_n(out.Vecs.begin() + perm[i] * M, M, sorted.begin() + i * M);
  }
  out.Vecs.swap(sorted);

  double T = 0;
  for (double e : diag) T += e;
  if (T != 0)
    for (std::size_t i = 0; i < M; ++i) out.Delta[i] = diag[i] / T;

  // Only the first three rows are rescaled; the rest keep whatever length the rotations left.
  for (std::size_t i = 0; i < std::min<std::size_t>(3, M); ++i) {
    double* v = out.Vecs.data() + i * M;
    const double len = std::sqrt(Dot(v, v, M));
    if (len > 0)
      for (std::size_t j = 0; j < M; ++j) v[j] /= len;
  }
  return out;
}

void ProjectActions(const GaiaData& x, const std::vector<double>& axis,
                    std::vector<double>& coord) {
  const std::size_t n = x.Acts.size();
  std::vector<double> sum(n, 0.0);
  for (int j = 0; j < x.m(); ++j) {
    const double r = axis[static_cast<std::size_t>(j)];
    const double* c = x.Col(j);
    for (std::size_t p = 0; p < n; ++p) sum[p] += r * c[p];
  }
  // coord is indexed by action id, so it must be longer than the largest id in Acts.
  for (std::size_t p = 0; p < n; ++p) coord[static_cast<std::size_t>(x.Acts[p])] = sum[p];
}

void ComputeStick(const Store& st, GaiaResult& g) {
  g.Stick = {0, 0, 0};
  g.HasStick = false;
  if (g.m < 1) return;
  double n2 = 0, pu = 0, pv = 0, pw = 0;
  for (int j = 1; j <= g.m; ++j) {
    const std::size_t id = static_cast<std::size_t>(g.Vars[static_cast<std::size_t>(j)]);
    // A plane older than the last structural edit may name rows that are gone.
    double w = 0;
    if (g.Mode == kGaiaCriteria) {
      if (id < st.DimWeight.size()) w = st.DimWeight[id][static_cast<std::size_t>(g.Scenario)];
    } else if (id < st.Scenarios.size()) {
      w = CleanWeight(st.Scenarios[id].Weight);
    }
    n2 += w * w;
    pu += g.AxisU[static_cast<std::size_t>(j)] * w;
    pv += g.AxisV[static_cast<std::size_t>(j)] * w;
    pw += g.AxisW[static_cast<std::size_t>(j)] * w;
  }
  // The stick is the unit weight vector projected on the axes. Weights (1, 1) with U = (0.7071,
  // 0.7071) and V = (0.7071, -0.7071) give (1, 0, 0).
  const double N = std::sqrt(n2);
  if (!(N > 0) || !std::isfinite(N)) return;
  std::array<double, 3> p{pu / N, pv / N, g.m > 2 ? pw / N : 0.0};
  // On failure, Stick stays zero and HasStick false.
  if (!std::all_of(p.begin(), p.end(), [](double e) { return std::isfinite(e); })) return;
  g.Stick = p;
  g.HasStick = true;
}

GaiaResult ComputeGAIA(const Store& st, const GaiaRequest& req) {
  GaiaResult g;
  const GaiaData x = GaiaVariables(st, req);
  g.Mode = x.Mode;
  g.Scenario = x.Scenario;
  g.Dim = x.Dim;
  g.n = x.n();
  g.m = x.m();
  g.Acts = x.Acts;
  // Coordinates are indexed by action id 0..Na; unranked ids keep 0.
  const std::size_t na1 = static_cast<std::size_t>(st.Na) + 1;
  g.U.assign(na1, 0.0);
  g.V.assign(na1, 0.0);
  g.W.assign(na1, 0.0);
  // With no variables, or an invalid mode-3 request, Available stays false and Vars and the axes
  // stay empty.
  if (!x.Valid || g.m == 0) return g;

  const int m = g.m;
  const std::size_t M1 = static_cast<std::size_t>(m) + 1;
  g.Vars.assign(M1, 0);
  std::copy(x.Vars.begin(), x.Vars.end(), g.Vars.begin() + 1);
  g.VarName.assign(M1, {});
  g.VarShort.assign(M1, {});
  g.VarStyle.assign(M1, {});
  for (std::size_t j = 1; j < M1; ++j) {
    const int id = g.Vars[j];
    GaiaVarStyle& sty = g.VarStyle[j];
    if (g.Mode == kGaiaCriteria) {
      g.VarName[j] = st.DimName[static_cast<std::size_t>(id)];
      g.VarShort[j] = st.DimShort[static_cast<std::size_t>(id)];
      // Group and cluster ids are clamped into their tables before indexing.
      const TCritCat& grp = st.CritCats[std::clamp(st.DimGroup[static_cast<std::size_t>(id)], 0,
                                                   kMaxCritCatId)];
      const TCluster& clu = st.Clusters[std::clamp(grp.ClusterID, 0, kMaxClusterId)];
      sty = {clu.Shape, grp.Color, clu.Fill, clu.Fill};
    } else {
      const TScenario& sc = st.Scenarios[id];
      g.VarName[j] = sc.Name;
      g.VarShort[j] = sc.Short;
      const TCoalition& coa = st.Coalitions[std::clamp(sc.CoaID, 0, kMaxCoalitionId)];
      sty = {coa.Shape, coa.Color, coa.Fill, coa.Fill};
    }
  }

  // m = 1 always takes the threshold route, which solves nothing. With Auto, m = 50 uses Jacobi. m
  // = 150 with n = 40 builds the 40 x 40 actions matrix, and m = 150 with n = 500 uses the solver.
  const bool fast = m >= 2 && (req.Path == GaiaPath::Fast ||
                                (req.Path == GaiaPath::Auto && m > kGaiaJacobiUpTo));
  g.Route = !fast ? GaiaRoute::ThresholdJacobi
                  : g.n < m ? GaiaRoute::ActionsMatrix : GaiaRoute::Solver;
  Decomposition d = g.Route == GaiaRoute::ActionsMatrix
                        ? DecomposeActions(x)
                        : DecomposeVariables(x, g.Route == GaiaRoute::ThresholdJacobi);
  g.Converged = d.Converged;

  g.Eigenvalues.assign(M1, 0.0);
  g.Proportions.assign(M1, 0.0);
  std::copy(d.Eigen.begin(), d.Eigen.end(), g.Eigenvalues.begin() + 1);
  // m = 1 keeps its proportion at 0 even with a non-zero eigenvalue, and a zero trace leaves every
  // proportion at 0.
  if (m >= 2) {
    double T = 0;
    for (double e : d.Eigen) T += e;
    if (T != 0)
      for (int i = 1; i <= m; ++i) g.Proportions[static_cast<std::size_t>(i)] = g.Eigenvalues[static_cast<std::size_t>(i)] / T;
  }
  for (std::size_t i = 0; i < 3; ++i) g.Delta[i] = i + 1 < M1 ? g.Proportions[i + 1] : 0.0;

  std::vector<double>* axisOut[3] = {&g.AxisU, &g.AxisV, &g.AxisW};
  std::vector<double>* coordOut[3] = {&g.U, &g.V, &g.W};
  for (std::size_t i = 0; i < 3; ++i) {
    axisOut[i]->assign(M1, 0.0);
    // An axis that was not produced stays all zero and leaves its coordinates at 0.
    if (i >= d.Axes.size()) continue;
    std::copy(d.Axes[i].begin(), d.Axes[i].end(), axisOut[i]->begin() + 1);
    ProjectActions(x, d.Axes[i], *coordOut[i]);
  }

  // The radius spans ranked coordinates and axis components: a largest absolute value of 2 gives
  // 2.2.
  double r = 0;
  for (int a : g.Acts)
    for (const auto* c : coordOut) r = std::max(r, std::fabs((*c)[static_cast<std::size_t>(a)]));
  for (const auto* ax : axisOut)
    for (std::size_t j = 1; j < M1; ++j) r = std::max(r, std::fabs((*ax)[j]));
  g.Radius = 1.1 * r;

  // A zero radius (every coordinate and axis component zero) counts as unavailable.
  g.Available = std::isfinite(g.Radius) && g.Radius > 0 && AllFinite(g.Eigenvalues) &&
                AllFinite(g.Proportions) && AllFinite(g.U) && AllFinite(g.V) &&
                AllFinite(g.W) && AllFinite(g.AxisU) && AllFinite(g.AxisV) &&
                AllFinite(g.AxisW);
  // The stick is computed even when the plane is unavailable.
  ComputeStick(st, g);
  return g;
}

}  // namespace orv
