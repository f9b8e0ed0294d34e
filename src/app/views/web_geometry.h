// The action profile and the GAIA web as plain data. The web's spokes point
// along the criteria axes of a GAIA plane; the order in which its vertices
// are joined is one function that other pictures of a web (the map's
// symbol) reuse. No Qt here: tests and benchmarks call these directly.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/gaia.h"
#include "views/picture_geometry.h"

namespace orv {

// ---------------------------------------------------------------- web order

// Unit directions of the variables 1..m in the plane (entry 0 unused). A
// variable whose axis has no length has no direction and no web point.
struct WebDirections {
  std::vector<double> ex, ey;  // 1..m
  std::vector<bool> Has;       // 1..m
  // Variables pointing up (ey >= 0) and down, each by increasing ex; a new
  // one goes before the first with a larger or equal ex.
  std::vector<int> Upper, Lower;
  int m() const { return static_cast<int>(Has.size()) - 1; }
};

// From the axes u_j, v_j, j = 1..m (entry 0 unused, as GaiaResult keeps them).
WebDirections MakeWebDirections(const std::vector<double>& axisU,
                                const std::vector<double>& axisV, int m);

// The closed path of a web whose point j lies at radius[j] along direction j:
// variable numbers, 0 for the centre. It starts at the first upper point (the
// last lower one when there is none), runs through the upper list, then the
// lower list backwards, passes through the centre when one list is empty or
// when the last and the first point make an obtuse angle, and ends on the
// first point again. Empty when no variable has a direction.
std::vector<int> WebVertexOrder(const WebDirections& dirs, const std::vector<double>& radius);

struct WebXY {
  double x = 0, y = 0;
  bool operator==(const WebXY&) const = default;
};

// The point radius[j] along direction j; the centre for 0.
WebXY WebVertex(const WebDirections& dirs, const std::vector<double>& radius, int j);

// One rounded step: the 10 points ending at angle a0 - (a0 - a1) i / 10 and
// radius r0 + i (r1 - r0) / 10, a1 taken below a0, so that the path always
// turns clockwise (angles with y upward).
std::array<WebXY, 10> WebRoundedStep(WebXY from, WebXY to);

// ---------------------------------------------------------------- web picture

struct WebState {
  int Action = 0;         // iAct
  bool ShowStick = false; // "Eje de decisión"
  bool Rounded = false;   // "Redondeadas"
  enum class Names { Full, Short, None } Labels = Names::Full;
};

// The plane to the square area: the unit circle 35 pixels from the sides and
// 15 from the top, y upward.
struct WebMapping {
  int cx = 0, cy = 0, W = 0, H = 0;
  int X(double x) const;
  int Y(double y) const;
};
WebMapping MakeWebMapping(int width, int height);

// plane: a criteria-mode GAIA plane of the scenario shown (its axes and
// stick); rings: the colour of the rings (the palette's button colour).
Picture WebGeometry(const Store& st, int s, const GaiaResult& plane, const WebState& view,
                    TColor rings, int width, int height);

// ---------------------------------------------------------------- profile

struct ProfileState {
  int Action = 0;        // iAct; 0 draws the frame and scales only
  bool ShowPhi = false;  // "Phi"
};

struct ProfileLayout {
  int Bar = 2, Offset = 0;
  int X(int j) const { return (j - 1) * (Bar + 10) + Offset + 30; }  // bar j = 1..d
};
// Bars at least one pixel wide inside their outline (Bar >= 2).
ProfileLayout MakeProfileLayout(int d, int width);

Picture ProfileGeometry(const Store& st, int s, const ProfileState& view, const TextMetrics& tm,
                        int width, int height);

// ---------------------------------------------------------------- chosen action

// The action a profile or web shows, kept by position: iSel cut to the
// active count (0 when none), and the id standing there (0 when none).
struct ChosenAction {
  int iSel = 1;
  int iAct = 0;
};
ChosenAction ChooseByPosition(const std::vector<int>& activeActs, int iSel);

}  // namespace orv
