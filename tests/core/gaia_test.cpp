#include "engine/gaia.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/compute.h"
#include "model/defaults.h"
#include "model/editing.h"
#include "model/store.h"

namespace orv {
namespace {

using Rows = std::vector<std::vector<double>>;  // per action, per dimension
const double r2 = std::sqrt(2.0), r10 = std::sqrt(10.0);

// A store whose dimensions are given directly: one dimension per criterion,
// the flows of rows[a-1][j-1] in every scenario index, the given weights.
Store PlaneStore(const Rows& rows, const std::vector<double>& weights, int ns = 1) {
  Store st;
  st.Na = static_cast<int>(rows.size());
  st.Nc = static_cast<int>(weights.size());
  st.Ns = ns;
  SizeTables(st);
  SetBuiltInGroupings(st);
  for (int a = 1; a <= st.Na; ++a) {
    st.ActOrder[a] = a;
    st.Actions[a].Name = "a" + std::to_string(a);
  }
  for (int s = 0; s <= ns; ++s) {
    st.ScenOrder[s] = s;
    st.Scenarios[s].Name = "s" + std::to_string(s);
  }
  st.NDims = st.Nc;
  for (int d = 1; d <= st.Nc; ++d) {
    st.CritOrder[d] = d;
    st.Criteria[d].Name = st.DimName[d] = "d" + std::to_string(d);
    st.Criteria[d].DimID = d;
    for (int s = 0; s <= ns; ++s) {
      st.DimWeight[d][s] = weights[d - 1];
      for (int a = 1; a <= st.Na; ++a)
        st.DimPhi[FlatIndex(st, d, a, s)] = rows[a - 1][d - 1];
    }
  }
  RebuildActive(st);
  return st;
}

Rows RandomRows(int n, int m, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> u(-1, 1);
  Rows rows(n, std::vector<double>(m));
  for (auto& r : rows)
    for (double& v : r) v = u(gen);
  return rows;
}

std::vector<double> Axis(const GaiaResult& g, int i) {
  const std::vector<double>& src = i == 0 ? g.AxisU : i == 1 ? g.AxisV : g.AxisW;
  return std::vector<double>(src.begin() + 1, src.end());
}

double Dot(const std::vector<double>& p, const std::vector<double>& q) {
  double s = 0;
  for (std::size_t i = 0; i < p.size(); ++i) s += p[i] * q[i];
  return s;
}

// ---- EigenJacobi on given matrices -------------------------------------

struct JacobiCase {
  const char* name;
  int m;
  std::vector<double> a;               // row-major
  std::vector<double> eigen;           // expected diagonal
  std::vector<std::vector<double>> v;  // expected first eigenvectors, signs included
  std::vector<double> delta;
};

TEST(GaiaJacobi, KnownMatrices) {
  const double h = 1 / r2;
  const JacobiCase cases[] = {
      // No off-diagonal mass: no rotation, the sort permutes the identity.
      {"diagonal", 3, {1, 0, 0, 0, 3, 0, 0, 0, 2}, {3, 2, 1},
       {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, {0.5, 1.0 / 3, 1.0 / 6}},
      {"all zero", 3, {0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0},
       {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {0, 0, 0}},
      // Equal eigenvalues keep their order.
      {"equal", 3, {2, 0, 0, 0, 2, 0, 0, 0, 2}, {2, 2, 2},
       {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {1.0 / 3, 1.0 / 3, 1.0 / 3}},
      // One rotation with x = 0: y = -1, sin = -1/sqrt2, cos = 1/sqrt2.
      {"2x2", 2, {2, 1, 1, 2}, {3, 1}, {{h, h}, {-h, h}}, {0.75, 0.25}},
      {"block", 3, {2, 1, 0, 1, 2, 0, 0, 0, 5}, {5, 3, 1},
       {{0, 0, 1}, {h, h, 0}, {-h, h, 0}}, {5.0 / 9, 3.0 / 9, 1.0 / 9}},
      // x > 0: y = -0.6, sin = -1/sqrt10, cos = 3/sqrt10.
      {"rank one", 2, {0.36, 0.12, 0.12, 0.04}, {0.4, 0},
       {{3 / r10, 1 / r10}, {-1 / r10, 3 / r10}}, {1, 0}},
  };
  for (const JacobiCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<double> a = c.a;
    JacobiOutput out = EigenJacobi(a, c.m);
    EXPECT_TRUE(out.Converged);
    for (int i = 0; i < c.m; ++i) {
      EXPECT_NEAR(a[i * c.m + i], c.eigen[i], 1e-14) << "eigenvalue " << i;
      EXPECT_NEAR(out.Delta[i], c.delta[i], 1e-14) << "delta " << i;
    }
    for (std::size_t i = 0; i < c.v.size(); ++i)
      for (int j = 0; j < c.m; ++j)
        EXPECT_NEAR(out.Vecs[i * c.m + j], c.v[i][j], 1e-14) << "vector " << i << "," << j;
  }
}

// A V = V diag(lambda) for random covariance matrices of every small size.
TEST(GaiaJacobi, DecomposesRandomCovariances) {
  for (int m : {2, 3, 5, 12, 40}) {
    for (int n : {2, m, 3 * m}) {
      SCOPED_TRACE("m=" + std::to_string(m) + " n=" + std::to_string(n));
      const Rows rows = RandomRows(n, m, 7u * m + n);
      Store st = PlaneStore(rows, std::vector<double>(m, 1.0 / m));
      const GaiaData x = GaiaVariables(st, {});
      const std::vector<double> a0 = BuildGaiaMatrix(x);
      std::vector<double> a = a0;
      JacobiOutput out = EigenJacobi(a, m);
      EXPECT_TRUE(out.Converged);
      double sumDelta = 0;
      for (int i = 0; i < m; ++i) {
        if (i > 0) {
          EXPECT_GE(a[(i - 1) * m + i - 1], a[i * m + i]);
        }
        sumDelta += out.Delta[i];
      }
      EXPECT_NEAR(sumDelta, 1, 1e-12);
      // The method stops once no off-diagonal entry exceeds 1e-8 nu / m, so
      // the vectors are that close to exact, not closer.
      const double scale = a[0];
      for (int i = 0; i < m; ++i) {
        const double* v = out.Vecs.data() + i * m;
        for (int r = 0; r < m; ++r) {
          double av = 0;
          for (int k = 0; k < m; ++k) av += a0[r * m + k] * v[k];
          EXPECT_NEAR(av, a[i * m + i] * v[r], 1e-7 * scale) << "vector " << i;
        }
        for (int k = 0; k <= i; ++k) {
          double d = 0;
          for (int r = 0; r < m; ++r) d += v[r] * out.Vecs[k * m + r];
          EXPECT_NEAR(d, k == i ? 1.0 : 0.0, 1e-10);
        }
      }
    }
  }
}

// ---- The plane, computed by hand -----------------------------------------

struct PlaneCase {
  const char* name;
  Rows rows;
  std::vector<double> weights;
  std::array<double, 3> delta;
  std::vector<std::array<double, 3>> axes;    // u, v, w of each dimension
  std::vector<std::array<double, 3>> coords;  // U, V, W of each action
  std::array<double, 3> stick;
  double radius;
};

TEST(GaiaPlane, HandComputedCases) {
  const double h = 1 / r2;
  const double n375 = std::sqrt(0.375);
  const PlaneCase cases[] = {
      // Every action equivalent: no rotation, identity axes, nothing carried,
      // every action at the origin; the stick is the weight vector itself.
      {"all zero",
       {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
       {0.5, 0.3, 0.2},
       {0, 0, 0},
       {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
       {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
       {0.5 / std::sqrt(0.38), 0.3 / std::sqrt(0.38), 0.2 / std::sqrt(0.38)},
       1.1},
      // Two variables on one line: A = [[.36 .12] [.12 .04]], one rotation
      // with sin = -1/sqrt10; no third axis, the stick along U.
      {"two variables",
       {{0.6, 0.2}, {-0.6, -0.2}},
       {0.75, 0.25},
       {1, 0, 0},
       {{3 / r10, -1 / r10, 0}, {1 / r10, 3 / r10, 0}},
       {{2 / r10, 0, 0}, {-2 / r10, 0, 0}},
       {1, 0, 0},
       1.1 * 3 / r10},
      // A = [[.2 .16 0] [.16 .2 0] [0 0 .08]] / 6: eigenvalues .36, .08, .04
      // (over 6), the first and third axes from one rotation with x = 0.
      {"three variables",
       {{0.3, 0.3, 0}, {-0.3, -0.3, 0}, {0.1, -0.1, 0}, {-0.1, 0.1, 0}, {0, 0, 0.2},
        {0, 0, -0.2}},
       {0.5, 0.25, 0.25},
       {0.75, 1.0 / 6, 1.0 / 12},
       {{h, 0, -h}, {h, 0, h}, {0, 1, 0}},
       {{0.6 * h, 0, 0},
        {-0.6 * h, 0, 0},
        {0, 0, -0.2 * h},
        {0, 0, 0.2 * h},
        {0, 0.2, 0},
        {0, -0.2, 0}},
       {0.75 * h / n375, 0.25 / n375, -0.25 * h / n375},
       1.1},
  };
  for (const PlaneCase& c : cases) {
    SCOPED_TRACE(c.name);
    Store st = PlaneStore(c.rows, c.weights);
    const GaiaResult g = ComputeGAIA(st, {});
    ASSERT_TRUE(g.Available);
    EXPECT_EQ(g.Route, GaiaRoute::ThresholdJacobi);
    EXPECT_EQ(g.m, static_cast<int>(c.weights.size()));
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(g.Delta[i], c.delta[i], 1e-14) << "delta " << i;
    for (int j = 1; j <= g.m; ++j) {
      EXPECT_NEAR(g.AxisU[j], c.axes[j - 1][0], 1e-14) << "axis " << j;
      EXPECT_NEAR(g.AxisV[j], c.axes[j - 1][1], 1e-14) << "axis " << j;
      EXPECT_NEAR(g.AxisW[j], c.axes[j - 1][2], 1e-14) << "axis " << j;
    }
    for (int a = 1; a <= st.Na; ++a) {
      EXPECT_NEAR(g.U[a], c.coords[a - 1][0], 1e-14) << "action " << a;
      EXPECT_NEAR(g.V[a], c.coords[a - 1][1], 1e-14) << "action " << a;
      EXPECT_NEAR(g.W[a], c.coords[a - 1][2], 1e-14) << "action " << a;
    }
    ASSERT_TRUE(g.HasStick);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(g.Stick[i], c.stick[i], 1e-14) << "stick " << i;
    EXPECT_NEAR(g.Radius, c.radius, 1e-14);
  }
}

TEST(GaiaPlane, FewerThanTwoVariablesOrNone) {
  // One variable: the identity axis, the flows as U, nothing in V and W and
  // no share of information claimed.
  Store one = PlaneStore({{0.4}, {-0.1}, {-0.3}}, {1});
  const GaiaResult g = ComputeGAIA(one, {});
  ASSERT_TRUE(g.Available);
  EXPECT_EQ(g.AxisU[1], 1);
  EXPECT_EQ(g.AxisV[1], 0);
  EXPECT_EQ(g.AxisW[1], 0);
  EXPECT_EQ(g.Delta, (std::array<double, 3>{0, 0, 0}));
  EXPECT_EQ(g.U[1], 0.4);
  EXPECT_EQ(g.U[3], -0.3);
  EXPECT_EQ(g.V[2], 0);
  EXPECT_EQ(g.W[2], 0);
  EXPECT_DOUBLE_EQ(g.Radius, 1.1);
  EXPECT_EQ(g.Stick, (std::array<double, 3>{1, 0, 0}));

  Store none = PlaneStore({{0.4}, {-0.4}}, {1});
  none.NDims = 0;
  const GaiaResult z = ComputeGAIA(none, {});
  EXPECT_FALSE(z.Available);
  EXPECT_EQ(z.m, 0);
  EXPECT_FALSE(z.HasStick);
}

TEST(GaiaPlane, FaultsDoNotReachTheDrawing) {
  const Rows rows = {{0.5, -0.5, 0.1}, {-0.5, 0.5, -0.1}, {0.2, 0.1, 0.3}};
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  for (double bad : {nan, inf, -inf}) {
    SCOPED_TRACE(bad);
    Store st = PlaneStore(rows, {0.4, 0.3, 0.3});
    st.DimPhi[FlatIndex(st, 2, 3, 0)] = bad;
    const GaiaResult g = ComputeGAIA(st, {});
    EXPECT_FALSE(g.Available);
  }
  // Zero weights: a plane but no stick. A non-finite weight: the same.
  for (double w : {0.0, nan}) {
    Store st = PlaneStore(rows, {w, 0, 0});
    const GaiaResult g = ComputeGAIA(st, {});
    EXPECT_TRUE(g.Available);
    EXPECT_FALSE(g.HasStick);
    EXPECT_EQ(g.Stick, (std::array<double, 3>{0, 0, 0}));
  }
}

// ---- The two decomposition paths ------------------------------------------

TEST(GaiaPaths, FastRoutesGiveTheSamePlane) {
  struct Size {
    int n, m;
    GaiaRoute route;
  };
  const Size sizes[] = {{3, 5, GaiaRoute::ActionsMatrix},  {6, 40, GaiaRoute::ActionsMatrix},
                        {20, 150, GaiaRoute::ActionsMatrix}, {2, 30, GaiaRoute::ActionsMatrix},
                        {1, 4, GaiaRoute::ActionsMatrix},    {130, 140, GaiaRoute::ActionsMatrix},
                        {40, 40, GaiaRoute::Solver},         {90, 12, GaiaRoute::Solver}};
  for (Size z : sizes) {
    SCOPED_TRACE("n=" + std::to_string(z.n) + " m=" + std::to_string(z.m));
    Rows rows = RandomRows(z.n, z.m, 31u * z.n + z.m);
    std::vector<double> w(z.m);
    for (int j = 0; j < z.m; ++j) w[j] = 1.0 + j % 3;
    Store st = PlaneStore(rows, w);
    GaiaRequest lit, act;
    lit.Path = GaiaPath::ThresholdJacobi;
    act.Path = GaiaPath::Fast;
    const GaiaResult a = ComputeGAIA(st, lit), b = ComputeGAIA(st, act);
    ASSERT_TRUE(a.Available && b.Available);
    EXPECT_EQ(a.Route, GaiaRoute::ThresholdJacobi);
    EXPECT_EQ(b.Route, z.route);
    const double top = a.Eigenvalues[1];
    for (int i = 1; i <= z.m; ++i) {
      EXPECT_NEAR(a.Eigenvalues[i], b.Eigenvalues[i], 1e-9 * top) << "eigenvalue " << i;
      EXPECT_NEAR(a.Proportions[i], b.Proportions[i], 1e-9) << "proportion " << i;
    }
    // Axes with a variance of their own agree up to sign, and so do the
    // actions on them, to the accuracy at which the threshold Jacobi method stops
    // (off-diagonals under 1e-8 nu / m); the others are any direction of the
    // null space.
    for (int i = 0; i < std::min(3, z.n); ++i) {
      const std::vector<double> p = Axis(a, i), q = Axis(b, i);
      const double sign = Dot(p, q) < 0 ? -1 : 1;
      for (int j = 0; j < z.m; ++j) EXPECT_NEAR(p[j], sign * q[j], 1e-8) << "axis " << i;
      const std::vector<double>& cu = i == 0 ? a.U : i == 1 ? a.V : a.W;
      const std::vector<double>& cv = i == 0 ? b.U : i == 1 ? b.V : b.W;
      for (int act1 = 1; act1 <= z.n; ++act1) EXPECT_NEAR(cu[act1], sign * cv[act1], 1e-7);
    }
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(Dot(Axis(b, i), Axis(b, i)), 1, 1e-12);
      for (int k = 0; k < i; ++k) EXPECT_NEAR(Dot(Axis(b, i), Axis(b, k)), 0, 1e-12);
    }
  }
}

TEST(GaiaPaths, AutoKeepsTheThresholdJacobiMethodForOrdinaryProblems) {
  const int k = kGaiaJacobiUpTo;
  struct Case {
    int n, m;
    GaiaRoute route;
  };
  for (Case c : {Case{5, k, GaiaRoute::ThresholdJacobi}, Case{k + 5, k, GaiaRoute::ThresholdJacobi},
                 Case{5, k + 1, GaiaRoute::ActionsMatrix}, Case{k + 5, k + 1, GaiaRoute::Solver}}) {
    Store st = PlaneStore(RandomRows(c.n, c.m, 3), std::vector<double>(c.m, 1));
    EXPECT_EQ(ComputeGAIA(st, {}).Route, c.route) << c.n << " x " << c.m;
  }
}

// ---- Modes and invariants on computed problems ------------------------------

// What holds for every plane: eigenvalues descending, shares summing to 1,
// unit orthogonal axes, each axis's variance equal to its eigenvalue, the
// stick a unit-bounded vector, the radius covering every coordinate.
void ExpectInvariants(const GaiaResult& g) {
  ASSERT_TRUE(g.Available);
  double sum = 0;
  for (int i = 1; i <= g.m; ++i) {
    if (i > 1) {
      EXPECT_GE(g.Eigenvalues[i - 1], g.Eigenvalues[i]);
    }
    sum += g.Proportions[i];
  }
  if (g.m >= 2) {
    EXPECT_NEAR(sum, 1, 1e-12);
  }
  const int axes = std::min(3, g.m);
  for (int i = 0; i < axes; ++i) {
    EXPECT_NEAR(Dot(Axis(g, i), Axis(g, i)), 1, 1e-12);
    for (int k = 0; k < i; ++k) EXPECT_NEAR(Dot(Axis(g, i), Axis(g, k)), 0, 1e-12);
    const std::vector<double>& c = i == 0 ? g.U : i == 1 ? g.V : g.W;
    double var = 0, big = 0;
    for (int a : g.Acts) {
      var += c[a] * c[a] / g.n;
      big = std::max(big, std::fabs(c[a]));
      EXPECT_LE(1.1 * std::fabs(c[a]), g.Radius + 1e-15);
    }
    if (g.m >= 2) {
      EXPECT_NEAR(var, g.Eigenvalues[i + 1], 1e-12);
    }
  }
  for (int j = 1; j <= g.m; ++j)
    EXPECT_LE(1.1 * std::fabs(g.AxisU[j]), g.Radius + 1e-15);
  if (g.HasStick) {
    const auto& p = g.Stick;
    EXPECT_LE(p[0] * p[0] + p[1] * p[1] + p[2] * p[2], 1 + 1e-12);
  }
}

TEST(GaiaModes, SampleProblemInEveryMode) {
  Store st;
  LoadSampleProblem(st);
  // A second decision maker: the same evaluations, other weights.
  ASSERT_TRUE(AddScenario(st, false));
  for (int c = 1; c <= st.Nc; ++c) {
    for (int a = 1; a <= st.Na; ++a)
      st.Cells[FlatIndex(st, c, a, 2)] = st.Cells[FlatIndex(st, c, a, 1)];
    st.Criteria[c].Pref[2] = st.Criteria[c].Pref[1];
    st.Criteria[c].Pref[2].Weight = c;
  }
  Compute(st, -1, 0);
  ASSERT_EQ(st.NsActive, 2);
  const GaiaResult crit = ComputeGAIA(st, {0, kGaiaCriteria});
  EXPECT_EQ(crit.Mode, kGaiaCriteria);
  EXPECT_EQ(crit.m, st.NDims);
  EXPECT_EQ(crit.n, st.NaActive);
  ExpectInvariants(crit);
  EXPECT_TRUE(crit.HasStick);
  for (int j = 1; j <= crit.m; ++j) EXPECT_EQ(crit.VarName[j], st.DimName[j]);

  const GaiaResult scen = ComputeGAIA(st, {0, kGaiaScenarios});
  EXPECT_EQ(scen.Mode, kGaiaScenarios);
  EXPECT_EQ(scen.m, st.NsActive);
  ExpectInvariants(scen);

  GaiaRequest one{0, kGaiaOneCrit, 1};
  const GaiaResult oc = ComputeGAIA(st, one);
  EXPECT_EQ(oc.Mode, kGaiaOneCrit);
  EXPECT_EQ(oc.Dim, st.Criteria[1].DimID);
  ExpectInvariants(oc);

  for (int s = 1; s <= st.Ns; ++s) ExpectInvariants(ComputeGAIA(st, {s, kGaiaCriteria}));
}

// Scenario variables: Phi of each active scenario in display order, the
// coalitions' colours; the stick from the scenario weights.
TEST(GaiaModes, ScenarioVariablesAndFallback) {
  Store st = PlaneStore({{0.1, 0.2}, {-0.1, -0.2}, {0.3, 0.0}}, {0.5, 0.5}, 3);
  st.ScenOrder = {0, 3, 1, 2};
  const double phi[4][4] = {{}, {0, 0.5, 0.1, -0.2}, {0, -0.5, 0.2, 0.4}, {0, 0.0, -0.3, -0.2}};
  for (int a = 1; a <= 3; ++a)
    for (int t = 1; t <= 3; ++t) st.Phi[a][t] = phi[a][t];
  st.Scenarios[2].Active = false;
  st.Scenarios[1].Weight = 3;
  st.Scenarios[3].Weight = 4;
  st.Scenarios[3].CoaID = 1;
  st.Coalitions[1] = TCoalition{"K", "K", 0x0000FF, 0x00FF00, kShapeSquare};
  RebuildActive(st);

  const GaiaData x = GaiaVariables(st, {0, kGaiaScenarios});
  ASSERT_EQ(x.Mode, kGaiaScenarios);
  EXPECT_EQ(x.Vars, (std::vector<int>{3, 1}));
  EXPECT_EQ(std::vector<double>(x.Col(0), x.Col(0) + 3), (std::vector<double>{-0.2, 0.4, -0.2}));
  EXPECT_EQ(std::vector<double>(x.Col(1), x.Col(1) + 3), (std::vector<double>{0.5, -0.5, 0.0}));

  const GaiaResult g = ComputeGAIA(st, {0, kGaiaScenarios});
  ExpectInvariants(g);
  EXPECT_EQ(g.VarStyle[1].Shape, kShapeSquare);
  EXPECT_EQ(g.VarStyle[1].Color, 0x0000FFu);
  EXPECT_EQ(g.VarStyle[1].Pen, 0x00FF00u);
  EXPECT_EQ(g.VarName[2], "s1");
  const double pu = (g.AxisU[1] * 4 + g.AxisU[2] * 3) / 5;
  EXPECT_NEAR(g.Stick[0], pu, 1e-15);

  // One scenario tab, or a single active scenario: back to criteria.
  EXPECT_EQ(ComputeGAIA(st, {1, kGaiaScenarios}).Mode, kGaiaCriteria);
  EXPECT_EQ(ComputeGAIA(st, {0, 2}).Mode, kGaiaCriteria);
  st.Scenarios[1].Active = false;
  EXPECT_EQ(ComputeGAIA(st, {0, kGaiaOneCrit, 1}).Mode, kGaiaCriteria);
}

// Mode 3 follows the criterion's dimension, not its place among the
// criteria; a criterion in no dimension has no plane.
TEST(GaiaModes, OneCriterionByItsDimension) {
  Store st = PlaneStore({{0.1, 0.2}, {-0.1, -0.2}, {0.3, 0.0}}, {0.5, 0.5}, 2);
  for (int a = 1; a <= 3; ++a) {
    st.DimPhi[FlatIndex(st, 2, a, 1)] = 0.1 * a;
    st.DimPhi[FlatIndex(st, 2, a, 2)] = -0.2 * a;
  }
  st.Criteria[1].DimID = 2;  // as after criterion 1 joins a grouped dimension 2
  const GaiaData x = GaiaVariables(st, {0, kGaiaOneCrit, 1});
  EXPECT_EQ(x.Dim, 2);
  EXPECT_NEAR(x.Col(0)[2], 0.3, 1e-15);
  EXPECT_NEAR(x.Col(1)[2], -0.6, 1e-15);

  st.Criteria[2].DimID = 0;
  const GaiaResult g = ComputeGAIA(st, {0, kGaiaOneCrit, 2});
  EXPECT_EQ(g.Mode, kGaiaOneCrit);
  EXPECT_FALSE(g.Available);
}

TEST(GaiaModes, OnlyRankedActionsCount) {
  Store st = PlaneStore({{0.6, 0.2}, {9, 9}, {-0.6, -0.2}}, {0.75, 0.25});
  st.ActCats[3].Active = false;
  st.Actions[2].CatID = 3;  // active itself, but its category is not
  const GaiaResult g = ComputeGAIA(st, {});
  EXPECT_EQ(g.Acts, (std::vector<int>{1, 3}));
  EXPECT_NEAR(g.U[1], 2 / r10, 1e-14);
  EXPECT_EQ(g.U[2], 0);
  EXPECT_NEAR(g.Radius, 1.1 * 3 / r10, 1e-14);
}

// The view re-runs the stick at each paint with the working weights.
TEST(GaiaModes, StickFollowsTheWorkingWeights) {
  Store st = PlaneStore({{0.6, 0.2}, {-0.6, -0.2}}, {0.75, 0.25});
  GaiaResult g = ComputeGAIA(st, {});
  st.DimWeight[1][0] = 0.25;
  st.DimWeight[2][0] = 0.75;
  ComputeStick(st, g);
  const double n = std::sqrt(0.625);
  EXPECT_NEAR(g.Stick[0], (0.75 + 0.75) / r10 / n, 1e-14);
  EXPECT_NEAR(g.Stick[1], (-0.25 + 2.25) / r10 / n, 1e-14);
  EXPECT_EQ(g.Stick[2], 0);
}

}  // namespace
}  // namespace orv
