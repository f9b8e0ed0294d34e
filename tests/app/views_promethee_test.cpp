// What the Network and Rainbow pictures draw, checked as coordinates, and
// what the two flow grids hold: barbs, boxes, degenerate placements, the
// stacked contributions, ranks shared by ties, "n/a" on the aggregate and
// the full-precision copy.
#include <QSignalSpy>
#include <QTest>
#include <algorithm>

#include "picture_checks.h"
#include "engine/compute.h"
#include "engine/sensitivity.h"
#include "files/number_format.h"
#include "model/editing.h"
#include "views/flow_grids_window.h"
#include "views/network_geometry.h"
#include "views/rainbow_geometry.h"

using namespace orv;
using namespace orv::test;

namespace {

// Scenario-1 flows set by hand, action i ranked i-th, in category i for
// the first five.
Store MakeStore(const std::vector<Flows>& flows, int criteria = 1) {
  Store st;
  // The count is raised to at least two, so MakeStore({}) and a single flow still build a problem
  // with two actions.
  NewProblem(st, std::max<int>(2, static_cast<int>(flows.size())), criteria, 1);
  for (int a = 1; a <= static_cast<int>(flows.size()); ++a) {
    // Categories cycle through 1 to 5, so action 6 falls back into category 1 and action 7 into
    // category 2.
    const int cat = 1 + (a - 1) % 5;
    st.Actions[a].CatID = cat;
    // Each category gets its own outline and fill, so the tests can tell whose pen a box or arrow
    // took: category 2 gets outline 0x200011 and fill 0xF0F0EE.
    st.ActCats[cat].Color = 0x100000u * cat + 0x11;
    st.ActCats[cat].Fill = 0xF0F0F0u - cat;
  }
  SetRankedFlows(st, flows);
  return st;
}

// Every expected coordinate below counts 6 pixels per character, so "Beta" is 24 pixels wide and
// the flow line of 22 characters is 132.
const TextMetrics kTm = FixedPitchMetrics(6, 13);

}  // namespace

// Registers PicPoint with Qt's meta-type system so it can be a QTest data column and be read back
// with QFETCH.
Q_DECLARE_METATYPE(PicPoint)

class ViewsPrometheeTest : public QObject {
  Q_OBJECT

 private slots:
  // ------------------------------------------------------------- network
  void arrowBarbs_data() {
    // Each row gives an arrow from (x1, y1) to (x2, y2) and the two barb ends expected beside its
    // middle.
    QTest::addColumn<int>("x1");
    QTest::addColumn<int>("y1");
    QTest::addColumn<int>("x2");
    QTest::addColumn<int>("y2");
    QTest::addColumn<PicPoint>("barb1");
    QTest::addColumn<PicPoint>("barb2");
    // Going down from (100, 50) to (100, 150) the middle is (100, 100); both barbs sit 6 pixels
    // back toward the start, at y = 94, and 10 pixels to either side.
    QTest::newRow("vertical, down") << 100 << 50 << 100 << 150 << PicPoint{110, 94} << PicPoint{90, 94};
    QTest::newRow("vertical, up") << 100 << 150 << 100 << 50 << PicPoint{110, 106} << PicPoint{90, 106};
    // On a 45-degree line the barbs fall back along the axes: from the middle (50, 50) one lies 9
    // to the left at (41, 50) and the other 9 up at (50, 41).
    QTest::newRow("falling right") << 0 << 0 << 100 << 100 << PicPoint{41, 50} << PicPoint{50, 41};
    QTest::newRow("rising right") << 0 << 100 << 100 << 0 << PicPoint{50, 59} << PicPoint{41, 50};
    QTest::newRow("falling left") << 100 << 0 << 0 << 100 << PicPoint{59, 50} << PicPoint{50, 41};
    // A level line puts each barb 6 back from its middle (50, 50) and 6 to one side.
    QTest::newRow("level right") << 0 << 50 << 100 << 50 << PicPoint{44, 56} << PicPoint{44, 44};
    // 9 cos g = 8.05 and 9 sin g = 4.02, both cut toward zero.
    QTest::newRow("shallow, truncated") << 10 << 20 << 70 << 40 << PicPoint{32, 34} << PicPoint{36, 22};
  }
  void arrowBarbs() {
    QFETCH(int, x1);
    QFETCH(int, y1);
    QFETCH(int, x2);
    QFETCH(int, y2);
    QFETCH(PicPoint, barb1);
    QFETCH(PicPoint, barb2);
    ArrowShape a = ArrowBarbs(x1, y1, x2, y2);
    // Mid takes integer halves of the sums, so the shallow row's middle is ((10 + 70) / 2, (20 +
    // 40) / 2) = (40, 30).
    QCOMPARE(a.Mid, (PicPoint{(x1 + x2) / 2, (y1 + y2) / 2}));
    QCOMPARE(a.Barb1, barb1);
    QCOMPARE(a.Barb2, barb2);
  }

  void networkBoxesWithAndWithoutFlows() {
    // Sums 0.875, 0.75, 0.75 and net flows 0.625, 0.25, -0.25.
    Store st = MakeStore({{0.75, 0.125}, {0.5, 0.25}, {0.25, 0.5}});
    // The second ranked action gets a name so that its own text and box can be found.
    st.Actions[2].Name = "Beta";
    // Each pair names two ranked positions, counted from 0, that one arrow joins.
    std::vector<NetworkArrow> arrows = {{0, 1}, {1, 2}};
    NetworkState view;
    Picture on = NetworkGeometry(st, 1, view, kTm, PlainFormat(), 450, 450, &arrows);
    std::vector<PicPoint> at = NetworkPositions(std::vector<double>{0.75, 0.5, 0.25},
                                                std::vector<double>{0.125, 0.25, 0.5}, 450, 450);
    // y runs from 20 at the highest net flow (0.625) to 430 at the lowest (-0.25). x runs from 60
    // at the smallest sum (0.75) to 390 at the largest (0.875). Actions 1 and 2 share the smallest
    // sum, so both sit at x = 60.
    QCOMPARE(at[0], (PicPoint{390, 20}));
    QCOMPARE(at[1], (PicPoint{60, 196}));  // (1 - 0.5 / 0.875) * 410 = 175.7
    QCOMPARE(at[2], (PicPoint{60, 430}));

    // The box is as wide as "Phi+: 0.50  Phi-: 0.25" (22 x 6 px), the name
    // centred above the flows.
    const PicItem* flows = FindText(on, "Phi+: 0.50  Phi-: 0.25");
    QVERIFY(flows);
    // Half of 132 is 66, so the flow line begins at x = -6, left of the picture; the expected
    // value shows it is not clamped to the edge.
    QCOMPARE(flows->P[0], (PicPoint{60 - 66, 196 - 7 + 6}));
    const PicItem* name = FindText(on, "Beta");
    QVERIFY(name);
    // The name sits 12 pixels above the flow line (183 against 195), and its left edge is 12, half
    // of 24, left of the centre.
    QCOMPARE(name->P[0], (PicPoint{60 - 12, 196 - 7 - 6}));
    std::vector<PicItem> boxes = OfKind(on, PicKind::Rect);
    QCOMPARE(boxes.size(), std::size_t(3));
    // The box adds 3 pixels around the wider text: -6 - 3 = -9 on the left and -6 + 132 + 3 = 129
    // on the right.
    QCOMPARE(boxes[1].P[0], (PicPoint{-9, 182}));
    QCOMPARE(boxes[1].P[1], (PicPoint{129, 209}));
    // The outline and fill come from the action's category, and the name is drawn on the same fill
    // as its box.
    QCOMPARE(boxes[1].Pen, st.ActCats[2].Color);
    QCOMPARE(boxes[1].Brush, st.ActCats[2].Fill);
    QCOMPARE(name->Brush, st.ActCats[2].Fill);

    // "Mostrar flujos" off: the box fits the name, every box shrinks.
    view.ShowFlows = false;
    Picture off = NetworkGeometry(st, 1, view, kTm, PlainFormat(), 450, 450, &arrows);
    QVERIFY(!FindText(off, "Phi+: 0.50  Phi-: 0.25"));
    // Without the flow line the name moves down to y = 196 - 7 = 189 and keeps x = 48.
    QCOMPARE(FindText(off, "Beta")->P[0], (PicPoint{48, 189}));
    std::vector<PicItem> small = OfKind(off, PicKind::Rect);
    // The small box again adds 3 pixels around the 24-pixel name, from 48 - 3 = 45 to 48 + 24 + 3
    // = 75: 30 wide instead of 138.
    QCOMPARE(small[1].P[0], (PicPoint{45, 188}));
    QCOMPARE(small[1].P[1], (PicPoint{75, 203}));
    for (std::size_t i = 0; i < 3; ++i) {
      // Width and height must both shrink for every box, not only the box checked above.
      QVERIFY(small[i].P[1].x - small[i].P[0].x < boxes[i].P[1].x - boxes[i].P[0].x);
      QVERIFY(small[i].P[1].y - small[i].P[0].y < boxes[i].P[1].y - boxes[i].P[0].y);
    }
  }

  void networkArrowsTakeThePreviousBoxPen() {
    Store st = MakeStore({{0.75, 0.125}, {0.5, 0.25}, {0.25, 0.5}});
    std::vector<NetworkArrow> arrows = {{0, 1}, {1, 2}};
    Picture pic = NetworkGeometry(st, 1, {}, kTm, PlainFormat(), 450, 450, &arrows);
    std::vector<PicItem> lines = OfKind(pic, PicKind::Polyline);
    // The order is line, barbs, line, barbs.
    QCOMPARE(lines.size(), std::size_t(4));  // a line and its barbs per arrow
    QCOMPARE(lines[0].P[0], (PicPoint{390, 20}));
    QCOMPARE(lines[0].P[1], (PicPoint{60, 196}));
    // (390 + 60) / 2 = 225 and (20 + 196) / 2 = 108.
    QCOMPARE(lines[1].P[1], (PicPoint{225, 108}));  // barbs meet at the middle
    // Leaving position 1: the last ranked action's outline; then position 1's.
    QCOMPARE(lines[0].Pen, st.ActCats[3].Color);
    QCOMPARE(lines[2].Pen, st.ActCats[1].Color);
    for (const PicItem& it : lines) QCOMPARE(it.PenWidth, 1);
    // Position 2's arrows come after position 1's box and before its own point.
    auto index = [&](const PicItem& it) {
      return std::find_if(pic.Items.begin(), pic.Items.end(), [&](const PicItem& x) {
               return x.Kind == it.Kind && x.P == it.P && x.Pen == it.Pen;
             }) - pic.Items.begin();
    };
    std::vector<PicItem> points = OfKind(pic, PicKind::Ellipse);
    // points holds the Ellipse items in drawing order, so points[0] belongs to position 0 and
    // points[1] to position 1.
    QVERIFY(index(lines[2]) > index(points[0]));
    QVERIFY(index(lines[2]) < index(points[1]));

    // While the arrows are computed the boxes show alone.
    Picture pending = NetworkGeometry(st, 1, {}, kTm, PlainFormat(), 450, 450, nullptr);
    // With a null arrow list no polyline is drawn, yet all three boxes still are.
    QVERIFY(OfKind(pending, PicKind::Polyline).empty());
    QCOMPARE(OfKind(pending, PicKind::Rect).size(), std::size_t(3));
  }

  void networkDegeneratePlacesOnTheMiddle_data() {
    QTest::addColumn<std::vector<double>>("plus");
    QTest::addColumn<std::vector<double>>("minus");
    QTest::addColumn<std::vector<PicPoint>>("expected");
    QTest::newRow("one action") << std::vector<double>{0.5} << std::vector<double>{0.25}
                                << std::vector<PicPoint>{{225, 200}};
    // Sums 0.75 and 0.75: Smin = Smax.
    QTest::newRow("equal sums") << std::vector<double>{0.5, 0.25} << std::vector<double>{0.25, 0.5}
                                << std::vector<PicPoint>{{225, 20}, {225, 380}};
    // Net flows 0.25 and 0.25 at both ends.
    QTest::newRow("equal first and last net flow")
        << std::vector<double>{0.5, 0.75} << std::vector<double>{0.25, 0.5}
        << std::vector<PicPoint>{{60, 200}, {390, 200}};
  }
  void networkDegeneratePlacesOnTheMiddle() {
    QFETCH(std::vector<double>, plus);
    QFETCH(std::vector<double>, minus);
    QFETCH(std::vector<PicPoint>, expected);
    // At 450 by 400 the middles are x = 225 and y = 200. Equal sums put every x there, equal first
    // and last net flows put every y there, and a single action sits in both middles.
    QVERIFY(NetworkPositions(plus, minus, 450, 400) == expected);
  }

  void networkWithNothingRankedIsEmpty() {
    Store st = MakeStore({});
    std::vector<NetworkArrow> none;
    // MakeStore({}) still builds two actions, but with none ranked the picture holds no item at
    // all, while the rainbow still draws its scales.
    QVERIFY(NetworkGeometry(st, 1, {}, kTm, PlainFormat(), 450, 450, &none).Items.empty());
  }

  void networkFlowsInTheProgramFormat() {
    Store st = MakeStore({{0.75, 0.125}, {0.5, 0.25}});
    TLocaleEntry comma = PlainFormat();
    comma.DecimalSep = ",";
    comma.ThousandSep = ".";
    // The network prints the flows with two decimals and the decimal separator of the format it is
    // given, so 0.5 becomes 0,50.
    QVERIFY(FindText(NetworkGeometry(st, 1, {}, kTm, comma, 450, 450, nullptr),
                     "Phi+: 0,50  Phi-: 0,25"));
  }

  // ------------------------------------------------------------- rainbow
  void contributionsSortStableAndDecreasing() {
    // One action over five criteria, each weighted 1, so each contribution equals its unicriterion
    // flow.
    Store st = MakeStore({{0.5, 0.5}}, 5);
    const double phis[] = {0.1, 0.3, 0.1, -0.2, 0.3};
    for (int j = 1; j <= 5; ++j) {
      // FlatIndex takes the criterion, then the action, then 1, as it does for the cells in
      // flowMatrixOnTheAggregate.
      st.DimPhi[FlatIndex(st, j, 1, 1)] = phis[j - 1];
      st.DimWeight[j][1] = 1;
    }
    std::vector<int> dims;
    for (const Contribution& c : SortedContributions(st, 1, 1)) dims.push_back(c.Dim);
    // Decreasing, with ties kept in criterion order: 0.3 for criteria 2 and 5, then 0.1 for 1 and
    // 3, then -0.2 for 4.
    QCOMPARE(dims, (std::vector<int>{2, 5, 1, 3, 4}));
  }

  void rainbowBarsAndLabels() {
    // One action: contributions 0.25 (dim 1), 0 (dim 2), -0.125 (dim 3).
    Store st = MakeStore({{0.5, 0.5}}, 3);
    const double phis[] = {0.5, 0.0, -0.25};
    for (int j = 1; j <= 3; ++j) {
      st.DimPhi[FlatIndex(st, j, 1, 1)] = phis[j - 1];
      // With weight 0.5 the flows 0.5, 0 and -0.25 contribute 0.25, 0 and -0.125.
      st.DimWeight[j][1] = 0.5;
      st.DimName[j] = "D" + std::to_string(j);
      st.DimShort[j] = "d" + std::to_string(j);
    }
    st.Actions[1].Name = "Uno";
    st.Actions[1].Short = "U";
    // Maps a flow in [-1, 1] to y = 20 at +1 and y = 307 at -1, over 287 pixels, rounding halves
    // to even: Y(0) = 20 + RoundEven(143.5) = 164, Y(0.25) = 128 and Y(-0.125) = 181.
    auto Y = [](double phi) { return 20 + RoundEven((1 - phi) / 2 * 287); };
    // A height of 327 leaves 20 pixels above and below the 287-pixel scale.
    Picture pic = RainbowGeometry(st, 1, {}, kTm, 543, 327);
    // Pitch 492, bar 482 pixels wide from x = 30.
    std::vector<PicItem> bars = OfKind(pic, PicKind::Rect);
    QCOMPARE(bars.size(), std::size_t(3));
    // Positive contributions stack up from zero, so the only positive one runs from 128 down to
    // 164. The right edge 30 + 481 counts both ends of the 482 pixels.
    QCOMPARE(bars[0].P[0], (PicPoint{30, Y(0.25)}));
    QCOMPARE(bars[0].P[1], (PicPoint{30 + 481, Y(0)}));
    // A zero contribution still gives a rectangle, one with no height, which is why three
    // rectangles are drawn.
    QCOMPARE(bars[1].P[0].y, bars[1].P[1].y);  // the zero contribution: empty
    // Negative contributions stack down from zero, here from 164 to 181.
    QCOMPARE(bars[2].P[0], (PicPoint{30, Y(0)}));
    QCOMPARE(bars[2].P[1], (PicPoint{30 + 481, Y(-0.125)}));
    // Labels: two positive rows from the top, the negative one ending at the bottom.
    QCOMPARE(FindText(pic, "D1")->P[0].y, 20 - 6 + 1);
    QCOMPARE(FindText(pic, "D2")->P[0].y, 20 - 6 + 1 + 14);
    QCOMPARE(FindText(pic, "D3")->P[0].y, 307 - 6 - 1);
    // D1 is 12 pixels wide, so it starts (482 - 12 - 1) / 2 = 234 pixels into the bar, at x = 264.
    QCOMPARE(FindText(pic, "D1")->P[0].x, 30 + (482 - 12 - 1) / 2);
    // The frame from S+ - 2 to the bottom of the stack + 1; the name below.
    std::vector<PicItem> lines = OfKind(pic, PicKind::Polyline);
    // The frame is the last polyline, with five points.
    const PicItem& frame = lines.back();
    QCOMPARE(frame.N, 5);
    // It starts 2 pixels left of the bar and 2 above the stack's top, at (28, 126); its third
    // point is the opposite corner, (512, 182).
    QCOMPARE(frame.P[0], (PicPoint{28, Y(0.25) - 2}));
    QCOMPARE(frame.P[2], (PicPoint{30 + 482, Y(-0.125) + 1}));
    QCOMPARE(frame.PenWidth, 2);
    // The action name sits 5 pixels under the stack, at y = 186. Its ClipWidth is -1 here, while
    // the many-actions test finds 1.
    QCOMPARE(FindText(pic, "Uno")->P[0].y, Y(-0.125) + 5);
    QCOMPARE(FindText(pic, "Uno")->ClipWidth, -1);

    // Short names of each kind, and no criteria at all.
    Picture shortNames = RainbowGeometry(st, 1, {true, true, true}, kTm, 543, 327);
    // With short names chosen the labels become "U" and "d1", and the long "D1" is gone.
    QVERIFY(FindText(shortNames, "U") && FindText(shortNames, "d1") && !FindText(shortNames, "D1"));
    Picture bare = RainbowGeometry(st, 1, {false, false, false}, kTm, 543, 327);
    // Hiding the criteria removes their labels but keeps the action name and all three bars.
    QVERIFY(!FindText(bare, "D1") && !FindText(bare, "D3"));
    QVERIFY(FindText(bare, "Uno"));
    QCOMPARE(OfKind(bare, PicKind::Rect).size(), std::size_t(3));
  }

  void rainbowAllPositiveBarStopsAtZero() {
    Store st = MakeStore({{0.5, 0.5}}, 2);
    st.DimPhi[FlatIndex(st, 1, 1, 1)] = 0.5;
    st.DimPhi[FlatIndex(st, 2, 1, 1)] = 0.25;
    st.DimWeight[1][1] = st.DimWeight[2][1] = 0.5;
    Picture pic = RainbowGeometry(st, 1, {}, kTm, 543, 327);
    std::vector<PicItem> bars = OfKind(pic, PicKind::Rect);
    // y0 is the zero line: 20 + RoundEven(143.5) = 164.
    const int y0 = 20 + RoundEven(0.5 * 287);
    // Contributions of 0.25 and 0.125 stack to 0.375, so the top is 20 + RoundEven(89.6875) = 110.
    QCOMPARE(bars.front().P[0].y, 20 + RoundEven((1 - 0.375) / 2 * 287));
    QCOMPARE(bars.back().P[1].y, y0);
    // When nothing is negative, no bar reaches below the zero line.
    for (const PicItem& b : bars) QVERIFY(b.P[0].y < y0 + 1 && b.P[1].y <= y0);
  }

  void rainbowManyActionsOnePixelBars() {
    std::vector<Flows> flows(100, Flows{0.5, 0.5});
    Store st = MakeStore(flows, 1);
    for (int a = 1; a <= 100; ++a) {
      st.DimPhi[FlatIndex(st, 1, a, 1)] = 0.5;
      st.Actions[a].Name = "Alternativa " + std::to_string(a);
    }
    st.DimWeight[1][1] = 1;
    Picture pic = RainbowGeometry(st, 1, {}, kTm, 543, 327);
    // Pitch 4, so 100 bars of 1 pixel inside their frames, 4 pixels apart.
    std::vector<PicItem> bars = OfKind(pic, PicKind::Rect);
    QCOMPARE(bars.size(), std::size_t(100));
    // The first bar starts 46 pixels inside the 30-pixel margin, and each next bar starts 4
    // further on.
    QCOMPARE(bars[0].P[0].x, 30 + 46);
    QCOMPARE(bars[1].P[0].x - bars[0].P[0].x, 4);
    for (const PicItem& b : bars) QCOMPARE(b.P[1].x - b.P[0].x, 1);
    const PicItem* name = FindText(pic, "Alternativa 1");
    QVERIFY(name);
    // The name's ClipWidth follows the bar's width of 1 pixel, although "Alternativa 1" is 78
    // pixels wide.
    QCOMPARE(name->ClipWidth, 1);
  }

  void rainbowWithNothingRankedDrawsTheScales() {
    Store st = MakeStore({});
    Picture pic = RainbowGeometry(st, 1, {}, kTm, 543, 327);
    // With nothing ranked the scales remain: three polylines, six texts and no bar.
    QCOMPARE(OfKind(pic, PicKind::Polyline).size(), std::size_t(3));
    QCOMPARE(OfKind(pic, PicKind::Text).size(), std::size_t(6));
    QVERIFY(OfKind(pic, PicKind::Rect).empty());
    const PicItem* right = FindText(pic, "+1");
    // "+1" is right-aligned at x = 18, left of the 30-pixel margin, and 7 pixels above the scale's
    // top at 20.
    QVERIFY(right && right->RightAligned && right->P[0] == (PicPoint{18, 20 - 7}));
  }

  // --------------------------------------------------------------- grids
  void flowTableRanksTies() {
    // Actions 2 and 3 have equal flows, so they share rank 2 and the next rank skips to 4.
    Store st = MakeStore({{0.75, 0.25}, {0.5, 0.25}, {0.5, 0.25}, {0.25, 0.5}});
    TLocaleEntry fmt = PlainFormat();
    PrTableModel m(st, fmt);
    OnTab(m, 1).Rebuild();
    QCOMPARE(m.rowCount(), 4);
    QStringList ranks;
    for (int r = 0; r < 4; ++r) ranks << m.index(r, 0).data().toString();
    QCOMPARE(ranks, (QStringList{"1", "2", "2", "4"}));
    // Column 3 holds the net flow with four decimals: 0.5 - 0.25 = 0.25 and 0.25 - 0.5 = -0.25.
    QCOMPARE(m.index(1, 3).data().toString(), QStringLiteral("0.2500"));
    QCOMPARE(m.index(3, 3).data().toString(), QStringLiteral("-0.2500"));
    // Column 2 carries the category's shape and fill in custom roles.
    QCOMPARE(m.index(0, 2).data(kShapeRole).toInt(), int(st.ActCats[1].Shape));
    QCOMPARE(m.index(0, 2).data(kFillRole).toUInt(), st.ActCats[1].Fill);
    // The action column's header is the problem's ActionSt text.
    QCOMPARE(m.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(),
             QString::fromStdString(st.InfPro.ActionSt));
    QVERIFY(m.index(0, 4).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight);
    QVERIFY(m.index(0, 0).data(Qt::TextAlignmentRole).toInt() & Qt::AlignHCenter);
  }

  void gridsCopyFullPrecision() {
    // Phi+ of 1/3 and Phi- of 0.125 give Phi = 0.20833333333333331 at full precision.
    Store st = MakeStore({{1.0 / 3, 0.125}, {0.25, 0.5}});
    st.Actions[1].Name = "Uno";
    TLocaleEntry fmt = PlainFormat();
    fmt.DecimalSep = ",";
    fmt.ThousandSep = ".";
    PrTableModel table(st, fmt);
    OnTab(table, 1).Rebuild();
    // The grid shows four decimals with the chosen separator, so 1/3 appears as 0,3333.
    QCOMPARE(table.index(0, 4).data().toString(), QStringLiteral("0,3333"));
    QStringList lines = GridCopyText(table).split("\r\n");
    QCOMPARE(lines.size(), 4);  // header, two rows, the last line's end
    // The table copies as rank, action, an empty category header, then Phi, Phi+ and Phi-.
    QCOMPARE(lines[0], QStringLiteral("Rango:\t%1\t\tPhi\tPhi+\tPhi-")
                           .arg(QString::fromStdString(st.InfPro.ActionSt)));
    // Copied values keep every digit and the comma, and the category cell stays empty.
    QCOMPARE(lines[1], QStringLiteral("1\tUno\t\t0,20833333333333331\t0,3333333333333333\t0,125"));

    FlowMatrixModel matrix(st, fmt);
    // Rebuild(true) gives the three-flow layout, with columns Phi+, Phi- and Phi, unlike the
    // table's order.
    OnTab(matrix, 1).Rebuild(true);
    QStringList rows = GridCopyText(matrix).split("\r\n");
    QCOMPARE(rows[0], QStringLiteral("\tPhi+\tPhi-\tPhi"));
    QCOMPARE(rows[1], QStringLiteral("Uno\t0,3333333333333333\t0,125\t0,20833333333333331"));
  }

  void flowMatrixOnTheAggregate() {
    Store st;
    LoadSampleProblem(st);
    TLocaleEntry fmt = PlainFormat();
    int tab = 0;
    FlowMatrixModel m(st, fmt);
    // The model asks this callback for the tab on each Rebuild, so changing tab and then
    // rebuilding switches the scenario.
    m.CurrentTab = [&tab] { return tab; };
    // Rebuild(false) gives one column per criterion after the action column.
    m.Rebuild(false);
    QCOMPARE(m.rowCount(), st.NaActive);
    QVERIFY(m.columnCount() > 1);
    for (int r = 0; r < m.rowCount(); ++r)
      for (int c = 1; c < m.columnCount(); ++c)
        QCOMPARE(m.index(r, c).data().toString(), QStringLiteral("n/a"));
    m.Rebuild(true);
    // Action maps a row to the action number used to index the flow arrays.
    const int a = m.Action(0);
    // The three-flow layout does show the aggregate's flows, read from scenario column 0.
    QCOMPARE(m.index(0, 1).data().toString(), QString::fromStdString(FormatFixed(st.PhiPlus[a][0], 4, fmt)));
    QCOMPARE(m.index(0, 3).data().toString(), QString::fromStdString(FormatFixed(st.Phi[a][0], 4, fmt)));
    // A real scenario shows each criterion's own flow.
    tab = 1;
    m.Rebuild(false);
    const int k = m.Criterion(1);
    QCOMPARE(m.index(0, 1).data().toString(),
             QString::fromStdString(FormatFixed(st.Cells[FlatIndex(st, k, a, 1)].UniPhi, 4, fmt)));
  }

  void deactivatedActionLeavesBothGrids() {
    Store st;
    LoadSampleProblem(st);
    TLocaleEntry fmt = PlainFormat();
    PrTableModel table(st, fmt);
    FlowMatrixModel matrix(st, fmt);
    OnTab(table, 1);
    OnTab(matrix, 1);
    table.Rebuild();
    matrix.Rebuild(false);
    const int rows = table.rowCount();
    QCOMPARE(matrix.rowCount(), rows);
    // gone is the second action in display order.
    const int gone = st.ActOrder[2];
    st.Actions[gone].Active = false;
    // Flows are recomputed before the rebuild, so the grids see the new ranking.
    Compute(st, -1, -1);
    table.Rebuild();
    matrix.Rebuild(false);
    QCOMPARE(table.rowCount(), rows - 1);
    QCOMPARE(matrix.rowCount(), rows - 1);
    for (int r = 0; r < rows - 1; ++r) {
      QVERIFY(table.Action(r) != gone);
      QVERIFY(matrix.Action(r) != gone);
    }
    // Rows follow the display order, columns the criteria that weigh.
    QCOMPARE(matrix.Action(0), st.ActOrder[1]);
    QCOMPARE(matrix.Action(1), st.ActOrder[3]);
    const int columns = matrix.columnCount(), second = matrix.Criterion(2);
    // Switching off the criterion in column 1 removes that column, and the next criterion moves
    // into it.
    st.Criteria[matrix.Criterion(1)].Active = false;
    matrix.Rebuild(false);
    QCOMPARE(matrix.columnCount(), columns - 1);
    QCOMPARE(matrix.Criterion(1), second);
  }

  void walkStepKeepsTheGridsPlace() {
    // A walk step changes the flows, not the rows: both grids show the new
    // values without a reset, so the current cell and selection stay.
    Store st;
    LoadSampleProblem(st);
    TLocaleEntry fmt = PlainFormat();
    // Both matrix layouts, three flows and per criterion, go through the same steps.
    for (bool multi : {false, true}) {
      PrTableModel table(st, fmt);
      FlowMatrixModel matrix(st, fmt);
      OnTab(table, 1);
      OnTab(matrix, 1);
      table.Rebuild();
      matrix.Rebuild(multi);
      // The spies start after the first rebuild, so they count only the walk step's signals.
      QSignalSpy tableResets(&table, &QAbstractItemModel::modelReset);
      QSignalSpy matrixResets(&matrix, &QAbstractItemModel::modelReset);
      QSignalSpy tableChanges(&table, &QAbstractItemModel::dataChanged);
      QSignalSpy matrixChanges(&matrix, &QAbstractItemModel::dataChanged);
      const int top = table.Action(0);
      const double before = st.PhiPlus[top][1];
      // The step must report Walked and move the top action's Phi+, or the checks below would
      // prove nothing.
      QVERIFY(WalkStep(st, 1, 1, 90) == WalkOutcome::Walked);
      QVERIFY(st.PhiPlus[top][1] != before);
      table.Rebuild();
      // Rebuild returns false here, where the rows stay and no reset happens.
      QVERIFY(!matrix.Rebuild(multi));
      QCOMPARE(tableResets.count(), 0);
      QCOMPARE(matrixResets.count(), 0);
      // Each grid reports its changed values in a single dataChanged signal.
      QCOMPARE(tableChanges.count(), 1);
      QCOMPARE(matrixChanges.count(), 1);
      // The cells read the new flows (the order may have changed too).
      for (int r = 0; r < table.rowCount(); ++r) {
        const int a = table.Action(r);
        QCOMPARE(table.index(r, 4).data().toString(),
                 QString::fromStdString(FormatFixed(st.PhiPlus[a][1], 4, fmt)));
      }
      if (multi)
        QCOMPARE(matrix.index(0, 1).data().toString(),
                 QString::fromStdString(FormatFixed(st.PhiPlus[matrix.Action(0)][1], 4, fmt)));
      // A renamed criterion or ActionSt reaches the headers.
      QSignalSpy tableHeads(&table, &QAbstractItemModel::headerDataChanged);
      QSignalSpy matrixHeads(&matrix, &QAbstractItemModel::headerDataChanged);
      // Kept so that the names can be restored before the next round.
      const std::string actionSt = st.InfPro.ActionSt, name = st.Criteria[matrix.Criterion(1)].Name;
      st.InfPro.ActionSt = "Coche";
      st.Criteria[matrix.Criterion(1)].Name = "Precio final";
      table.Rebuild();
      matrix.Rebuild(multi);
      QCOMPARE(tableHeads.count(), 1);
      QCOMPARE(table.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Coche"));
      // Only the per-criterion layout shows criterion names in its header, so the three-flow
      // layout emits no header signal.
      QCOMPARE(matrixHeads.count(), multi ? 0 : 1);
      if (!multi)
        QCOMPARE(matrix.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(),
                 QStringLiteral("Precio final"));
      st.InfPro.ActionSt = actionSt;
      st.Criteria[matrix.Criterion(1)].Name = name;
      Compute(st, -1, -1);  // back to the typed weights for the next round
    }
  }
};

QTEST_MAIN(ViewsPrometheeTest)
#include "views_promethee_test.moc"
