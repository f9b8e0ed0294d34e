// The GAIA plane as plain data: the zoom window and its scroll bars, the
// plane chosen among U-V, U-W and W-V, the quality of that plane and the
// whole drawing of the plane view. No Qt here: tests and benchmarks call
// these functions directly and the window only replays what they return.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/brain.h"
#include "engine/gaia.h"
#include "files/number_format.h"
#include "views/picture_geometry.h"

namespace orv {

// The displayed planes, in the order of their radio buttons.
enum class GaiaPlane { UV, UW, WV };

// ---------------------------------------------------------------- zoom

// The part of the plane shown in the drawing square: xL, xR at the left and
// right edges, yT, yB at the top and bottom.
struct GaiaZoom {
  int Zoom = 1;  // 1, 2, 4 or 8
  double xL = 0, xR = 0, yT = 0, yB = 0;
  bool operator==(const GaiaZoom&) const = default;
};

inline constexpr int kGaiaMaxZoom = 8;

// Zoom 1 and the window [-rho, rho] on both axes.
void ResetGaiaZoom(GaiaZoom& z, double rho);
// Halves the shown width and height about their centre; false at zoom 8.
bool GaiaZoomIn(GaiaZoom& z);
// Doubles them about their centre, kept inside [-rho, rho]; zoom 1 gives
// exactly [-rho, rho]. False at zoom 1.
bool GaiaZoomOut(GaiaZoom& z, double rho);
// How far the left (bottom) edge can travel: 2 rho - 2 rho / zoom.
double GaiaScrollSpan(const GaiaZoom& z, double rho);
// Thumb positions 0..100 of the horizontal and vertical bars; the top of the
// vertical bar shows the top of the plane.
std::array<int, 2> GaiaThumbs(const GaiaZoom& z, double rho);
void GaiaScrollH(GaiaZoom& z, double rho, int p);
void GaiaScrollV(GaiaZoom& z, double rho, int p);

// ---------------------------------------------------------------- plane

struct GaiaPoint3 {
  double X = 0, Y = 0, Z = 0;
};

// Coordinates (u, v, w) on the first three axes shown in plane p: the
// horizontal, vertical and depth components.
GaiaPoint3 GaiaOnPlane(GaiaPlane p, double u, double v, double w);
// Share of the information the plane keeps, in percent; the 3-D view keeps
// that of the three axes.
double GaiaPlaneQuality(const std::array<double, 3>& delta, GaiaPlane p);
double GaiaSpaceQuality(const std::array<double, 3>& delta);
// Horizontal and vertical axis names: "U", "V"; "U", "W"; "W", "V".
std::array<const char*, 2> GaiaAxisNames(GaiaPlane p);

// The quality label's colour: red below 66.66 %, green up to 75 %, lime
// from 75 % on.
TColor GaiaQualityColour(double quality);
// "Calidad : 72.3%" in the program's number format.
std::string GaiaQualityText(double quality, const TLocaleEntry& fmt);
// "72.3%" for the share beside a plane's radio button.
std::string GaiaShareText(double quality, const TLocaleEntry& fmt);

// ---------------------------------------------------------------- 3-D

// The turn of the three-dimensional view: one 3 x 3 matrix, row-major, the
// product of the one-degree steps in the order they were clicked.
using GaiaRotation = std::array<double, 9>;
inline constexpr GaiaRotation kGaiaNoRotation{1, 0, 0, 0, 1, 0, 0, 0, 1};
inline constexpr double kGaiaRotationStep = 0.017453292519943295;  // one degree

// The turn r followed by a turn of angle a about axis 0 (X), 1 (Y) or 2 (Z):
// about X, (Y, Z) becomes (cY - sZ, sY + cZ); about Y, (X, Z) becomes
// (cX - sZ, sX + cZ); about Z, (X, Y) becomes (cX - sY, sX + cY).
GaiaRotation GaiaRotate(const GaiaRotation& r, int axis, double a);
GaiaPoint3 GaiaTurn(const GaiaRotation& r, GaiaPoint3 p);

// A point of the turned space in perspective from the eye distance E = 5 rho:
// drawn at ScreenX(X E / (E - Z)), ScreenY(Y E / (E - Z)), with a symbol of
// half-size round(2 Z / rho) + 6, nearer points larger.
struct GaiaPerspective {
  int x = 0, y = 0, r = 6;
  bool operator==(const GaiaPerspective&) const = default;
};

// ---------------------------------------------------------------- drawing

struct GaiaViewState {
  GaiaPlane Plane = GaiaPlane::UV;
  GaiaZoom Zoom;
  bool ShowActions = true;   // "A" button
  bool ShowCriteria = true;  // criteria button
  bool ShowStick = true;     // stick button (released in mode 3)
  int ShownAxis = 0;         // variable 1..m drawn through the plane, 0 none
  int Located = 0;           // action id of the balloon, 0 none
  bool ShortActions = false, ShortCriteria = false;
  bool View3D = false;                     // the 3-D button
  GaiaRotation Rotation = kGaiaNoRotation;  // of the 3-D view
  int StickCorner = 0;                     // 0 none, 1..4 the corner of the stick inset
  // The brain's extreme sticks, drawn around the stick in two dimensions;
  // nullptr when the brain is not shown.
  const BrainSticks* Brain = nullptr;
};

// The plane's picture: its layers clipped to the drawing square, plus where
// the plane maps to the screen.
struct GaiaPicture : Picture {
  bool Available = false;
  // Drawing square: left = top = 15, right = bottom = S - 15.
  int Left = 15, Top = 15, Right = 15, Bottom = 15;
  bool LocatedShown = false;      // the located action lies in the square
  PicPoint LocatedAt;             // its screen point

  // Plane to screen, halves to even; far points are held at a safe range.
  double xL = 0, xR = 0, yT = 0, yB = 0;
  int ScreenX(double x) const;
  int ScreenY(double y) const;
  GaiaPerspective Project(GaiaPoint3 p, double rho) const;
};

// The stick inset in the quarter of the frame (left, top)-(right, bottom) at
// corner 1 upper left, 2 upper right, 3 lower left, 4 lower right: a floor
// drawn at 60 degrees and the stick (sx, sy) standing on it; no stick when
// hasStick is false. Nothing for corner 0.
std::vector<PicItem> GaiaStickInset(int left, int top, int right, int bottom, int corner,
                                    double sx, double sy, bool hasStick);

// The brain of the checked plane: rays from the stick's end s and from the
// origin o to four extreme sticks, and the closed curve through them.
std::vector<PicItem> GaiaBrainItems(const GaiaPicture& pic, const BrainSticks& b, GaiaPlane p,
                                    PicPoint o, PicPoint s);

// The label text of an action or a variable is measured by the painter: a
// text left of its point is drawn right-aligned to end 9 pixels before it.
GaiaPicture GaiaGeometry(const Store& st, const GaiaResult& g, const GaiaViewState& view,
                         int width, int height);

// The screen point of the located action when it lies inside the clipped
// square; false otherwise (none located, not ranked, scrolled away).
bool GaiaLocatedPoint(const Store& st, const GaiaResult& g, const GaiaViewState& view, int width,
                      int height, PicPoint& at);

// Which side of its symbol an action label goes, from the symbol's screen
// abscissa X and the origin's C: +1 right, -1 left.
int GaiaActionLabelSide(int X, int C);
// The offsets of a variable's label from its axis end (X, Y) with the origin
// at (C, D): side +1 right / -1 left, and dy 1 (below) or -15 (above).
std::array<int, 2> GaiaVariableLabelPlace(int X, int Y, int C, int D);

}  // namespace orv
