// The GAIA web and the action profile: the order of the web's vertices, its
// rounded steps, the rings and spokes by coordinates, the profile's bars;
// the criteria-mode plane the shell keeps for the webs; the windows opened
// through their commands, five at most, keeping their action by position.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <numbers>

#include "engine/compute.h"
#include "model/editing.h"
#include "shell/main_window.h"
#include "views/criteria_plane.h"
#include "views/profile_window.h"
#include "views/web_geometry.h"
#include "views/web_window.h"

using namespace orv;

using Axes = std::vector<std::pair<double, double>>;

namespace {

Store Sample() {
  Store st;
  LoadSampleProblem(st);
  Compute(st, -1, -1);
  return st;
}

// The scenario the sample's first tab shows.
constexpr int kShown = 1;

// Axes u_j, v_j given as pairs for j = 1..m.
WebDirections Directions(const Axes& axes) {
  std::vector<double> u{0}, v{0};
  for (auto [x, y] : axes) {
    u.push_back(x);
    v.push_back(y);
  }
  return MakeWebDirections(u, v, static_cast<int>(axes.size()));
}

std::vector<double> Radii(int m, double r) { return std::vector<double>(m + 1, r); }

GaiaResult CriteriaPlaneOf(const Store& st) {
  GaiaRequest req;
  req.Scenario = kShown;
  return ComputeGAIA(st, req);
}

// Spokes: width-2 lines from the centre.
int Spokes(const Picture& pic, const WebMapping& map) {
  int n = 0;
  for (const PicItem& it : pic.Items)
    n += it.Kind == PicKind::Polyline && it.PenWidth == 2 && it.N == 2 &&
         it.P[0] == PicPoint{map.cx, map.cy};
  return n;
}

}  // namespace

class WebTest : public QObject {
  Q_OBJECT

 private slots:
  // ------------------------------------------------------------ web order

  void vertexOrder_data() {
    QTest::addColumn<Axes>("axes");
    QTest::addColumn<std::vector<double>>("radius");  // 1..m, empty: all 0.5
    QTest::addColumn<std::vector<int>>("order");
    using A = Axes;
    using R = std::vector<double>;
    using O = std::vector<int>;
    // Upper list by increasing ex, then the lower list backwards; a right
    // angle between the last and the first point is not obtuse.
    QTest::newRow("four ways") << A{{1, 0}, {0, 1}, {-1, 0}, {0, -1}} << R{} << O{3, 2, 1, 4, 3};
    QTest::newRow("upper only, centre") << A{{1, 1}, {-1, 1}} << R{} << O{2, 1, 0, 2};
    QTest::newRow("lower only, from its last") << A{{1, -1}, {-1, -1}} << R{} << O{1, 2, 0, 1};
    QTest::newRow("obtuse closing, centre")
        << A{{1, 0.2}, {1, -0.1}, {-1, -0.1}} << R{} << O{1, 2, 3, 0, 1};
    // A point at radius 0 (net flow -1) makes no angle with anything.
    QTest::newRow("obtuse but at the centre")
        << A{{1, 0.2}, {1, -0.1}, {-1, -0.1}} << R{0, 0.5, 0.5, 0} << O{1, 2, 3, 1};
    QTest::newRow("zero-length axis left out") << A{{1, 0}, {0, 0}, {0, -1}} << R{} << O{1, 3, 1};
    QTest::newRow("equal ex: the later one first") << A{{0, 1}, {0, 2}, {0, -1}} << R{}
                                                   << O{2, 1, 3, 0, 2};
    QTest::newRow("equal ex below: the later one first, read backwards")
        << A{{0, -1}, {0, -2}, {0, -3}, {-0.2, -1}} << R{} << O{1, 2, 3, 4, 0, 1};
    QTest::newRow("one axis") << A{{0.3, 0.4}} << R{} << O{1, 0, 1};
    QTest::newRow("no axis with a length") << A{{0, 0}, {0, 0}} << R{} << O{};
  }

  void vertexOrder() {
    QFETCH(Axes, axes);
    QFETCH(std::vector<double>, radius);
    QFETCH(std::vector<int>, order);
    const int m = static_cast<int>(axes.size());
    if (radius.empty()) radius = Radii(m, 0.5);
    const WebDirections d = Directions(axes);
    QCOMPARE(WebVertexOrder(d, radius), order);
    for (int j = 1; j <= m; ++j) {
      const auto [u, v] = axes[static_cast<std::size_t>(j - 1)];
      QCOMPARE(bool(d.Has[j]), u != 0 || v != 0);
      if (d.Has[j]) QVERIFY(std::fabs(std::hypot(d.ex[j], d.ey[j]) - 1) < 1e-12);
    }
  }

  void roundedStepsTurnClockwise_data() {
    QTest::addColumn<double>("x0");
    QTest::addColumn<double>("y0");
    QTest::addColumn<double>("x1");
    QTest::addColumn<double>("y1");
    QTest::newRow("quarter clockwise") << 0.0 << 1.0 << 1.0 << 0.0;
    QTest::newRow("three quarters, never back") << 1.0 << 0.0 << 0.0 << 0.5;
    QTest::newRow("across the negative x axis") << -1.0 << -0.01 << -1.0 << 0.01;
    QTest::newRow("into the centre") << 0.5 << 0.5 << 0.0 << 0.0;
    QTest::newRow("out of the centre") << 0.0 << 0.0 << -0.2 << 0.7;
  }

  void roundedStepsTurnClockwise() {
    QFETCH(double, x0);
    QFETCH(double, y0);
    QFETCH(double, x1);
    QFETCH(double, y1);
    const auto pts = WebRoundedStep({x0, y0}, {x1, y1});
    QCOMPARE(pts.back(), (WebXY{x1, y1}));
    // Every piece turns clockwise (or not at all) about the centre.
    WebXY prev{x0, y0};
    for (const WebXY& p : pts) {
      QVERIFY(prev.x * p.y - prev.y * p.x <= 1e-12);
      prev = p;
    }
    // Radii run evenly from the first point's to the last one's.
    const double r0 = std::hypot(x0, y0), r1 = std::hypot(x1, y1);
    QVERIFY(std::fabs(std::hypot(pts[4].x, pts[4].y) - (r0 + (r1 - r0) / 2)) < 1e-12);
  }

  // ------------------------------------------------------------ web picture

  void zeroLengthAxisHasNoSpokeNorPoint() {
    Store st = Sample();
    GaiaResult g = CriteriaPlaneOf(st);
    QVERIFY(g.Available && g.m >= 3);
    const int a = st.ActiveActs[0];
    WebState view;
    view.Action = a;
    const WebMapping map = MakeWebMapping(400, 400);
    const Picture full = WebGeometry(st, kShown, g, view, kClSilver, 400, 400);
    QCOMPARE(Spokes(full, map), g.m);
    g.AxisU[2] = g.AxisV[2] = 0;
    const Picture cut = WebGeometry(st, kShown, g, view, kClSilver, 400, 400);
    QCOMPARE(Spokes(cut, map), g.m - 1);
    // No web vertex lies on the dropped direction.
    const WebDirections dirs = MakeWebDirections(g.AxisU, g.AxisV, g.m);
    QVERIFY(!dirs.Has[2]);
    std::vector<double> r(static_cast<std::size_t>(g.m) + 1, 0.5);
    for (int j : WebVertexOrder(dirs, r)) QVERIFY(j != 2);
  }

  void netFlowZeroDrawsTheHalfRingInRed() {
    Store st = Sample();
    const GaiaResult g = CriteriaPlaneOf(st);
    const int a = st.ActiveActs[0];
    st.Phi[a][kShown] = 0;
    WebState view;
    view.Action = a;
    view.ShowStick = true;
    const Picture pic = WebGeometry(st, kShown, g, view, kClSilver, 400, 400);
    const WebMapping map = MakeWebMapping(400, 400);
    int dotted = 0;
    for (const PicItem& it : pic.Items) {
      if (it.Kind != PicKind::Ellipse || !it.Dotted) continue;
      ++dotted;
      QCOMPARE(it.Pen, kClRed);
      QCOMPARE(it.P[0], (PicPoint{map.X(-0.5), map.Y(0.5)}));
      QCOMPARE(it.P[1], (PicPoint{map.X(0.5), map.Y(-0.5)}));
    }
    QCOMPARE(dotted, 1);
    // "PI" in the same red, bold.
    const PicItem* pi = nullptr;
    for (const PicItem& it : pic.Items)
      if (it.Kind == PicKind::Text && it.Text == "PI") pi = &it;
    QVERIFY(pi && pi->Bold && pi->Pen == kClRed);
  }

  void ringsAndMapping() {
    // The unit circle touches the area 35 pixels from the sides, 15 from the top.
    const WebMapping map = MakeWebMapping(401, 401);
    QCOMPARE(map.X(1), 401 - 35);
    QCOMPARE(map.Y(1), 15);
    QCOMPARE(map.X(-1), 200 - (401 - 35 - 200));
    Store st = Sample();
    const Picture pic =
        WebGeometry(st, kShown, CriteriaPlaneOf(st), WebState{}, 0x123456, 401, 401);
    QCOMPARE(pic.Items.size(), std::size_t{4});  // rings only: no action chosen
    QCOMPARE(pic.Items[0].P[0], (PicPoint{35, 15}));
    QCOMPARE(pic.Items[0].P[1], (PicPoint{366, 386}));
    for (const PicItem& it : pic.Items) QCOMPARE(it.Pen, TColor{0x123456});
  }

  // ------------------------------------------------------------ profile

  void profileBars() {
    Store st = Sample();
    const int a = st.ActiveActs[0];
    const TextMetrics tm = FixedPitchMetrics();
    // Too narrow for ten-pixel gaps: bars keep one pixel inside their outline.
    QCOMPARE(MakeProfileLayout(st.NDims, 60).Bar, 2);
    QCOMPARE(MakeProfileLayout(4, 554).Bar, (554 - 51) / 4 - 10);
    const Picture pic = ProfileGeometry(st, kShown, {a, false}, tm, 554, 275);
    int bars = 0;
    for (const PicItem& it : pic.Items) bars += it.Kind == PicKind::Rect;
    QCOMPARE(bars, st.NDims);
    // No action: the scales alone.
    const Picture empty = ProfileGeometry(st, kShown, {0, true}, tm, 554, 275);
    for (const PicItem& it : empty.Items) QVERIFY(it.Kind != PicKind::Rect);
    QVERIFY(!empty.Items.empty());
  }

  void chosenActionByPosition_data() {
    QTest::addColumn<std::vector<int>>("acts");
    QTest::addColumn<int>("iSel");
    QTest::addColumn<int>("cut");
    QTest::addColumn<int>("act");
    QTest::newRow("kept") << std::vector<int>{4, 7, 9} << 2 << 2 << 7;
    QTest::newRow("cut to the count") << std::vector<int>{4, 7} << 3 << 2 << 7;
    QTest::newRow("none active") << std::vector<int>{} << 2 << 0 << 0;
  }

  void chosenActionByPosition() {
    QFETCH(std::vector<int>, acts);
    QFETCH(int, iSel);
    QFETCH(int, cut);
    QFETCH(int, act);
    const ChosenAction c = ChooseByPosition(acts, iSel);
    QCOMPARE(c.iSel, cut);
    QCOMPARE(c.iAct, act);
  }

  // ------------------------------------------------------------ kept plane

  void keptPlaneOncePerChange() {
    Store st = Sample();
    CriteriaPlane kept;
    const GaiaResult* own = nullptr;
    kept.SetSource([&own] { return own; });
    const GaiaResult fresh = CriteriaPlaneOf(st);
    QCOMPARE(kept.Plane(st, kShown).AxisU, fresh.AxisU);
    kept.Plane(st, kShown);
    QCOMPARE(kept.Computed(), 1L);

    // A walk step: the stick follows the working weights, the axes stay.
    st.DimWeight[1][kShown] *= 3;
    GaiaResult walked = fresh;
    ComputeStick(st, walked);
    QCOMPARE(kept.Plane(st, kShown).Stick, walked.Stick);
    QVERIFY(walked.Stick != fresh.Stick);
    QCOMPARE(kept.Computed(), 1L);

    // After a change the GAIA window's plane serves when it shows criteria
    // of this scenario; a plane of scenarios does not.
    GaiaResult window = fresh;
    window.AxisU[1] = 0.123;
    own = &window;
    kept.Invalidate();
    QCOMPARE(kept.Plane(st, kShown).AxisU[1], 0.123);
    QCOMPARE(kept.Computed(), 1L);
    window.Mode = kGaiaScenarios;
    kept.Invalidate();
    QCOMPARE(kept.Plane(st, kShown).AxisU, fresh.AxisU);
    QCOMPARE(kept.Computed(), 2L);
  }

  // ------------------------------------------------------------ windows

  void fivePerKindThroughTheCommands() {
    QTemporaryDir dir;
    MainWindow form({dir.filePath("settings"), dir.filePath("docs")}, PlainFormat());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    for (auto [id, key, name] : {std::tuple{WinId::Profiles, Qt::Key_6, "TFProfile"},
                                 {WinId::Webs, Qt::Key_7, "TFGAIAWeb"}}) {
      QAction* command = form.Windows().Action(id);
      QVERIFY(command && command->isEnabled());
      QCOMPARE(command->shortcut(), QKeySequence(Qt::ALT | key));
      for (int i = 1; i <= 6; ++i) command->trigger();
      QCOMPARE(form.Windows().OpenCount(id), 5);
      QVERIFY(form.Windows().WindowOpen(id));
      const auto open = form.Windows().ManyWindows(id);
      for (int slot = 1; slot <= 5; ++slot) {
        auto* w = static_cast<OneActionWindow*>(open[static_cast<std::size_t>(slot - 1)]);
        QCOMPARE(w->objectName(), QString::fromLatin1(name));
        QCOMPARE(w->Slot(), slot);
      }
      // Closing the second frees its slot for the next one.
      open[1]->close();
      QCOMPARE(form.Windows().OpenCount(id), 4);
      command->trigger();
      auto* again = static_cast<OneActionWindow*>(form.Windows().ManyWindows(id)[1]);
      QVERIFY(again && again != open[1]);
      QCOMPARE(again->Slot(), 2);
    }
    QCOMPARE(form.Windows().ManyWindows(WinId::Profiles)[0]->windowTitle(),
             QStringLiteral("Perfil de  la alternativa"));
    form.closeAllWindows();
    QCOMPARE(form.Windows().OpenCount(WinId::Profiles), 0);
    QVERIFY(!form.Windows().WindowOpen(WinId::Webs));
  }

  void chosenActionSurvivesDeactivationByPosition() {
    QTemporaryDir dir;
    MainWindow form({dir.filePath("settings"), dir.filePath("docs")}, PlainFormat());
    form.show();
    form.Windows().OpenMany(WinId::Webs);
    auto* web = static_cast<WebWindow*>(form.Windows().ManyWindows(WinId::Webs)[0]);
    const int n = form.St().NaActive;
    QVERIFY(n >= 3);
    web->actionsCombo->setCurrentIndex(n - 1);
    emit web->actionsCombo->activated(n - 1);
    QCOMPARE(web->iSel(), n);
    QCOMPARE(web->iAct(), form.St().ActiveActs[static_cast<std::size_t>(n - 1)]);

    // The last two actions go: the web shows whatever stands last now.
    const auto acts = form.St().ActiveActs;
    QVERIFY(form.Apply(QStringLiteral("test"), [acts, n](Store& st) {
      st.Actions[acts[static_cast<std::size_t>(n - 1)]].Active = false;
      st.Actions[acts[static_cast<std::size_t>(n - 2)]].Active = false;
      return Change{ChangeKind::ActionActivity, -1, -1, 0};
    }));
    QCOMPARE(web->iSel(), n - 2);
    QCOMPARE(web->iAct(), form.St().ActiveActs[static_cast<std::size_t>(n - 3)]);
    QCOMPARE(web->actionsCombo->count(), n - 2);
    QCOMPARE(web->actionsCombo->currentIndex(), n - 3);

    // The web draws along the plane the shell keeps, one spoke per dimension.
    const Picture pic = web->Geometry(400, 400);
    QCOMPARE(Spokes(pic, MakeWebMapping(400, 400)), form.St().NDims);
  }
};

QTEST_MAIN(WebTest)
#include "views_web_test.moc"
