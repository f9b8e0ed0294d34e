// The map as plain data: a tiny topology decoded by hand, the projection and
// the view window, symbol sizes and colours, the markers of Update and the
// hit test.
#include <QFile>
#include <QTest>
#include <cmath>
#include <stdexcept>

#include "analysis/map_geometry.h"
#include "model/editing.h"
#include "picture_checks.h"

using namespace orv;

namespace {

// Two triangles making a square: arc 0 the bottom and right edges, arc 1
// the left and top edges, arc 2 the diagonal the two countries share.
// Quantized with scale (0.5, 0.25) and translate (-10, 20).
const char* kTinyTopology = R"({"type":"Topology",
  "transform":{"scale":[0.5,0.25],"translate":[-10,20]},
  "objects":{
    "land":{"type":"GeometryCollection","geometries":[
      {"type":"MultiPolygon","arcs":[[[0,-2]]]}]},
    "countries":{"type":"GeometryCollection","geometries":[
      {"type":"Polygon","arcs":[[0,-3]]},
      {"type":"Polygon","arcs":[[2,-2]]}]}},
  "arcs":[[[0,0],[4,0],[0,4]],[[0,0],[0,4],[4,0]],[[0,0],[4,4]]]})";

bool Near(double a, double b, double eps = 1e-9) { return std::abs(a - b) <= eps; }

void ExpectLine(const GeoLine& got, const std::vector<GeoPoint>& want) {
  QCOMPARE(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    QVERIFY2(Near(got[i].Lat, want[i].Lat) && Near(got[i].Lon, want[i].Lon),
             qPrintable(QStringLiteral("point %1: %2 %3").arg(i).arg(got[i].Lat).arg(got[i].Lon)));
  }
}

// n actions ranked in id order with the given net flows, shown on scenario 1.
Store Ranked(const std::vector<double>& phi) {
  Store st;
  NewProblem(st, static_cast<int>(phi.size()), 1, 1);
  std::vector<test::Flows> flows;
  for (double f : phi) flows.push_back({f > 0 ? f : 0, f > 0 ? 0 : -f});
  test::SetRankedFlows(st, flows);
  for (int a = 1; a <= st.Na; ++a) {
    st.Actions[a].Latitude = a % 80;
    st.Actions[a].Longitude = a % 170;
  }
  return st;
}

}  // namespace

class MapGeometryTest : public QObject {
  Q_OBJECT
 private slots:
  void topologyDecodesDeltasAndReversedArcs() {
    const WorldOutlines w = DecodeTopology(kTinyTopology);
    // Land: arc 0, then arc 1 reversed, its first point (the joint) once.
    QCOMPARE(w.Land.size(), std::size_t{1});
    QCOMPARE(w.Land[0].size(), std::size_t{1});
    ExpectLine(w.Land[0][0], {{20, -10}, {20, -8}, {21, -8}, {21, -10}, {20, -10}});
    // Only the diagonal lies between two countries.
    QCOMPARE(w.Borders.size(), std::size_t{1});
    ExpectLine(w.Borders[0], {{20, -10}, {21, -8}});
  }

  void badTopologiesAreRefused() {
    for (const char* bad : {"", "[1,2]", "{\"type\":\"Topology\"}",
                            R"({"type":"Topology","arcs":[],"objects":{"land":
                               {"type":"Polygon","arcs":[[5]]},"countries":{"geometries":[]}}})",
                            R"({"type":"Topology","arcs":[[["a",1]]],"objects":{}})"}) {
      QVERIFY_THROWS_EXCEPTION(std::runtime_error, DecodeTopology(bad));
    }
  }

  void linesAcrossTheAntimeridianBecomeContinuous() {
    struct Case {
      const char* name;
      GeoLine in;
      bool closed, changed;
      GeoLine out;
    };
    const Case cases[] = {
        {"open line east", {{65, 170}, {66, -170}, {67, 175}}, false, true,
         {{65, 170}, {66, 190}, {67, 175}}},
        {"open line west", {{52, -175}, {52, 178}}, false, true, {{52, -175}, {52, -182}}},
        {"closed ring", {{65, 170}, {66, -175}, {67, -170}, {68, 175}, {65, 170}}, true, true,
         {{65, 170}, {66, 185}, {67, 190}, {68, 175}, {65, 170}}},
        // Antarctica crosses at 84.7 degrees south, inside the map.
        {"ring round the pole", {{-80, -180}, {-70, 0}, {-84.7, 180}, {-84.7, -180}, {-80, -180}},
         true, true,
         {{-80, -180}, {-70, 0}, {-84.7, 180}, {-90, 180}, {-90, -180}, {-84.7, -180}, {-80, -180}}},
        {"no crossing", {{10, -170}, {12, -10}, {10, -170}}, true, false,
         {{10, -170}, {12, -10}, {10, -170}}},
    };
    for (const Case& c : cases) {
      GeoLine line = c.in;
      QVERIFY2(UnwrapLongitudes(line, c.closed) == c.changed, c.name);
      ExpectLine(line, c.out);
    }
  }

  void shippedOutlinesHaveNoJumpLeftAfterUnwrapping() {
    // A jump left in a ring is a stroke across the whole map.
    for (const char* file : {":/map/countries-110m.json", ":/map/countries-50m.json"}) {
      QFile f(QString::fromLatin1(file));
      QVERIFY2(f.open(QIODevice::ReadOnly), file);
      const QByteArray text = f.readAll();
      const WorldOutlines w = DecodeTopology(std::string_view(text.constData(), text.size()));
      int crossed = 0;
      const auto check = [&](GeoLine line, bool closed) {
        crossed += UnwrapLongitudes(line, closed) ? 1 : 0;
        for (std::size_t i = 1; i < line.size(); ++i) {
          if (std::abs(line[i].Lon - line[i - 1].Lon) <= 180) continue;
          // Only a ring round a pole keeps its jump, along the pole.
          QVERIFY2(closed && std::abs(line[i].Lat) == 90 && line[i - 1].Lat == line[i].Lat, file);
        }
      };
      for (const auto& polygon : w.Land)
        for (const GeoLine& ring : polygon) check(ring, true);
      for (const GeoLine& line : w.Borders) check(line, false);
      QVERIFY2(crossed > 0, file);  // Chukotka, Fiji and Antarctica cross it
    }
  }

  void projectionRoundTrip() {
    const GeoPoint places[] = {{0, 0}, {50.84673, 4.35247}, {-33.8688, 151.2093},
                               {85, 179.9}, {-85, -180}, {64.1466, -21.9426}};
    for (int zoom : {1, 5, 12})
      for (const GeoPoint& g : places) {
        const GeoPoint back = Unproject(Project(g, zoom), zoom);
        QVERIFY(Near(back.Lat, g.Lat, 1e-9) && Near(back.Lon, g.Lon, 1e-9));
      }
    // The world's centre is the middle of its square; the poles are cut.
    const MapPoint c = Project({0, 0}, 2);
    QVERIFY(Near(c.X, 512) && Near(c.Y, 512));
    QVERIFY(Near(Project({90, 0}, 2).Y, Project({kMaxMercatorLat, 0}, 2).Y));
    QVERIFY(Project({kMaxMercatorLat, 0}, 2).Y < 0.01);
  }

  void viewPansAndZoomsAboutThePointer() {
    MapViewport v;
    v.Width = 705;
    v.Height = 506;
    v.Zoom = 5;
    v.CenterOn({50.84673, 4.35247});
    const MapPoint home = v.ToScreen({50.84673, 4.35247});
    QVERIFY(Near(home.X, 352.5) && Near(home.Y, 253));
    // A drag moves the content with the pointer.
    v.Pan(30, -20);
    const MapPoint moved = v.ToScreen({50.84673, 4.35247});
    QVERIFY(Near(moved.X, home.X + 30) && Near(moved.Y, home.Y - 20));
    // The place under the pointer stays under it, in and out.
    const GeoPoint under = v.ToGeo(100, 400);
    QVERIFY(v.ZoomAt(2, 100, 400));
    QCOMPARE(v.Zoom, 7);
    MapPoint again = v.ToScreen(under);
    QVERIFY(Near(again.X, 100, 1e-6) && Near(again.Y, 400, 1e-6));
    QVERIFY(v.ZoomAt(-3, 100, 400));
    again = v.ToScreen(under);
    QVERIFY(Near(again.X, 100, 1e-6) && Near(again.Y, 400, 1e-6));
    // Within the range.
    v.ZoomAt(-10, 0, 0);
    QCOMPARE(v.Zoom, kMinMapZoom);
    QVERIFY(v.ZoomAt(50, 0, 0));
    QCOMPARE(v.Zoom, kMaxMapZoom);
    QVERIFY(!v.ZoomAt(1, 0, 0));
  }

  void fitShowsEveryPoint() {
    MapViewport v;
    v.Width = 705;
    v.Height = 506;
    const std::vector<GeoPoint> cities = {{50.85, 4.35}, {48.85, 2.35}, {52.37, 4.9}, {50.63, 5.57}};
    v.Fit(cities, 40, 10);
    for (const GeoPoint& g : cities) {
      const MapPoint p = v.ToScreen(g);
      QVERIFY(p.X >= 40 && p.X <= 665 && p.Y >= 40 && p.Y <= 466);
    }
    // One zoom closer and they no longer fit.
    MapViewport closer = v;
    closer.SetZoom(v.Zoom + 1);
    bool outside = false;
    for (const GeoPoint& g : cities) {
      const MapPoint p = closer.ToScreen(g);
      outside = outside || p.X < 40 || p.X > 665 || p.Y < 40 || p.Y > 466;
    }
    QVERIFY(outside);
  }

  void symbolSizesAndColours() {
    const int want[4][3] = {{6, 20, 30}, {12, 40, 60}, {18, 60, 90}, {24, 80, 120}};
    for (int k = 0; k < 4; ++k) {
      const MapSymbolSizes s = SymbolSizes(k);
      QCOMPARE(s.Lo, want[k][0]);
      QCOMPARE(s.Hi, want[k][1]);
      QCOMPARE(s.Side, want[k][2]);
    }
    const struct {
      double phi;
      TColor fill;
    } colours[] = {{0.05, kClYellow}, {0.0501, kClLime}, {-0.05, kClYellow},
                   {-0.0501, kClRed}, {0, kClYellow},    {0.8, kClLime}};
    for (const auto& c : colours) QCOMPARE(SymbolFill(c.phi), c.fill);
    // trunc((hi - lo) * |phi| / M) + lo
    const MapSymbolSizes m = SymbolSizes(1);
    QCOMPARE(SquareSide(0, 1, m), 12);
    QCOMPARE(SquareSide(-0.5, 0.5, m), 40);
    QCOMPARE(SquareSide(0.3, 0.5, m), 28);  // 28 * 0.6 = 16.8
  }

  void contentsOfUpdate() {
    // Every flow 0: M is 1 and every square the smallest.
    Store flat = Ranked({0, 0, 0});
    MapContents c = BuildMapContents(flat, 1, 2);
    QCOMPARE(c.M, 1.0);
    QCOMPARE(c.List.front(), std::string(HomeLocation.Label));
    QCOMPARE(c.List.size(), std::size_t{4});
    for (const MapMarker& m : c.Markers) {
      QCOMPARE(m.Side, 18);
      QCOMPARE(SymbolFill(m.Phi), kClYellow);
    }
    // The largest |phi| sets M; markers in ranking order, at each place.
    Store st = Ranked({0.4, 0.1, -0.2});
    c = BuildMapContents(st, 1, 1);
    QCOMPARE(c.M, 0.4);
    QCOMPARE(c.Markers.size(), std::size_t{3});
    QCOMPARE(c.Markers[0].Action, 1);
    QCOMPARE(c.Markers[0].Side, 40);
    QCOMPARE(c.Markers[2].Side, 12 + 14);
    QCOMPARE(c.Markers[1].At.Lat, 2.0);
  }

  void markersAreCappedBestFirst() {
    std::vector<double> phi(1200);
    for (std::size_t i = 0; i < phi.size(); ++i) phi[i] = 1 - 2.0 * static_cast<double>(i) / 1200;
    Store st = Ranked(phi);
    const MapContents c = BuildMapContents(st, 1, 1);
    QCOMPARE(c.Ranked, 1200);
    QCOMPARE(c.List.size(), std::size_t{1201});  // the list names every action
    QCOMPARE(c.Markers.size(), std::size_t{kMaxMapMarkers});
    QCOMPARE(c.Markers.front().Action, 1);
    QCOMPARE(c.Markers.back().Action, kMaxMapMarkers);
  }

  void hitTestPicksTheMarkerDrawnLast() {
    const std::vector<MapBox> boxes = {{0, 0, 10, 10}, {5, 5, 10, 10}, {}, {40, 40, 4, 4}};
    const struct {
      double x, y;
      int hit;
    } cases[] = {{7, 7, 1}, {2, 2, 0}, {9.9, 4, 0}, {10, 10, 1}, {15, 15, -1},
                 {41, 43, 3}, {44, 44, -1}, {0, 0, 0}};
    for (const auto& c : cases) QCOMPARE(HitMarker(boxes, c.x, c.y), c.hit);
    // A symbol is centred on its place; the pin stands on it.
    const MapBox square = SymbolBox({100, 50}, 12, 12, false);
    QCOMPARE(square.Left, 94);
    QCOMPARE(square.Top, 44);
    const MapBox pin = SymbolBox({100, 50}, kPinWidth, kPinHeight, true);
    QCOMPARE(pin.Top + pin.Height, 50);
    QCOMPARE(pin.Left + pin.Width / 2, 100);
  }
};

QTEST_GUILESS_MAIN(MapGeometryTest)
#include "map_geometry_test.moc"
