// The "Visual Sort" picture by its coordinates, on the three-class fixture.
#include <QTest>

#include "picture_checks.h"
#include "analysis/sort_geometry.h"
#include "doc/load.h"
#include "engine/compute.h"
#include "engine/sort.h"
#include "files/problem_file.h"

using namespace orv;
using namespace orv::test;

namespace {

// Reads the three-class problem file afresh on each call, so a case can change its Store without
// affecting others.
Store Fixture() {
  Store st;
  ReadProblemFile(st, ORV_FIXTURES "/sort_classes.qzg");
  return st;
}

// With no selected action, the result is the scenario's reference (profiles only); otherwise it is
// that action's assignment. The scenario defaults to 1.
SortPictureState View(const Store& st, int selected, int s = 1) {
  SortPictureState v;
  v.Scenario = s;
  v.Selected = selected;
  v.Result = selected ? SortAssign(st, selected, s) : SortReference(st, s);
  return v;
}

}  // namespace

class SortGeometryTest : public QObject {
  Q_OBJECT

 private slots:
  // In scenario 0 the picture is only the frame. The outline has 5 points, starting at the top
  // corner (5 + q, 5) = (150, 5), and the three scale labels sit at x 160, at the top, middle and
  // bottom.
  void frameAndScales() {
    const Store st = Fixture();
    // 400 x 300: the diamond takes the smaller side, d = 290, q = 145.
    const Picture pic = SortGeometry(st, View(st, 0, 0), 400, 300);
    QCOMPARE(static_cast<int>(pic.Items.size()), 4);
    const PicItem& outline = pic.Items[0];
    QCOMPARE(outline.N, 5);
    QCOMPARE(outline.P[0], (PicPoint{150, 5}));
    QCOMPARE(outline.P[1], (PicPoint{295, 150}));
    QCOMPARE(outline.P[2], (PicPoint{150, 295}));
    QCOMPARE(outline.P[3], (PicPoint{5, 150}));
    QCOMPARE(FindText(pic, "+1.0")->P[0], (PicPoint{160, 0}));
    QCOMPARE(FindText(pic, " 0.0")->P[0], (PicPoint{160, 143}));
    QCOMPARE(FindText(pic, "-1.0")->P[0], (PicPoint{160, 286}));
  }

  void profilesAndClassBands() {
    const Store st = Fixture();
    const SortPictureState view = View(st, 0);
    const Picture pic = SortGeometry(st, view, 300, 300);
    // At 300 x 300 the diamond has the same size as at 400 x 300: d = 290, q = 145.
    const int d = 290, q = 145;
    // One cone, dot and dotted line per profile, then per class a band, its
    // name and (but the last) the band of the profiles above it.
    QCOMPARE(static_cast<int>(pic.Items.size()), 4 + 3 * st.NProfiles + 3 * 3 - 1);
    // Items 0 to 3 are the frame, so item 4 is the first profile's cone, drawn in its action
    // category's fill colour.
    const PicItem& firstCone = pic.Items[4];
    QCOMPARE(firstCone.PenWidth, 2);
    QCOMPARE(firstCone.Pen, st.ActCats[st.Actions[st.ProfileActs[0]].CatID].Fill);
    // Item 6 is the first profile's third item, the dotted line, which ends one pixel left of the
    // axis at q − 1.
    const PicItem& dots = pic.Items[6];
    QVERIFY(dots.Dotted);
    QCOMPARE(dots.Pen, kClWhite);
    QCOMPARE(dots.Brush, kClLightBlue);
    QCOMPARE(dots.P[1].x, q - 1);

    const PicItem* riesgo = FindText(pic, "Riesgo");
    QVERIFY(riesgo);
    QCOMPARE(riesgo->P[0].x, q + 40);
    const double mid = (view.Result.SortBandLow[0] + view.Result.SortBandHigh[0]) / 2;
    // The class name is centred on the middle of its band, raised by kTextOffset, and placed 40 px
    // right of the axis.
    QCOMPARE(riesgo->P[0].y, SortScaleY(mid, d) - kTextOffset);
    QCOMPARE(riesgo->Brush, st.Classes[0].Color);
    // Class 0's band runs from -1 up to its lowest profile.
    const PicItem& band = pic.Items[4 + 3 * st.NProfiles];
    QCOMPARE(band.Kind, PicKind::Rect);
    QCOMPARE(band.P[0], (PicPoint{q, SortScaleY(-1, d)}));
    QCOMPARE(band.P[1], (PicPoint{q + 12, SortScaleY(view.Result.SortBandHigh[0], d)}));
    QCOMPARE(band.Brush, st.Classes[0].Color);

    SortPictureState shortNames = view;
    shortNames.ShortNames = true;
    // Short names shorten "Riesgo" to "R".
    QVERIFY(FindText(SortGeometry(st, shortNames, 300, 300), "R"));
  }

  void selectedActionLineEndsByTheClassCount() {
    // q + 35 + 70 x ((K + 1) mod 2): past the class names when their count is odd.
    struct Case {
      int lastClass, end;
    } cases[] = {{2, 145 + 105}, {1, 145 + 35}};
    for (const Case& c : cases) {
      Store st = Fixture();
      st.LastClass = c.lastClass;
      // The sort data are rebuilt after LastClass changes, before the view is computed.
      RefreshSort(st);
      const int delta = 8;
      const SortPictureState view = View(st, delta);
      QVERIFY(view.Result.Assigned);
      const Picture pic = SortGeometry(st, view, 300, 300);
      // The selected action is drawn last: its cone is fifth from the end, its line second from
      // the end, and its bold name last.
      const PicItem& name = pic.Items.back();
      const PicItem& line = pic.Items[pic.Items.size() - 2];
      const PicItem& cone = pic.Items[pic.Items.size() - 5];
      QCOMPARE(cone.PenWidth, 5);
      // The line's height comes from the reference net flow, RefPhiPlus − RefPhiMinus, on the 290
      // px scale.
      const int y = SortScaleY(view.Result.RefPhiPlus - view.Result.RefPhiMinus, 290);
      QCOMPARE(line.P[0], (PicPoint{144, y}));
      QCOMPARE(line.P[1], (PicPoint{c.end, y}));
      QCOMPARE(line.Pen, st.ActCats[3].Fill);
      QCOMPARE(name.Text, std::string("Delta"));
      QVERIFY(name.Bold);
      QCOMPARE(name.P[0], (PicPoint{145 + 110, y - kTextOffset}));
      QCOMPARE(name.Brush, st.ActCats[3].Fill);
    }
  }

  void unassignedActionIsNotDrawn() {
    Store st = Fixture();
    SortPictureState view = View(st, 8);
    // An action marked as not assigned gets no cone, line or name, so its name cannot be found.
    view.Result.Assigned = false;
    const Picture pic = SortGeometry(st, view, 300, 300);
    QVERIFY(!FindText(pic, "Delta"));
  }
};

QTEST_MAIN(SortGeometryTest)
#include "sort_geometry_test.moc"
