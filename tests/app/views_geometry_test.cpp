// What the ranking and Diamond pictures draw, checked as coordinates: the
// positions of the flows (halves rounded to even, integer division), the
// staggered labels, the located action, the empty problem and the values in
// the program's number format; and the items a picture leaves out because
// later boxes hide them.
#include <QTest>
#include <map>
#include <algorithm>

#include "picture_checks.h"
#include "files/number_format.h"
#include "model/editing.h"
#include "views/diamond_geometry.h"
#include "views/picture_cover.h"
#include "views/ranking_geometry.h"

using namespace orv;
using namespace orv::test;

namespace {

constexpr TColor kFill = 0x40C0E0;
constexpr TColor kOutline = 0x202020;

// A problem whose scenario-1 flows and order are set by hand: action i is
// ranked i-th. n = 0 leaves two actions in the store and none ranked.
Store MakeStore(const std::vector<Flows>& flows) {
  Store st;
  NewProblem(st, std::max<int>(2, static_cast<int>(flows.size())), 1, 1);
  st.ActCats[0].Fill = kFill;
  st.ActCats[0].Color = kOutline;
  SetRankedFlows(st, flows);
  return st;
}

// Items drawn in an action colour: everything but the frame and the scales.
int ActionItems(const Picture& pic) {
  return static_cast<int>(std::count_if(pic.Items.begin(), pic.Items.end(), [](const PicItem& it) {
    return it.Pen == kFill || it.Brush == kFill || it.Pen == kOutline;
  }));
}

TLocaleEntry CommaFormat() {
  TLocaleEntry f = PlainFormat();
  f.DecimalSep = ",";
  f.ThousandSep = ".";
  return f;
}

}  // namespace

class ViewsGeometryTest : public QObject {
  Q_OBJECT

 private slots:
  void diamondCorners_data() {
    QTest::addColumn<double>("minus");
    QTest::addColumn<double>("plus");
    QTest::addColumn<int>("side");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    // side 440: c = 220.
    QTest::newRow("top") << 0.0 << 1.0 << 440 << 225 << 5;
    QTest::newRow("bottom") << 1.0 << 0.0 << 440 << 225 << 445;
    QTest::newRow("left") << 0.0 << 0.0 << 440 << 5 << 225;
    QTest::newRow("right") << 1.0 << 1.0 << 440 << 445 << 225;
    // side 441: 225.5 and 220.5 round to the even neighbour.
    QTest::newRow("centre, halves to even") << 0.5 << 0.5 << 441 << 226 << 225;
    QTest::newRow("quarter") << 0.25 << 0.5 << 441 << 170 << 170;
  }
  void diamondCorners() {
    QFETCH(double, minus);
    QFETCH(double, plus);
    QFETCH(int, side);
    QFETCH(int, x);
    QFETCH(int, y);
    QCOMPARE(DiamondPoint(minus, plus, side), (PicPoint{x, y}));
  }

  void diamondFrameScaleAndCones() {
    // 450 x 450: D = 440, c = 220.
    Store st = MakeStore({{1, 0}, {0, 1}, {0.5, 0.25}});
    Picture pic = DiamondGeometry(st, 1, {}, 450, 450);
    const PicItem& outline = pic.Items.front();
    QCOMPARE(outline.N, 5);
    QCOMPARE(outline.P[0], (PicPoint{225, 5}));
    QCOMPARE(outline.P[1], (PicPoint{445, 225}));
    QCOMPARE(outline.P[2], (PicPoint{225, 445}));
    QCOMPARE(outline.P[3], (PicPoint{5, 225}));
    QCOMPARE(outline.P[4], outline.P[0]);
    auto rects = OfKind(pic, PicKind::Rect);
    QCOMPARE(rects.size(), 2u);
    QCOMPARE(rects[0].P[0], (PicPoint{220, 5}));
    QCOMPARE(rects[0].P[1], (PicPoint{232, 225}));
    QCOMPARE(rects[0].Brush, kClGreen);
    QCOMPARE(rects[1].P[1], (PicPoint{232, 446}));
    QCOMPARE(rects[1].Brush, kClRed);
    QVERIFY(FindText(pic, "+1.0") && FindText(pic, "+1.0")->P[0] == (PicPoint{235, 0}));
    QVERIFY(FindText(pic, " 0.0") && FindText(pic, " 0.0")->P[0] == (PicPoint{235, 218}));
    QVERIFY(FindText(pic, "-1.0") && FindText(pic, "-1.0")->P[0] == (PicPoint{235, 436}));

    // The best action's cone runs from the left corner over the top to the
    // right corner; the worst one's degenerates to the bottom corner.
    std::vector<PicItem> cones;
    for (const PicItem& it : OfKind(pic, PicKind::Polyline))
      if (it.N == 3) cones.push_back(it);
    QCOMPARE(cones.size(), 3u);
    QCOMPARE(cones[0].P[0], (PicPoint{5, 225}));
    QCOMPARE(cones[0].P[1], (PicPoint{225, 5}));
    QCOMPARE(cones[0].P[2], (PicPoint{445, 225}));
    for (int i = 0; i < 3; ++i) QCOMPARE(cones[1].P[i], (PicPoint{225, 445}));
    QCOMPARE(cones[2].PenWidth, 2);
    QCOMPARE(cones[2].Pen, kFill);

    // Third action: point, dotted line to the scale over a solid one, label.
    auto ellipses = OfKind(pic, PicKind::Ellipse);
    QCOMPARE(ellipses.size(), 3u);
    PicPoint at = DiamondPoint(0.25, 0.5, 440);
    QCOMPARE(ellipses[2].P[0], (PicPoint{at.x - 3, at.y - 3}));
    QCOMPARE(ellipses[2].P[1], (PicPoint{at.x + 3, at.y + 3}));
    QCOMPARE(ellipses[2].Pen, kOutline);
    QCOMPARE(ellipses[2].Brush, kFill);
    auto it = std::find_if(pic.Items.rbegin(), pic.Items.rend(),
                           [](const PicItem& i) { return i.Dotted; });
    QVERIFY(it != pic.Items.rend());
    QCOMPARE(it->Pen, kClWhite);
    QCOMPARE(it->Brush, kFill);  // the gaps
    QCOMPARE(it->P[0], at);
    QCOMPARE(it->P[1], (PicPoint{219, at.y}));
  }

  void staggeredLabelsSeventyPixelsApart() {
    Store st = MakeStore({{0.6, 0.1}, {0.5, 0.2}, {0.4, 0.3}, {0.3, 0.4}});
    Picture diamond = DiamondGeometry(st, 1, {}, 450, 450);
    RankingState two{false, 0, false};
    Picture ranking = RankingGeometry(st, 1, two, PlainFormat(), 471, 471);
    int xc = (471 - 10) / 2;  // 230
    for (int a = 1; a <= 4; ++a) {
      std::string name = "action" + std::to_string(a);
      int d = a % 2 ? 70 : 0;
      QCOMPARE(FindText(diamond, name)->P[0].x, 220 + 40 + d);
      QCOMPARE(FindText(ranking, name)->P[0].x, xc + 40 + d);
    }
    // The PROMETHEE II line of an odd position reaches 70 px further out on
    // both sides.
    auto lines = OfKind(ranking, PicKind::Polyline);
    auto first = std::find_if(lines.begin(), lines.end(), [](auto& l) { return l.Pen == kFill; });
    QCOMPARE(first->P[0].x, xc - 27 - 70);
    QCOMPARE(first->P[1].x, xc + 35 + 70);
    QCOMPARE((first + 1)->P[0].x, xc - 27);
    QCOMPARE((first + 1)->P[1].x, xc + 35);
  }

  void rankingPositions_data() {
    QTest::addColumn<double>("plus");
    QTest::addColumn<double>("minus");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("yPlus");
    QTest::addColumn<int>("yMinus");
    QTest::addColumn<int>("yNet");
    // H = height - 10.
    QTest::newRow("best") << 1.0 << 0.0 << 471 << 5 << 5 << 5;
    QTest::newRow("worst") << 0.0 << 1.0 << 471 << 466 << 466 << 466;
    // 0.75 * 461 + 5 = 350.75; net 0: 230.5 rounds down to 230.
    QTest::newRow("quarter") << 0.25 << 0.25 << 471 << 351 << 120 << 235;
    // H = 451: 230.5 rounds to 230 and the net 225.5 to 226, both even.
    QTest::newRow("halves to even") << 0.5 << 0.5 << 461 << 230 << 230 << 231;
    QTest::newRow("net half") << 0.5 << 0.0 << 461 << 230 << 5 << 118;
  }
  void rankingPositions() {
    QFETCH(double, plus);
    QFETCH(double, minus);
    QFETCH(int, height);
    QFETCH(int, yPlus);
    QFETCH(int, yMinus);
    QFETCH(int, yNet);
    Store st = MakeStore({{plus, minus}, {0.1, 0.1}});
    Picture one = RankingGeometry(st, 1, {}, PlainFormat(), 471, height);
    auto it = std::find_if(one.Items.begin(), one.Items.end(),
                           [](const PicItem& i) { return i.Kind == PicKind::Polyline && i.N == 4; });
    QVERIFY(it != one.Items.end());
    QCOMPARE(it->P[0], (PicPoint{75, yPlus}));
    QCOMPARE(it->P[1], (PicPoint{87, yPlus}));
    QCOMPARE(it->P[2], (PicPoint{471 - 87, yMinus}));
    QCOMPARE(it->P[3], (PicPoint{471 - 75, yMinus}));
    QCOMPARE(it->PenWidth, 2);
    const PicItem* right = FindText(one, "action1");
    QCOMPARE(right->P[0], (PicPoint{471 - 75 + 8, yMinus - 7}));
    QCOMPARE(right->Brush, kFill);

    Picture two = RankingGeometry(st, 1, {false, 0, false}, PlainFormat(), 471, height);
    const PicItem* label = FindText(two, "action1");
    QCOMPARE(label->P[0].y, yNet - 7);
  }

  void locatedDrawnLastWithWidePenAndMark() {
    Store st = MakeStore({{0.7, 0.1}, {0.4, 0.3}, {0.2, 0.6}});
    // PROMETHEE I.
    Picture one = RankingGeometry(st, 1, {true, 2, false}, PlainFormat(), 471, 471);
    const auto& items = one.Items;
    QCOMPARE(items.size(), 12u + 3 * 3 + 3);
    QCOMPARE(items[items.size() - 3].Kind, PicKind::Polyline);
    QCOMPARE(items[items.size() - 3].PenWidth, 5);
    QCOMPARE(items[items.size() - 2].Text, std::string("action2 <"));
    QCOMPARE(items.back().Text, std::string("> action2"));
    QVERIFY(items.back().Bold && items.back().RightAligned);
    QCOMPARE(items.back().P[0].x, 75 - 6);
    QVERIFY(!items[items.size() - 4].Bold);
    // PROMETHEE II: the left text is the value.
    Picture two = RankingGeometry(st, 1, {false, 2, true}, PlainFormat(), 471, 471);
    QCOMPARE(two.Items.back().Text, std::string("> 0.1000"));
    QCOMPARE(two.Items[two.Items.size() - 2].Text, std::string("A2 <"));
    QCOMPARE(two.Items[two.Items.size() - 3].PenWidth, 5);
    QCOMPARE(two.Items.back().P[0].x, 230 - 29);  // even position
    // Diamond: cone at 5, bold label last.
    Picture diamond = DiamondGeometry(st, 1, {2, false}, 450, 450);
    QCOMPARE(diamond.Items.back().Text, std::string("action2 <"));
    QVERIFY(diamond.Items.back().Bold);
    QCOMPARE(diamond.Items[diamond.Items.size() - 5].PenWidth, 5);
    QCOMPARE(diamond.Items[diamond.Items.size() - 5].N, 3);
  }

  void locatedActionThatIsNoLongerRanked() {
    // Action 3 has flows but only two actions are ranked.
    Store st = MakeStore({{0.7, 0.1}, {0.4, 0.3}, {0.2, 0.6}});
    st.NaActive = 2;
    Picture one = RankingGeometry(st, 1, {true, 3, false}, PlainFormat(), 471, 471);
    QCOMPARE(one.Items.back().Text, std::string("> action3"));  // from its own flows
    Picture two = RankingGeometry(st, 1, {false, 3, false}, PlainFormat(), 471, 471);
    QCOMPARE(two.Items.size(), 8u + 2 * 3);
    QVERIFY(!FindText(two, "action3 <"));
    Picture diamond = DiamondGeometry(st, 1, {3, false}, 450, 450);
    QCOMPARE(diamond.Items.size(), 9u + 2 * 5);
    // An id beyond the problem (the action was deleted) draws nothing.
    Picture gone = RankingGeometry(st, 1, {true, 99, false}, PlainFormat(), 471, 471);
    QCOMPARE(gone.Items.size(), 12u + 2 * 3);
  }

  void emptyProblemDrawsOnlyTheScales() {
    Store st = MakeStore({});
    st.Order.assign(1, {});  // nothing ranked at all
    for (bool partial : {true, false}) {
      Picture pic = RankingGeometry(st, 1, {partial, 1, false}, PlainFormat(), 471, 471);
      QCOMPARE(ActionItems(pic), 0);
      QCOMPARE(pic.Items.size(), partial ? 12u : 8u);
      QVERIFY(FindText(pic, partial ? "Phi+ " : "+1.0"));
    }
    Picture diamond = DiamondGeometry(st, 1, {1, false}, 450, 450);
    QCOMPARE(ActionItems(diamond), 0);
    QCOMPARE(diamond.Items.size(), 9u);
    // An order shorter than NaActive stops the scan too.
    Store shortOrder = MakeStore({{0.5, 0.5}, {0.4, 0.4}});
    shortOrder.Order.resize(2);
    QCOMPARE(RankedActions(shortOrder, 1), std::vector<int>{1});
  }

  void partialScaleAndMargins() {
    Store st = MakeStore({{0.5, 0.5}, {0.4, 0.4}});
    // Wider and shorter: margins stay 75 px, H = 290.
    Picture pic = RankingGeometry(st, 1, {}, PlainFormat(), 700, 300);
    auto rects = OfKind(pic, PicKind::Rect);
    QCOMPARE(rects.size(), 4u);
    QCOMPARE(rects[0].P[0], (PicPoint{75, 5}));
    QCOMPARE(rects[0].P[1], (PicPoint{87, 150}));
    QCOMPARE(rects[1].P[1], (PicPoint{87, 296}));
    QCOMPARE(rects[2].P[0], (PicPoint{613, 5}));
    QCOMPARE(rects[3].P[1], (PicPoint{625, 296}));
    auto divider = OfKind(pic, PicKind::Polyline)[0];
    QCOMPARE(divider.P[0], (PicPoint{350, 5}));
    QCOMPARE(divider.PenWidth, 3);
    QCOMPARE(FindText(pic, "Phi+ ")->P[0], (PicPoint{72, 143}));
    QVERIFY(FindText(pic, "Phi+ ")->RightAligned);
    QCOMPARE(FindText(pic, " 1.0")->P[0], (PicPoint{628, 286}));
  }

  void netFlowValuesInTheProgramFormat_data() {
    QTest::addColumn<bool>("comma");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::newRow("point") << false << "0.2500" << "-0.3333";
    QTest::newRow("comma") << true << "0,2500" << "-0,3333";
  }
  void netFlowValuesInTheProgramFormat() {
    QFETCH(bool, comma);
    QFETCH(QString, first);
    QFETCH(QString, second);
    Store st = MakeStore({{0.5, 0.25}, {1.0 / 3, 2.0 / 3}});
    TLocaleEntry fmt = comma ? CommaFormat() : PlainFormat();
    Picture pic = RankingGeometry(st, 1, {false, 0, false}, fmt, 471, 471);
    const PicItem* a = FindText(pic, first.toStdString());
    const PicItem* b = FindText(pic, second.toStdString());
    QVERIFY(a && b);
    QVERIFY(a->RightAligned);
    QCOMPARE(a->P[0].x, 230 - 29 - 70);
    QCOMPARE(b->P[0].x, 230 - 29);
    // The scales are written as the values are.
    const char* scale = comma ? "+1,0| 0,0|-1,0" : "+1.0| 0.0|-1.0";
    for (const QString& mark : QString::fromLatin1(scale).split('|'))
      QVERIFY2(FindText(pic, mark.toStdString()), qPrintable(mark));
    const char* partial = comma ? " 0,0| 1,0|1,0 |0,0 " : " 0.0| 1.0|1.0 |0.0 ";
    Picture pic1 = RankingGeometry(st, 1, {true, 0, false}, fmt, 471, 471);
    for (const QString& mark : QString::fromLatin1(partial).split('|'))
      QVERIFY2(FindText(pic1, mark.toStdString()), qPrintable(mark));
  }

  // Hundreds of actions: every line is drawn, but a label that would be
  // written over the one above in its column is left out; the located
  // action's label always shows.
  void completeRankingLabelsNeverOverlap() {
    std::vector<Flows> flows;
    for (int i = 0; i < 300; ++i) flows.push_back({0.6 - i * 0.002, 0.2 + i * 0.001});
    Store st = MakeStore(flows);
    const int located = 150;
    Picture pic = RankingGeometry(st, 1, {false, located, false}, PlainFormat(), 471, 471);
    int lines = 0;
    std::map<std::pair<int, bool>, std::vector<int>> columns;  // (x, right-aligned) -> ys
    bool locatedShown = false;
    for (const PicItem& it : pic.Items) {
      if (it.Kind == PicKind::Polyline && it.Pen == kFill) ++lines;
      if (it.Kind != PicKind::Text || it.Brush != kFill) continue;
      if (it.Bold) {
        locatedShown = locatedShown || it.Text == st.Actions[located].Name + " <";
        continue;
      }
      columns[{it.P[0].x, it.RightAligned}].push_back(it.P[0].y);
    }
    QCOMPARE(lines, 301);  // every action, and the located one on top
    QVERIFY(locatedShown);
    QCOMPARE(int(columns.size()), 4);  // names and values, two columns each
    int labels = 0;
    for (auto& [key, ys] : columns) {
      std::sort(ys.begin(), ys.end());
      labels += int(ys.size());
      for (std::size_t i = 1; i < ys.size(); ++i) {
        // The located action's plain label sits under its bold one.
        QVERIFY2(ys[i] - ys[i - 1] >= 11, qPrintable(QString::number(ys[i])));
      }
    }
    QVERIFY(labels > 20 && labels < 300);
    // A few actions keep every label.
    Picture few = RankingGeometry(MakeStore({{0.5, 0.25}, {1.0 / 3, 2.0 / 3}}), 1,
                                  {false, 0, false}, PlainFormat(), 471, 471);
    QVERIFY(FindText(few, "0.2500") && FindText(few, "-0.3333"));
  }

  void drawsTheScenarioOfTheTabShown() {
    Store st;
    NewProblem(st, 2, 1, 2);
    st.NaActive = 2;
    for (int s = 0; s <= 2; ++s)
      for (int a = 1; a <= 2; ++a) {
        st.PhiPlus[a][s] = 0.1 * s;
        st.PhiMinus[a][s] = 0;
        st.Phi[a][s] = 0.1 * s;
        st.Order[a][s] = s == 2 ? 3 - a : a;
      }
    st.ScenOrder[1] = 2;  // tab 1 shows scenario 2
    st.ScenOrder[2] = 1;
    QCOMPARE(ScenarioOfTab(st, 1), 2);
    QCOMPARE(ScenarioOfTab(st, 0), 0);
    QCOMPARE(ScenarioOfTab(st, 7), 1);  // a tab that no longer exists
    QCOMPARE(RankedActions(st, 2), (std::vector<int>{2, 1}));
    QVERIFY(FindText(RankingGeometry(st, 2, {false, 0, false}, PlainFormat(), 471, 471), "0.2000"));
    QVERIFY(FindText(RankingGeometry(st, 0, {false, 0, false}, PlainFormat(), 471, 471), "0.0000"));
  }

  void shortNamesOnTheLabels() {
    Store st = MakeStore({{0.5, 0.2}, {0.3, 0.4}});
    Picture pic = DiamondGeometry(st, 1, {0, true}, 450, 450);
    QVERIFY(FindText(pic, "A1") && FindText(pic, "A2"));
    QVERIFY(!FindText(pic, "action1"));
    pic = RankingGeometry(st, 1, {true, 0, true}, PlainFormat(), 471, 471);
    QVERIFY(FindText(pic, "A1") && !FindText(pic, "action1"));
  }

  // ------------------------------------------------------------- hidden
  void itemsUnderALaterBoxAreLeftOut() {
    // One filled box 100..200 x 100..140 drawn after the item. Texts are 6
    // px a letter and 13 high, with 7 pixels of room all round; other items
    // their pen and one pixel more (wide pens twice theirs).
    const TextMetrics tm = FixedPitchMetrics(6, 13);
    const PicItem cover = RectItem(100, 100, 200, 140, kOutline, 1, kFill);
    PicItem clipped = TextItem(180, 110, "a long label", kFill);
    clipped.ClipWidth = 6;
    PicItem upward = TextItem(150, 120, "abc", kFill);
    upward.Upward = true;
    PicItem dot = RectItem(140, 110, 146, 116, kOutline, 1, kFill);
    dot.Kind = PicKind::Ellipse;
    struct Case {
      const char* what;
      PicItem item;
      bool left;
    } cases[] = {
        {"text inside with room", TextItem(120, 110, "abc", kFill), true},
        {"text too near the left edge", TextItem(106, 110, "abc", kFill), false},
        {"text just far enough from it", TextItem(107, 110, "abc", kFill), true},
        {"text too near the bottom", TextItem(120, 121, "abc", kFill), false},
        {"right-aligned text inside", TextItem(192, 110, "abc", kFill, true), true},
        {"right-aligned text too near the right", TextItem(194, 110, "abc", kFill, true), false},
        {"long text cut to 6 pixels", clipped, true},
        {"text turned upwards", upward, false},
        {"line inside", LineItem(120, 110, 160, 130, kOutline, 1), true},
        {"line reaching the edge", LineItem(102, 110, 160, 130, kOutline, 1), false},
        {"wide line inside", LineItem(120, 112, 160, 125, kOutline, 4), true},
        {"wide line whose joins may reach out", LineItem(108, 112, 160, 125, kOutline, 4), false},
        {"point inside", dot, true},
        {"box inside", RectItem(120, 110, 150, 125, kOutline, 2, kFill), true},
    };
    for (const Case& c : cases) {
      Picture pic;
      pic.Items = {c.item, cover};
      DropHidden(pic, tm);
      QVERIFY2((pic.Items.size() == 1) == c.left, c.what);
      QCOMPARE(pic.Items.back().Kind, PicKind::Rect);
      // Drawn after the box, nothing is hidden.
      pic.Items = {cover, c.item};
      DropHidden(pic, tm);
      QVERIFY2(pic.Items.size() == 2, c.what);
    }
  }

  void onlyFilledBoxesOfThinPensHide() {
    const TextMetrics tm = FixedPitchMetrics(6, 13);
    const PicItem text = TextItem(140, 110, "abc", kFill);  // 133..165 x 103..130
    const auto kept = [&](std::vector<PicItem> covers) {
      Picture pic;
      pic.Items = {text};
      pic.Items.insert(pic.Items.end(), covers.begin(), covers.end());
      DropHidden(pic, tm);
      return pic.Items.size() == covers.size() + 1;
    };
    QVERIFY(!kept({RectItem(100, 100, 200, 140, kOutline, 2, kFill)}));
    // Two boxes side by side hide together what neither hides alone.
    QVERIFY(!kept({RectItem(100, 100, 150, 140, kOutline, 1, kFill),
                   RectItem(150, 100, 200, 140, kOutline, 1, kFill)}));
    QVERIFY(kept({RectItem(100, 100, 150, 140, kOutline, 1, kFill),
                  RectItem(151, 100, 200, 140, kOutline, 1, kFill)}));
    QVERIFY(!kept({RectItem(100, 100, 200, 120, kOutline, 1, kFill),
                   RectItem(100, 120, 200, 140, kOutline, 1, kFill)}));
    PicItem empty = RectItem(100, 100, 200, 140, kOutline, 1, kFill);
    empty.Filled = false;
    QVERIFY(kept({empty}));
    QVERIFY(kept({RectItem(100, 100, 200, 140, kOutline, 3, kFill)}));
  }

  void laterLayersHideEarlierItemsAndLinesStillCount() {
    const TextMetrics tm = FixedPitchMetrics(6, 13);
    Picture pic;
    pic.Items = {LineItem(120, 110, 160, 130, kOutline, 2), LineItem(120, 110, 160, 110, kOutline, 1)};
    pic.Layers.resize(1);
    pic.Layers[0].Items = {RectItem(100, 100, 200, 140, kOutline, 1, kFill),
                           LineItem(120, 110, 150, 130, kOutline, 1)};
    pic.Layers[0].Symbols = {PicSymbol{130, 120, 6, kShapeSquare, kOutline, kFill}};
    DropHidden(pic, tm);
    QVERIFY(pic.Items.empty());
    QCOMPARE(pic.Layers[0].Items.size(), std::size_t(2));  // over the box
    QCOMPARE(pic.Layers[0].Symbols.size(), std::size_t(1));
    // The slanted line left out, 40 steps of pen 2; not the level one.
    QCOMPARE(pic.Hidden.Slanted, std::size_t(1));
    QCOMPARE(pic.Hidden.Steps, 80.0);
  }
};

QTEST_APPLESS_MAIN(ViewsGeometryTest)
#include "views_geometry_test.moc"
