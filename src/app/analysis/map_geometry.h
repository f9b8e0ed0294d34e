// The world map as plain data: outlines decoded from TopoJSON, the Web
// Mercator projection, the view window (centre, zoom, pan, zoom about a
// point), the markers of the ranked actions with their symbol sizes and
// colours, their boxes on screen and the hit test. No Qt here.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/store.h"

namespace orv {

// ------------------------------------------------------------ outlines

struct GeoPoint {
  double Lat = 0, Lon = 0;
};
using GeoLine = std::vector<GeoPoint>;

// A decoded topology: the closed rings of the land (outer rings and holes;
// filled even-odd) and the borders, the arcs two countries share.
struct WorldOutlines {
  std::vector<std::vector<GeoLine>> Land;  // polygons: outer ring, then holes
  std::vector<GeoLine> Borders;
};

// Decodes a TopoJSON text whose objects hold "land" and "countries":
// quantized arcs (transform scale and translate, delta-encoded positions),
// a negative arc index ~i read as arc i reversed. Throws std::runtime_error
// with a clear message when the text is not such a topology.
WorldOutlines DecodeTopology(std::string_view json);

// Makes the longitudes of a line continuous: a step of more than 180 degrees
// crosses the antimeridian, so the rest of the line moves by 360 (a ring
// over Chukotka runs 170..190 instead of jumping to -170). A closed ring
// that goes once around a pole, which no shift can close, goes along the
// pole at its crossing instead. Returns true when the line changed.
bool UnwrapLongitudes(GeoLine& line, bool closed);

// ------------------------------------------------------------ projection

inline constexpr double kMaxMercatorLat = 85.0511;
inline constexpr int kMinMapZoom = 1;
inline constexpr int kMaxMapZoom = 12;
// From this zoom on the map draws the finer outlines.
inline constexpr int kFineOutlinesZoom = 4;

struct MapPoint {
  double X = 0, Y = 0;
};

// Width (and height) of the whole world in pixels at a zoom: 256 * 2^zoom.
double WorldSize(int zoom);
// Web Mercator in world pixels at zoom (origin top left, y down); latitudes
// cut at +-kMaxMercatorLat.
MapPoint Project(const GeoPoint& g, int zoom);
GeoPoint Unproject(const MapPoint& p, int zoom);

// What the map shows: the world point at the centre of a Width by Height
// area, at an integer zoom. Every change keeps the centre inside the world.
struct MapViewport {
  int Width = 1, Height = 1;
  int Zoom = 3;
  MapPoint Center{1024, 1024};  // world pixels at Zoom

  void CenterOn(const GeoPoint& g);
  GeoPoint CenterGeo() const { return Unproject(Center, Zoom); }
  // World pixel at the area's top left corner: a pan only moves this.
  MapPoint Origin() const { return {Center.X - Width / 2.0, Center.Y - Height / 2.0}; }
  MapPoint ToScreen(const GeoPoint& g) const;
  GeoPoint ToGeo(double x, double y) const;
  // The content follows a drag of (dx, dy) pixels.
  void Pan(double dx, double dy);
  // steps zoom levels in (negative: out), the point under (x, y) staying
  // there; clamped to kMinMapZoom..kMaxMapZoom. False when nothing changed.
  bool ZoomAt(int steps, double x, double y);
  void SetZoom(int zoom);  // about the centre
  // The largest zoom (up to maxZoom) that shows every point with margin
  // pixels around, centred on their box.
  void Fit(const std::vector<GeoPoint>& points, int margin, int maxZoom);

 private:
  void Clamp();
};

// ------------------------------------------------------------ markers

enum class MapMode { Promethee, Gaia, Picture, None };

// Symbol sizes of the size list index k (0 "S" .. 3 "XL"):
// ((k + 1) * base) div 2 for the bases 12, 40 and 60.
struct MapSymbolSizes {
  int Lo = 12, Hi = 40, Side = 60;
};
MapSymbolSizes SymbolSizes(int k);

// Fill of a symbol by net flow: lime above 0.05, red below -0.05, yellow
// in between (both bounds yellow).
TColor SymbolFill(double phi);
inline constexpr TColor kClYellow = 0x00FFFF;  // #FFFF00

// Side of the PROMETHEE square: trunc((hi - lo) * |phi| / M) + lo.
int SquareSide(double phi, double m, const MapSymbolSizes& sz);

// At most this many markers are drawn, the best-ranked first.
inline constexpr int kMaxMapMarkers = 1000;

struct MapMarker {
  int Action = 0;  // id
  GeoPoint At;
  double Phi = 0;
  int Side = 0;    // the PROMETHEE square's side; the pin and other symbols
                   // have their own size
};

// What Update shows for the current scenario: the list (HomeLocation's label,
// then every ranked action's name), M (the largest |Phi|, 1 when all are
// 0) and the markers in ranking order, capped.
struct MapContents {
  std::vector<std::string> List;
  double M = 1;
  int Ranked = 0;  // markers there would be without the cap
  std::vector<MapMarker> Markers;
};
MapContents BuildMapContents(const Store& st, int s, int sizeIndex);

// Box of a symbol w by h drawn for the point at screen (x, y): centred on
// it, or, for the pin (pin = true), standing on it.
struct MapBox {
  int Left = 0, Top = 0, Width = 0, Height = 0;
  bool Contains(double x, double y) const {
    return x >= Left && x < Left + Width && y >= Top && y < Top + Height;
  }
};
MapBox SymbolBox(const MapPoint& screen, int w, int h, bool pin);
// The pin's size in pixels.
inline constexpr int kPinWidth = 18, kPinHeight = 28;

// Index of the marker under (x, y): the one drawn last wins; -1 when none.
int HitMarker(const std::vector<MapBox>& boxes, double x, double y);

}  // namespace orv
