// The performance windows, the bank adviser and the dashboard: their
// geometry by coordinates, and the windows as a person meets them, opened
// from their commands on the sample problem.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "analysis/adviser_geometry.h"
#include "analysis/adviser_window.h"
#include "analysis/dashboard_geometry.h"
#include "analysis/dashboard_window.h"
#include "analysis/perf_geometry.h"
#include "analysis/performance_window.h"
#include "engine/compute.h"
#include "engine/performance.h"
#include "files/number_format.h"
#include "model/editing.h"
#include "shell/analysis_windows.h"
#include "shell/main_window.h"
#include "fake_ui.h"
#include "analysis/analysis_texts.h"

using namespace orv;
using orv::test::FakeUi;

namespace {

// Scans the items in drawing order and returns the first text item whose string equals text
// exactly, or null when none does; a duplicate label therefore always resolves to its earliest
// occurrence.
const PicItem* FindText(const Picture& p, const std::string& text) {
  for (const PicItem& it : p.Items)
    if (it.Kind == PicKind::Text && it.Text == text) return &it;
  return nullptr;
}

// Keeps only two-point polylines in the given pen, that is, straight segments, in the picture's
// own order, so callers can index them as first, second and third segment.
std::vector<PicItem> Lines(const Picture& p, TColor pen) {
  std::vector<PicItem> out;
  for (const PicItem& it : p.Items)
    if (it.Kind == PicKind::Polyline && it.Pen == pen && it.N == 2) out.push_back(it);
  return out;
}

// Lists the entries' texts top to bottom, so comparisons also check the order in which clusters or
// actions are offered.
QStringList Items(const QComboBox* box) {
  QStringList out;
  for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
  return out;
}

// Picks item i as a person does: the list's own signal of a choice.
void Pick(QComboBox* box, int i) {
  // In Qt, setCurrentIndex alone does not emit activated, which fires only on user interaction, so
  // the signal is emitted by hand to reach handlers that listen for a person's choice.
  box->setCurrentIndex(i);
  emit box->activated(i);
}

// The results of st against a full computation of its inputs.
bool MatchesFullCompute(const Store& st) {
  // Recomputes a copy of the store from its inputs and compares five result tables with the live
  // ones; any difference means an incremental update left stale values behind.
  Store ref = st;
  Compute(ref, -1, -1);
  return ref.AdviserPhi == st.AdviserPhi && ref.DimAdviserPhi == st.DimAdviserPhi &&
         ref.Phi == st.Phi && ref.PerfScore == st.PerfScore && ref.AdvCount == st.AdvCount;
}

}  // namespace

// Each test slot gets a fresh main window from init, which cleanup destroys; the fake UI is
// installed once for the whole run and collects every error message shown.
class PerformanceAdviserTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  FakeUi ui_;
  // Rebuilt for every test, so no selection, edit or open window carries over between tests.
  std::unique_ptr<MainWindow> form_;
  Store& St() { return form_->St(); }

  // Triggers the window's command and returns the window only if it ends up visible and of type W;
  // it returns null for a missing or disabled command. A command on an already open window closes
  // it, so call this only while the window is closed.
  template <class W>
  W* Open(WinId id) {
    QAction* command = form_->Windows().Action(id);
    if (!command || !command->isEnabled()) return nullptr;
    command->trigger();
    auto* w = qobject_cast<W*>(form_->Windows().Window(id));
    return w && w->isVisible() ? w : nullptr;
  }

 private slots:
  // Installed before any window exists, so errors raised during construction are captured as well.
  void initTestCase() { UiSeam::Install(&ui_); }
  void cleanupTestCase() { UiSeam::Install(nullptr); }
  // Settings and documents live in the temporary directory; tab 1 is selected and the session's
  // current tab must follow the tab bar.
  void init() {
    form_ = std::make_unique<MainWindow>(
        ShellFolders{dir_.filePath("settings"), dir_.filePath("docs")}, PlainFormat());
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    form_->scenarioTabs->setCurrentIndex(1);
    QCOMPARE(form_->Sess().CurrentTab, 1);
  }
  void cleanup() {
    // Marks the session saved before the window is destroyed, since several tests leave unsaved
    // edits behind.
    form_->Sess().IsSaved = true;
    form_.reset();
    // Any error a test reported through the fake UI and did not clear fails that test here.
    QVERIFY2(ui_.errors.isEmpty(), qPrintable(ui_.errors.join('\n')));
  }

  // ------------------------------------------------------------- geometry

  void labelSidesTurnAtHalfAndOneAndAHalfM() {
    // Side 440: X0 = 40, X1 = 400, M = X(0) = 220.
    const int m = PerfX(0, 440);
    QCOMPARE(m, 220);
    // With label width 50, dx is 9 (label right of the point) or -59 = -(50 + 9) (label left of
    // it); the side turns at M/2 = 110, at M = 220 and at 3M/2 = 330.
    const struct { int x, dx; } cases[] = {{0, 9},    {109, 9},   {110, -59}, {219, -59},
                                           {220, 9},  {329, 9},   {330, -59}, {400, -59}};
    for (auto c : cases) QCOMPARE(PerfLabelDx(c.x, m, 50), c.dx);
  }

  // Tab 0 is the all-scenarios view; it is set on the session directly, and every one of the six
  // actions lands at the centre (220, 220) with radius 6.
  void ioPictureOnAllScenariosPutsEveryActionAtTheCentre() {
    form_->Sess().CurrentTab = 0;
    const TFrontier f = EfficientFrontier(St(), 0);
    const TextMetrics tm = FixedPitchMetrics();
    const Picture pic = PerfIoGeometry(St(), {0, false, &f}, tm, 440, 500);
    QCOMPARE(int(pic.Symbols.size()), 6);
    for (const PicSymbol& s : pic.Symbols) {
      QCOMPARE(s.x, 220);
      QCOMPARE(s.y, 220);
      QCOMPARE(s.r, 6);
    }
    // Labels right of the centre (M <= x < 3M div 2), their top 7 above it.
    const PicItem* t = FindText(pic, "Luxury 1");
    QVERIFY(t);
    // 229 = 220 + 9 for a label right of the point; 213 = 220 - 7.
    QCOMPARE(t->P[0], (PicPoint{229, 213}));
    // The axis texts: the input one centred under the frame, the output one
    // upwards, its middle at Y(0).
    const PicItem* in = FindText(pic, kPerfInputAxis);
    QVERIFY(in && !in->Upward);
    QCOMPARE(in->P[0], (PicPoint{220 - tm.Width(kPerfInputAxis, false) / 2, 405}));
    const PicItem* out = FindText(pic, kPerfOutputAxis);
    QVERIFY(out && out->Upward);
    // Upward text starts at its bottom, so adding half its width to Y(0) = 220 puts its middle on
    // that line.
    QCOMPARE(out->P[0], (PicPoint{20, 220 + tm.Width(kPerfOutputAxis, false) / 2}));
  }

  void ioFrontierRunsDownJoinsAndRunsRight() {
    Store st;
    // Three actions, one dimension, one scenario; inputs and outputs are set by hand in scenario
    // 1.
    NewProblem(st, 3, 1, 1);
    const double in[] = {0.5, 0, -0.5}, out[] = {-0.5, 0.5, 0.25};
    for (int a = 1; a <= 3; ++a) {
      st.PerfIn[a][1] = in[a - 1];
      st.PerfOut[a][1] = out[a - 1];
    }
    const TFrontier f = EfficientFrontier(st, 1);
    // Only actions 1 and 2 lie on the frontier; action 3 is dominated.
    QCOMPARE(f.Points, (std::vector<int>{1, 2}));
    const Picture pic = PerfIoGeometry(st, {1, false, &f}, FixedPitchMetrics(), 440, 440);
    // X(0.5) = 130, Y(-0.5) = 310, X(0) = 220, Y(0.5) = 130; Y1 = X1 = 400.
    const std::vector<PicItem> red = Lines(pic, kClRed);
    // Three segments: down from action 1 to the bottom edge Y1, from action 1 to action 2, then
    // from action 2 right to X1. Larger inputs plot further left, since X(0.5) = 130 < X(0) = 220.
    QCOMPARE(int(red.size()), 3);
    QCOMPARE(red[0].P[0], (PicPoint{130, 310}));
    QCOMPARE(red[0].P[1], (PicPoint{130, 400}));
    QCOMPARE(red[1].P[1], (PicPoint{220, 130}));
    QCOMPARE(red[2].P[0], (PicPoint{220, 130}));
    QCOMPARE(red[2].P[1], (PicPoint{400, 130}));
  }

  void adviserBarsWithoutDimensionsShowScalesOnly() {
    Store st = St();
    AdviserPictureState view{1, false, 0xC0C0C0};
    const TextMetrics tm = FixedPitchMetrics();
    Picture pic = AdviserBarsGeometry(st, view, tm, 500, 300);
    int bars = 0;
    // Bars are counted as rectangles with pen width 2, one per dimension.
    for (const PicItem& it : pic.Items) bars += it.Kind == PicKind::Rect && it.PenWidth == 2;
    QCOMPARE(bars, st.NDims);
    QVERIFY(FindText(pic, "+1") && FindText(pic, "-1") && FindText(pic, "0"));
    // On the copy only: with no dimensions, no bars are drawn, yet the +1, 0 and -1 scale labels
    // still are.
    st.NDims = 0;
    pic = AdviserBarsGeometry(st, view, tm, 500, 300);
    bars = 0;
    for (const PicItem& it : pic.Items) bars += it.Kind == PicKind::Rect && it.PenWidth == 2;
    QCOMPARE(bars, 0);
    // 200 dimensions in 300 pixels: each bar still a pixel wide.
    Store many;
    NewProblem(many, 2, 200, 1);
    Compute(many, -1, -1);
    pic = AdviserBarsGeometry(many, view, tm, 300, 300);
    for (const PicItem& it : pic.Items)
      if (it.Kind == PicKind::Rect && it.PenWidth == 2) QVERIFY(it.P[1].x - it.P[0].x >= 1);
  }

  void adviserStripPlacesTheNearestAndTheRank() {
    Store st;
    NewProblem(st, 4, 1, 1);
    st.LastActCat = 1;
    // The second category copies the first; action 1 sits alone in category 0, and actions 2 to 4
    // are in category 1.
    st.ActCats[1] = st.ActCats[0];
    const double phi[] = {0, 0.5, -0.5, 0};
    for (int a = 1; a <= 4; ++a) {
      st.Actions[a].CatID = a == 1 ? 0 : 1;
      st.Actions[a].Name = "a" + std::to_string(a);
      // The chosen action a1 has flow 0; a2 (0.5) and a3 (-0.5) are the nearest above and below,
      // and a4 ties with it.
      st.AdviserPhi[a][1] = phi[a - 1];
    }
    st.AdvAction = 1;
    st.AdvCategory = 1;
    st.AdvCount = 4;
    const TextMetrics tm = FixedPitchMetrics();
    const Picture pic =
        AdviserStripGeometry(st, {1, false, 0xC0C0C0}, tm, PlainFormat(), 420, 60);
    // X(v) = 20 + round((v + 1) * 190); top 24, bottom 36, h 13.
    for (int x : {305, 115, 210}) {
      bool found = false;
      for (const PicItem& it : pic.Items)
        found = found || (it.Kind == PicKind::Polyline && it.N == 2 &&
                          it.P[0] == PicPoint{x, 24} && it.P[1] == PicPoint{x, 36});
      QVERIFY2(found, qPrintable(QString::number(x)));
    }
    const PicItem* below = FindText(pic, "a3");
    QVERIFY(below && below->RightAligned);
    // The label below is right-aligned, ending 3 pixels left of its tick at 115, and its top is 3
    // pixels below the strip bottom 36.
    QCOMPARE(below->P[0], (PicPoint{112, 39}));
    const PicItem* above = FindText(pic, "a2");
    QVERIFY(above && !above->RightAligned);
    // The label above starts 4 pixels right of its tick at 305.
    QCOMPARE(above->P[0], (PicPoint{309, 39}));
    QVERIFY(!FindText(pic, "a4"));  // an equal flow is neither nearest
    // Rank 2 of AdvCount = 4, with phi in four decimals.
    const std::string rank = "Rango: 2 de 4 - Phi: 0.0000";
    const PicItem* text = FindText(pic, rank);
    QVERIFY(text);
    QCOMPARE(text->P[0], (PicPoint{210 - tm.Width(rank, false) / 2, 7}));
    // The marker is drawn last, a box around X(0) = 210 (208 to 212) spanning slightly beyond the
    // tick's 24 to 36.
    const PicItem& marker = pic.Items.back();
    QCOMPARE(marker.Kind, PicKind::Rect);
    QCOMPARE(marker.P[0], (PicPoint{208, 23}));
    QCOMPARE(marker.P[1], (PicPoint{212, 38}));
  }

  void dashboardCornersGiveTheWrittenControlPoints() {
    // For this square the centre is the mean of the corners, (200, 200); control point 1 is P1 +
    // (P2 - C)/2 = (100 + 50, 100 - 50) = (150, 50).
    const DashboardCurve c = DashboardBezier({PicPoint{100, 100}, {300, 100}, {300, 300}, {100, 300}});
    QCOMPARE(c.Centre, (PicPoint{200, 200}));
    QCOMPARE(c.Points[1], (PicPoint{150, 50}));
    QCOMPARE(c.Points[2], (PicPoint{250, 50}));
    // P1, P2, P3, P4 and back to P1, whatever their order on the plane.
    const DashboardCurve d = DashboardBezier({PicPoint{5, 7}, {-3, 2}, {10, -4}, {0, 0}});
    const PicPoint expect[] = {{5, 7}, {-3, 2}, {10, -4}, {0, 0}, {5, 7}};
    // Every third of the 13 points is a corner, and the last closes the curve at P1.
    for (int k = 0; k <= 4; ++k) QCOMPARE(d.Points[static_cast<std::size_t>(3 * k)], expect[k]);
    // Truncating division: centre (3, 1) from sums (12, 5).
    QCOMPARE(d.Centre, (PicPoint{3, 1}));
    // (-3 - 3)/2 = -3 gives x = 2; (2 - 1)/2 truncates to 0, giving y = 7.
    QCOMPARE(d.Points[1], (PicPoint{5 + (-3 - 3) / 2, 7 + (2 - 1) / 2}));
  }

  // -------------------------------------------------------------- windows

  void performanceWindowsOpenFollowAndShareTheClusters() {
    auto* score = Open<PerformanceScoreWindow>(WinId::AggPerformance);
    QVERIFY(score);
    auto* io = Open<IoEfficiencyWindow>(WinId::IoEfficiency);
    QVERIFY(io);
    QCOMPARE(score->windowTitle(), txt::kScoreCaption);
    QCOMPARE(io->windowTitle(), txt::kEfficiencyCaption);
    QCOMPARE(Items(score->clusterPanel->inputCombo),
             (QStringList{"ninguno", "Economy", "Luxury"}));
    // Defaults: the input list starts on position 1 and the output list on position 2.
    QCOMPARE(score->clusterPanel->inputCombo->currentIndex(), 1);
    QCOMPARE(io->clusterPanel->outputCombo->currentIndex(), 2);

    // One row per active action in id order, "%.4f" and "%.2f".
    QCOMPARE(score->gridModel->rowCount(), 6);
    QCOMPARE(score->gridModel->index(1, 0).data().toString(), QStringLiteral("Luxury 1"));
    QCOMPARE(score->gridModel->index(1, 1).data().toString(),
             QString::fromStdString(FormatFixed(St().PerfIn[2][1], 4, form_->NumberFormat())));
    QCOMPARE(score->gridModel->index(1, 4).data().toString(),
             QString::fromStdString(FormatFixed(St().PerfScore[2][1], 2, form_->NumberFormat())));
    QCOMPARE(score->gridModel->index(1, 4).data(Qt::TextAlignmentRole).toInt(),
             int(Qt::AlignRight | Qt::AlignVCenter));
    QCOMPARE(io->Frontier().Points, EfficientFrontier(St(), 1).Points);

    // Clusters shown in another order: the choice stores the id shown.
    St().ClusterOrder[1] = 2;
    St().ClusterOrder[2] = 1;
    form_->RedrawWins();
    QCOMPARE(Items(io->clusterPanel->outputCombo), (QStringList{"ninguno", "Luxury", "Economy"}));
    Pick(io->clusterPanel->outputCombo, 2);
    // Input and output are now the same cluster, so columns 1 and 2 of each row show the same
    // value.
    QCOMPARE(St().PerfOutput, 1);
    QCOMPARE(St().PerfInput, 1);
    // Choosing a cluster changes data, so the session becomes unsaved, unlike the adviser's view
    // choice below.
    QVERIFY(!form_->Sess().IsSaved);
    // The other window's list follows; the values are those of the choice.
    QCOMPARE(score->clusterPanel->outputCombo->currentIndex(), 2);
    QVERIFY(MatchesFullCompute(St()));
    QCOMPARE(score->gridModel->index(0, 1).data().toString(),
             score->gridModel->index(0, 2).data().toString());
    // Undo brings the clusters and their values back.
    form_->undo();
    QCOMPARE(St().PerfOutput, 2);
    // Output id 2 (Luxury) sits at position 1 in the swapped order.
    QCOMPARE(io->clusterPanel->outputCombo->currentIndex(), 1);
    QVERIFY(MatchesFullCompute(St()));

    // "Todos": zeros everywhere.
    form_->scenarioTabs->setCurrentIndex(0);
    const TLocaleEntry& fmt = form_->NumberFormat();
    // In the all-scenarios view, row 3 shows formatted zeros in both the input and the score
    // column.
    QCOMPARE(score->gridModel->index(3, 3).data().toString(), QString::fromStdString(FormatFixed(0, 4, fmt)));
    QCOMPARE(score->gridModel->index(3, 4).data().toString(), QString::fromStdString(FormatFixed(0, 2, fmt)));

    // The command closes an open window; shown again it starts afresh.
    io->shortNamesAction->setChecked(true);
    form_->Windows().Action(WinId::IoEfficiency)->trigger();
    QVERIFY(!io->isVisible());
    form_->Windows().Action(WinId::IoEfficiency)->trigger();
    QVERIFY(io->isVisible() && !io->ShortNames());
  }

  void ioWindowFollowsAnEditAndCopies() {
    auto* io = Open<IoEfficiencyWindow>(WinId::IoEfficiency);
    QVERIFY(io);
    QCOMPARE(io->popupMenu->actions().size(), 2);  // "Copiar", "Nombres cortos"
    // After an edit through Apply, the window's frontier must equal one computed afresh.
    QVERIFY(form_->Apply(QStringLiteral("evaluación"),
                         [](Store& st) { return SetEvaluation(st, 1, 5, 1, 60, false); }));
    QCOMPARE(io->Frontier().Points, EfficientFrontier(St(), 1).Points);
    QImage img;
    io->GetBitmap(img);
    QCOMPARE(img.size(), io->paintBox->size());
    // The bitmap matches the paint box size, and its corner is background white.
    QVERIFY(img.pixelColor(2, 2) == Qt::white);
  }

  void adviserFollowsItsListsAndTheActivity() {
    auto* adv = Open<BankAdviserWindow>(WinId::BankAdviser);
    QVERIFY(adv);
    QCOMPARE(adv->windowTitle(), txt::kAdviserCaption);
    QCOMPARE(Items(adv->actionCombo).size(), 6);
    QCOMPARE(Items(adv->referenceCombo), (QStringList{"ninguno", "Luxury cars", "Tourism cars"}));
    // Kept to show below that view choices add no undo step.
    const int undo = form_->Hist().UndoCount();

    // "Tourism A" against the tourism cars.
    Pick(adv->actionCombo, 2);
    Pick(adv->referenceCombo, 2);
    QCOMPARE(St().AdvAction, St().ActiveActs[2]);
    QCOMPARE(St().AdvCategory, 2);
    QVERIFY(MatchesFullCompute(St()));
    QCOMPARE(form_->Hist().UndoCount(), undo);  // a view choice: no undo step
    QVERIFY(form_->Sess().IsSaved);
    const TAdviserStrip strip = AdviserStrip(St(), 1);
    QCOMPARE(St().AdvCount, 2);
    const Picture pic = adv->StripGeometry(500, 60);
    QVERIFY(FindText(pic, AdviserRankText(St(), strip, form_->NumberFormat())));
    const std::string rank = AdviserRankText(St(), strip, form_->NumberFormat());
    // The rank text starts with "Rango: " and contains no doubled colon.
    QVERIFY(rank.rfind("Rango: ", 0) == 0 && rank.find("::") == std::string::npos);

    // The action at the chosen position goes: the choice moves to the action
    // now there, and the flows are those of the new choice.
    const int chosen = St().AdvAction;
    QVERIFY(form_->Apply(QStringLiteral("desactivar"), [chosen](Store& st) {
      return SetActive(st, ItemKind::Action, chosen, false);
    }));
    // Pending events are processed so the window has handled the deactivation before it is
    // checked.
    QApplication::processEvents();
    // The list shrinks from 6 to 5, and the choice now names a different action at ActiveActs[2].
    QCOMPARE(adv->AdvIndex(), 3);
    QCOMPARE(St().AdvAction, St().ActiveActs[2]);
    QVERIFY(St().AdvAction != chosen);
    QVERIFY(MatchesFullCompute(St()));
    QCOMPARE(Items(adv->actionCombo).size(), 5);

    // Short names in the bars.
    adv->toggleShortNames();
    QVERIFY(adv->ViewState().ShortNames);
  }

  void dashboardDrawsWhenShownAndRefusesBadCells() {
    // The window exists before its command is used; it is hidden and already at 633 by 416.
    auto* dash = qobject_cast<DashboardWindow*>(form_->Windows().Window(WinId::Dashboard));
    QVERIFY(dash && !dash->isVisible());
    QCOMPARE(dash->size(), QSize(633, 416));
    // Rows are the four corners, with x in column 0 and y in column 1: the same square as the
    // geometry test.
    const int values[4][2] = {{100, 100}, {300, 100}, {300, 300}, {100, 300}};
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 2; ++c)
        dash->pointGrid->setItem(r, c, new QTableWidgetItem(QString::number(values[r][c])));
    dash->show();
    QTest::mouseClick(dash->drawButton, Qt::LeftButton);
    QVERIFY(dash->Curve());
    QCOMPARE(dash->Curve()->Points[1], (PicPoint{150, 50}));
    QImage img(400, 400, QImage::Format_RGB32);
    dash->pointBox->render(&img);
    // Control points are not drawn, so (150, 50) stays white, while corner P1 lies on the curve.
    QCOMPARE(img.pixelColor(150, 50), QColor(Qt::white));
    QVERIFY(img.pixelColor(100, 100) != QColor(Qt::white));  // on the curve
    dash->pointGrid->item(2, 1)->setText(QStringLiteral("3x"));
    QTest::mouseClick(dash->drawButton, Qt::LeftButton);
    // A cell that is not an integer is reported through the fake UI; the error is cleared so
    // cleanup does not fail.
    QCOMPARE(ui_.errors, QStringList{QStringLiteral("\"3x\" no es un número entero válido.")});
    ui_.errors.clear();
    // The refused draw keeps the earlier curve, whose point 6 is corner P3.
    QCOMPARE(dash->Curve()->Points[6], (PicPoint{300, 300}));  // the last curve stays
  }
};

// Creates the application and runs each private slot in turn, with init and cleanup around every
// test.
QTEST_MAIN(PerformanceAdviserTest)
#include "performance_adviser_test.moc"
