// The stability intervals and walking weights windows as a person meets
// them: opened from the menu, the track bar walked with the keyboard, the
// lock button and the bars clicked, the buttons pressed; and the pictures'
// coordinates for cases worked out by hand. The walk and interval
// arithmetic itself is covered by the core tests.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <map>
#include <memory>
#include <tuple>

#include "picture_checks.h"
#include "engine/compute.h"
#include "engine/sensitivity.h"
#include "model/editing.h"
#include "shell/main_window.h"
#include "shell/texts.h"
#include "shell/ui_seam.h"
#include "views/gaia_window.h"
#include "views/ranking_window.h"
#include "views/sensitivity_geometry.h"
#include "views/walking_weights_window.h"
#include "views/stability_window.h"
#include "views/view_texts.h"

using namespace orv;
using namespace orv::test;

namespace {

// Paint events per widget, to see which views repainted.
class PaintCounter : public QObject {
 public:
  std::map<QObject*, int> paints;
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++paints[o];
    return false;
  }
};

bool SamePoints(const PicItem& it, std::initializer_list<PicPoint> pts) {
  if (it.N != static_cast<int>(pts.size())) return false;
  int i = 0;
  for (PicPoint p : pts)
    if (!(it.P[static_cast<std::size_t>(i++)] == p)) return false;
  return true;
}

// The items of kind drawn through exactly these points.
std::vector<const PicItem*> Find(const Picture& pic, PicKind kind,
                                 std::initializer_list<PicPoint> pts) {
  std::vector<const PicItem*> out;
  for (const PicItem& it : pic.Items)
    if (it.Kind == kind && SamePoints(it, pts)) out.push_back(&it);
  return out;
}

constexpr TColor kBlue = 0xFF0000;  // $00BBGGRR

bool HasPen(const Picture& pic, TColor pen) {
  return std::any_of(pic.Items.begin(), pic.Items.end(),
                     [pen](const PicItem& it) { return it.Kind != PicKind::Text && it.Pen == pen; });
}

}  // namespace

class ViewsSensitivityTest : public QObject {
  Q_OBJECT

  Store st_;
  TLocaleEntry fmt_ = PlainFormat();
  TextMetrics tm_ = FixedPitchMetrics(6, 13);

  // The main window on the sample problem, with the tab of scenario 1.
  QTemporaryDir dir_;
  std::unique_ptr<MainWindow> form_;
  MainWindow& Form() {
    if (!form_) {
      form_ = std::make_unique<MainWindow>(
          ShellFolders{dir_.filePath("settings"), dir_.filePath("docs")}, PlainFormat());
      LoadSampleProblem(form_->St());
      form_->Sess().IsSaved = true;
      form_->GetReady(1);
      form_->Sess().IsSaved = true;
      form_->UpdateStatus(true);
      form_->show();
      if (!QTest::qWaitForWindowExposed(form_.get())) qWarning("main window not exposed");
    }
    return *form_;
  }
  template <class T>
  T* Open(WinId id) {
    Form().Windows().Action(id)->trigger();
    auto* w = qobject_cast<T*>(Form().Windows().Window(id));
    if (w && !QTest::qWaitForWindowExposed(w)) qWarning("window not exposed");
    return w;
  }

 private slots:
  void init() {
    LoadSampleProblem(st_);
  }
  void cleanup() {
    if (form_) form_->Sess().IsSaved = true;  // no question on closing
    form_.reset();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // ------------------------------------------------------------ geometry

  // Two actions whose lines cross inside the chart, worked out by hand:
  // 506 x 450 pixels, 6-pixel characters, so right = 506 - 20 - 72 = 414,
  // Y(f) = 20 + round((1 - f) / 2 * 380), X(x) = 20 + round(394 x).
  void intervalPictureOfASimpleCase() {
    StabilityResult r;
    r.Dim = 1;
    r.Level = 2;
    r.Weight = 0.25;
    r.Lo = 0.1;
    r.Hi = 0.5;
    r.Lines = {{1, 0.5, -0.5}, {2, 0.0, 1.0}};
    const TColor fill1 = st_.ActCats[st_.Actions[1].CatID].Fill;

    Picture pic = WsiGeometry(st_, r, {true, 2, false}, tm_, 506, 450);
    auto line1 = Find(pic, PicKind::Polyline, {{20, 115}, {414, 305}});
    QCOMPARE(line1.size(), std::size_t{1});
    QCOMPARE(line1[0]->Pen, fill1);
    QCOMPARE(line1[0]->PenWidth, 2);
    QCOMPARE(Find(pic, PicKind::Ellipse, {{411, 302}, {417, 308}}).size(), std::size_t{1});
    QCOMPARE(Find(pic, PicKind::Polyline, {{20, 210}, {414, 20}}).size(), std::size_t{2});
    // The current weight: 20 + round(98.5) = 118, halves to even.
    QCOMPARE(Find(pic, PicKind::Polyline, {{118, 20}, {118, 210}})[0]->Pen, kClGreen);
    QCOMPARE(Find(pic, PicKind::Polyline, {{118, 210}, {118, 400}})[0]->Pen, kClRed);
    QVERIFY(FindText(pic, "25%"));
    // The interval: dotted blue lines at 10 % and 50 %, the box filled blue.
    for (int x : {59, 217}) {
      auto v = Find(pic, PicKind::Polyline, {{x, 20}, {x, 400}});
      QCOMPARE(v.size(), std::size_t{1});
      QVERIFY(v[0]->Dotted && v[0]->Pen == kBlue);
    }
    auto box = Find(pic, PicKind::Rect, {{59, 419}, {217, 428}});
    QCOMPARE(box.size(), std::size_t{1});
    QCOMPARE(box[0]->Brush, kBlue);
    // The located action comes last, wide and marked.
    const PicItem& mark = pic.Items.back();
    QCOMPARE(mark.Text, st_.Actions[2].Name + " <");
    QVERIFY(mark.Bold);
    QCOMPARE(mark.P[0], (PicPoint{424, 14}));

    // Without the interval the chart and the current weight stay.
    Picture plain = WsiGeometry(st_, r, {false, 0, true}, tm_, 506, 450);
    QVERIFY(!HasPen(plain, kBlue));
    QCOMPARE(Find(plain, PicKind::Polyline, {{118, 20}, {118, 210}}).size(), std::size_t{1});
    QVERIFY(FindText(plain, st_.Actions[1].Short));
    QVERIFY(!FindText(plain, st_.Actions[1].Name));

    QCOMPARE(WsiLabel(r, true, fmt_), std::string("WSI: [ 10.00% , 50.00% ]"));
    TLocaleEntry comma = fmt_;
    comma.DecimalSep = ",";
    comma.ThousandSep = ".";
    QCOMPARE(WsiLabel(r, true, comma), std::string("WSI: [ 10,00% , 50,00% ]"));
    QCOMPARE(WsiLabel(r, false, fmt_), std::string());
  }

  // Hundreds of actions on a narrow window: every bar keeps at least one
  // pixel inside the frame, and no label is written over another.
  void walkBarsOfManyActionsStayVisible() {
    Store st;
    QVERIFY(NewProblem(st, 300, 2, 1));
    for (int a = 1; a <= 300; ++a)
      for (int c = 1; c <= 2; ++c) st.Cells[FlatIndex(st, c, a, 1)].Value = (a * (c + 3)) % 97;
    Compute(st, -1, -1);
    for (int width : {544, 200}) {
      Picture pic = WalkGeometry(st, 1, {1, false, false}, tm_, width, 340);
      int bars = 0;
      std::vector<std::tuple<int, int, int>> labels;  // top, left, right of the action labels
      for (const PicItem& it : pic.Items) {
        if (it.Kind == PicKind::Rect && it.P[1].y <= 170) {
          ++bars;
          QVERIFY(it.P[1].x >= it.P[0].x);
          QVERIFY(it.P[0].x >= 20 && it.P[1].x <= width - 20);
        }
      }
      QCOMPARE(bars, 300);
      for (const PicItem& it : pic.Items)
        if (it.Kind == PicKind::Text && it.P[0].y < 170 && it.Text != "0")
          labels.push_back({it.P[0].y, it.P[0].x, it.P[0].x + tm_.Width(it.Text, it.Bold)});
      std::sort(labels.begin(), labels.end());
      for (std::size_t i = 1; i < labels.size(); ++i)
        if (std::get<0>(labels[i]) == std::get<0>(labels[i - 1]))
          QVERIFY(std::get<1>(labels[i]) >= std::get<2>(labels[i - 1]));
    }
  }

  // The sample: 6 actions, 5 dimensions of 20 %. 544 x 340 pixels: action
  // bars 72 wide every 82 from x = 30, zero line at 85; weight bars 88 wide
  // every 98 from x = 31, weight 0 at y = 317 and 1 at y = 190.
  void walkPictureOfTheSample() {
    const int s = 1;
    const int top = st_.RefOrder[1][s];
    Picture pic = WalkGeometry(st_, 1, {1, false, false}, tm_, 544, 340);
    const TActCat& cat = st_.ActCats[st_.Actions[top].CatID];
    auto bar = Find(pic, PicKind::Rect, {{30, 20}, {101, 85}});
    QCOMPARE(bar.size(), std::size_t{1});
    QVERIFY(bar[0]->Pen == cat.Color && bar[0]->Brush == cat.Fill);
    for (int j = 1; j <= 5; ++j) {
      int x = 31 + (j - 1) * 98;
      QCOMPARE(Find(pic, PicKind::Rect, {{x, 292}, {x + 87, 317}}).size(), std::size_t{1});
    }
    QVERIFY(FindText(pic, "20%"));

    // The selected dimension is bold; a stored one beyond the list is the
    // last; locked dimensions carry the lock over their bar.
    const struct {
      int dim, bold;
    } cases[] = {{1, 1}, {3, 3}, {9, 5}, {0, 1}};
    for (auto c : cases) {
      Picture p = WalkGeometry(st_, 1, {c.dim, false, true}, tm_, 544, 340);
      for (int j = 1; j <= 5; ++j) {
        const PicItem* name = FindText(p, st_.DimShort[j]);
        QVERIFY(name);
        QCOMPARE(name->Bold, j == c.bold);
      }
    }
    st_.DimLocked[2] = 1;
    Picture locked = WalkGeometry(st_, 1, {1, false, false}, tm_, 544, 340);
    // (2 * 129 + 87) div 2 - 8 = 164, top at 190.
    QCOMPARE(Find(locked, PicKind::Rect, {{167, 197}, {178, 206}}).size(), std::size_t{1});
    QCOMPARE(locked.Items.size(), pic.Items.size() + 3);

    // The bars keep their places while the weights walk, until
    // "Mejor al peor".
    const int k = st_.DimPhi[FlatIndex(st_, 1, top, s)] < 0 ? 1 : 2;  // a dimension top is bad on
    int worstOnK = top;
    for (int a = 1; a <= st_.Na; ++a)
      if (st_.DimPhi[FlatIndex(st_, k, a, s)] < st_.DimPhi[FlatIndex(st_, k, worstOnK, s)])
        worstOnK = a;
    st_.DimLocked[2] = 0;
    QCOMPARE(WalkStep(st_, s, k, 100), WalkOutcome::Walked);
    QVERIFY(st_.Order[1][s] != top);
    Picture walked = WalkGeometry(st_, 1, {k, false, false}, tm_, 544, 340);
    QVERIFY(walked.Items[0].P[0].x == 30 &&
            walked.Items[0].Brush == st_.ActCats[st_.Actions[top].CatID].Fill);
    QVERIFY(FindText(walked, "100%"));
    WalkSortRef(st_);
    QCOMPARE(st_.RefOrder[1][s], st_.Order[1][s]);
    QVERIFY(st_.RefOrder[st_.NaActive][s] == worstOnK);
  }

  void clickOnTheWeightsPicksADimension() {
    // Band mid + M < y < H - 10 - 13; trunc((x - 25) * 5 / 494) + 1.
    const struct {
      int x, y, dim;
    } cases[] = {
        {25, 250, 1},  {124, 250, 2}, {540, 250, 6},  // right of the last bar: beyond d
        {0, 250, 1},   {100, 190, 0}, {100, 317, 0},  // above and below the band
        {100, 316, 1}, {300, 100, 0},                 // the flows half
    };
    for (auto c : cases) QCOMPARE(WalkDimAt(st_, tm_, 544, 340, c.x, c.y), c.dim);
    Store none;
    QCOMPARE(WalkDimAt(none, tm_, 544, 340, 100, 250), 0);
  }

  // ------------------------------------------------------------ windows

  void bothWindowsOpenFromTheMenuOnTheSample() {
    MainWindow& f = Form();
    auto* ww = Open<WalkingWeightsWindow>(WinId::WalkingWeights);
    auto* wsi = Open<StabilityWindow>(WinId::Stability);
    QVERIFY(ww && wsi);
    QVERIFY(ww->isVisible() && wsi->isVisible());
    QVERIFY(f.Windows().WindowOpen(WinId::WalkingWeights));
    QVERIFY(f.Windows().Action(WinId::Stability)->isChecked());
    QCOMPARE(ww->windowTitle(), txt::kWalkingWeightsCaption);
    QCOMPARE(wsi->windowTitle(), txt::kStabilityCaption);

    QCOMPARE(ww->dimensionCombo->count(), 5);
    QCOMPARE(ww->dimensionCombo->itemText(0), QString::fromStdString(f.St().DimName[1]));
    QCOMPARE(ww->weightSlider->value(), 20);
    QCOMPARE(wsi->criteriaCombo->count(), 5);
    QCOMPARE(wsi->stabilityLevelSpin->maximum(), 6);
    QCOMPARE(wsi->stabilityLevelSpin->value(), 6);
    StabilityResult r = orv::CalcIt(f.St(), 1, 1, 6);
    QCOMPARE(wsi->stabilityLabel->text(), QString::fromStdString(WsiLabel(r, true, f.NumberFormat())));
    QVERIFY(wsi->stabilityLabel->text().startsWith("WSI: [ "));
    // In the sample's own (Belgian) number format.
    QVERIFY2(wsi->stabilityLabel->text().contains(',') && !wsi->stabilityLabel->text().contains('.'),
             qPrintable(wsi->stabilityLabel->text()));

    // Both pictures have something of the problem in them.
    QImage a, b;
    ww->GetBitmap(a);
    wsi->GetBitmap(b);
    QCOMPARE(a.size(), ww->paintBox->size());
    QVERIFY(b.pixelColor(wsi->paintBox->width() / 2, 30) != QColor(Qt::black));
    int blue = 0;
    for (int y = 0; y < b.height(); ++y)
      for (int x = 0; x < b.width(); ++x) blue += b.pixel(x, y) == qRgb(0, 0, 255);
    QVERIFY(blue > 20);  // the interval's box

    // The same command closes them.
    f.Windows().Action(WinId::WalkingWeights)->trigger();
    QVERIFY(!ww->isVisible());
    QVERIFY(!f.Windows().WindowOpen(WinId::WalkingWeights));
  }

  // The track bar walks; the ranking, the Diamond, GAIA and the intervals
  // repaint at once, with no full computation.
  void trackBarWalksAndTheOpenViewsFollow() {
    MainWindow& f = Form();
    Store& st = f.St();
    auto* ranking = Open<RankingWindow>(WinId::Ranking);
    auto* diamond = Open<PictureWindow>(WinId::Diamond);
    auto* gaia = Open<GaiaWindow>(WinId::Gaia);
    auto* wsi = Open<StabilityWindow>(WinId::Stability);
    auto* ww = Open<WalkingWeightsWindow>(WinId::WalkingWeights);
    QVERIFY(ranking && diamond && gaia && wsi && ww);
    QTest::qWait(20);
    const auto criteria = st.Criteria;
    const auto base = st.DimWeightBase;
    const QString label = wsi->stabilityLabel->text();

    PaintCounter counter;
    for (PictureWindow* w : std::initializer_list<PictureWindow*>{ranking, diamond, wsi, ww})
      w->paintBox->installEventFilter(&counter);
    gaia->paintBox->installEventFilter(&counter);

    // Dimension 3 to 100 %: the flows are its own, so is the ranking.
    ww->chooseDimension(2);
    QCOMPARE(ww->weightSlider->value(), 20);
    QTest::keyClick(ww->weightSlider, Qt::Key_End);
    QCOMPARE(ww->weightSlider->value(), 100);
    QCOMPARE(st.DimWeight[3][1], 1.0);
    for (int j : {1, 2, 4, 5}) QCOMPARE(st.DimWeight[j][1], 0.0);
    for (int a = 1; a <= st.Na; ++a)
      QVERIFY(std::abs(st.Phi[a][1] - st.DimPhi[FlatIndex(st, 3, a, 1)]) < 1e-12);
    std::vector<int> ranked = RankedActions(st, Form().CurrentScenario());
    QVERIFY(std::is_sorted(ranked.begin(), ranked.end(), [&](int a, int b) {
      return st.DimPhi[FlatIndex(st, 3, a, 1)] > st.DimPhi[FlatIndex(st, 3, b, 1)];
    }));
    QTRY_VERIFY(counter.paints[ranking->paintBox] > 0);
    for (PictureWindow* w : std::initializer_list<PictureWindow*>{diamond, wsi, ww})
      QVERIFY(counter.paints[w->paintBox] > 0);
    QVERIFY(counter.paints[gaia->paintBox] > 0);  // its stick follows the weights
    QVERIFY(wsi->stabilityLabel->text() != label);
    QCOMPARE(wsi->State().Dim, 1);
    // Only the working weights moved.
    QCOMPARE(st.DimWeightBase, base);
    for (int c = 1; c <= st.Nc; ++c) QCOMPARE(st.Criteria[c].Pref[1].Weight, criteria[c].Pref[1].Weight);
    QVERIFY(f.Sess().IsSaved);

    // Page steps of 5 from there; "Reset" brings back the reference.
    QTest::keyClick(ww->weightSlider, Qt::Key_PageDown);
    QCOMPARE(ww->weightSlider->value(), 95);
    QCOMPARE(st.DimWeight[3][1], 0.95);
    ww->resetButton->click();
    QCOMPARE(st.DimWeight, base);
    QCOMPARE(ww->weightSlider->value(), 20);

    // A closed view is left alone.
    f.Windows().Hide(WinId::Diamond);
    QTest::qWait(20);
    counter.paints.clear();
    QTest::keyClick(ww->weightSlider, Qt::Key_Home);
    QTRY_VERIFY(counter.paints[ranking->paintBox] > 0);
    QCOMPARE(counter.paints[diamond->paintBox], 0);
  }

  void lockButtonAndDoubleClickOnABar() {
    WalkingWeightsWindow ww(st_, nullptr);
    OnTab(ww, 1).Refresh();
    ww.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ww));
    const int s = 1;

    // Dimension 2 locked with the button; walking dimension 1 leaves it.
    ww.chooseDimension(1);
    QVERIFY(!ww.lockButton->isChecked());
    ww.lockButton->click();
    QVERIFY(st_.DimLocked[2]);
    ww.chooseDimension(0);
    QVERIFY(!ww.lockButton->isChecked());
    ww.weightSlider->setValue(40);
    QCOMPARE(st_.DimWeight[1][s], 0.4);
    QCOMPARE(st_.DimWeight[2][s], 0.2);
    QVERIFY(std::abs(st_.DimWeight[3][s] - 0.4 / 3) < 1e-12);

    // The locked dimension's own track bar goes back to its weight.
    ww.chooseDimension(1);
    QVERIFY(ww.lockButton->isChecked());
    QTest::keyClick(ww.weightSlider, Qt::Key_End);
    QCOMPARE(st_.DimWeight[2][s], 0.2);
    QCOMPARE(ww.weightSlider->value(), 20);

    // A click on a weight bar selects it, a double click also (un)locks it;
    // right of the last bar is the last one.
    const int W = ww.paintBox->width(), H = ww.paintBox->height();
    const int y = (H / 2 + 20 + H - 10 - PictureMetrics(ww.paintBox->font()).Height) / 2;
    auto barX = [&](int j) { return 20 + 5 + ((j - 1) * (W - 50) + (W - 50) / 2) / 5; };
    // What the system sends for a double click.
    auto doubleClick = [&](QPoint at) {
      QTest::mouseClick(ww.paintBox, Qt::LeftButton, {}, at);
      QTest::mouseDClick(ww.paintBox, Qt::LeftButton, {}, at);
      QTest::mouseRelease(ww.paintBox, Qt::LeftButton, {}, at);
    };
    QTest::mouseClick(ww.paintBox, Qt::LeftButton, {}, QPoint(barX(4), y));
    QCOMPARE(ww.Dim(), 4);
    QCOMPARE(ww.dimensionCombo->currentIndex(), 3);
    QCOMPARE(ww.weightSlider->value(), WalkTrackPos(st_, s, 4));
    doubleClick(QPoint(barX(3), y));
    QCOMPARE(ww.Dim(), 3);
    QVERIFY(st_.DimLocked[3]);
    QVERIFY(ww.lockButton->isChecked());
    doubleClick(QPoint(barX(3), y));
    QVERIFY(!st_.DimLocked[3]);
    QTest::mouseClick(ww.paintBox, Qt::LeftButton, {}, QPoint(W - 2, y));
    QCOMPARE(ww.Dim(), 5);
    QCOMPARE(ww.dimensionCombo->currentIndex(), 4);
    // The right button and the flows half select nothing.
    QTest::mouseClick(ww.paintBox, Qt::RightButton, {}, QPoint(barX(1), y));
    QTest::mouseClick(ww.paintBox, Qt::LeftButton, {}, QPoint(barX(1), H / 4));
    QCOMPARE(ww.Dim(), 5);
  }

  void actualizarIsOffOnTodosAndWritesTheWeights() {
    MainWindow& f = Form();
    Store& st = f.St();
    auto* ww = Open<WalkingWeightsWindow>(WinId::WalkingWeights);
    QVERIFY(ww->updateButton->isEnabled());
    f.selectScenarioTab(0);
    QVERIFY(!ww->updateButton->isEnabled());
    f.selectScenarioTab(1);
    QVERIFY(ww->updateButton->isEnabled());

    ww->chooseDimension(0);
    ww->weightSlider->setValue(40);
    QVERIFY(f.windowTitle().endsWith(txt::kSaved));
    ww->updateButton->click();
    QVERIFY(f.windowTitle().endsWith(txt::kNotSaved));
    QVERIFY(!f.Sess().IsSaved);
    // One criterion per dimension in the sample: its weight is 100 w.
    for (int c = 1; c <= st.Nc; ++c) {
      int j = st.Criteria[c].DimID;
      QVERIFY(std::abs(st.Criteria[c].Pref[1].Weight - 100 * st.DimWeight[j][1]) < 1e-9);
    }
    // The walk now survives a full computation.
    f.recalculate();
    QVERIFY(std::abs(st.DimWeight[1][1] - 0.4) < 1e-12);
    QCOMPARE(ww->weightSlider->value(), 40);
  }

  void equalizeAndBestToWorst() {
    WalkingWeightsWindow ww(st_, nullptr);
    OnTab(ww, 1).Refresh();
    int repaints = 0, tables = 0;
    ww.RedrawViews = [&] { ++repaints; };
    ww.RedrawTable = [&] { ++tables; };
    ww.weightSlider->setValue(60);
    QCOMPARE(repaints, 1);
    ww.weightSlider->setValue(60);  // where the weight already is: nothing
    QCOMPARE(repaints, 1);
    ww.equalButton->click();
    QCOMPARE(repaints, 2);
    QCOMPARE(tables, 1);
    for (int j = 1; j <= st_.NDims; ++j) QCOMPARE(st_.DimWeight[j][1], 0.2);
    QCOMPARE(ww.weightSlider->value(), 20);

    ww.weightSlider->setValue(0);
    QVERIFY(st_.RefOrder != st_.Order);
    ww.sortButton->click();
    QCOMPARE(st_.RefOrder, st_.Order);
  }

  void stabilityControls() {
    StabilityWindow wsi(st_, fmt_, nullptr);
    OnTab(wsi, 1).Refresh();
    QCOMPARE(wsi.State().Dim, 1);
    QCOMPARE(wsi.stabilityLevelSpin->value(), 6);
    const QString all = wsi.stabilityLabel->text();

    wsi.chooseCriteria(1);
    QCOMPARE(wsi.State().Dim, 2);
    StabilityResult r2 = orv::CalcIt(st_, 1, 2, 6);
    QCOMPARE(wsi.stabilityLabel->text(), QString::fromStdString(WsiLabel(r2, true, fmt_)));
    // The level comes down with the arrows and stops at 1.
    for (int i = 0; i < 8; ++i) wsi.stabilityLevelSpin->stepDown();
    QCOMPARE(wsi.stabilityLevelSpin->value(), 1);
    QCOMPARE(wsi.State().Level, 1);
    StabilityResult r1 = orv::CalcIt(st_, 1, 2, 1);
    QCOMPARE(wsi.stabilityLabel->text(), QString::fromStdString(WsiLabel(r1, true, fmt_)));

    // Without the interval: empty label, nothing blue in the picture.
    wsi.stabilityLevelCheck->click();
    QVERIFY(!wsi.stabilityLevelCheck->isChecked());
    QCOMPARE(wsi.stabilityLabel->text(), QString());
    QVERIFY(!HasPen(wsi.Geometry(506, 420), kBlue));
    wsi.stabilityLevelCheck->click();
    QVERIFY(HasPen(wsi.Geometry(506, 420), kBlue));

    // Showing the window checks the whole ranking again.
    wsi.show();
    QVERIFY(QTest::qWaitForWindowExposed(&wsi));
    QCOMPARE(wsi.State().Level, 6);
    QCOMPARE(wsi.stabilityLevelSpin->value(), 6);

    // Stored positions beyond what exists come back inside: a dimension
    // past the list, a level past the ranked actions.
    wsi.chooseCriteria(4);
    QCOMPARE(wsi.State().Dim, 5);
    st_.Actions[1].Active = false;
    st_.Criteria[5].Active = false;
    Compute(st_, -1, -1);
    wsi.Refresh();
    QCOMPARE(wsi.State().Dim, st_.NDims);
    QCOMPARE(wsi.criteriaCombo->count(), st_.NDims);
    QCOMPARE(wsi.stabilityLevelSpin->maximum(), 5);
    QCOMPARE(wsi.State().Level, 5);
    QVERIFY(wsi.stabilityLabel->text() != all);
    wsi.chooseCriteria(40);
    QCOMPARE(wsi.State().Dim, st_.NDims);
  }

  // The window keeps the action lines between paints; what it shows must
  // stay the whole picture as the reports get it, whatever changed.
  void intervalWindowShowsTheWholePicture() {
    StabilityWindow wsi(st_, fmt_, nullptr);
    OnTab(wsi, 1).Refresh();
    wsi.show();
    QVERIFY(QTest::qWaitForWindowExposed(&wsi));
    auto shownMatchesBitmap = [&] {
      QImage shown = wsi.paintBox->grab().toImage().convertToFormat(QImage::Format_RGB32), whole;
      wsi.GetBitmap(whole);
      if (shown.size() != whole.size()) return false;
      int worst = 0;
      for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
          QRgb a = shown.pixel(x, y), b = whole.pixel(x, y);
          worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                            std::abs(qBlue(a) - qBlue(b))});
        }
      return worst <= 2;  // blending through the layer may round differently
    };
    QVERIFY(shownMatchesBitmap());
    WalkStep(st_, 1, 1, 70);  // the weight moves, the lines stay
    wsi.AfterWalk();
    QVERIFY(shownMatchesBitmap());
    wsi.locateAction(RankedActions(st_, 1)[2]);  // a line drawn again on top
    QVERIFY(shownMatchesBitmap());
    wsi.chooseCriteria(3);  // other lines
    QVERIFY(shownMatchesBitmap());
    wsi.resize(600, 560);
    QVERIFY(shownMatchesBitmap());
  }

  void popupMenusCopyAndShortNames() {
    WalkingWeightsWindow ww(st_, nullptr);
    OnTab(ww, 1).Refresh();
    QStringList top;
    for (QAction* a : ww.popupMenu->actions()) top << a->text();
    QCOMPARE(top, (QStringList{"Copiar", "Nombres cortos"}));
    // Actions and criteria apart; the real font's labels fit these names.
    QVERIFY(FindText(ww.Geometry(544, 340), st_.DimName[3]));
    ww.toggleShortCriterionNames();
    QVERIFY(ww.ViewState().ShortCriteria && !ww.ViewState().ShortActions);
    QVERIFY(FindText(ww.Geometry(544, 340), st_.DimShort[3]));
    QVERIFY(!FindText(ww.Geometry(544, 340), st_.DimName[3]));
    ww.toggleShortActionNames();
    QVERIFY(ww.ViewState().ShortActions);
    QVERIFY(FindText(ww.Geometry(544, 340), st_.Actions[st_.RefOrder[1][1]].Short));

    StabilityWindow wsi(st_, fmt_, nullptr);
    OnTab(wsi, 1).Refresh();
    QStringList wsiMenu;
    for (QAction* a : wsi.popupMenu->actions()) wsiMenu << a->text();
    QCOMPARE(wsiMenu, (QStringList{"Copiar", "Nombres cortos", "Localizar"}));
    emit wsi.popupMenu->aboutToShow();
    QCOMPARE(static_cast<int>(wsi.locateMenu->actions().size()), st_.NaActive);
    wsi.locateMenu->actions()[3]->trigger();
    const int located = RankedActions(st_, 1)[3];
    QCOMPARE(wsi.Located(), located);
    QCOMPARE(wsi.Geometry(506, 420).Items.back().Text, st_.Actions[located].Name + " <");

    for (PictureWindow* w : std::initializer_list<PictureWindow*>{&ww, &wsi}) {
      QApplication::clipboard()->clear();
      w->copyPicture();
      QImage drawn;
      w->GetBitmap(drawn);
      QCOMPARE(QApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32), drawn);
    }
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
};

QTEST_MAIN(ViewsSensitivityTest)
#include "views_sensitivity_test.moc"
