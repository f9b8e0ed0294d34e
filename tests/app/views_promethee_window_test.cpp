// The Network, Rainbow, flow table and flow matrix windows as a person meets
// them: opened from their commands on the sample, following a typed weight,
// a tab and a walk step, their popups, "Copiar", and the network's arrows
// kept between paints or computed off the UI thread on large problems.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QSlider>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "picture_checks.h"
#include "files/number_format.h"
#include "model/editing.h"
#include "shell/analysis_windows.h"
#include "shell/eval_model.h"
#include "shell/main_window.h"
#include "views/flow_grids_window.h"
#include "views/network_window.h"
#include "views/paint_support.h"
#include "views/picture_replay.h"
#include "views/rainbow_window.h"
#include "views/walking_weights_window.h"
#include "views/view_texts.h"

using namespace orv;
using orv::test::OnTab;

namespace {

// Collects a menu's captions in order, leaving out separators.
QStringList Captions(QMenu* menu) {
  QStringList out;
  for (QAction* a : menu->actions())
    if (!a->isSeparator()) out << a->text();
  return out;
}

// Keeps the text items in drawing order, so two pictures compare equal only when the same strings
// come in the same order.
std::vector<std::string> Texts(const Picture& p) {
  std::vector<std::string> out;
  for (const PicItem& it : p.Items)
    if (it.Kind == PicKind::Text) out.push_back(it.Text);
  return out;
}

// Reads one column's display strings, row by row.
QStringList Column(const QAbstractItemModel& m, int col) {
  QStringList out;
  for (int r = 0; r < m.rowCount(); ++r) out << m.index(r, col).data().toString();
  return out;
}

// na actions with spread flows in PROMETHEE II order.
void SpreadFlows(Store& st, int na) {
  NewProblem(st, na, 1, 1);
  std::vector<std::pair<double, double>> f;
  for (int a = 1; a <= na; ++a)
    f.push_back({(a * 7919 % 1000) / 1000.0, (a * 104729 % 997) / 997.0});
  // A stable sort by net flow, highest first, makes position a hold the a-th ranked action, with
  // ties kept in the order they were made.
  std::stable_sort(f.begin(), f.end(),
                   [](auto& x, auto& y) { return x.first - x.second > y.first - y.second; });
  // Scenario columns 0 and 1 get the same flows, and Order[a][s] = a records the ranking.
  for (int a = 1; a <= na; ++a)
    for (int s : {0, 1}) {
      st.PhiPlus[a][s] = f[a - 1].first;
      st.PhiMinus[a][s] = f[a - 1].second;
      st.Phi[a][s] = f[a - 1].first - f[a - 1].second;
      st.Order[a][s] = a;
    }
  st.NaActive = na;
}

}  // namespace

class ViewsPrometheeWindowTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  // Created once by Form and kept for every test, so each test sees the state that earlier ones
  // left.
  std::unique_ptr<MainWindow> form_;

  // On first use this builds the main window with its folders inside the temporary directory,
  // loads the sample, selects scenario 1 and marks the session saved. If the window is never
  // exposed, the whole run stops.
  MainWindow& Form() {
    if (!form_) {
      form_ = std::make_unique<MainWindow>(
          ShellFolders{dir_.filePath("settings"), dir_.filePath("docs")}, PlainFormat());
      LoadSampleProblem(form_->St());
      form_->GetReady(1);  // the tab of scenario 1
      form_->Sess().IsSaved = true;
      form_->UpdateStatus(true);
      form_->show();
      if (!QTest::qWaitForWindowExposed(form_.get())) qFatal("main window not shown");
    }
    return *form_;
  }

  template <class T>
  T* Open(WinId id) {
    // Returns nullptr when the command is missing or disabled; qobject_cast also gives nullptr for
    // a window of another type.
    QAction* command = Form().Windows().Action(id);
    if (!command || !command->isEnabled()) return nullptr;
    command->trigger();
    return qobject_cast<T*>(Form().Windows().Window(id));
  }

  void TypeWeight(int col, const char* text) {
    MainWindow& f = Form();
    QTableView* grid = f.mainGrid;
    // Clicks the weight row's cell in the given column to open its editor.
    QModelIndex cell = f.model->index(sheet::kRowWeight, col);
    grid->scrollTo(cell);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
    QLineEdit* edit = nullptr;
    // Takes the last visible line edit under the viewport as the editor.
    for (QLineEdit* e : grid->viewport()->findChildren<QLineEdit*>())
      if (e->isVisible()) edit = e;
    // QVERIFY2 inside a helper returns only from the helper, with the test already marked failed.
    QVERIFY2(edit, "no editor opened");
    edit->selectAll();
    QTest::keyClicks(edit, text);
    // Return commits the edit, and processEvents lets the open windows react before the caller
    // checks them.
    QTest::keyClick(edit, Qt::Key_Return);
    QApplication::processEvents();
  }

 private slots:
  void cleanupTestCase() {
    if (form_) form_->Sess().IsSaved = true;  // no question on the way out
    form_.reset();
  }

  void commandsAndToolButtonsAreEnabled() {
    MainWindow& f = Form();
    for (WinId id : {WinId::Network, WinId::Rainbow, WinId::FlowTable, WinId::FlowMatrix}) {
      QAction* command = f.Windows().Action(id);
      QVERIFY(command);
      QVERIFY(command->isEnabled());
      // Each command must also be attached to at least one object.
      QVERIFY(!command->associatedObjects().isEmpty());
    }
    QCOMPARE(f.Windows().Action(WinId::Rainbow)->shortcut(), QKeySequence(Qt::ALT | Qt::Key_3));
    QCOMPARE(f.Windows().Action(WinId::FlowTable)->shortcut(), QKeySequence(Qt::ALT | Qt::Key_4));
  }

  void fourWindowsFollowATypedWeightATabAndAWalk() {
    MainWindow& f = Form();
    Store& st = f.St();
    auto* network = Open<NetworkWindow>(WinId::Network);
    auto* rainbow = Open<RainbowWindow>(WinId::Rainbow);
    auto* table = Open<FlowTableWindow>(WinId::FlowTable);
    auto* matrix = Open<FlowMatrixWindow>(WinId::FlowMatrix);
    QVERIFY(network && rainbow && table && matrix);
    QCOMPARE(network->windowTitle(), txt::kNetworkCaption);
    QCOMPARE(rainbow->windowTitle(), txt::kRainbowCaption);
    QCOMPARE(table->windowTitle(), txt::kFlowTableCaption);
    QCOMPARE(matrix->windowTitle(), txt::kFlowMatrixCaption);
    for (QWidget* w : std::initializer_list<QWidget*>{network, rainbow, table, matrix})
      QVERIFY(w->isVisible());
    QCOMPARE(table->model->rowCount(), st.NaActive);
    QCOMPARE(matrix->flowTabs->currentIndex(), 0);
    matrix->showFlowsTab(1);
    // showFlowsTab(1) selects the three-flow layout: the action column plus Phi+, Phi- and Phi.
    QCOMPARE(matrix->model->columnCount(), 4);

    const int w = network->paintBox->width(), h = network->paintBox->height();
    // Snapshots of both pictures and of two grid columns, taken before the weight changes.
    Picture netBefore = network->Geometry(w, h);
    Picture rainBefore = rainbow->Geometry(rainbow->paintBox->width(), rainbow->paintBox->height());
    QStringList phiBefore = Column(*table->model, 3), plusBefore = Column(*matrix->model, 1);
    // ArrowRuns counts how often the network has computed its arrows.
    const int runs = network->ArrowRuns();

    // Column 4 of the main grid is a criterion column, and CritAt maps it back to its criterion.
    TypeWeight(4, "25");
    QCOMPARE(st.Criteria[f.model->CritAt(4)].Pref[1].Weight, 25.0);
    // The expected net-flow column: the current scenario's ranked actions with four decimals in
    // the window's format.
    auto phiColumn = [&] {
      QStringList out;
      for (int a : RankedActions(st, f.CurrentScenario()))
        out << QString::fromStdString(FormatFixed(st.Phi[a][1], 4, f.NumberFormat()));
      return out;
    };
    QVERIFY(Column(*table->model, 3) != phiBefore);
    QCOMPARE(Column(*table->model, 3), phiColumn());
    QVERIFY(Column(*matrix->model, 1) != plusBefore);
    Picture netAfter = network->Geometry(w, h);
    QVERIFY(Texts(netAfter) != Texts(netBefore));
    // The new weight costs exactly one arrow computation.
    QCOMPARE(network->ArrowRuns(), runs + 1);
    network->Geometry(w, h);  // nothing changed: the arrows are kept
    QCOMPARE(network->ArrowRuns(), runs + 1);
    Picture rainAfter = rainbow->Geometry(rainbow->paintBox->width(), rainbow->paintBox->height());
    // The rainbow keeps its number of items, but at least one item moves.
    QVERIFY(rainAfter.Items.size() == rainBefore.Items.size());
    bool moved = false;
    for (std::size_t i = 0; i < rainAfter.Items.size(); ++i)
      moved = moved || !(rainAfter.Items[i].P == rainBefore.Items[i].P);
    QVERIFY(moved);

    // The aggregate tab: no unicriterion flows to show.
    f.selectScenarioTab(0);
    // The per-criterion layout on the aggregate tab has only "n/a" to show.
    matrix->showFlowsTab(0);
    QVERIFY(matrix->model->columnCount() > 1);
    QCOMPARE(matrix->model->index(0, 1).data().toString(), QStringLiteral("n/a"));
    matrix->showFlowsTab(1);
    // The three-flow layout on the aggregate reads scenario column 0.
    QCOMPARE(matrix->model->index(0, 1).data().toString(),
             QString::fromStdString(FormatFixed(st.PhiPlus[matrix->model->Action(0)][0], 4,
                                                f.NumberFormat())));
    f.selectScenarioTab(1);

    // A walk step: the table is rebuilt, the network recomputes its arrows once.
    auto* walk = Open<WalkingWeightsWindow>(WinId::WalkingWeights);
    QVERIFY(walk);
    const int before = network->ArrowRuns();
    // End pushes the weight slider to its far end, which takes a walk step.
    QTest::keyClick(walk->weightSlider, Qt::Key_End);
    QCOMPARE(Column(*table->model, 3), phiColumn());
    // QTRY_VERIFY processes events while it polls, because the arrow run may finish later.
    QTRY_VERIFY(network->ArrowRuns() == before + 1);
    walk->close();

    for (QWidget* win : std::initializer_list<QWidget*>{network, rainbow, table, matrix})
      win->close();
    // Closing a window also clears its open state in the window list.
    for (WinId id : {WinId::Network, WinId::Rainbow, WinId::FlowTable, WinId::FlowMatrix})
      QVERIFY(!f.Windows().WindowOpen(id));
  }

  void popupMenus() {
    Store st;
    LoadSampleProblem(st);
    TLocaleEntry fmt = PlainFormat();
    // A standalone window with no parent, on its own Store outside the main window.
    NetworkWindow network(st, fmt, nullptr);
    OnTab(network, 1);
    QCOMPARE(Captions(network.popupMenu),
             (QStringList{"Copiar", "Nombres cortos", "Mostrar flujos", "Localizar"}));
    QCOMPARE(network.copyAction->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_C));
    QVERIFY(network.showFlowsAction->isChecked());
    QVERIFY(!network.shortNamesAction->isChecked());
    // The locate submenu is filled when the popup is about to show, with one item per active
    // action.
    emit network.popupMenu->aboutToShow();
    QCOMPARE(static_cast<int>(network.locateMenu->actions().size()), st.NaActive);
    // Locating only checks the item: the picture stays as it was.
    Picture before = network.Geometry(450, 450);
    const int second = RankedActions(st, 1)[1];
    network.locateMenu->actions()[1]->trigger();
    QCOMPARE(network.Located(), second);
    QVERIFY(network.locateMenu->actions()[1]->isChecked());
    QVERIFY(Texts(network.Geometry(450, 450)) == Texts(before));
    // Flows start out shown, so a single toggle turns them off.
    network.toggleFlows();
    QVERIFY(!network.ViewState().ShowFlows);

    RainbowWindow rainbow(st, nullptr);
    OnTab(rainbow, 1);
    QCOMPARE(Captions(rainbow.popupMenu),
             (QStringList{"Copiar", "Mostrar criterios", "Nombres cortos"}));
    QCOMPARE(Captions(rainbow.shortNamesMenu), (QStringList{"Alternativas", "Criterios"}));
    QVERIFY(rainbow.showCriteriaAction->isChecked());
    // Only the criterion short names change: criteria stay shown and action names stay long.
    rainbow.toggleShortCriterionNames();
    RainbowState v = rainbow.ViewState();
    QVERIFY(v.ShowCriteria && !v.ShortActions && v.ShortCriteria);
  }

  void copyPutsPicturesAndGridsOnTheClipboard() {
    Store st;
    LoadSampleProblem(st);
    TLocaleEntry fmt = PlainFormat();
    NetworkWindow network(st, fmt, nullptr);
    OnTab(network, 1).copyPicture();
    QImage img = QApplication::clipboard()->image();
    // The copied image matches the drawing area, and its top-left pixel is the white background.
    QCOMPARE(img.size(), network.paintBox->size());
    QVERIFY(img.pixelColor(0, 0) == QColor(Qt::white));
    RainbowWindow rainbow(st, nullptr);
    OnTab(rainbow, 1).copyPicture();
    QCOMPARE(QApplication::clipboard()->image().size(), rainbow.paintBox->size());

    FlowTableWindow table(st, fmt, nullptr);
    OnTab(table, 1).refill();
    table.copyTable();
    // Empty pieces are skipped, leaving the header and one line per active action.
    QStringList lines = QApplication::clipboard()->text().split("\r\n", Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), st.NaActive + 1);
    QVERIFY(lines[0].startsWith("Rango:\t"));
    const int a = RankedActions(st, 1)[0];
    // Field 4 is Phi+, copied in FormatShortest's form rather than with the grid's four decimals.
    QCOMPARE(lines[1].split('\t')[4], QString::fromStdString(FormatShortest(st.PhiPlus[a][1], fmt)));

    FlowMatrixWindow matrix(st, fmt, nullptr);
    OnTab(matrix, 1).refill();
    matrix.copyTable();
    lines = QApplication::clipboard()->text().split("\r\n", Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), matrix.model->rowCount() + 1);
    // The header has one field per column.
    QCOMPARE(lines[0].split('\t').size(), matrix.model->columnCount());
  }

  void networkArrowsInAWorkerOnLargeProblems() {
    Store st;
    SpreadFlows(st, 2500);
    TLocaleEntry fmt = PlainFormat();
    NetworkWindow network(st, fmt, nullptr);
    OnTab(network, 1);
    // The boxes at once, the arrows when the worker is done.
    QVERIFY(!network.Arrows(false));
    QCOMPARE(network.ArrowRuns(), 1);
    // Waits up to 60 seconds for the worker.
    QTRY_VERIFY_WITH_TIMEOUT(network.Arrows(false) != nullptr, 60000);
    NetworkInputs in = MakeNetworkInputs(st, 1);
    // The worker's arrows equal a direct NetworkArrows call on the same inputs, and polling for
    // them started no new run.
    QVERIFY(*network.Arrows(false) == NetworkArrows(in.Plus, in.Minus));
    QCOMPARE(network.ArrowRuns(), 1);

    // Two changes in a row: the older run is dropped, the newer one counts.
    st.PhiPlus[5][1] = 0.999;
    // Each change to the flows starts a new run on the next request, so two changes make runs 2
    // and 3.
    QVERIFY(!network.Arrows(false));
    st.PhiMinus[7][1] = 0.001;
    QVERIFY(!network.Arrows(false));
    QCOMPARE(network.ArrowRuns(), 3);
    QTRY_VERIFY_WITH_TIMEOUT(network.Arrows(false) != nullptr, 60000);
    in = MakeNetworkInputs(st, 1);
    QVERIFY(*network.Arrows(false) == NetworkArrows(in.Plus, in.Minus));

    // A report's bitmap waits for them.
    st.PhiPlus[9][1] = 0.998;
    QImage img;
    // GetBitmap waits for the arrows, so after it returns they exist, after a fourth run.
    network.GetBitmap(img);
    QVERIFY(network.Arrows(false) != nullptr);
    QCOMPARE(network.ArrowRuns(), 4);

    // Going away while a worker runs.
    st.PhiPlus[11][1] = 0.997;
    // The test ends with this run still going, so the window is destroyed while its worker
    // computes.
    QVERIFY(!network.Arrows(false));
  }

  // A network of six hundred actions is mostly boxes under later boxes: the
  // window leaves those out (with their points and arrows) and shows the
  // same pixels as the whole picture, with and without the flow texts.
  void crowdedNetworkShowsTheWholePicture() {
    Store st;
    SpreadFlows(st, 600);
    // Categories cycle through 1 to 3, so neighbouring boxes differ in outline and fill.
    for (int a = 1; a <= 600; ++a) st.Actions[a].CatID = 1 + a % 3;
    TLocaleEntry fmt = PlainFormat();
    NetworkWindow network(st, fmt, nullptr);
    OnTab(network, 1);
    for (bool flows : {true, false}) {
      // The checked state feeds ViewState, so each pass draws with or without the flow texts.
      network.showFlowsAction->setChecked(flows);
      QImage shown;
      network.GetBitmap(shown);
      // LabelWidths supplies the text metrics for the paint box's font.
      LabelWidths widths;
      const Picture whole =
          NetworkGeometry(st, 1, network.ViewState(), widths.For(network.paintBox->font()), fmt,
                          shown.width(), shown.height(), network.Arrows(false));
      // A blank image the same size as the window's bitmap.
      QImage all(shown.size(), QImage::Format_RGB32);
      {
        // The block ends the painter before the image is compared.
        QPainter p(&all);
        p.setFont(network.paintBox->font());
        ReplayPicture(p, whole);
      }
      // The window's bitmap must match the whole picture pixel for pixel.
      QCOMPARE(shown, all);
      const Picture drawn = network.Geometry(shown.width(), shown.height());
      // The window draws fewer than half of the whole picture's items, and the failure message
      // gives both counts.
      QVERIFY2(drawn.Items.size() < whole.Items.size() / 2,
               qPrintable(QString("%1 of %2 items").arg(drawn.Items.size()).arg(whole.Items.size())));
    }
  }
};

QTEST_MAIN(ViewsPrometheeWindowTest)
#include "views_promethee_window_test.moc"
