// The GAIA window: zoom and scroll bars, the sides of the labels, the quality
// colours, the plane drawn for each choice, the multi-scenario modes and their
// fall-back to criteria, the located action's balloon, and the window opened
// through its command while the table is edited.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <cmath>

#include "engine/compute.h"
#include "model/editing.h"
#include "shell/eval_model.h"
#include "shell/main_window.h"
#include "views/gaia_window.h"
#include "views/picture_window.h"

using namespace orv;

namespace {

// The sample problem, computed; with scenarios > 1 the extra ones are
// copies of its first scenario with other weights.
Store Sample(int scenarios = 1) {
  Store st;
  LoadSampleProblem(st);
  // Scenarios 2 to n are added one at a time; in scenario s criterion s weighs 5 and every other
  // criterion 1. For example, Sample(2) leaves scenario 2 favouring criterion 2 five to one.
  for (int s = 2; s <= scenarios; ++s) {
    AddScenario(st, true, st.ScenOrder[1]);
    for (int c = 1; c <= st.Nc; ++c) st.Criteria[c].Pref[s].Weight = c == s ? 5 : 1;
  }
  // Flows are computed once, after every scenario exists, so each scenario's results come from its
  // final weights.
  Compute(st, -1, -1);
  return st;
}

// GAIA made without the shell shows the tab *tab points to, as the shell's
// session would have it from the start.
const int kFirstTab = 1;
// The window reads the tab through the pointer each time it asks, so a test can switch tabs by
// changing the int it passed. That int must outlive the window. The data is loaded before the
// plane is computed.
void FollowTab(GaiaWindow& w, const int* tab = &kFirstTab) {
  w.CurrentTab = [tab] { return *tab; };
  w.LoadData(true);
  w.RecalcGAIA();
}

// Checks that the visible window lies inside the square from -rho to rho on both axes.
bool InsidePlane(const GaiaZoom& z, double rho) {
  return z.xL >= -rho && z.xR <= rho && z.yB >= -rho && z.yT <= rho;
}

// pred returns a bool, so each matching item adds 1. Symbols are kept apart from items and are not
// counted here.
int CountItems(const GaiaPicture& pic, auto pred) {
  int n = 0;
  for (const PicLayer& l : pic.Layers)
    for (const PicItem& it : l.Items) n += pred(it);
  return n;
}

int CountSymbols(const GaiaPicture& pic) {
  int n = 0;
  for (const PicLayer& l : pic.Layers) n += static_cast<int>(l.Symbols.size());
  return n;
}

// Returns the first text item in any layer whose text matches exactly, or nullptr; the callers
// verify the pointer before using it.
const PicItem* FindText(const GaiaPicture& pic, const std::string& text) {
  for (const PicLayer& l : pic.Layers)
    for (const PicItem& it : l.Items)
      if (it.Kind == PicKind::Text && it.Text == text) return &it;
  return nullptr;
}

// The decision stick is recognised only by being a red polyline with pen width 4, so the counts
// below assume nothing else in the plane is drawn that way.
bool IsStick(const PicItem& it) {
  return it.Kind == PicKind::Polyline && it.Pen == kClRed && it.PenWidth == 4;
}

}  // namespace

// Each slot builds its own store and window. fmt_ is the plain number format, and a slot swaps in
// a comma format only where it checks decimal separators.
class GaiaViewTest : public QObject {
  Q_OBJECT

  TLocaleEntry fmt_ = PlainFormat();

 private slots:
  // ------------------------------------------------------------ zoom

  void zoomInThreeTimesDisablesZoomIn() {
    Store st = Sample();
    GaiaWindow w(st, fmt_, nullptr);
    FollowTab(w);
    // Every zoom window below is measured against this radius.
    const double rho = w.Result().Radius;
    QVERIFY(rho > 0);
    // At zoom 1 the whole plane is visible, so zooming out is disabled and both scroll bars stay
    // hidden.
    QVERIFY(!w.zoomOutButton->isEnabled() && !w.zoomOutAction->isEnabled());
    QVERIFY(w.hScrollBar->isHidden() && w.vScrollBar->isHidden());
    // Each click doubles the zoom. At zoom 4 the width is 2*rho/4, so the window runs from -rho/4
    // to rho/4 in x.
    for (int zoom : {2, 4, 8}) {
      QVERIFY(w.zoomInButton->isEnabled());
      w.zoomInButton->click();
      const GaiaZoom z = w.ViewState().Zoom;
      QCOMPARE(z.Zoom, zoom);
      // Half the width each time, about the centre of the plane.
      QCOMPARE(z.xR - z.xL, 2 * rho / zoom);
      QCOMPARE(z.xL + z.xR, 0.0);
      QCOMPARE(z.yT - z.yB, 2 * rho / zoom);
      QVERIFY(w.zoomOutButton->isEnabled() && w.zoomOutAction->isEnabled());
      QVERIFY(!w.hScrollBar->isHidden() && !w.vScrollBar->isHidden());
    }
    // Zoom 8 is the deepest level, so both the button and the menu action are off there.
    QVERIFY(!w.zoomInButton->isEnabled());
    QVERIFY(!w.zoomInAction->isEnabled());
    GaiaZoom z = w.ViewState().Zoom, before = z;
    // Asked to go deeper than the limit, GaiaZoomIn reports failure and leaves the state exactly
    // as it was.
    QVERIFY(!GaiaZoomIn(z));
    QCOMPARE(z, before);
    // "Reset" from any depth gives the whole plane and zoom 1.
    w.resetZoomAction->trigger();
    // The expected state is built with the same reset function the window uses, so the comparison
    // covers every field.
    GaiaZoom whole;
    ResetGaiaZoom(whole, rho);
    QCOMPARE(w.ViewState().Zoom, whole);
    QVERIFY(w.zoomInButton->isEnabled() && !w.zoomOutButton->isEnabled());
  }

  void zoomOutFromACornerReturnsExactlyToThePlane_data() {
    // Scroll positions range from 0 to 100; the data rows cover the four corners and one point
    // that is neither central nor at an edge.
    QTest::addColumn<int>("h");
    QTest::addColumn<int>("v");
    QTest::newRow("top left") << 0 << 0;
    QTest::newRow("top right") << 100 << 0;
    QTest::newRow("bottom left") << 0 << 100;
    QTest::newRow("bottom right") << 100 << 100;
    QTest::newRow("off centre") << 37 << 81;
  }
  void zoomOutFromACornerReturnsExactlyToThePlane() {
    QFETCH(int, h);
    QFETCH(int, v);
    Store st = Sample();
    GaiaWindow w(st, fmt_, nullptr);
    FollowTab(w);
    const double rho = w.Result().Radius;
    // Three zooms bring the window to 8, where it is smallest and can be scrolled furthest.
    for (int i = 0; i < 3; ++i) w.zoomIn();
    w.hScrollBar->setValue(h);
    w.vScrollBar->setValue(v);
    GaiaZoom z = w.ViewState().Zoom;
    QVERIFY(InsidePlane(z, rho));
    // At the extreme bar positions the window edge must coincide exactly with the plane edge, not
    // merely lie inside it.
    if (h == 100) QCOMPARE(z.xR, rho);
    if (v == 0) QCOMPARE(z.yT, rho);  // the top of the bar is the top of the plane
    if (v == 100) QCOMPARE(z.yB, -rho);
    // Zooming out from a corner must widen the window without letting it cross the plane's border,
    // at 4 and again at 2.
    for (int zoom : {4, 2}) {
      w.zoomOutButton->click();
      z = w.ViewState().Zoom;
      QCOMPARE(z.Zoom, zoom);
      QVERIFY(InsidePlane(z, rho));
      // The width is compared with a tolerance relative to rho, not exactly.
      QVERIFY(std::fabs((z.xR - z.xL) - 2 * rho / zoom) < 1e-12 * rho);
      QVERIFY(std::fabs((z.yT - z.yB) - 2 * rho / zoom) < 1e-12 * rho);
      // The thumbs follow the window.
      const auto thumbs = GaiaThumbs(z, rho);
      QCOMPARE(w.hScrollBar->value(), thumbs[0]);
      QCOMPARE(w.vScrollBar->value(), thumbs[1]);
    }
    // The last step out must give exactly the reset state, and the bars disappear again.
    w.zoomOutAction->trigger();
    GaiaZoom whole;
    ResetGaiaZoom(whole, rho);
    QCOMPARE(w.ViewState().Zoom, whole);
    QVERIFY(w.hScrollBar->isHidden());
    QVERIFY(!w.zoomOutButton->isEnabled());
  }

  void thumbsAndWindowAgree() {
    // Moving a thumb and reading it back gives the same position at every
    // zoom, on both bars.
    const double rho = 0.8;
    // The radius 0.8 is arbitrary. For each zoom, every integer thumb position from 0 to 100 must
    // survive a round trip through the scroll functions and GaiaThumbs.
    for (int zoom : {2, 4, 8}) {
      GaiaZoom z;
      ResetGaiaZoom(z, rho);
      while (z.Zoom < zoom) GaiaZoomIn(z);
      for (int p = 0; p <= 100; ++p) {
        GaiaScrollH(z, rho, p);
        GaiaScrollV(z, rho, p);
        QCOMPARE(GaiaThumbs(z, rho), (std::array<int, 2>{p, p}));
        // The 1e-12 margin absorbs rounding at the plane's edges.
        QVERIFY(InsidePlane(z, rho + 1e-12));
      }
    }
  }

  // ------------------------------------------------------------ labels and colours

  void actionLabelSides_data() {
    QTest::addColumn<int>("X");
    QTest::addColumn<int>("side");
    // Origin at C = 200: right of the symbol up to C/2, left up to C, right
    // up to 3C/2, left beyond.
    QTest::newRow("left edge") << 15 << 1;
    // Each boundary value belongs to the band that starts there: 99 still gives the right side,
    // while 100 already gives the left.
    QTest::newRow("just before C/2") << 99 << 1;
    QTest::newRow("at C/2") << 100 << -1;
    QTest::newRow("just left of the origin") << 199 << -1;
    QTest::newRow("at the origin") << 200 << 1;
    QTest::newRow("just before 3C/2") << 299 << 1;
    QTest::newRow("at 3C/2") << 300 << -1;
    QTest::newRow("right edge") << 385 << -1;
  }
  void actionLabelSides() {
    QFETCH(int, X);
    QFETCH(int, side);
    // 1 means the label goes right of the symbol and -1 means left; the origin's screen x is fixed
    // at 200 for every row.
    QCOMPARE(GaiaActionLabelSide(X, 200), side);
  }

  void labelsSitBesideTheirSymbols() {
    Store st = Sample();
    GaiaWindow w(st, fmt_, nullptr);
    FollowTab(w);
    // ScreenX and ScreenY map plane coordinates to pixels, and C and D are the pixel position of
    // the origin.
    const GaiaPicture pic = w.PlaneGeometry(400, 400);
    const GaiaResult& g = w.Result();
    const int C = pic.ScreenX(0), D = pic.ScreenY(0);
    // An action's label sits 7 px above its symbol and 9 px to the side that GaiaActionLabelSide
    // picks. With C = 200 and X = 150, the side is -1, so the label is right-aligned at x = 141.
    for (int a : g.Acts) {
      const int X = pic.ScreenX(g.U[a]), Y = pic.ScreenY(g.V[a]);
      const PicItem* t = FindText(pic, st.Actions[a].Name);
      QVERIFY(t);
      QCOMPARE(t->P[0].y, Y - 7);
      const bool right = GaiaActionLabelSide(X, C) > 0;
      QCOMPARE(t->RightAligned, !right);
      QCOMPARE(t->P[0].x, right ? X + 9 : X - 9);
    }
    // Criterion axes run from 1 to m, and each is labelled with its VarName at its end point.
    for (int j = 1; j <= g.m; ++j) {
      const int X = pic.ScreenX(g.AxisU[j]), Y = pic.ScreenY(g.AxisV[j]);
      const PicItem* t = FindText(pic, g.VarName[j]);
      QVERIFY(t);
      // Away from the origin: right of an axis pointing right, below one
      // pointing down.
      QCOMPARE(t->RightAligned, !(C < X));
      // Screen y grows downward, so D < Y means the axis points down; its label then goes at Y +
      // 1, and otherwise at Y - 15.
      QCOMPARE(t->P[0].y, D < Y ? Y + 1 : Y - 15);
    }
    // Short names on request, for each kind on its own.
    w.shortActionsAction->trigger();
    const GaiaPicture shortActs = w.PlaneGeometry(400, 400);
    QVERIFY(FindText(shortActs, st.Actions[g.Acts[0]].Short));
    QVERIFY(FindText(shortActs, g.VarName[1]));
  }

  void qualityColours_data() {
    QTest::addColumn<double>("quality");
    QTest::addColumn<uint>("colour");
    QTest::newRow("none") << 0.0 << uint(kClRed);
    // The rows bracket the two thresholds, 66.66 and 75, each row on one side of one of them.
    QTest::newRow("just under two thirds") << 66.65 << uint(kClRed);
    QTest::newRow("two thirds") << 66.66 << uint(kClGreen);
    QTest::newRow("just under 75") << 74.99 << uint(kClGreen);
    QTest::newRow("75") << 75.0 << uint(kClLime);
    QTest::newRow("all") << 100.0 << uint(kClLime);
  }
  void qualityColours() {
    QFETCH(double, quality);
    QFETCH(uint, colour);
    QCOMPARE(uint(GaiaQualityColour(quality)), colour);
  }

  void qualityLabelFollowsThePlane() {
    Store st = Sample();
    // A comma decimal separator makes sure the quality label is formatted with the window's own
    // format.
    TLocaleEntry comma = PlainFormat();
    comma.DecimalSep = ",";
    comma.ThousandSep = ".";
    GaiaWindow w(st, comma, nullptr);
    FollowTab(w);
    // Each plane's quality is the sum of two of the three Delta shares times 100. For example,
    // Delta {0.5, 0.3, 0.1} would give 60 for the U-W plane.
    const auto& d = w.Result().Delta;
    struct Case {
      QRadioButton* rb;
      double q;
      std::array<const char*, 2> names;
    } cases[] = {{w.planeUWRadio, (d[0] + d[2]) * 100, {"U", "W"}},
                 {w.planeVWRadio, (d[1] + d[2]) * 100, {"W", "V"}},
                 {w.planeUVRadio, (d[0] + d[1]) * 100, {"U", "V"}}};
    for (const Case& c : cases) {
      c.rb->click();
      // Clicking a plane's radio button switches the quality, the label text, its colour and the
      // axis names drawn, all together.
      QCOMPARE(w.Quality(), c.q);
      QCOMPARE(w.qualityLabel->text(),
               QString::fromStdString("Calidad : " + FormatFixed(c.q, 1, comma) + "%"));
      QVERIFY(w.qualityLabel->text().contains(','));
      QCOMPARE(w.qualityLabel->palette().color(QPalette::WindowText),
               ToQColor(GaiaQualityColour(c.q)));
      const GaiaPicture pic = w.PlaneGeometry(400, 400);
      QVERIFY(FindText(pic, c.names[0]) && FindText(pic, c.names[1]));
    }
    // The radio button's own label carries a percentage as well.
    QVERIFY(w.planeUVLabel->text().endsWith('%'));
  }

  // ------------------------------------------------------------ the drawing

  void planeShowsWhatTheButtonsAsk() {
    Store st = Sample();
    GaiaWindow w(st, fmt_, nullptr);
    FollowTab(w);
    const GaiaResult& g = w.Result();
    // The picture is 420 wide and 400 high, yet Right is 400 - 15, so the plane's extent here
    // follows the height.
    GaiaPicture pic = w.PlaneGeometry(420, 400);
    QCOMPARE(pic.Right, 400 - 15);
    // One symbol is drawn for each active action and one for each criterion dimension.
    QCOMPARE(CountSymbols(pic), st.NaActive + st.NDims);
    QCOMPARE(CountItems(pic, IsStick), 1);
    // The stick's tip is its second point, placed by the first two stick coordinates alone.
    const GaiaPoint3 s{g.Stick[0], g.Stick[1], g.Stick[2]};
    const PicItem* stick = nullptr;
    for (const PicLayer& l : pic.Layers)
      for (const PicItem& it : l.Items)
        if (IsStick(it)) stick = &it;
    QCOMPARE(stick->P[1], (PicPoint{pic.ScreenX(s.X), pic.ScreenY(s.Y)}));
    QVERIFY(FindText(pic, "Zoom:100%"));

    // All three buttons up: frame, axes, their names and the zoom remain.
    for (QToolButton* b : {w.actionsButton, w.criteriaButton, w.decisionAxisButton}) b->click();
    pic = w.PlaneGeometry(420, 400);
    QCOMPARE(CountSymbols(pic), 0);
    QCOMPARE(CountItems(pic, IsStick), 0);
    // Three texts remain: the two axis names and the zoom readout. The two silver items are the
    // axes.
    QCOMPARE(CountItems(pic, [](const PicItem& it) { return it.Kind == PicKind::Text; }), 3);
    QCOMPARE(CountItems(pic, [](const PicItem& it) { return it.Pen == kClSilver; }), 2);
    // The frame is the only closed five-point polyline; after zooming in it is no longer drawn.
    QCOMPARE(CountItems(pic, [](const PicItem& it) { return it.N == 5; }), 1);  // frame
    w.zoomIn();
    pic = w.PlaneGeometry(420, 400);
    QCOMPARE(CountItems(pic, [](const PicItem& it) { return it.N == 5; }), 0);
    QVERIFY(FindText(pic, "Zoom:200%"));
  }

  void shownAxisProjectsEveryAction() {
    Store st = Sample();
    GaiaWindow w(st, fmt_, nullptr);
    FollowTab(w);
    // Emitting aboutToShow fills the popup's submenus, which the test then reads; there is one
    // entry per criterion dimension.
    emit w.popupMenu->aboutToShow();
    QCOMPARE(w.showAxisMenu->actions().size(), st.NDims);
    const int j = 2;
    // The menu is zero-based while axes are numbered from 1.
    w.showAxisMenu->actions()[j - 1]->trigger();
    QCOMPARE(w.ViewState().ShownAxis, j);
    const GaiaResult& g = w.Result();
    const GaiaPicture pic = w.PlaneGeometry(600, 600);
    std::vector<const PicItem*> dots;
    for (const PicLayer& l : pic.Layers)
      for (const PicItem& it : l.Items)
        if (it.Dotted) dots.push_back(&it);
    // Each active action gets exactly one dotted projection line.
    QCOMPARE(static_cast<int>(dots.size()), st.NaActive);
    // Each dotted line runs from its action to the foot of the perpendicular
    // on the axis: the foot lies on the axis direction (within a pixel).
    const double cu = g.AxisU[j], cv = g.AxisV[j];
    // scale is the number of pixels per plane unit.
    const double scale = (pic.Right - pic.Left) / (2 * g.Radius);
    for (const PicItem* d : dots) {
      QCOMPARE(d->Pen, kClGrey);
      // The foot is taken relative to the origin's pixel, with y negated so that up is positive as
      // on the plane.
      const double fx = d->P[1].x - pic.ScreenX(0), fy = -(d->P[1].y - pic.ScreenY(0));
      // The cross product of the foot with the axis direction, divided by the axis length, is the
      // foot's perpendicular distance in pixels from the axis line.
      const double cross = (fx * cv - fy * cu) / std::hypot(cu, cv);
      QVERIFY2(std::fabs(cross) <= 1.0, qPrintable(QString::number(cross)));
      QVERIFY(std::fabs(fx) <= g.Radius * scale + 1);
    }
    // The axis line in the variable's colour, across the whole plane.
    QCOMPARE(CountItems(pic, [&](const PicItem& it) {
               // The axis is the single solid two-point polyline in that variable's pen that spans
               // at least the full width or the full height of the plane.
               return it.Kind == PicKind::Polyline && !it.Dotted && it.N == 2 &&
                      it.Pen == g.VarStyle[j].Pen &&
                      (std::abs(it.P[0].x - it.P[1].x) >= pic.Right - pic.Left ||
                       std::abs(it.P[0].y - it.P[1].y) >= pic.Bottom - pic.Top);
             }),
             1);
    // Chosen again: hidden; a recomputation forgets it too.
    w.locateCriterion(j);
    QCOMPARE(w.ViewState().ShownAxis, 0);
    // The axis is shown again so that the recomputation below is what clears it.
    w.locateCriterion(j);
    w.RecalcGAIA();
    QCOMPARE(w.ViewState().ShownAxis, 0);
  }

  void planeWithoutDataSaysSoAndDrawsNoNumbers() {
    // Nothing computed, and a plane that went wrong: both only say so.
    Store st = Sample();
    // A real result is spoiled with a NaN coordinate and marked unavailable. A default-built
    // GaiaResult stands for a plane never computed.
    GaiaResult broken = ComputeGAIA(st, {});
    broken.U[1] = std::nan("");
    broken.Available = false;
    for (const GaiaResult& g : {GaiaResult{}, broken}) {
      GaiaViewState view;
      ResetGaiaZoom(view.Zoom, g.Radius);
      // A located action is set so the test also proves that none is shown without a plane.
      view.Located = 1;
      const GaiaPicture pic = GaiaGeometry(st, g, view, 300, 300);
      QVERIFY(!pic.Available);
      QVERIFY(FindText(pic, "Plano GAIA no disponible"));
      QCOMPARE(CountSymbols(pic), 0);
      QVERIFY(!pic.LocatedShown);
    }
  }

  // ------------------------------------------------------------ modes

  void multiScenarioModesOnTheAllTab() {
    Store st = Sample(2);
    // Tab 0 is the all-scenarios tab; FollowTab reads this variable.
    int tab = 0;
    GaiaWindow w(st, fmt_, nullptr);
    FollowTab(w, &tab);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // With two scenarios on the all tab, the scenario and one-criterion modes are offered, but the
    // actions mode and its combo are not.
    QVERIFY(w.scenariosModeRadio->isEnabled() && w.oneCriterionModeRadio->isEnabled());
    QVERIFY(!w.actionsModeRadio->isEnabled() && !w.actionCombo->isEnabled());

    w.scenariosModeRadio->click();
    // In scenarios mode there is one variable per scenario, named in the tab order given by
    // ScenOrder.
    QCOMPARE(w.Result().Mode, kGaiaScenarios);
    QCOMPARE(w.Result().m, 2);
    QCOMPARE(w.Result().VarName[2], st.Scenarios[st.ScenOrder[2]].Name);
    QVERIFY(w.decisionAxisButton->isEnabled());

    // One criterion across the scenarios: the criterion's own dimension,
    // and no stick.
    QVERIFY(!w.criterionCombo->isEnabled());
    w.oneCriterionModeRadio->click();
    QVERIFY(w.criterionCombo->isEnabled());
    // The combo's item data holds the criterion's id, so index 2 is turned into an id before
    // comparing dimensions.
    w.chooseCriterion(2);
    const int crit = w.criterionCombo->itemData(2).toInt();
    QCOMPARE(w.Result().Mode, kGaiaOneCrit);
    QCOMPARE(w.Result().Dim, st.Criteria[crit].DimID);
    QVERIFY(!w.decisionAxisButton->isEnabled() && !w.decisionAxisButton->isChecked());
    QCOMPARE(CountItems(w.PlaneGeometry(400, 400), IsStick), 0);

    w.criteriaModeRadio->click();
    QCOMPARE(w.Result().Mode, kGaiaCriteria);
    QCOMPARE(w.Result().m, st.NDims);
    QVERIFY(w.decisionAxisButton->isEnabled());

    // Leaving "C:" brings the stick back when it was shown, by the radio
    // buttons or by a change of tab.
    for (bool byTab : {false, true}) {
      w.decisionAxisButton->setChecked(true);
      w.oneCriterionModeRadio->click();
      QVERIFY(!w.decisionAxisButton->isChecked());
      if (byTab) {
        tab = 1;
        w.Refresh();
        // tab is set back without refreshing, so the window is still in criteria mode when the
        // stick is checked.
        tab = 0;
      } else {
        w.scenariosModeRadio->click();
      }
      QVERIFY2(w.decisionAxisButton->isEnabled() && w.decisionAxisButton->isChecked(), byTab ? "tab" : "radio");
      QVERIFY(CountItems(w.PlaneGeometry(400, 400), IsStick) > 0);
      // This refresh on the all tab makes the next pass start where the first one did.
      w.Refresh();
    }
    // Not shown before: not shown after.
    w.decisionAxisButton->setChecked(false);
    w.oneCriterionModeRadio->click();
    w.criteriaModeRadio->click();
    QVERIFY(!w.decisionAxisButton->isChecked());
  }

  void modeFallsBackToCriteria_data() {
    QTest::addColumn<bool>("leaveTheAllTab");
    QTest::newRow("a scenario's tab") << true;
    QTest::newRow("one scenario left active") << false;
  }
  void modeFallsBackToCriteria() {
    QFETCH(bool, leaveTheAllTab);
    Store st = Sample(2);
    int tab = 0;
    GaiaWindow w(st, fmt_, nullptr);
    FollowTab(w, &tab);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.scenariosModeRadio->click();
    QCOMPARE(w.GaiaMode(), kGaiaScenarios);
    // The multi-scenario modes stop applying either on a scenario's own tab or when only one
    // scenario is active.
    if (leaveTheAllTab) {
      tab = 1;
    } else {
      // A change of activity needs RebuildActive and Compute before the window can see it on
      // Refresh.
      st.Scenarios[2].Active = false;
      RebuildActive(st);
      Compute(st, -1, -1);
    }
    w.Refresh();
    QCOMPARE(w.GaiaMode(), kGaiaCriteria);
    QCOMPARE(w.Result().Mode, kGaiaCriteria);
    QCOMPARE(w.Result().m, st.NDims);
    QVERIFY(w.criteriaModeRadio->isChecked());
    // After falling back, every multi-scenario control is disabled, not just unselected.
    QVERIFY(!w.scenariosModeRadio->isEnabled() && !w.oneCriterionModeRadio->isEnabled() && !w.criterionCombo->isEnabled());
    // Back on "Todos" with two scenarios the choice is offered again, from
    // criteria.
    tab = 0;
    // Scenario 2 is switched back on and the flows recomputed before the refresh, so the window
    // again sees two active scenarios on the all tab.
    st.Scenarios[2].Active = true;
    RebuildActive(st);
    Compute(st, -1, -1);
    w.Refresh();
    QVERIFY(w.scenariosModeRadio->isEnabled());
    // The modes come back, but the chosen mode stays criteria.
    QCOMPARE(w.GaiaMode(), kGaiaCriteria);
  }

  // ------------------------------------------------------------ balloon

  void locatedActionInABalloon() {
    Store st = Sample();
    GaiaWindow w(st, fmt_, nullptr);
    FollowTab(w);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The locate menu lists the active actions in ActOrder, one entry per action.
    emit w.popupMenu->aboutToShow();
    QCOMPARE(w.locateMenu->actions().size(), st.NaActive);
    const int pos = 2;
    // ActOrder turns a 1-based menu position into an action id.
    const int a = st.ActOrder[pos];
    w.locateMenu->actions()[pos - 1]->trigger();
    QVERIFY(w.balloon->isVisible());
    QVERIFY(w.balloon->text().contains(QStringLiteral("Alternativa:")));
    QVERIFY(w.balloon->text().contains(QString::fromStdString(st.Actions[a].Name)));
    QVERIFY(w.locateMenu->actions()[pos - 1]->isChecked());
    // Moving the window hides it; the same item again forgets the action.
    w.move(w.pos() + QPoint(30, 20));
    // Hiding after a move goes through the event loop, so QTRY_VERIFY waits for it.
    QTRY_VERIFY(!w.balloon->isVisible());
    // Locating the same action again clears the located action instead of reselecting it.
    w.locateAction(a);
    QVERIFY(!w.balloon->isVisible());
    QCOMPARE(w.ViewState().Located, 0);
    // A recomputation forgets the located action as well.
    w.locateAction(a);
    QVERIFY(w.balloon->isVisible());
    // Refresh hides the balloon and resets Located to 0.
    w.Refresh();
    QVERIFY(!w.balloon->isVisible());
    QCOMPARE(w.ViewState().Located, 0);
  }

  void bitmapWithoutShowing() {
    Store st = Sample();
    GaiaWindow w(st, fmt_, nullptr);
    FollowTab(w);
    QImage img;
    // GetBitmap paints the paint box's full size without the window ever being shown.
    w.GetBitmap(img);
    QVERIFY(!w.isVisible());
    QCOMPARE(img.size(), w.paintBox->size());
    int red = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) red += img.pixel(x, y) == qRgb(255, 0, 0);
    // The stick is the only item in the plane drawn pure red with a wide pen, which accounts for
    // the count.
    QVERIFY(red > 50);  // the stick
    // "Copiar" puts the same picture on the clipboard.
    QApplication::clipboard()->clear();
    w.copyAction->trigger();
    // The clipboard image is converted to 32-bit RGB before being compared pixel by pixel with the
    // bitmap.
    QCOMPARE(QApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32), img);
  }

  // ------------------------------------------------------------ through the shell

  void openedByItsCommandFollowsTheTable() {
    QTemporaryDir dir;
    // Settings and documents go into a temporary directory that is removed with the test.
    MainWindow form({dir.filePath("settings"), dir.filePath("docs")}, PlainFormat());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QAction* command = form.Windows().Action(WinId::Gaia);
    QVERIFY(command && command->isEnabled());
    // The command is bound to Alt+5.
    QCOMPARE(command->shortcut(), QKeySequence(Qt::ALT | Qt::Key_5));
    command->trigger();
    auto* w = qobject_cast<GaiaWindow*>(form.Windows().Window(WinId::Gaia));
    QVERIFY(w);
    QVERIFY(w->isVisible());
    QVERIFY(command->isChecked());
    QVERIFY(w->Result().Available);
    // Opened through the shell, the window starts in criteria mode, with one variable per
    // dimension.
    QCOMPARE(w->Result().m, form.St().NDims);

    // A weight typed in the table moves the stick to where a fresh plane
    // puts it.
    const std::array<double, 3> before = w->Result().Stick;
    QTableView* v = form.mainGrid;
    // The target is the weight row in the first criterion column.
    const QModelIndex ix = form.model->index(sheet::kRowWeight, sheet::kFirstCritCol);
    v->scrollTo(ix);
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(ix).center());
    QLineEdit* edit = nullptr;
    // Deferred deletions are delivered before the search, so findChildren only meets editors that
    // still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QLineEdit* e : v->viewport()->findChildren<QLineEdit*>())
      if (e->isVisible()) edit = e;
    QVERIFY2(edit, "no editor opened");
    edit->selectAll();
    // selectAll makes the typed "40" replace the old weight; Return commits it.
    QTest::keyClicks(edit, "40");
    QTest::keyClick(edit, Qt::Key_Return);
    // Processing events lets the commit reach the store and the open GAIA window.
    QCoreApplication::processEvents();
    // CritAt maps the edited column to a criterion id.
    const int k = form.model->CritAt(sheet::kFirstCritCol);
    QCOMPARE(form.St().Criteria[k].Pref[1].Weight, 40.0);
    GaiaRequest req;
    // A fresh plane for the same scenario gives the stick position the window should now show.
    req.Scenario = form.CurrentScenario();
    const GaiaResult fresh = ComputeGAIA(form.St(), req);
    QVERIFY(w->Result().Stick != before);
    QCOMPARE(w->Result().Stick, fresh.Stick);
    // Every stick drawn at the box's current size must end at the fresh stick's screen position.
    const GaiaPicture pic = w->PlaneGeometry(w->paintBox->width(), w->paintBox->height());
    for (const PicLayer& l : pic.Layers)
      for (const PicItem& it : l.Items)
        if (IsStick(it))
          QCOMPARE(it.P[1], (PicPoint{pic.ScreenX(fresh.Stick[0]), pic.ScreenY(fresh.Stick[1])}));

    // The command closes it; with one action left it does not open.
    command->trigger();
    // Triggering the command while the window is open closes it and unchecks the command.
    QVERIFY(!w->isVisible());
    QVERIFY(!command->isChecked());
    // All actions but the first are deactivated, then recomputed and redrawn, leaving a single
    // active one.
    for (int a = 2; a <= form.St().Na; ++a) form.St().Actions[a].Active = false;
    RebuildActive(form.St());
    form.Compute(-1, -1);
    form.RedrawWins();
    QCOMPARE(form.St().NaActive, 1);
    // With one active action the command neither shows the window nor checks itself.
    command->trigger();
    QVERIFY(!w->isVisible());
    QVERIFY(!command->isChecked());
  }
};

// The widget tests need a full QApplication, which QTEST_MAIN creates.
QTEST_MAIN(GaiaViewTest)
#include "views_gaia_test.moc"
