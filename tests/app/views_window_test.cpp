// The ranking and Diamond windows as a person meets them: the popup menu,
// the located action, the tabs, resizing, copying, and the pictures the
// reports take without showing anything.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QLineEdit>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "picture_checks.h"
#include "engine/compute.h"
#include "files/number_format.h"
#include "model/editing.h"
#include "shell/analysis_windows.h"
#include "shell/eval_model.h"
#include "shell/main_window.h"
#include "views/diamond_window.h"
#include "views/direct_raster.h"
#include "views/ranking_window.h"
#include "views/view_texts.h"

using namespace orv;
using orv::test::OnTab;

namespace {

int CountColour(const QImage& img, QRgb colour) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) n += img.pixel(x, y) == colour;
  return n;
}

QStringList Captions(QMenu* menu) {
  QStringList out;
  for (QAction* a : menu->actions()) out << a->text();
  return out;
}

// A picture with every kind of item the replay writes straight into the
// image: lines of pen 1, 2 and 3 in many colours (sharp when there are more
// than 4,000, smoothed otherwise), level lines, boxes of both pens, labels on their
// backgrounds (rows of them over each other), category symbols over them,
// and dotted lines every way round.
Picture CrowdedPicture(int lines = 4500) {
  Picture pic;
  pic.Width = 220;
  pic.Height = 160;
  std::uint32_t seed = 99;
  auto next = [&seed](int range) {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(range));
  };
  for (int k = 0; k < lines; ++k)
    pic.Items.push_back(LineItem(next(260) - 20, next(200) - 20, next(260) - 20, next(200) - 20,
                                 static_cast<TColor>(next(0xFFFFFF)), 1 + k % 3));
  for (int k = 0; k < 40; ++k) {
    pic.Items.push_back(LineItem(next(220), next(160), next(220), -1, 0x0000FF, 1 + k % 2));
    pic.Items.push_back(RectItem(next(220), next(160), next(220), next(160), 0x008000, 1 + k % 2,
                                 0x00FFFF));
    pic.Items.back().Filled = k % 3 != 0;
    pic.Items.push_back(TextItem(next(220), next(160), "a" + std::to_string(k), 0xFFE0C0,
                                 k % 2 == 0, k % 5 == 0));
  }
  // Rows of labels over each other, as in a ranking of thousands: sharing
  // their left end, or their right end, longer and shorter, bold or not.
  for (int k = 0; k < 60; ++k) {
    const int row = 30 + 9 * (k % 4);
    // Some longer than the cache keeps in its keys.
    const std::string name = (k % 5 == 1 ? "alternativa con un nombre bastante largo " : "acción ") +
                             std::to_string(next(3000));
    pic.Items.push_back(TextItem(15, row, name, 0xC0FFC0 + 0x10 * (k % 3), false, k % 7 == 0));
    pic.Items.push_back(TextItem(205, row + 40, name, 0xC0C0FF, true));
  }
  const TShapeType shapes[] = {kShapeSquare, kShapeDiamond, kShapeCircle};
  for (int k = 0; k < 60; ++k)
    pic.Symbols.push_back({next(230) - 5, next(170) - 5, 2 + k % 6, shapes[k % 3],
                           static_cast<TColor>(next(0xFFFFFF)), static_cast<TColor>(next(0xFFFFFF))});
  // Dotted lines every way round, over their gap colour (a wide one and a
  // slanted one through the painter), a wide level line and a dot.
  const PicPoint ends[][2] = {{{3, 150}, {200, 150}}, {{200, 147}, {3, 147}},
                              {{10, 5}, {10, 140}},   {{13, 140}, {13, 5}},
                              {{30, 20}, {120, 90}},  {{40, 100}, {180, 100}}};
  for (const auto& e : ends) {
    PicItem dotted = LineItem(e[0].x, e[0].y, e[1].x, e[1].y, 0xFF0000, &e == &ends[5] ? 2 : 1);
    dotted.Dotted = true;
    dotted.Brush = 0x40C040;
    pic.Items.push_back(dotted);
  }
  pic.Items.push_back(LineItem(20, 120, 150, 120, 0x800000, 3));
  pic.Items.push_back(LineItem(77, 77, 77, 77, 0x800000, 2));
  return pic;
}

// Draws a picture in its paint event, as the windows do.
class PictureBox : public QWidget {
 public:
  Picture pic;
  PictureCache cache;
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setFont(PictureFont());
    ReplayPicture(p, pic, &cache);
  }
};

}  // namespace

class ViewsWindowTest : public QObject {
  Q_OBJECT

  Store st_;
  TLocaleEntry fmt_ = PlainFormat();

 private slots:
  void init() {
    LoadSampleProblem(st_);
  }

  void rankingFollowsATypedWeight() {
    QTemporaryDir dir;
    MainWindow form({dir.filePath("settings"), dir.filePath("docs")}, PlainFormat());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QAction* command = form.Windows().Action(WinId::Ranking);
    QVERIFY(command && command->isEnabled());
    QCOMPARE(command->shortcut(), QKeySequence(Qt::ALT | Qt::Key_1));
    QCOMPARE(form.Windows().Action(WinId::Diamond)->shortcut(), QKeySequence(Qt::ALT | Qt::Key_2));
    command->trigger();
    auto* ranking = qobject_cast<RankingWindow*>(form.Windows().Window(WinId::Ranking));
    QVERIFY(ranking && ranking->isVisible());
    QVERIFY(form.Windows().WindowOpen(WinId::Ranking));
    QCOMPARE(ranking->windowTitle(), txt::kRankingCaption);
    emit ranking->popupMenu->aboutToShow();
    QCOMPARE(static_cast<int>(ranking->locateMenu->actions().size()), form.St().NaActive);
    ranking->rankingTabs->setCurrentIndex(1);
    QImage before;
    ranking->GetBitmap(before);
    Picture old = ranking->Geometry(ranking->paintBox->width(), ranking->paintBox->height());

    // Type a weight into the table, as a person does.
    QTableView* grid = form.mainGrid;
    QModelIndex cell = form.model->index(sheet::kRowWeight, 4);
    grid->scrollTo(cell);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
    QLineEdit* edit = nullptr;
    for (QLineEdit* e : grid->viewport()->findChildren<QLineEdit*>())
      if (e->isVisible()) edit = e;
    QVERIFY2(edit, "no editor opened");
    edit->selectAll();
    QTest::keyClicks(edit, "25");
    QTest::keyClick(edit, Qt::Key_Return);
    QApplication::processEvents();
    QCOMPARE(form.St().Criteria[form.model->CritAt(4)].Pref[1].Weight, 25.0);

    Picture now = ranking->Geometry(ranking->paintBox->width(), ranking->paintBox->height());
    RankingState view{false, 0, false};
    Picture expected =
        RankingGeometry(form.St(), form.CurrentScenario(), view, form.NumberFormat(),
                        ranking->paintBox->width(), ranking->paintBox->height());
    auto texts = [](const Picture& p) {
      std::vector<std::string> out;
      for (const PicItem& it : p.Items) out.push_back(it.Text);
      return out;
    };
    QVERIFY(texts(now) != texts(old));
    QVERIFY(texts(now) == texts(expected));
    QImage after;
    ranking->GetBitmap(after);
    QVERIFY(after != before);

    // The Todos tab shows the aggregate; closing clears the open flag.
    form.selectScenarioTab(0);
    QCOMPARE(form.CurrentScenario(), 0);
    ranking->close();
    QVERIFY(!form.Windows().WindowOpen(WinId::Ranking));
    QVERIFY(!command->isChecked());
    form.Sess().IsSaved = true;  // no question on the way out
  }

  void bitmapOfAWindowNeverShown() {
    RankingWindow ranking(st_, fmt_, nullptr);
    OnTab(ranking, 1);
    DiamondWindow diamond(st_, nullptr);
    OnTab(diamond, 1);
    for (PictureWindow* w : {static_cast<PictureWindow*>(&ranking), static_cast<PictureWindow*>(&diamond)}) {
      QImage img;
      w->GetBitmap(img);
      QVERIFY(!w->isVisible());
      QCOMPARE(img.size(), w->paintBox->size());
      QCOMPARE(img.width(), w == &ranking ? 471 : 450);
      QVERIFY(img.height() > 400);
      QVERIFY(CountColour(img, qRgb(0, 0x80, 0)) > 500);  // the green half of a scale
      QVERIFY(CountColour(img, qRgb(255, 255, 255)) < img.width() * img.height());
    }
    // The ranking's drawing area leaves room for its tabs.
    QVERIFY(ranking.paintBox->height() < 471);
  }

  // Labels are kept as images between paints: a renamed action must show
  // its new name, exactly as a window that never drew the old one.
  void cachedLabelsFollowARename() {
    RankingWindow ranking(st_, fmt_, nullptr);
    OnTab(ranking, 1);
    DiamondWindow diamond(st_, nullptr);
    OnTab(diamond, 1);
    QImage oldRanking, oldDiamond;
    ranking.GetBitmap(oldRanking);
    diamond.GetBitmap(oldDiamond);
    st_.Actions[1].Name = "Otro nombre";
    QImage cachedRanking, cachedDiamond, freshRanking, freshDiamond;
    ranking.GetBitmap(cachedRanking);
    diamond.GetBitmap(cachedDiamond);
    RankingWindow ranking2(st_, fmt_, nullptr);
    OnTab(ranking2, 1);
    DiamondWindow diamond2(st_, nullptr);
    OnTab(diamond2, 1);
    ranking2.GetBitmap(freshRanking);
    diamond2.GetBitmap(freshDiamond);
    QVERIFY(cachedRanking != oldRanking);
    QVERIFY(cachedDiamond != oldDiamond);
    QCOMPARE(cachedRanking, freshRanking);
    QCOMPARE(cachedDiamond, freshDiamond);
  }

  void copyPutsTheDrawingOnTheClipboard() {
    DiamondWindow diamond(st_, nullptr);
    OnTab(diamond, 1);
    QApplication::clipboard()->clear();
    diamond.copyPicture();
    QImage copied = QApplication::clipboard()->image();
    QImage drawn;
    diamond.GetBitmap(drawn);
    QCOMPARE(copied.size(), drawn.size());
    QCOMPARE(copied.convertToFormat(QImage::Format_RGB32), drawn);
    QCOMPARE(diamond.copyAction->shortcut(), QKeySequence(QStringLiteral("Ctrl+C")));
  }

  void locateMenuFollowsTheRanking() {
    RankingWindow ranking(st_, fmt_, nullptr);
    OnTab(ranking, 1);
    emit ranking.popupMenu->aboutToShow();  // the list is filled as the popup opens
    std::vector<int> ranked = RankedActions(st_, 1);
    QCOMPARE(static_cast<int>(ranking.locateMenu->actions().size()), st_.NaActive);
    QStringList expected;
    for (int a : ranked) expected << QString::fromStdString(st_.Actions[a].Name);
    QCOMPARE(Captions(ranking.locateMenu), expected);

    // Choosing an item locates it, choosing it again lets go.
    ranking.locateMenu->actions()[1]->trigger();
    QCOMPARE(ranking.Located(), ranked[1]);
    QVERIFY(ranking.locateMenu->actions()[1]->isChecked());
    ranking.locateMenu->actions()[2]->trigger();
    QCOMPARE(ranking.Located(), ranked[2]);
    QVERIFY(!ranking.locateMenu->actions()[1]->isChecked());
    ranking.locateMenu->actions()[2]->trigger();
    QCOMPARE(ranking.Located(), 0);

    // A deactivated action leaves the menu; the located one stays chosen.
    ranking.locateAction(ranked[0]);
    st_.Actions[ranked.back()].Active = false;
    Compute(st_, -1, -1);
    ranking.Redraw();
    emit ranking.popupMenu->aboutToShow();
    QCOMPARE(static_cast<int>(ranking.locateMenu->actions().size()), st_.NaActive);
    QVERIFY(!Captions(ranking.locateMenu).contains(QString::fromStdString(st_.Actions[ranked.back()].Name)));
    QCOMPARE(ranking.Located(), ranked[0]);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  void tabsAndShortNamesChangeOnlyTheDrawing() {
    RankingWindow ranking(st_, fmt_, nullptr);
    OnTab(ranking, 1);
    ranking.locateAction(RankedActions(st_, 1)[0]);
    QVERIFY(ranking.ViewState().PartialMode);
    ranking.rankingTabs->setCurrentIndex(1);
    QVERIFY(!ranking.ViewState().PartialMode);
    QCOMPARE(ranking.rankingTabs->tabText(1), QStringLiteral("Ordenamiento total PROMETHEE II"));
    ranking.toggleShortNames();
    QVERIFY(ranking.ShortNames() && ranking.shortNamesAction->isChecked());
    QCOMPARE(ranking.Located(), RankedActions(st_, 1)[0]);
    Picture pic = ranking.Geometry(471, 440);
    std::string mark = st_.Actions[RankedActions(st_, 1)[0]].Short + " <";
    QCOMPARE(pic.Items[pic.Items.size() - 2].Text, mark);
    ranking.showRankingTab(0);
    QCOMPARE(ranking.rankingTabs->currentIndex(), 0);
    QVERIFY(ranking.ViewState().PartialMode);
  }

  void diamondStaysSquare() {
    QWidget main;
    main.setGeometry(100, 100, 900, 700);
    DiamondWindow diamond(st_, &main);
    OnTab(diamond, 1);
    diamond.show();
    QVERIFY(QTest::qWaitForWindowExposed(&diamond));
    QCOMPARE(diamond.size(), QSize(450, 450));
    diamond.resize(600, 380);
    QCOMPARE(diamond.size(), QSize(380, 380));
    diamond.resize(300, 500);
    QCOMPARE(diamond.size(), QSize(300, 300));
    QCOMPARE(diamond.paintBox->size(), QSize(300, 300));
  }

  void firstShowIsCentredOnTheMainWindow() {
    QWidget main;
    main.setGeometry(100, 100, 900, 700);
    main.show();
    RankingWindow ranking(st_, fmt_, &main);
    OnTab(ranking, 1);
    ranking.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ranking));
    QCOMPARE(ranking.size(), QSize(471, 471));
    QPoint d = ranking.frameGeometry().center() - main.frameGeometry().center();
    QVERIFY2(d.manhattanLength() <= 2, qPrintable(QStringLiteral("%1,%2").arg(d.x()).arg(d.y())));
    // A later show keeps the place the user gave it.
    ranking.move(10, 20);
    ranking.close();
    QVERIFY(!ranking.isVisible());
    ranking.show();
    QCOMPARE(ranking.pos(), QPoint(10, 20));
  }

  void replayDrawsBoxesTextsAndDottedLines() {
    // Texts opaque on their background; a box without its right and bottom
    // edge; the gaps of a dotted line in the brush colour.
    Picture pic;
    pic.Width = 120;
    pic.Height = 60;
    pic.Items.push_back(TextItem(10, 10, "Wg", 0x0000FF));
    pic.Items.push_back(TextItem(110, 10, "Wg", 0xFF0000, true));
    PicItem box = RectItem(60, 10, 70, 20, 0x000000, 1, 0x00FF00);
    pic.Items.push_back(box);
    PicItem dots = LineItem(10, 40, 110, 40, kClWhite, 1);
    dots.Dotted = true;
    dots.Brush = 0xFF0000;  // blue
    pic.Items.push_back(dots);
    QImage img(120, 60, QImage::Format_RGB32);
    {
      QPainter p(&img);
      p.setFont(PictureFont());
      ReplayPicture(p, pic);
    }
    QCOMPARE(QColor(img.pixel(10, 11)), QColor(Qt::red));  // text background
    QCOMPARE(QColor(img.pixel(109, 11)), QColor(Qt::blue));  // ends at x = 110
    QCOMPARE(QColor(img.pixel(110, 11)), QColor(Qt::white));
    QCOMPARE(QColor(img.pixel(80, 11)), QColor(Qt::white));
    QCOMPARE(QColor(img.pixel(60, 10)), QColor(Qt::black));
    QCOMPARE(QColor(img.pixel(69, 19)), QColor(Qt::black));
    QCOMPARE(QColor(img.pixel(65, 15)), QColor(Qt::green));
    QCOMPARE(QColor(img.pixel(70, 15)), QColor(Qt::white));
    QCOMPARE(QColor(img.pixel(65, 20)), QColor(Qt::white));
    int white = 0, blue = 0;
    for (int x = 20; x < 100; ++x) {
      QColor c(img.pixel(x, 40));
      white += c == Qt::white;
      blue += c == Qt::blue;
    }
    QVERIFY(white > 30 && blue > 30);
  }

  void crowdedSlantedLinesAreDrawnWithoutSmoothing() {
    // One slanted black line, alone and then among others far off to the
    // right: smoothed alone (grey pixels at its edges), sharp in a crowd
    // (only black and white), whether the crowd is thousands of lines or a
    // few hundred long ones that would cover the picture more than once
    // (300 x 90 pixels over 200 x 100; 200 x 90 do not).
    const auto greys = [](std::size_t others) {
      Picture pic;
      pic.Width = 200;
      pic.Height = 100;
      pic.Items.push_back(LineItem(5, 5, 80, 60, 0x000000, 2));
      for (std::size_t k = 0; k < others; ++k)
        pic.Items.push_back(LineItem(150, 5, 190, 95, 0x000000, 1));
      QImage img(200, 100, QImage::Format_RGB32);
      QPainter p(&img);
      ReplayPicture(p, pic);
      p.end();
      int count = 0;
      for (int y = 0; y < 70; ++y)
        for (int x = 0; x < 100; ++x) {
          const QRgb c = img.pixel(x, y);
          count += c != qRgb(0, 0, 0) && c != qRgb(255, 255, 255);
        }
      return count;
    };
    QVERIFY(greys(10) > 20);
    QVERIFY(greys(200) > 20);
    QCOMPARE(greys(300), 0);
    QCOMPARE(greys(5000), 0);
  }

  void boxesSetThePixelsOfTheStrokedBox() {
    // Boxes are filled, not stroked: every size (none, upside down, the
    // one- and two-pixel bars of a dense Rainbow), both pens, filled or not,
    // must set exactly the pixels the stroked rectangle sets.
    for (int pen : {1, 2})
      for (bool filled : {true, false})
        for (int w = -6; w <= 10; ++w)
          for (int h = -6; h <= 10; ++h) {
            PicItem box = RectItem(12, 13, 12 + w, 13 + h, 0x0000FF, pen, 0xFF0000);
            box.Filled = filled;
            Picture pic;
            pic.Width = pic.Height = 30;
            pic.Items.push_back(box);
            QImage fast(30, 30, QImage::Format_RGB32), stroked(30, 30, QImage::Format_RGB32);
            {
              QPainter p(&fast);
              ReplayPicture(p, pic);
            }
            stroked.fill(Qt::white);
            {
              QPainter p(&stroked);
              p.setPen(QPen(Qt::red, pen, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin));
              p.setBrush(filled ? QBrush(Qt::blue) : QBrush(Qt::NoBrush));
              p.drawRect(12, 13, w - 1, h - 1);
            }
            QVERIFY2(fast == stroked, qPrintable(QStringLiteral("pen %1 filled %2 box %3 x %4")
                                                     .arg(pen).arg(filled).arg(w).arg(h)));
          }
  }

  void directLinesSetThePixelsOfThePainter() {
    // Lines written straight into the image rows must set exactly the pixels
    // of the painter's 1-pixel line, sharp and smoothed (two of them, the
    // second blended over the first): every slope and direction, ends on
    // pixel centres, on edges and in between (the parallel strokes of a wide
    // pen), lines running off the image and a clip inside it, moved by a
    // translation, in both image formats.
    struct Case {
      QRect clip;  // empty: none
      QPoint shift;
      QImage::Format format;
    };
    const Case cases[] = {{{}, {0, 0}, QImage::Format_RGB32},
                          {{}, {0, 0}, QImage::Format_ARGB32_Premultiplied},
                          {QRect(17, 11, 60, 41), {0, 0}, QImage::Format_RGB32},
                          {QRect(5, 9, 70, 30), {7, -4}, QImage::Format_RGB32}};
    std::uint32_t seed = 12345;
    auto next = [&seed](int range) {
      seed = seed * 1664525u + 1013904223u;
      return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(range));
    };
    const qreal fractions[] = {0.0, 0.5, 0.25, 0.75, 0.1, 0.9, 0.3535, -0.3535};
    for (const Case& c : cases)
      for (int k = 0; k < 400; ++k) {
        const qreal f = fractions[k % 8];
        QPointF a(next(140) - 20 + f, next(110) - 20 + f), b(next(140) - 20 + f * 0.7,
                                                            next(110) - 20 - f);
        if (k % 5 == 0) b = a + QPointF(next(7) - 3, next(7) - 3);  // short ones
        if (a == b) continue;
        QImage painted(100, 70, c.format), direct(100, 70, c.format);
        painted.fill(Qt::white);
        direct.fill(Qt::white);
        for (QImage* img : {&painted, &direct}) {
          QPainter p(img);
          p.translate(c.shift);
          if (!c.clip.isEmpty()) p.setClipRect(c.clip);
          const bool smooth = k % 2 == 1;
          if (img == &painted) {
            p.setRenderHint(QPainter::Antialiasing, smooth);
            p.setPen(QPen(QColor(0x12, 0x34, 0x56), 1, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(a, b);
            p.drawLine(b + QPointF(3, 1), a + QPointF(2, 4));  // over the first
          } else {
            DirectRaster raster(p);
            QVERIFY(raster.Usable());
            if (smooth) {
              raster.SmoothLine(a, b, qRgb(0x12, 0x34, 0x56));
              raster.SmoothLine(b + QPointF(3, 1), a + QPointF(2, 4), qRgb(0x12, 0x34, 0x56));
            } else {
              raster.Line(a, b, qRgb(0x12, 0x34, 0x56));
              raster.Line(b + QPointF(3, 1), a + QPointF(2, 4), qRgb(0x12, 0x34, 0x56));
            }
          }
        }
        QVERIFY2(painted == direct, qPrintable(QStringLiteral("case %1: %2,%3 - %4,%5")
                                                    .arg(&c - cases)
                                                    .arg(a.x()).arg(a.y()).arg(b.x()).arg(b.y())));
      }
  }

  void wideLinesSetThePixelsWithinTheirRadius() {
    // A wide line written into the rows sets each pixel whose centre lies
    // within the radius of the segment (ends rounded), moved and clipped as
    // the painter is; and differs from the painter's own outline of that pen
    // only on its edge.
    std::uint32_t seed = 777;
    auto next = [&seed](int range) {
      seed = seed * 1664525u + 1013904223u;
      return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(range));
    };
    const QRect clip(9, 6, 75, 50);
    const QPoint shift(3, -2);
    const QRgb grey = qRgb(0x80, 0x80, 0x80);
    for (int k = 0; k < 300; ++k) {
      const int width = 4 + k % 3;  // 4, 5, 6
      const qreal o = width % 2 ? 0.5 : 0.0, r = width / 2.0;
      QPointF a(next(130) - 15 + o, next(100) - 15 + o), b(next(130) - 15 + o, next(100) - 15 + o);
      if (k % 6 == 0) b = QPointF(a.x(), b.y());  // upright
      if (k % 6 == 1) b = QPointF(b.x(), a.y());  // level
      if (k % 6 == 2) b = a + QPointF(next(5) - 2, next(5) - 2);  // short, or a dot
      QImage direct(100, 70, QImage::Format_RGB32), painted(100, 70, QImage::Format_RGB32);
      direct.fill(Qt::white);
      painted.fill(Qt::white);
      {
        QPainter p(&direct);
        p.translate(shift);
        p.setClipRect(clip);
        DirectRaster raster(p);
        QVERIFY(raster.Usable());
        raster.WideLine(a, b, r, grey);
      }
      {
        QPainter p(&painted);
        p.translate(shift);
        p.setClipRect(clip);
        p.setPen(QPen(QColor(grey), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        if (a == b)
          p.drawPoint(a);
        else
          p.drawLine(a, b);
      }
      const QLineF seg(a + shift, b + shift);
      for (int y = 0; y < 70; ++y)
        for (int x = 0; x < 100; ++x) {
          // The distance from the pixel's centre to the segment.
          const QPointF c(x + 0.5, y + 0.5), d = seg.p2() - seg.p1();
          const qreal len2 = d.x() * d.x() + d.y() * d.y();
          qreal t = len2 > 0 ? QPointF::dotProduct(c - seg.p1(), d) / len2 : 0;
          t = std::clamp<qreal>(t, 0, 1);
          const QPointF near = seg.p1() + t * d;
          const qreal dist = std::hypot(c.x() - near.x(), c.y() - near.y());
          const bool inside = clip.translated(shift).contains(x, y) && dist <= r;
          const QString where = QStringLiteral("case %1 pixel %2,%3").arg(k).arg(x).arg(y);
          if (std::abs(dist - r) > 1e-9)
            QVERIFY2((direct.pixel(x, y) == grey) == inside, qPrintable(where));
          if (direct.pixel(x, y) != painted.pixel(x, y))
            QVERIFY2(std::abs(dist - r) < 1.0, qPrintable(where + " differs from the painter"));
        }
    }

    // In a crowded picture a wide pen's polyline is drawn so, on the pen's
    // centre line (odd pens half a pixel in).
    for (int width : {5, 6}) {
      Picture pic;
      pic.Width = 200;
      pic.Height = 100;
      for (int k = 0; k < 4500; ++k) pic.Items.push_back(LineItem(150, 5, 190, 95, 0x000000, 1));
      PicItem path = LineItem(10, 10, 60, 40, 0x0000FF, width);
      path.P[2] = {20, 70};
      path.N = 3;
      pic.Items.push_back(path);
      QImage replayed(200, 100, QImage::Format_RGB32), expected(200, 100, QImage::Format_RGB32);
      {
        QPainter p(&replayed);
        ReplayPicture(p, pic);
      }
      expected.fill(Qt::white);
      {
        QPainter p(&expected);
        DirectRaster raster(p);
        const qreal o = width % 2 ? 0.5 : 0.0;
        raster.WideLine(QPointF(10 + o, 10 + o), QPointF(60 + o, 40 + o), width / 2.0, qRgb(255, 0, 0));
        raster.WideLine(QPointF(60 + o, 40 + o), QPointF(20 + o, 70 + o), width / 2.0, qRgb(255, 0, 0));
      }
      QCOMPARE(replayed.copy(0, 0, 100, 100), expected.copy(0, 0, 100, 100));
    }
  }

  void pictureIsTheSameDrawnDirectly_data() {
    QTest::addColumn<int>("lines");
    QTest::newRow("smoothed") << 300;
    QTest::newRow("crowded") << 4500;
  }

  void pictureIsTheSameDrawnDirectly() {
    // The same picture through the painter alone (an image the rows are not
    // written to: RGBX8888) and with the direct writes, with
    // and without the label cache: the same pixels.
    QFETCH(int, lines);
    const Picture pic = CrowdedPicture(lines);
    auto draw = [&pic](QImage::Format format, bool cached) {
      QImage img(pic.Width, pic.Height, format);
      PictureCache cache;
      QPainter p(&img);
      p.setFont(PictureFont());
      ReplayPicture(p, pic, cached ? &cache : nullptr);
      if (cached) ReplayPicture(p, pic, &cache);  // the second time from the cache
      p.end();
      return img.convertToFormat(QImage::Format_RGB32);
    };
    const QImage painted = draw(QImage::Format_RGBX8888, false);
    QCOMPARE(draw(QImage::Format_RGB32, false), painted);
    // Copied and blended labels and symbols from the cache.
    const QImage stamped = draw(QImage::Format_RGBX8888, true);
    QCOMPARE(draw(QImage::Format_RGB32, true), stamped);
    QCOMPARE(draw(QImage::Format_ARGB32_Premultiplied, true), stamped);

    // Moved and clipped by the caller: the clip holds, inside it the same
    // pixels both ways (lines that run off the picture are cut at the
    // image's edge, so not as in the picture's own image).
    auto shifted = [&pic](QImage::Format format) {
      QImage img(260, 200, format);
      img.fill(Qt::black);
      QPainter p(&img);
      p.setFont(PictureFont());
      p.translate(25, 15);
      p.setClipRect(10, 20, 150, 100);
      ReplayPicture(p, pic);
      p.end();
      return img.convertToFormat(QImage::Format_RGB32);
    };
    const QImage moved = shifted(QImage::Format_RGB32);
    QCOMPARE(moved, shifted(QImage::Format_RGBX8888));
    QCOMPARE(QColor(moved.pixel(34, 60)), QColor(Qt::black));
    QCOMPARE(QColor(moved.pixel(100, 135)), QColor(Qt::black));
    QVERIFY(moved.pixel(100, 80) != qRgb(0, 0, 0));
  }

  void crowdedPictureInAWindowIsWhatItsImageShows() {
    // Painted into the window's own buffer (moved by the box's place in the
    // window, cut to what needs painting): the pixels the painter alone puts
    // in an image of the window's size at the same place (lines that run off
    // the box are cut at the buffer's edge, not the box's).
    QWidget window;
    window.resize(300, 230);
    auto* box = new PictureBox;
    box->setParent(&window);
    box->pic = CrowdedPicture();
    const QRect place(31, 17, box->pic.Width, box->pic.Height);
    box->setGeometry(place);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    box->repaint();
    box->repaint(QRect(40, 30, 50, 60));  // a part only
    QImage expected(window.size(), QImage::Format_ARGB32);  // not written directly
    {
      QPainter p(&expected);
      p.setFont(PictureFont());
      p.setClipRect(place);
      p.translate(place.topLeft());
      PictureCache cache;  // symbols from stamps, as the window draws them
      ReplayPicture(p, box->pic, &cache);
    }
    const QImage shown = window.screen()
                             ->grabWindow(window.winId(), place.x(), place.y(), place.width(),
                                          place.height())
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown, expected.copy(place).convertToFormat(QImage::Format_RGB32));
  }

  void cachedLabelsFollowThePicturesAsTheyChange() {
    // One cache over a run of paints where labels come, go (the table drops
    // them and moves others into their places) and come back, past the
    // table's growth: every paint shows what the painter alone draws.
    const auto picture = [](int paint) {
      Picture pic;
      pic.Width = 320;
      pic.Height = 240;
      for (int k = 0; k < 1500; ++k) {
        if ((k + paint) % 3 == 0 && paint % 2 == 1) continue;  // gone on odd paints
        const int label = paint == 3 ? k + 1000 : k;             // new ones on the fourth
        PicItem t = TextItem(5 + (k * 37) % 280, 3 + (k * 13) % 225, "label " + std::to_string(label),
                             k % 5 == 0 ? 0x00FFFF : 0xFFFFFF);
        pic.Items.push_back(t);
      }
      return pic;
    };
    // Written into the rows, and through the painter (RGBX8888).
    for (QImage::Format format : {QImage::Format_RGB32, QImage::Format_RGBX8888}) {
      PictureCache cache;
      for (int paint = 0; paint < 6; ++paint) {
        const Picture pic = picture(paint);
        QImage cached(320, 240, format), plain(320, 240, format);
        for (QImage* img : {&cached, &plain}) {
          QPainter p(img);
          p.setFont(PictureFont());
          ReplayPicture(p, pic, img == &cached ? &cache : nullptr);
        }
        cache.Sweep();
        QVERIFY2(cached == plain, qPrintable(QStringLiteral("paint %1").arg(paint)));
      }
    }
  }

  void replayKeepsTheCallersPainterAndClip() {
    // The same picture drawn alone and, shifted, inside a larger image:
    // nothing cut off; a clip the caller set still holds afterwards, and
    // none is left behind where there was none.
    Picture pic;
    pic.Width = 80;
    pic.Height = 50;
    pic.Items.push_back(LineItem(2, 3, 77, 46, 0x0000FF, 2));
    pic.Items.push_back(TextItem(70, 20, "Wg", 0x00FF00, true));
    QImage alone(80, 50, QImage::Format_RGB32), shifted(120, 90, QImage::Format_RGB32);
    {
      QPainter p(&alone);
      p.setFont(PictureFont());
      ReplayPicture(p, pic);
      QVERIFY(!p.hasClipping());
    }
    shifted.fill(Qt::black);
    {
      QPainter p(&shifted);
      p.setFont(PictureFont());
      p.translate(30, 25);
      ReplayPicture(p, pic);
      p.setClipRect(0, 0, 10, 10);
      ReplayPicture(p, pic);
      QVERIFY(p.hasClipping());
      p.fillRect(0, 0, 80, 50, Qt::black);  // only the clipped corner
    }
    QCOMPARE(shifted.copy(40, 35, 70, 40), alone.copy(10, 10, 70, 40));
    QCOMPARE(QColor(shifted.pixel(35, 30)), QColor(Qt::black));
    QCOMPARE(QColor(shifted.pixel(29, 24)), QColor(Qt::black));
  }

  void layersAndSymbolsStayInsideTheClip() {
    // The base layer, then each layer's items under its symbols; with a clip
    // only the white fill reaches past it.
    Picture pic;
    pic.Width = 60;
    pic.Height = 40;
    pic.Items.push_back(RectItem(0, 0, 60, 40, 0x000000, 1, 0x00FF00));  // green
    PicLayer& over = pic.Layers.emplace_back();
    over.Items.push_back(RectItem(10, 10, 30, 30, 0x000000, 1, 0xFF0000));  // blue
    over.Symbols.push_back({20, 20, 4, kShapeSquare, 0x000000, 0x0000FF});   // red
    pic.Clipped = true;
    pic.ClipFrom = {5, 5};
    pic.ClipTo = {50, 35};
    QImage img(70, 50, QImage::Format_RGB32);
    img.fill(Qt::black);
    {
      QPainter p(&img);
      p.setFont(PictureFont());
      ReplayPicture(p, pic);
      QVERIFY(!p.hasClipping());
    }
    QCOMPARE(QColor(img.pixel(2, 2)), QColor(Qt::white));    // filled, then clipped
    QCOMPARE(QColor(img.pixel(55, 20)), QColor(Qt::white));
    QCOMPARE(QColor(img.pixel(65, 45)), QColor(Qt::black));  // outside the picture
    QCOMPARE(QColor(img.pixel(40, 20)), QColor(Qt::green));
    QCOMPARE(QColor(img.pixel(12, 12)), QColor(Qt::blue));
    QCOMPARE(QColor(img.pixel(20, 20)), QColor(Qt::red));
  }

  void categoryShapes_data() {
    QTest::addColumn<int>("shape");
    QTest::addColumn<bool>("corner");  // the box corner is painted
    QTest::addColumn<bool>("drawn");
    QTest::addColumn<bool>("tip");  // (x + r, y): the diamond's vertex, outside the boxes
    QTest::newRow("square") << 1 << true << true << false;
    QTest::newRow("losange") << 2 << false << true << true;
    QTest::newRow("circle") << 5 << false << true << false;
    QTest::newRow("other") << 3 << false << false << false;
  }
  void categoryShapes() {
    QFETCH(int, shape);
    QFETCH(bool, corner);
    QFETCH(bool, drawn);
    QFETCH(bool, tip);
    QImage img(40, 40, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
      QPainter p(&img);
      p.setRenderHint(QPainter::Antialiasing);
      CategoryShape(p, 20, 20, 8, static_cast<TShapeType>(shape), 0x000000, 0x0000FF);
    }
    QCOMPARE(QColor(img.pixel(20, 20)) == QColor(Qt::red), drawn);
    QCOMPARE(QColor(img.pixel(12, 12)) == QColor(Qt::black), corner);
    QCOMPARE(QColor(img.pixel(28, 20)) != QColor(Qt::white), tip);
  }
};

QTEST_MAIN(ViewsWindowTest)
#include "views_window_test.moc"
