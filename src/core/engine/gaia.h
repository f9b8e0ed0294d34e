// The GAIA plane: principal components of the net flows of the ranked
// actions, with the criterion (or scenario) axes and the decision stick.
//
// Plain functions over the store and one result struct. The GAIA window owns
// a GaiaResult, fills it with ComputeGAIA after every recomputation and
// re-runs ComputeStick at each paint; the GAIA webs and the map read the same
// struct.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "model/store.h"

namespace orv {

// Analysis modes. 2 (one action across scenarios) is kept free: its control
// stays disabled and a request for it is served as criteria.
inline constexpr int kGaiaCriteria = 0;   // the dimensions of one scenario index
inline constexpr int kGaiaScenarios = 1;  // the net flow of each active scenario
inline constexpr int kGaiaOneCrit = 3;    // one dimension across the active scenarios

// Up to this many variables the m x m matrix goes through EigenJacobi, so
// that ordinary problems get exactly its axes and signs. The threshold
// method costs about m^3: with a full-rank matrix 5 ms at m = 100, 18 ms at
// 150, 45 ms at 200, a quarter of a second at 316 (bench_gaia). Above this
// size the plane comes from the smaller of the two Gram matrices: the n x n
// matrix of the actions when there are fewer ranked actions than variables,
// else the m x m one, each through a tridiagonal solver once it is itself
// larger than this.
inline constexpr int kGaiaJacobiUpTo = 100;

enum class GaiaPath {
  Auto,             // the rule above
  ThresholdJacobi,  // always the m x m threshold Jacobi method
  Fast,             // the route used above kGaiaJacobiUpTo, at any size
};

// How a plane was decomposed.
enum class GaiaRoute {
  ThresholdJacobi,  // m x m threshold Jacobi method
  ActionsMatrix,    // n x n matrix X X^T / n, axes X^T u
  Solver,           // m x m matrix through the tridiagonal solver
};

struct GaiaRequest {
  int Scenario = 0;   // scenario index; 0 = all scenarios
  int Mode = kGaiaCriteria;
  int Criterion = 0;  // mode 3: criterion id; its DimID names the dimension
  GaiaPath Path = GaiaPath::Auto;
};

// The analysed flows x_j(a): one column per variable over the ranked actions.
struct GaiaData {
  int Mode = kGaiaCriteria;  // the mode actually served
  int Scenario = 0;
  int Dim = 0;               // mode 3: the dimension used
  bool Valid = true;         // false: mode 3 asked for a criterion in no dimension
  std::vector<int> Acts;     // ranked actions: effectively active, id order
  std::vector<int> Vars;     // dimension numbers (mode 0) or scenario ids (modes 1, 3)
  std::vector<double> X;     // column j (0-based) at X[j * n() .. ], in Acts order

  int n() const { return static_cast<int>(Acts.size()); }
  int m() const { return static_cast<int>(Vars.size()); }
  const double* Col(int j) const { return X.data() + static_cast<std::size_t>(j) * Acts.size(); }
};

// Colours and symbol of a variable: criteria take their cluster's shape and
// fill with their group's colour; scenarios take their coalition's.
struct GaiaVarStyle {
  TShapeType Shape = kShapeDiamond;
  TColor Color = 0;  // symbol outline
  TColor Fill = 0;   // symbol fill
  TColor Pen = 0;    // axis line and shown-axis line
};

struct GaiaResult {
  // False when there is nothing sound to draw: no variable, mode 3 on a
  // criterion without dimension, or a non-finite number anywhere.
  bool Available = false;
  int Mode = kGaiaCriteria;
  int Scenario = 0;
  int Dim = 0;
  int n = 0, m = 0;
  GaiaRoute Route = GaiaRoute::ThresholdJacobi;
  bool Converged = true;     // false: a threshold level hit its sweep cap

  std::vector<int> Acts;  // ranked action ids, id order

  // Variables 1..m (entry 0 unused).
  std::vector<int> Vars;  // dimension number or scenario id
  std::vector<std::string> VarName, VarShort;
  std::vector<GaiaVarStyle> VarStyle;
  std::vector<double> AxisU, AxisV, AxisW;  // first three components of row j of R

  std::vector<double> Eigenvalues;  // 1..m, descending
  std::vector<double> Proportions;  // 1..m, share of the trace
  std::array<double, 3> Delta{};    // first three proportions

  // Per action id 0..Na; actions that are not ranked hold 0.
  std::vector<double> U, V, W;

  double Radius = 0;  // 1.1 x the largest absolute coordinate
  std::array<double, 3> Stick{};
  bool HasStick = false;  // false when the weight vector has no length
  double DegToRad = 0.017453292519943295;
};

// Ranked actions, variables and flows for a request; modes 1 and 3 fall back
// to criteria unless the scenario is 0 and more than one scenario is active.
GaiaData GaiaVariables(const Store& st, const GaiaRequest& req);

// A = X^T X / n, m x m row-major; all zero when n = 0.
std::vector<double> BuildGaiaMatrix(const GaiaData& x);

struct JacobiOutput {
  std::vector<double> Vecs;   // m x m; row i holds eigenvector i (column i of R)
  std::vector<double> Delta;  // m proportions, 0 when the trace is 0
  bool Converged = true;
};

// Threshold Jacobi on the symmetric m x m row-major matrix a, overwritten:
// its diagonal ends with the eigenvalues in decreasing order. The first three
// eigenvectors are scaled to unit length.
JacobiOutput EigenJacobi(std::vector<double>& a, int m);

// Coordinates of the ranked actions on one axis (m components): coord[a] for
// every a in x.Acts; other entries are left alone.
void ProjectActions(const GaiaData& x, const std::vector<double>& axis,
                    std::vector<double>& coord);

// The decision stick from the current weights: DimWeight[j][s] in mode 0, the
// scenarios' Weight in modes 1 and 3. Reads the axes in g.
void ComputeStick(const Store& st, GaiaResult& g);

GaiaResult ComputeGAIA(const Store& st, const GaiaRequest& req);

}  // namespace orv
