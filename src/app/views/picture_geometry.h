// What a picture window shows, as plain data: the geometry functions of the
// views fill a Picture from the store, and the window only replays it. No Qt
// here, so the tests and benchmarks can check coordinates directly.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "model/store.h"
#include "views/palette.h"

namespace orv {

// Tahoma 11 px: a text centred on y starts at y - 7.
inline constexpr int kTextOffset = 11 / 2 + 2;

// Text sizes in the picture font. The windows measure with the real font;
// tests pass a fixed-pitch stand-in.
struct TextMetrics {
  std::function<int(const std::string& text, bool bold)> Width;
  int Height = 13;  // of one line
};
TextMetrics FixedPitchMetrics(int charWidth = 6, int height = 13);

struct PicPoint {
  int x = 0, y = 0;
  bool operator==(const PicPoint&) const = default;
};

enum class PicKind : unsigned char {
  Rect,      // P[0]-P[1], right and bottom edge excluded, so boxes side by side
             // share no line
  Polyline,  // P[0..N-1]; dotted lines show Brush in their gaps
  Ellipse,   // in the box P[0]-P[1], right and bottom edge excluded
  Text,      // top at P[0].y; starts at P[0].x, or ends there if RightAligned;
             // in the Pen colour
  Bezier,    // one cubic segment from P[0] to P[3], control points P[1], P[2]
};

struct PicItem {
  PicKind Kind = PicKind::Polyline;
  std::array<PicPoint, 5> P{};
  int N = 0;
  TColor Pen = kClBlack;
  int PenWidth = 1;
  bool Dotted = false;
  bool Filled = false;     // Rect and Ellipse
  TColor Brush = kClWhite; // fill, gap colour of dotted lines, text background
  std::string Text;        // UTF-8
  bool RightAligned = false;
  bool Bold = false;
  int ClipWidth = -1;      // Text: only this many pixels from P[0].x; -1 whole
  bool Upward = false;     // Text: turned a quarter left about P[0], reading upwards
};

// A category symbol (square, diamond or circle of half-size r around x, y),
// drawn with CategoryShape.
struct PicSymbol {
  int x = 0, y = 0, r = 6;
  TShapeType Shape = kShapeSquare;
  TColor Outline = kClBlack, Fill = kClWhite;
};

// Slanted line pieces and their length in steps along the longer axis,
// times the pen width.
struct PicLines {
  std::size_t Slanted = 0;
  double Steps = 0;
  void Add(const PicItem& it);
};

// Items first, then the symbols over them.
struct PicLayer {
  std::vector<PicItem> Items;      // in drawing order
  std::vector<PicSymbol> Symbols;  // over this layer's items
};

// The one picture model of every view: a white area of Width by Height, its
// own layer, then further layers over it; with Clipped, everything but the
// white fill stays inside ClipFrom-ClipTo (right and bottom edge excluded).
struct Picture : PicLayer {
  int Width = 0, Height = 0;
  std::vector<PicLayer> Layers;  // over Items and Symbols, in drawing order
  bool Clipped = false;
  PicPoint ClipFrom, ClipTo;
  // Slanted line pieces left out as hidden (DropHidden): they still count
  // when the replay decides whether the lines are a crowd, so the pixels
  // are those of the whole picture.
  PicLines Hidden;
};

// Scenario index shown on tab position tab (0 = all scenarios), clamped to
// the problem so that a stale tab never indexes past the tables.
int ScenarioOfTab(const Store& st, int tab);
// The ranked actions of scenario index s in PROMETHEE II order: at most
// NaActive ids, stopping at the first position the order does not hold.
std::vector<int> RankedActions(const Store& st, int s);
// True when a has flows to read (an id within every result table).
bool HasFlows(const Store& st, int a);
// Category Fill and Color of action a (category 0 when out of range).
const TActCat& CategoryOf(const Store& st, int a);
// Name or Short of action a.
const std::string& ActionLabel(const Store& st, int a, bool shortNames);

// The criteria group and the cluster of dimension j (entry 0 when out of
// range): bars and axes take the group's Color and the cluster's Fill.
const TCritCat& DimGroupOf(const Store& st, int j);
const TCluster& DimClusterOf(const Store& st, int j);

// The brackets of a -1..+1 scale on both sides of a picture width pixels
// wide, from top to bottom, with "+1", "0", "-1" and the zero line at y0.
void AddScales(std::vector<PicItem>& items, int width, int top, int bottom, int y0);

// Round half to even, as the pictures' positions are defined.
int RoundEven(double v);

// Builders for the geometry functions.
PicItem RectItem(int x1, int y1, int x2, int y2, TColor pen, int width, TColor fill);
PicItem LineItem(int x1, int y1, int x2, int y2, TColor pen, int width);
PicItem TextItem(int x, int y, std::string text, TColor background, bool rightAligned = false,
                 bool bold = false);

}  // namespace orv
