// The scenario comparison and the balance of power by their coordinates.
#include <QTest>

#include "analysis/scen_geometry.h"
#include "model/editing.h"

using namespace orv;

namespace {

// na actions, ns scenarios; phi[a - 1][s - 1] the net flows.
Store Flows(const std::vector<std::vector<double>>& phi, int ns) {
  Store st;
  // The problem has one criterion. The loops fill only scenario columns 1..ns of Phi, so column 0
  // stays as NewProblem left it, and phi[0] becomes action 1.
  NewProblem(st, static_cast<int>(phi.size()), 1, ns);
  for (std::size_t a = 1; a <= phi.size(); ++a)
    for (int s = 1; s <= ns; ++s) st.Phi[a][static_cast<std::size_t>(s)] = phi[a - 1][s - 1];
  return st;
}

// Pointers into pic.Items in drawing order, so indexes such as rects[3] depend on the order the
// geometry emits items. They stay valid only while pic lives unchanged.
std::vector<const PicItem*> Kind(const Picture& pic, PicKind kind) {
  std::vector<const PicItem*> out;
  for (const PicItem& it : pic.Items)
    if (it.Kind == kind) out.push_back(&it);
  return out;
}

// Returns the first text item with exactly this string and alignment, or nullptr. With right set,
// it finds the right-aligned copy that ends left of a scale.
const PicItem* FindText(const Picture& pic, const std::string& text, bool right = false) {
  for (const PicItem& it : pic.Items)
    if (it.Kind == PicKind::Text && it.Text == text && it.RightAligned == right) return &it;
  return nullptr;
}

// Green boxes: one per scale.
std::vector<int> ScaleXs(const Picture& pic) {
  std::vector<int> xs;
  // A green brush marks a scale box. Only its left x is kept, in item order.
  for (const PicItem* it : Kind(pic, PicKind::Rect))
    if (it->Brush == kClGreen) xs.push_back(it->P[0].x);
  return xs;
}

const TextMetrics kTm = FixedPitchMetrics(6, 13);

}  // namespace

class ScenGeometryTest : public QObject {
  Q_OBJECT

 private slots:
  // Each height is top plus (1 - x)(bottom - top) / 2, rounded half to even. For x 0 on 5..290
  // that is 5 + 142.5, which gives 147. For 30..283 it is 30 + 126.5, which gives 156. A NaN flow
  // lands where zero does.
  void heightOfAFlow() {
    struct Case {
      double x;
      int top, bottom, y;
    };
    // (1 - x)(bottom - top) / 2 rounded half to even.
    const Case cases[] = {{1, 5, 290, 5},      {-1, 5, 290, 290}, {0, 5, 290, 147},
                          {0, 5, 292, 149},    {0.5, 5, 290, 76}, {-0.2, 5, 290, 176},
                          {0, 30, 281, 156},   {0, 30, 283, 156}, {NAN, 5, 290, 147}};
    for (const Case& c : cases)
      QCOMPARE(ComparisonY(c.x, c.top, c.bottom), c.y);
  }

  void pairScalesLabelsAndLine() {
    Store st = Flows({{0.5, -0.2}, {0, 0}}, 2);
    st.CompLeft = 1;
    st.CompRight = 2;
    st.LastActCat = 1;
    st.ActCats[1].Fill = 0x00FFFF;
    st.ActCats[1].Color = 0x0000FF;
    st.Actions[1].CatID = 1;
    // 400 x 300: xL 85, xR 315, bottom 290, mid 147, e 152.
    const Picture pic = ComparisonGeometry(st, true, kTm, 400, 300);
    const auto rects = Kind(pic, PicKind::Rect);
    // Each 12-pixel scale is drawn as two boxes split at e = 152. The left scale runs 5..152 above
    // and down to 296 below. The right scale starts at 315 - 12 = 303.
    QCOMPARE(static_cast<int>(rects.size()), 4);
    QCOMPARE(rects[0]->P[0], (PicPoint{85, 5}));
    QCOMPARE(rects[0]->P[1], (PicPoint{97, 152}));
    QCOMPARE(rects[1]->P[1], (PicPoint{97, 296}));
    QCOMPARE(rects[2]->P[0], (PicPoint{303, 5}));
    QCOMPARE(rects[3]->Brush, kClRed);
    QCOMPARE(rects[3]->PenWidth, 2);
    // Value labels start 3 pixels right of the right scale (315 + 3 = 318). The right-aligned
    // copies end 3 pixels left of the left scale (85 - 3 = 82).
    QCOMPARE(FindText(pic, "  1.0")->P[0], (PicPoint{318, 0}));
    QCOMPARE(FindText(pic, "  0.0")->P[0], (PicPoint{318, 145}));
    QCOMPARE(FindText(pic, " -1.0")->P[0], (PicPoint{318, 286}));
    QCOMPARE(FindText(pic, "1.0 ", true)->P[0], (PicPoint{82, 0}));
    QCOMPARE(FindText(pic, "0.0 ", true)->P[0], (PicPoint{82, 145}));
    QCOMPARE(FindText(pic, "-1.0 ", true)->P[0], (PicPoint{82, 286}));
    const auto lines = Kind(pic, PicKind::Polyline);
    // There is one polyline per action, action 1 first. Action 2's zero flows still get a line.
    QCOMPARE(static_cast<int>(lines.size()), 2);
    const PicItem& line = *lines[0];
    // The line is flat across each scale at the flow's height, with the slant between them. A flow
    // of 0.5 puts it at 76 on the left, and -0.2 puts it at 176 on the right.
    QCOMPARE(line.N, 4);
    QCOMPARE(line.P[0], (PicPoint{85, 76}));
    QCOMPARE(line.P[1], (PicPoint{97, 76}));
    QCOMPARE(line.P[2], (PicPoint{303, 176}));
    QCOMPARE(line.P[3], (PicPoint{315, 176}));
    // The pen takes the category's Fill, not its Color.
    QCOMPARE(line.Pen, TColor{0x00FFFF});
    QCOMPARE(line.PenWidth, 2);
    // The name in the font's colour on the category's fill, on both sides.
    const std::string& name = st.Actions[1].Name;
    const PicItem* right = FindText(pic, name);
    const PicItem* left = FindText(pic, name, true);
    QVERIFY(right && left);
    // The name sits 8 pixels past the right scale and ends 6 before the left one, raised 7 above
    // the line: 176 - 7 = 169 and 76 - 7 = 69.
    QCOMPARE(right->P[0], (PicPoint{323, 169}));
    QCOMPARE(left->P[0], (PicPoint{79, 69}));
    QCOMPARE(right->Brush, TColor{0x00FFFF});
    QCOMPARE(left->Brush, TColor{0x00FFFF});
  }

  void sameScenarioOnBothSidesDrawsLevelLines() {
    Store st = Flows({{0.9, -0.4}, {-0.3, 0.6}, {0.1, 0.1}, {-1, 1}}, 2);
    st.CompLeft = st.CompRight = 2;
    const Picture pic = ComparisonGeometry(st, true, kTm, 538, 430);
    const auto lines = Kind(pic, PicKind::Polyline);
    QCOMPARE(static_cast<int>(lines.size()), 4);
    // With one scenario on both sides, every line is level.
    for (const PicItem* line : lines) QCOMPARE(line->P[0].y, line->P[3].y);
    // And they are scenario 2's heights.
    QCOMPARE(lines[3]->P[0].y, ComparisonY(1, 5, 420));
  }

  void pairComparesAnInactiveScenario() {
    Store st = Flows({{0.5, 0, -0.5}, {0, 0, 0}}, 3);
    st.Scenarios[3].Active = false;
    RebuildActive(st);
    st.CompLeft = 3;
    st.CompRight = 1;
    const Picture pic = ComparisonGeometry(st, true, kTm, 400, 300);
    // The inactive scenario 3 still takes the left side with its -0.5, and scenario 1 gives 0.5 on
    // the right.
    QCOMPARE(Kind(pic, PicKind::Polyline)[0]->P[0].y, ComparisonY(-0.5, 5, 290));
    QCOMPARE(Kind(pic, PicKind::Polyline)[0]->P[3].y, ComparisonY(0.5, 5, 290));
  }

  void allScenariosSideBySide() {
    Store st = Flows({{0.5, 0, -0.5}, {-0.5, 0.25, 1}}, 3);
    // 500 x 300: xL 75, xR 425, bottom 290, mid 160, l 165;
    // gap (425 - 36 - 76) div 2 = 156.
    const Picture pic = ComparisonGeometry(st, false, kTm, 500, 300);
    // Scales come every 168 pixels, a 12-pixel box plus the 156 gap: 75, 243, 411.
    QCOMPARE(ScaleXs(pic), (std::vector<int>{75, 243, 411}));
    const auto rects = Kind(pic, PicKind::Rect);
    // Boxes start at y 30, which leaves room above for the scenario names, and split at l = 165.
    QCOMPARE(rects[0]->P[0], (PicPoint{75, 30}));
    QCOMPARE(rects[0]->P[1], (PicPoint{87, 165}));
    QCOMPARE(rects[1]->P[1], (PicPoint{87, 296}));
    // Names centred on the scales at y 7 (10 characters of 6 pixels).
    QCOMPARE(FindText(pic, "Escenario2")->P[0], (PicPoint{249 - 30, 7}));
    QCOMPARE(FindText(pic, "  1.0")->P[0], (PicPoint{428, 25}));
    QCOMPARE(FindText(pic, "  0.0")->P[0], (PicPoint{428, 158}));
    QCOMPARE(FindText(pic, "-1.0 ", true)->P[0], (PicPoint{72, 286}));
    const auto lines = Kind(pic, PicKind::Polyline);
    // Each action gets one segment per adjacent pair of scales, and the actions come in order.
    QCOMPARE(static_cast<int>(lines.size()), 4);  // two segments per action
    const int y1 = ComparisonY(0.5, 30, 290), y2 = ComparisonY(0, 30, 290);
    const int y3 = ComparisonY(-0.5, 30, 290);
    QCOMPARE(lines[0]->P[0], (PicPoint{75, y1}));
    QCOMPARE(lines[0]->P[1], (PicPoint{87, y1}));
    QCOMPARE(lines[0]->P[2], (PicPoint{243, y2}));
    QCOMPARE(lines[0]->P[3], (PicPoint{255, y2}));
    QCOMPARE(lines[1]->P[0], (PicPoint{243, y2}));
    // The second segment runs from scenario 2's scale to the end of the last one, 411 + 12 = 423,
    // at scenario 3's height.
    QCOMPARE(lines[1]->P[3], (PicPoint{423, y3}));
    // The names: at the right by the last scenario, at the left by the first.
    const std::string& name = st.Actions[1].Name;
    // The right name is at 425 + 8 with the last scenario's height. The left one ends at 75 - 6
    // with the first scenario's height.
    QCOMPARE(FindText(pic, name)->P[0], (PicPoint{433, y3 - 7}));
    QCOMPARE(FindText(pic, name, true)->P[0], (PicPoint{69, y1 - 7}));
  }

  void allScenariosWithOneActive() {
    Store st = Flows({{0.5, 0, -0.5}, {-0.5, 0.25, 1}}, 3);
    st.Scenarios[1].Active = st.Scenarios[3].Active = false;
    RebuildActive(st);
    const Picture pic = ComparisonGeometry(st, false, kTm, 500, 300);
    // Its scale at the left, a plain one at the right with the labels.
    QCOMPARE(ScaleXs(pic), (std::vector<int>{75, 413}));
    QVERIFY(FindText(pic, "Escenario2"));
    QVERIFY(!FindText(pic, "Escenario1"));
    QVERIFY(!FindText(pic, "Escenario3"));
    QCOMPARE(FindText(pic, "  1.0")->P[0], (PicPoint{428, 25}));
    QVERIFY(Kind(pic, PicKind::Polyline).empty());
    // Action 2's flow in scenario 2 is 0.25, so both names stand at that height.
    const int y = ComparisonY(0.25, 30, 290);
    QCOMPARE(FindText(pic, st.Actions[2].Name)->P[0], (PicPoint{433, y - 7}));
    QCOMPARE(FindText(pic, st.Actions[2].Name, true)->P[0], (PicPoint{69, y - 7}));
  }

  void balanceBars() {
    Store st = Flows({{0}, {0}}, 3);
    st.Scenarios[2].Short = std::string("B");  // (a literal trips a false -Wrestrict)
    st.LastCoalition = 1;
    st.Coalitions[1].Color = 0x112233;
    st.Coalitions[1].Fill = 0x445566;
    st.Scenarios[3].CoaID = 1;
    // The list holds the scenario ids and their shares. {3, false} selects scenario 3 with full
    // names, as the bold checks show.
    const BalanceList list{{1, 2, 3}, {0.25, 0.25, 0.5}};
    // 477 x 186: B = (477 - 51) div 3 - 10 = 132, X0 = 0, yb = 186 - 10 - 13.
    const Picture pic = BalanceGeometry(st, list, {3, false}, kTm, 477, 186);
    const auto rects = Kind(pic, PicKind::Rect);
    QCOMPARE(static_cast<int>(rects.size()), 3);
    // Bars are 131 wide and come every 142 = B + 10, on the base at 163. A share of 0.25 tops out
    // at (20 - 163) * 0.25 + 163 = 127.25, which is drawn at 127.
    QCOMPARE(rects[0]->P[0], (PicPoint{30, 127}));
    QCOMPARE(rects[0]->P[1], (PicPoint{161, 163}));
    QCOMPARE(rects[1]->P[0], (PicPoint{172, 127}));
    // (20 - 163) * 0.5 + 163 = 91.5, to even.
    QCOMPARE(rects[2]->P[0], (PicPoint{314, 92}));
    QCOMPARE(rects[2]->P[1], (PicPoint{445, 163}));
    // Scenario 3 is in coalition 1, so its bar takes that coalition's Color as pen and Fill as
    // brush.
    QCOMPARE(rects[2]->Pen, TColor{0x112233});
    QCOMPARE(rects[2]->Brush, TColor{0x445566});
    QCOMPARE(rects[2]->PenWidth, 1);
    // Labels centred in their boxes and clipped to them; the selected bold.
    const PicItem* pct = FindText(pic, "50%");
    QVERIFY(pct);
    // "50%" is 18 wide, so it starts at 314 + 56. It sits 1 plus a line height above the bar top:
    // 92 - 14. Its clip, 131 - 56, is the room left to the box's right edge.
    QCOMPARE(pct->P[0], (PicPoint{314 + (131 - 18) / 2, 92 - 1 - 13}));
    QCOMPARE(pct->ClipWidth, 131 - (131 - 18) / 2);
    QVERIFY(!pct->Bold);
    const PicItem* name = FindText(pic, "Escenario3");
    QVERIFY(name && name->Bold);
    QCOMPARE(name->P[0], (PicPoint{314 + (131 - 70) / 2, 186 - 5 - 13}));
    QVERIFY(!FindText(pic, "Escenario1")->Bold);
    // There are six texts: a percent and a name for each of the three bars.
    QCOMPARE(static_cast<int>(Kind(pic, PicKind::Text).size()), 6);
    // The frame comes last. It runs up from (20, 20) to the base at 163, across to 457, and back
    // up.
    const PicItem& axis = *Kind(pic, PicKind::Polyline).back();
    QCOMPARE(axis.N, 4);
    QCOMPARE(axis.P[0], (PicPoint{20, 20}));
    QCOMPARE(axis.P[1], (PicPoint{20, 163}));
    QCOMPARE(axis.P[2], (PicPoint{457, 163}));
    QCOMPARE(axis.P[3], (PicPoint{457, 20}));

    // Scenario 2 is selected with short names, so its Short "B" shows in bold instead of its name.
    const Picture shortNames = BalanceGeometry(st, list, {2, true}, kTm, 477, 186);
    QVERIFY(FindText(shortNames, "B") && FindText(shortNames, "B")->Bold);
    QVERIFY(!FindText(shortNames, "Escenario2"));
  }

  void balanceWithoutScenariosOrRoom() {
    Store st = Flows({{0}, {0}}, 3);
    // Nothing listed: the axis frame alone.
    const Picture empty = BalanceGeometry(st, {}, {1, false}, kTm, 477, 186);
    QCOMPARE(static_cast<int>(empty.Items.size()), 1);
    QCOMPARE(empty.Items[0].Kind, PicKind::Polyline);
    // Too small for the bars: each still a pixel wide, nothing upside down.
    const BalanceList list{{1, 2, 3}, {0.2, 0.3, 0.5}};
    // 60 wide leaves no room for three bars and 20 high leaves no room for the base. Boxes must
    // still keep a positive width and a non-negative height, and clips must stay non-negative.
    for (auto [w, h] : std::vector<std::pair<int, int>>{{60, 186}, {477, 20}, {0, 0}}) {
      const Picture pic = BalanceGeometry(st, list, {1, false}, kTm, w, h);
      for (const PicItem* r : Kind(pic, PicKind::Rect)) {
        QVERIFY(r->P[1].x - r->P[0].x >= 1);
        QVERIFY(r->P[1].y >= r->P[0].y);
      }
      for (const PicItem* t : Kind(pic, PicKind::Text)) QVERIFY(t->ClipWidth >= 0);
    }
  }

  void balanceClickSelectsABar() {
    struct Case {
      int x, y, pos;
    };
    // 477 x 186, three bars: lower half is 113 < y < 163; bars every 142.
    const Case cases[] = {{100, 150, 1}, {200, 150, 2}, {400, 150, 3}, {5, 150, 1},
                          {476, 150, 3}, {200, 100, 0}, {200, 113, 0}, {200, 163, 0}};
    for (const Case& c : cases) QCOMPARE(BalanceBarAt(3, kTm, 477, 186, c.x, c.y), c.pos);
    // With no bars, every point gives 0.
    QCOMPARE(BalanceBarAt(0, kTm, 477, 186, 200, 150), 0);
  }
};

QTEST_MAIN(ScenGeometryTest)
#include "scen_geometry_test.moc"
