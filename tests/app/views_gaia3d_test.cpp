// The GAIA view's additions: the 3-D turn and its perspective, the stick
// inset in each corner, the brain's curve by coordinates, and through the
// window the rotation reset, the brain's cap of sixteen dimensions and its
// spreads, which repaint without a change of the problem.
#include <QAction>
#include <QCheckBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <cmath>

#include "engine/compute.h"
#include "fake_ui.h"
#include "model/editing.h"
#include "shell/main_window.h"
#include "views/brain_window.h"
#include "views/gaia_window.h"

using namespace orv;

namespace {

constexpr double kDeg = 0.017453292519943295;

// The mapping of a 330-pixel area at zoom 1 over [-rho, rho].
GaiaPicture Area(double rho) {
  GaiaViewState v;
  ResetGaiaZoom(v.Zoom, rho);
  Store st;
  GaiaResult none;
  return GaiaGeometry(st, none, v, 330, 330);
}

std::vector<PicItem> Drawn(const GaiaPicture& pic) {
  std::vector<PicItem> all;
  for (const PicLayer& l : pic.Layers) all.insert(all.end(), l.Items.begin(), l.Items.end());
  return all;
}

bool HasText(const GaiaPicture& pic, const std::string& text) {
  for (const PicItem& it : Drawn(pic))
    if (it.Kind == PicKind::Text && it.Text == text) return true;
  return false;
}

struct Shell {
  QTemporaryDir dir;
  MainWindow form{{dir.filePath("settings"), dir.filePath("docs")}, PlainFormat()};
  GaiaWindow* gaia = nullptr;
  Shell() {
    form.show();
    form.Windows().Action(WinId::Gaia)->trigger();
    gaia = qobject_cast<GaiaWindow*>(form.Windows().Window(WinId::Gaia));
  }
  // Criteria copied from the first until the problem has d dimensions.
  bool GrowTo(int d) {
    return form.Apply(QStringLiteral("test"), [d](Store& st) {
      while (st.Nc < d)
        if (!AddCriterion(st, true, st.CritOrder[1])) return Change::Refused();
      return Change{ChangeKind::Structure, -1, -1, 0};
    });
  }
};

}  // namespace

class Gaia3dTest : public QObject {
  Q_OBJECT

 private slots:
  // ------------------------------------------------------------ turn

  void fullTurnReturnsEveryPoint() {
    const GaiaPoint3 pts[] = {{1, 0, 0}, {0.3, -0.7, 0.2}, {-2, 5, 1e-3}, {0, 0, -4}};
    for (int axis = 0; axis < 3; ++axis) {
      GaiaRotation r = kGaiaNoRotation;
      for (int i = 0; i < 360; ++i) r = GaiaRotate(r, axis, kDeg);
      for (const GaiaPoint3& p : pts) {
        const GaiaPoint3 q = GaiaTurn(r, p);
        QVERIFY(std::fabs(q.X - p.X) < 1e-9 && std::fabs(q.Y - p.Y) < 1e-9 &&
                std::fabs(q.Z - p.Z) < 1e-9);
      }
    }
  }

  void stepsAsWrittenInClickOrder_data() {
    QTest::addColumn<int>("axis");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<double>("z");
    // A quarter turn of (1, 2, 3) about each axis.
    QTest::newRow("X: (Y, Z) to (-Z, Y)") << 0 << 1.0 << -3.0 << 2.0;
    QTest::newRow("Y: (X, Z) to (-Z, X)") << 1 << -3.0 << 2.0 << 1.0;
    QTest::newRow("Z: (X, Y) to (-Y, X)") << 2 << -2.0 << 1.0 << 3.0;
  }

  void stepsAsWrittenInClickOrder() {
    QFETCH(int, axis);
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(double, z);
    const GaiaPoint3 q = GaiaTurn(GaiaRotate(kGaiaNoRotation, axis, M_PI / 2), {1, 2, 3});
    QVERIFY(std::fabs(q.X - x) < 1e-12 && std::fabs(q.Y - y) < 1e-12 &&
            std::fabs(q.Z - z) < 1e-12);
    // Two steps compose in the order clicked: X then Z is not Z then X.
    const GaiaRotation xz = GaiaRotate(GaiaRotate(kGaiaNoRotation, 0, M_PI / 2), 2, M_PI / 2);
    const GaiaPoint3 p = GaiaTurn(xz, {0, 1, 0});  // X takes it to (0, 0, 1); Z leaves that
    QVERIFY(std::fabs(p.Z - 1) < 1e-12);
  }

  void perspective_data() {
    QTest::addColumn<double>("X");
    QTest::addColumn<double>("Y");
    QTest::addColumn<double>("Z");
    QTest::addColumn<double>("f");  // E / (E - Z)
    QTest::addColumn<int>("r");
    QTest::newRow("origin") << 0.0 << 0.0 << 0.0 << 1.0 << 6;
    QTest::newRow("near: larger") << 1.0 << 0.5 << 2.0 << 5.0 / 4 << 8;
    QTest::newRow("far: smaller") << -1.0 << 1.0 << -2.0 << 5.0 / 6 << 4;
    QTest::newRow("half rounds to even") << 0.4 << -0.4 << 0.5 << 10.0 / 9.5 << 6;
    QTest::newRow("one and a half to two") << 0.4 << 0.4 << 1.5 << 10.0 / 8.5 << 8;
  }

  void perspective() {
    QFETCH(double, X);
    QFETCH(double, Y);
    QFETCH(double, Z);
    QFETCH(double, f);
    QFETCH(int, r);
    const double rho = 2;
    const GaiaPicture pic = Area(rho);
    const GaiaPerspective at = pic.Project({X, Y, Z}, rho);
    QCOMPARE(at.x, pic.ScreenX(X * f));
    QCOMPARE(at.y, pic.ScreenY(Y * f));
    QCOMPARE(at.r, r);
  }

  // ------------------------------------------------------------ inset

  void insetInEachCorner_data() {
    QTest::addColumn<int>("corner");
    QTest::addColumn<int>("x0");
    QTest::addColumn<int>("y1");
    // Frame 15..415: quarters of 100 pixels.
    QTest::newRow("upper left") << 1 << 15 << 115;
    QTest::newRow("upper right") << 2 << 315 << 115;
    QTest::newRow("lower left") << 3 << 15 << 415;
    QTest::newRow("lower right") << 4 << 315 << 415;
  }

  void insetInEachCorner() {
    QFETCH(int, corner);
    QFETCH(int, x0);
    QFETCH(int, y1);
    // g = 10, h = 25, dx = 12, dy = 21; cx = x0 + 44, yb = y1 - 20.
    const auto items = GaiaStickInset(15, 15, 415, 415, corner, 0, 0, true);
    QCOMPARE(items.size(), std::size_t{6});
    const PicItem& floor = items[0];
    QCOMPARE(floor.N, 5);
    QCOMPARE(floor.P[0], (PicPoint{x0 + 10, y1 - 10}));
    QCOMPARE(floor.P[1], (PicPoint{x0 + 100 - 10 - 12, y1 - 10}));
    QCOMPARE(floor.P[2], (PicPoint{x0 + 90, y1 - 10 - 21}));
    QCOMPARE(floor.P[3], (PicPoint{x0 + 10 + 12, y1 - 31}));
    QVERIFY(items[1].Dotted && items[2].Dotted);
    QCOMPARE(items[2].P[0], (PicPoint{x0 + 16, y1 - 20}));  // the width axis
    // Straight up: a vertical stick of 0.95 * 1 * (21 div 2) = 9 pixels on the
    // floor's centre B = (cx + dx div 2, yb).
    const PicPoint B{x0 + 44 + 6, y1 - 20};
    QCOMPARE(items[3].P[0], B);
    QCOMPARE(items[3].P[1], B);  // no shadow
    QCOMPARE(items[4].P[1], (PicPoint{B.x, B.y - 9}));
    QVERIFY(items[4].Dotted);
    QCOMPARE(items[5].PenWidth, 2);
    QCOMPARE(items[5].P[1], B);
    QCOMPARE(items[5].Pen, kClRed);
  }

  void insetStickCases() {
    // A stick along U: its shadow reaches 0.95 of the half-width, no height.
    auto along = GaiaStickInset(15, 15, 415, 415, 1, 1, 0, true);
    const PicPoint B{65, 95};
    QCOMPARE(along[3].P[1], (PicPoint{B.x + static_cast<int>(0.95 * ((100 - 20 - 12) / 2)), 95}));
    QCOMPARE(along[4].P[1], along[3].P[1]);
    // Rounded past the unit sphere: no height rather than a square root of
    // a negative number.
    auto past = GaiaStickInset(15, 15, 415, 415, 1, 0.8, 0.7, true);
    QCOMPARE(past[4].P[0], past[4].P[1]);
    // Weights without length: the floor alone; no corner: nothing.
    QCOMPARE(GaiaStickInset(15, 15, 415, 415, 1, 0, 0, false).size(), std::size_t{3});
    QVERIFY(GaiaStickInset(15, 15, 415, 415, 0, 0, 0, true).empty());
  }

  // ------------------------------------------------------------ brain picture

  void brainCurveControlPoints() {
    const GaiaPicture pic = Area(1);
    BrainSticks b;
    b.Valid = true;
    // U-V draws records 1, 4, 2, 3.
    b.Rec[0] = {-0.5, 0.1, 0};
    b.Rec[3] = {0.05, 0.6, 0};
    b.Rec[1] = {0.7, -0.05, 0};
    b.Rec[2] = {0.1, -0.33, 0};
    const PicPoint O{pic.ScreenX(0), pic.ScreenY(0)}, S{200, 100};
    const auto items = GaiaBrainItems(pic, b, GaiaPlane::UV, O, S);
    QCOMPARE(items.size(), std::size_t{12});
    std::array<PicPoint, 4> P;
    const int order[] = {0, 3, 1, 2};
    int sx = 0, sy = 0;
    for (int i = 0; i < 4; ++i) {
      P[i] = {pic.ScreenX(b.Rec[order[i]][0]), pic.ScreenY(b.Rec[order[i]][1])};
      sx += P[i].x;
      sy += P[i].y;
      QCOMPARE(items[2 * i].P[0], S);
      QCOMPARE(items[2 * i].PenWidth, 2);
      QCOMPARE(items[2 * i + 1].P[0], O);
      QCOMPARE(items[2 * i + 1].P[1], P[i]);
    }
    const PicPoint C{sx / 4, sy / 4};
    for (int i = 0; i < 4; ++i) {
      const PicItem& seg = items[8 + i];
      const PicPoint a = P[i], z = P[(i + 1) % 4];
      QCOMPARE(seg.Kind, PicKind::Bezier);
      QCOMPARE(seg.P[0], a);
      QCOMPARE(seg.P[3], z);
      // Halves cut toward zero, as integer division does.
      QCOMPARE(seg.P[1], (PicPoint{a.x + (z.x - C.x) / 2, a.y + (z.y - C.y) / 2}));
      QCOMPARE(seg.P[2], (PicPoint{z.x + (a.x - C.x) / 2, z.y + (a.y - C.y) / 2}));
    }
  }

  // ------------------------------------------------------------ window

  void rotationResetByPlaneRecomputationAndRtz() {
    Shell sh;
    GaiaWindow* w = sh.gaia;
    QVERIFY(w && w->isVisible());
    QVERIFY(w->view3dButton->isEnabled());
    QVERIFY(!w->rotateSpins[0]->isEnabled());
    w->view3dButton->click();
    QVERIFY(w->rotateSpins[0]->isEnabled() && w->resetRotationButton->isEnabled());
    const auto turned = [w] { return w->Rotation() != kGaiaNoRotation; };
    w->rotateSpins[0]->stepUp();
    w->rotateSpins[2]->stepDown();
    QVERIFY(turned());
    // Two steps back undo them exactly enough.
    w->rotateSpins[2]->stepUp();
    w->rotateSpins[0]->stepDown();
    for (int k = 0; k < 9; ++k) QVERIFY(std::fabs(w->Rotation()[k] - kGaiaNoRotation[k]) < 1e-12);

    // 3-D: "U", "V", "W" at the turned ends, no inset; three axes' quality.
    w->rotateSpins[1]->stepUp();
    const GaiaPicture pic = w->PlaneGeometry(400, 400);
    QVERIFY(HasText(pic, "U") && HasText(pic, "W"));
    const auto& d = w->Result().Delta;
    QCOMPARE(w->Quality(), GaiaSpaceQuality(d));

    for (auto reset : {std::function<void()>([w] { w->showPlane(GaiaPlane::UV); }),
                       std::function<void()>([w] { w->resetRotationButton->click(); }),
                       std::function<void()>([w] { w->RecalcGAIA(); })}) {
      w->rotateSpins[1]->stepUp();
      QVERIFY(turned());
      reset();
      QVERIFY(!turned());
      QCOMPARE(w->rotateSpins[1]->value(), 0);
    }
    // Up again: the plane's own quality, spins off.
    w->view3dButton->click();
    QVERIFY(!w->rotateSpins[1]->isEnabled());
    QCOMPARE(w->Quality(), GaiaPlaneQuality(d, GaiaPlane::UV));
  }

  void stickCornerFromThePopup() {
    Shell sh;
    GaiaWindow* w = sh.gaia;
    QVERIFY(w->stickItems[2]->isEnabled());
    w->stickItems[2]->trigger();
    QCOMPARE(sh.form.Settings().StickCorner, 2);
    // The inset's floor stands in the upper right quarter of the frame.
    const GaiaPicture pic = w->PlaneGeometry(430, 430);
    const int quarter = (pic.Right - pic.Left) / 4;
    bool found = false;
    for (const PicItem& it : Drawn(pic))
      found |= it.Kind == PicKind::Polyline && it.N == 5 &&
               it.P[0] == PicPoint{pic.Right - quarter + quarter / 10, pic.Top + quarter - quarter / 10};
    QVERIFY(found);
  }

  void brainShownCachedAndSpreadsRepaintOnly() {
    test::FakeUi ui;
    UiSeam::Install(&ui);
    Shell sh;
    GaiaWindow* w = sh.gaia;
    QVERIFY(w->promethee6Check->isEnabled());
    QVERIFY(!w->promethee6Button->isEnabled());
    w->promethee6Check->click();
    QVERIFY(w->promethee6Button->isEnabled());
    QVERIFY(w->Brain());
    w->PlaneGeometry(400, 400);
    w->PlaneGeometry(400, 400);
    QCOMPARE(w->BrainRuns(), 1L);
    int beziers = 0;
    for (const PicItem& it : Drawn(w->PlaneGeometry(400, 400))) beziers += it.Kind == PicKind::Bezier;
    QCOMPARE(beziers, 4);

    // "Talla": the grid; "-" on row 1 takes 0.05 off that spread, the zoom
    // stays, the problem stays saved.
    w->zoomIn();
    sh.form.UpdateStatus(true);
    w->promethee6Button->click();
    BrainWindow* brain = w->brainWindow;
    QVERIFY(brain && brain->isVisible());
    QCOMPARE(brain->objectName(), QStringLiteral("TGAIABrain"));
    QCOMPARE(brain->model->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(),
             QStringLiteral("Libertad"));
    const int s = sh.form.CurrentScenario();
    const double before = sh.form.St().DimBrainLevel[1][s];
    QCOMPARE(brain->model->index(0, 2).data().toString(), QStringLiteral("20%"));
    QTableView* grid = brain->brainGrid;
    const QRect cell = grid->visualRect(brain->model->index(0, 1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(sh.form.St().DimBrainLevel[1][s], before - 0.05);
    QCOMPARE(w->ViewState().Zoom.Zoom, 2);
    QVERIFY(sh.form.Sess().IsSaved);
    w->PlaneGeometry(400, 400);
    QCOMPARE(w->BrainRuns(), 2L);
    brain->btn75->click();
    QCOMPARE(sh.form.St().DimBrainLevel[2][s], 0.75);
    QCOMPARE(brain->model->index(1, 2).data().toString(), QStringLiteral("75%"));
    w->promethee6Button->click();
    QVERIFY(!brain->isVisible());

    // A change that raises the dimensions above 16 unticks it and closes the
    // window; ticking it then refuses with a message.
    w->promethee6Button->click();
    QVERIFY(sh.GrowTo(17));
    QVERIFY(sh.form.St().NDims > kBrainMaxDims);
    QVERIFY(!w->promethee6Check->isChecked());
    QVERIFY(!brain->isVisible());
    QVERIFY(!w->Brain());
    w->promethee6Check->click();
    QVERIFY(!w->promethee6Check->isChecked());
    QCOMPARE(ui.messages.value(0),
             QStringLiteral("El cerebro solo está disponible con 16 dimensiones o menos."));
    UiSeam::Install(nullptr);
  }
};

QTEST_MAIN(Gaia3dTest)
#include "views_gaia3d_test.moc"
