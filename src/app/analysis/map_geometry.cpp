/*
 * Decodes a TopoJSON world topology into land polygons and shared border arcs, and holds the Web
 * Mercator math behind MapViewport. DecodeTopology parses without exceptions, decodes every arc
 * once, rebuilds land rings from arc indices and marks arcs that two or more countries use.
 * Viewport methods keep Center in world pixels at Zoom and clamp it after each change; screen and
 * geographic points convert through Origin. BuildMapContents ranks the actions of one scenario,
 * scales square sides by the largest |Phi| and caps the markers.
 */
#include "analysis/map_geometry.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>
#include <stdexcept>

#include "views/palette.h"
#include "views/picture_geometry.h"

namespace orv {

namespace {

using nlohmann::json;

// Every decoding failure ends here, nlohmann errors included through the catch in DecodeTopology.
[[noreturn]] void Bad(const std::string& what) {
  throw std::runtime_error("Contorno del mapa no válido: " + what + ".");
}

// A j that is not an object is reported as a missing key, so at() below never sees the wrong type.
const json& Member(const json& j, const char* key) {
  if (!j.is_object() || !j.contains(key)) Bad(std::string("falta \"") + key + "\"");
  return j.at(key);
}

// The arcs in degrees, undoing the quantization and the deltas.
std::vector<GeoLine> DecodeArcs(const json& topo) {
  // Without "transform" these defaults go unused: positions are read as absolute degrees.
  double sx = 1, sy = 1, tx = 0, ty = 0;
  bool quantized = false;
  if (topo.contains("transform")) {
    const json& t = topo["transform"];
    const json& scale = Member(t, "scale");
    const json& translate = Member(t, "translate");
    sx = scale.at(0).get<double>();
    sy = scale.at(1).get<double>();
    tx = translate.at(0).get<double>();
    ty = translate.at(1).get<double>();
    quantized = true;
  }
  const json& arcs = Member(topo, "arcs");
  if (!arcs.is_array()) Bad("\"arcs\" no es una lista");
  std::vector<GeoLine> out;
  out.reserve(arcs.size());
  for (const json& arc : arcs) {
    GeoLine line;
    line.reserve(arc.size());
    // Deltas accumulate within one arc and restart at 0 for the next. Example: positions [100,
    // 200], [5, -3] give 100, 200 then 105, 197, each mapped as Lon = x*sx + tx and Lat = y*sy +
    // ty.
    double x = 0, y = 0;
    for (const json& p : arc) {
      // A non-numeric coordinate throws json::exception from get<double>(), which DecodeTopology
      // turns into Bad.
      if (!p.is_array() || p.size() < 2) Bad("posición sin dos números");
      if (quantized) {
        x += p[0].get<double>();
        y += p[1].get<double>();
        // GeoPoint is stored latitude first, while TopoJSON positions are x (longitude) first.
        line.push_back({y * sy + ty, x * sx + tx});
      } else {
        line.push_back({p[1].get<double>(), p[0].get<double>()});
      }
    }
    out.push_back(std::move(line));
  }
  return out;
}

int ArcNumber(const json& index, std::size_t count) {
  if (!index.is_number_integer()) Bad("índice de arco no entero");
  const long long i = index.get<long long>();
  // A negative index names arc ~i reversed: -1 is arc 0, -3 is arc 2.
  const long long k = i < 0 ? ~i : i;
  if (k >= static_cast<long long>(count)) Bad("índice de arco fuera de la lista");
  // The signed index is returned so callers still see the direction.
  return static_cast<int>(i);
}

// One ring from its arc indices; each arc after the first repeats the point
// the previous one ended on.
GeoLine Ring(const json& indices, const std::vector<GeoLine>& arcs) {
  GeoLine ring;
  for (const json& index : indices) {
    const int i = ArcNumber(index, arcs.size());
    const GeoLine& arc = arcs[static_cast<std::size_t>(i < 0 ? ~i : i)];
    // After the first arc, each arc's first point repeats the ring's last point and is skipped;
    // min guards an empty arc. Example: A = [a, b, c] then ~B with B = [d, e, c] gives a, b, c, e,
    // d.
    const std::size_t skip = ring.empty() ? 0 : 1;
    if (i >= 0)
      ring.insert(ring.end(), arc.begin() + static_cast<std::ptrdiff_t>(std::min(skip, arc.size())),
                  arc.end());
    else
      ring.insert(ring.end(),
                  arc.rbegin() + static_cast<std::ptrdiff_t>(std::min(skip, arc.size())),
                  arc.rend());
  }
  return ring;
}

// Calls f(ring indices) for every ring of a geometry.
// Calls f(polygon) for every polygon of a geometry: a list of rings, each a
// list of arc indices.
template <class F>
void ForEachPolygon(const json& geometry, F f) {
  // Other geometry types are ignored; a "type" that is not a string throws.
  const std::string type = Member(geometry, "type").get<std::string>();
  if (type == "Polygon") {
    f(Member(geometry, "arcs"));
  } else if (type == "MultiPolygon") {
    for (const json& polygon : Member(geometry, "arcs")) f(polygon);
  } else if (type == "GeometryCollection") {
    for (const json& g : Member(geometry, "geometries")) ForEachPolygon(g, f);
  }
}

}  // namespace

WorldOutlines DecodeTopology(std::string_view text) {
  // With exceptions off, invalid text yields a discarded value instead of a throw.
  json topo = json::parse(text.begin(), text.end(), nullptr, false);
  if (topo.is_discarded()) Bad("el texto no es JSON");
  WorldOutlines out;
  try {
    if (Member(topo, "type") != "Topology") Bad("no es una topología");
    const std::vector<GeoLine> arcs = DecodeArcs(topo);
    const json& objects = Member(topo, "objects");
    ForEachPolygon(Member(objects, "land"), [&](const json& polygon) {
      std::vector<GeoLine> rings;
      for (const json& ring : polygon) rings.push_back(Ring(ring, arcs));
      out.Land.push_back(std::move(rings));
    });
    // A border is an arc that rings of two different countries use.
    std::vector<int> owner(arcs.size(), -1);
    std::vector<char> shared(arcs.size(), 0);
    int country = 0;
    // country is the geometry's position in the list. An arc used again by the same country stays
    // unshared; use by any other country marks it shared.
    for (const json& g : Member(Member(objects, "countries"), "geometries")) {
      ForEachPolygon(g, [&](const json& polygon) {
        for (const json& ring : polygon)
          for (const json& index : ring) {
            const int i = ArcNumber(index, arcs.size());
            const auto k = static_cast<std::size_t>(i < 0 ? ~i : i);
            if (owner[k] < 0) owner[k] = country;
            else if (owner[k] != country) shared[k] = 1;
          }
      });
      ++country;
    }
    // Borders come out in arc order, each arc once however many countries share it.
    for (std::size_t k = 0; k < arcs.size(); ++k)
      if (shared[k]) out.Borders.push_back(arcs[k]);
  } catch (const json::exception& e) {
    // Missing array items, wrong types and failed get<>() calls surface here as json exceptions.
    Bad(e.what());
  }
  return out;
}

// 256 * 2^zoom: zoom 3 gives 2048.
double WorldSize(int zoom) { return std::ldexp(256.0, zoom); }

bool UnwrapLongitudes(GeoLine& line, bool closed) {
  GeoLine out = line;
  double shift = 0;
  bool moved = false;
  std::size_t jump = 0;  // the last crossing
  // shift accumulates: from 170 to -170 the step is -340, so shift becomes +360 and the point is
  // stored at 190.
  for (std::size_t i = 1; i < out.size(); ++i) {
    const double step = line[i].Lon - line[i - 1].Lon;
    if (step > 180) shift -= 360;
    else if (step < -180) shift += 360;
    if (std::abs(step) > 180) jump = i;
    out[i].Lon = line[i].Lon + shift;
    moved = moved || shift != 0;
  }
  // An unchanged line is left as it was.
  if (!moved) return false;
  // A closed ring still shifted at its end circles a pole. The original longitudes are kept, and
  // two points at the pole on either side of the last crossing are inserted; the pole is the one
  // on the crossing point's side of the equator. out is dropped.
  if (closed && shift != 0) {
    // Round a pole: the ring keeps its longitudes and goes along the pole
    // at its crossing, so that the fill covers the pole's side.
    const double pole = line[jump].Lat < 0 ? -90 : 90;
    line.insert(line.begin() + static_cast<std::ptrdiff_t>(jump),
                {{pole, line[jump - 1].Lon}, {pole, line[jump].Lon}});
    return true;
  }
  line = std::move(out);
  return true;
}

MapPoint Project(const GeoPoint& g, int zoom) {
  const double w = WorldSize(zoom);
  // Clamping keeps tan finite; ±90 would make the log infinite.
  const double lat = std::clamp(g.Lat, -kMaxMercatorLat, kMaxMercatorLat) * std::numbers::pi / 180;
  // The equator maps to y = 0.5 and longitudes -180..180 to 0..w: at zoom 0, (0, 0) lands at (128,
  // 128).
  const double y = 0.5 - std::log(std::tan(std::numbers::pi / 4 + lat / 2)) / (2 * std::numbers::pi);
  return {(g.Lon + 180) / 360 * w, y * w};
}

GeoPoint Unproject(const MapPoint& p, int zoom) {
  const double w = WorldSize(zoom);
  // Inverse of Project: latitude = atan(sinh(π(1 - 2y/w))).
  const double n = std::numbers::pi * (1 - 2 * p.Y / w);
  return {std::atan(std::sinh(n)) * 180 / std::numbers::pi, p.X / w * 360 - 180};
}

void MapViewport::Clamp() {
  const double w = WorldSize(Zoom);
  // Only the centre is kept within 0..w; near an edge the area can still show beyond the world.
  Center.X = std::clamp(Center.X, 0.0, w);
  Center.Y = std::clamp(Center.Y, 0.0, w);
}

void MapViewport::CenterOn(const GeoPoint& g) {
  Center = Project(g, Zoom);
  Clamp();
}

MapPoint MapViewport::ToScreen(const GeoPoint& g) const {
  const MapPoint p = Project(g, Zoom);
  const MapPoint o = Origin();
  return {p.X - o.X, p.Y - o.Y};
}

GeoPoint MapViewport::ToGeo(double x, double y) const {
  const MapPoint o = Origin();
  return Unproject({o.X + x, o.Y + y}, Zoom);
}

void MapViewport::Pan(double dx, double dy) {
  // Subtracting makes the content follow the pointer.
  Center.X -= dx;
  Center.Y -= dy;
  Clamp();
}

bool MapViewport::ZoomAt(int steps, double x, double y) {
  const int z = std::clamp(Zoom + steps, kMinMapZoom, kMaxMapZoom);
  if (z == Zoom) return false;
  const MapPoint o = Origin();
  // One step in gives f = 2, one step out 0.5.
  const double f = std::ldexp(1.0, z - Zoom);
  // The world point under (x, y) scales by f and stays under (x, y).
  const MapPoint under{(o.X + x) * f, (o.Y + y) * f};
  Zoom = z;
  // Solves Origin + (x, y) = under for the new centre. Example: 800 by 600 at Center (1024, 1024),
  // zooming in at (400, 300): origin (624, 724), under (2048, 2048), new Center (2048, 2048).
  Center = {under.X - x + Width / 2.0, under.Y - y + Height / 2.0};
  Clamp();
  return true;
}

void MapViewport::SetZoom(int zoom) {
  // Clamping to the zoom range happens in ZoomAt.
  ZoomAt(zoom - Zoom, Width / 2.0, Height / 2.0);
}

void MapViewport::Fit(const std::vector<GeoPoint>& points, int margin, int maxZoom) {
  if (points.empty()) return;
  // Bounds are taken at zoom 0, a 256-pixel world, and scaled by 2^z below.
  double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
  for (const GeoPoint& g : points) {
    const MapPoint p = Project(g, 0);
    x0 = std::min(x0, p.X);
    y0 = std::min(y0, p.Y);
    x1 = std::max(x1, p.X);
    y1 = std::max(y1, p.Y);
  }
  // Margins wider than the area still leave 1 pixel of room.
  const double roomX = std::max(1, Width - 2 * margin);
  const double roomY = std::max(1, Height - 2 * margin);
  int z = std::clamp(maxZoom, kMinMapZoom, kMaxMapZoom);
  // Steps down from maxZoom until the box fits; at kMinMapZoom it stops even if the box still does
  // not fit.
  while (z > kMinMapZoom &&
         ((x1 - x0) * std::ldexp(1.0, z) > roomX || (y1 - y0) * std::ldexp(1.0, z) > roomY))
    --z;
  Zoom = z;
  const double f = std::ldexp(1.0, z);
  Center = {(x0 + x1) / 2 * f, (y0 + y1) / 2 * f};
  Clamp();
}

MapSymbolSizes SymbolSizes(int k) {
  // k = 0 gives 6, 20, 30; k = 1 gives 12, 40, 60; k = 3 gives 24, 80, 120.
  k = std::clamp(k, 0, 3);
  return {(k + 1) * 12 / 2, (k + 1) * 40 / 2, (k + 1) * 60 / 2};
}

TColor SymbolFill(double phi) {
  // Strict comparisons: exactly ±0.05 is yellow.
  if (phi > 0.05) return kClLime;
  if (phi < -0.05) return kClRed;
  return kClYellow;
}

int SquareSide(double phi, double m, const MapSymbolSizes& sz) {
  // Example: Lo 12, Hi 40, phi 0.3, m 0.6 give trunc(28 * 0.5) + 12 = 26; |phi| = m gives Hi.
  return static_cast<int>(std::trunc((sz.Hi - sz.Lo) * std::abs(phi) / m)) + sz.Lo;
}

MapContents BuildMapContents(const Store& st, int s, int sizeIndex) {
  MapContents c;
  // Row i of the list is ranked action i - 1; row 0 is always the home label.
  c.List.push_back(HomeLocation.Label);
  const std::vector<int> ranked = RankedActions(st, s);
  double m = 0;
  for (int a : ranked) {
    c.List.push_back(st.Actions[static_cast<std::size_t>(a)].Name);
    m = std::max(m, std::abs(st.Phi[static_cast<std::size_t>(a)][static_cast<std::size_t>(s)]));
  }
  // Using 1 when all Phi are 0 keeps SquareSide from dividing by zero.
  c.M = m == 0 ? 1 : m;
  c.Ranked = static_cast<int>(ranked.size());
  const MapSymbolSizes sz = SymbolSizes(sizeIndex);
  // Only the markers are capped; List and Ranked cover every ranked action.
  const std::size_t n = std::min<std::size_t>(ranked.size(), kMaxMapMarkers);
  c.Markers.reserve(n);
  for (std::size_t p = 0; p < n; ++p) {
    const int a = ranked[p];
    const TAction& act = st.Actions[static_cast<std::size_t>(a)];
    const double phi = st.Phi[static_cast<std::size_t>(a)][static_cast<std::size_t>(s)];
    c.Markers.push_back({a, {act.Latitude, act.Longitude}, phi, SquareSide(phi, c.M, sz)});
  }
  return c;
}

MapBox SymbolBox(const MapPoint& screen, int w, int h, bool pin) {
  const int x = static_cast<int>(std::lround(screen.X));
  const int y = static_cast<int>(std::lround(screen.Y));
  // A pin stands on its point: an 18 by 28 pin at (100, 50) gives left 91, top 22.
  if (pin) return {x - w / 2, y - h, w, h};
  return {x - w / 2, y - h / 2, w, h};
}

int HitMarker(const std::vector<MapBox>& boxes, double x, double y) {
  // Searching backwards lets the last-drawn box win; i-- > 0 ends at 0 without unsigned
  // wraparound.
  for (std::size_t i = boxes.size(); i-- > 0;)
    if (boxes[i].Contains(x, y)) return static_cast<int>(i);
  return -1;
}

}  // namespace orv
