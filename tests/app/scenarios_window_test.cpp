// "Comparación entre escenarios" and "Balance of Power" as a person meets
// them: opened from their commands, the lists, the tab strip, the track bar
// moved by drag and keys, "Igualar", clicks and double clicks on the bars;
// after each change the problem is not saved and the aggregate is what a
// full computation gives.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <cmath>
#include <memory>

#include "analysis/balance_window.h"
#include "analysis/scen_comparison_window.h"
#include "engine/compute.h"
#include "files/number_format.h"
#include "model/editing.h"
#include "shell/analysis_windows.h"
#include "shell/main_window.h"
#include "analysis/analysis_texts.h"

using namespace orv;

namespace {

std::vector<std::string> Texts(const Picture& p) {
  std::vector<std::string> out;
  for (const PicItem& it : p.Items)
    if (it.Kind == PicKind::Text) out.push_back(it.Text);
  return out;
}

const PicItem* FindText(const Picture& p, const std::string& text) {
  for (const PicItem& it : p.Items)
    if (it.Kind == PicKind::Text && it.Text == text) return &it;
  return nullptr;
}

QStringList Items(const QComboBox* cb) {
  QStringList out;
  for (int i = 0; i < cb->count(); ++i) out << cb->itemText(i);
  return out;
}

std::vector<double> Weights(const Store& st) {
  std::vector<double> w;
  for (int s = 1; s <= st.Ns; ++s) w.push_back(st.Scenarios[s].Weight);
  return w;
}

// The stored weights, each to the last few bits (100 x a working weight).
bool WeightsAre(const Store& st, const std::vector<double>& want) {
  const std::vector<double> w = Weights(st);
  if (w.size() != want.size()) return false;
  for (std::size_t i = 0; i < w.size(); ++i)
    if (std::abs(w[i] - want[i]) > 1e-12 * std::max(1.0, std::abs(want[i]))) return false;
  return true;
}

bool VisibleInPopup(QMenu* menu, const QString& caption) {
  for (QAction* a : menu->actions())
    if (a->text() == caption) return a->isVisible();
  return false;
}

}  // namespace

class ScenariosWindowTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  std::unique_ptr<MainWindow> form_;

  MainWindow& Form() {
    if (!form_) {
      form_ = std::make_unique<MainWindow>(
          ShellFolders{dir_.filePath("settings"), dir_.filePath("docs")}, PlainFormat());
      form_->show();
      if (!QTest::qWaitForWindowExposed(form_.get())) qFatal("main window not shown");
    }
    return *form_;
  }

  // A saved problem of six actions on two criteria, one scenario per weight,
  // each scenario ranking the actions its own way.
  Store& Voices(const std::vector<double>& weights) {
    MainWindow& f = Form();
    Store& st = f.St();
    const int ns = static_cast<int>(weights.size());
    NewProblem(st, 6, 2, ns);
    for (int s = 1; s <= ns; ++s) {
      st.Scenarios[s].Weight = weights[static_cast<std::size_t>(s - 1)];
      st.Scenarios[s].Short = "V" + std::to_string(s);
      for (int c = 1; c <= 2; ++c)
        for (int a = 1; a <= 6; ++a) {
          TEvalCell& cell = st.Cells[FlatIndex(st, c, a, s)];
          cell.Value = (a * (s + 2) * (c + 1)) % 7;
          cell.Missing = false;
        }
    }
    Compute(st, -1, -1);
    f.GetReady(1);
    f.Sess().IsSaved = true;
    f.UpdateStatus(true);
    f.RedrawWins();
    return st;
  }

  template <class T>
  T* Open(WinId id) {
    AnalysisWindows& w = Form().Windows();
    if (!w.WindowOpen(id)) {
      QAction* command = w.Action(id);
      if (!command || !command->isEnabled()) return nullptr;
      command->trigger();
    }
    return qobject_cast<T*>(w.Window(id));
  }

  // Not saved, and the results are those of a full computation.
  void ExpectChanged() {
    MainWindow& f = Form();
    QVERIFY(!f.Sess().IsSaved);
    QVERIFY(f.windowTitle().endsWith(QStringLiteral("(no guardado)")));
    Store ref = f.St();
    Compute(ref, -1, -1);
    for (int a = 1; a <= ref.Na; ++a)
      for (int s = 0; s <= ref.Ns; ++s) QCOMPARE(f.St().Phi[a][s], ref.Phi[a][s]);
    QCOMPARE(f.St().Order, ref.Order);
  }

  // Percent labels of the bars, left to right.
  std::vector<std::string> Percents(BalanceOfPowerWindow* w) {
    std::vector<std::string> out;
    for (const std::string& t : Texts(w->Geometry(w->paintBox->width(), w->paintBox->height())))
      if (!t.empty() && t.back() == '%') out.push_back(t);
    return out;
  }

 private slots:
  void cleanupTestCase() {
    if (form_) form_->Sess().IsSaved = true;  // no question on the way out
    form_.reset();
  }

  void balanceOpensAndClosesFromItsCommand() {
    Voices({1, 1, 2});
    MainWindow& f = Form();
    QAction* command = f.Windows().Action(WinId::BalanceOfPower);
    QVERIFY(command && command->isEnabled());
    QVERIFY(!command->associatedObjects().isEmpty());  // menu and tool button
    auto* w = Open<BalanceOfPowerWindow>(WinId::BalanceOfPower);
    QVERIFY(w && w->isVisible());
    QCOMPARE(w->objectName(), QStringLiteral("TFGDSSBOP"));
    QCOMPARE(w->windowTitle(), txt::kBalanceCaption);
    QCOMPARE(w->size(), QSize(477, 262));
    QCOMPARE(w->weightSlider->minimum(), 0);
    QCOMPARE(w->weightSlider->maximum(), 100);
    QCOMPARE(w->weightSlider->pageStep(), 5);
    QCOMPARE(w->weightSlider->tickInterval(), 10);
    QVERIFY(!w->lockButton->isEnabled());
    QCOMPARE(w->lockButton->toolTip(), QStringLiteral("Bloquee peso del criterio actual"));
    QVERIFY(!w->updateButton->isEnabled());
    QVERIFY(!w->resetButton->isEnabled());
    QVERIFY(w->equalButton->isEnabled());
    QVERIFY(VisibleInPopup(w->popupMenu, QStringLiteral("Copiar")));
    QVERIFY(VisibleInPopup(w->popupMenu, QStringLiteral("Nombres cortos")));
    QVERIFY(!w->locateMenu->menuAction()->isVisible());
    command->trigger();
    QVERIFY(!w->isVisible());
    QVERIFY(!f.Windows().WindowOpen(WinId::BalanceOfPower));
  }

  void trackBarSharesTheRest() {
    Store& st = Voices({1, 1, 2});
    auto* w = Open<BalanceOfPowerWindow>(WinId::BalanceOfPower);
    QVERIFY(w);
    QCOMPARE(Items(w->scenarioCombo),
             (QStringList{"Escenario1", "Escenario2", "Escenario3"}));
    QCOMPARE(Percents(w), (std::vector<std::string>{"25%", "25%", "50%"}));
    emit w->scenarioCombo->activated(2);
    QCOMPARE(w->Selected(), 3);
    QCOMPARE(w->weightSlider->value(), 50);
    QVERIFY(st.Scenarios[3].Weight == 2);  // choosing changes nothing
    QVERIFY(Form().Sess().IsSaved);

    w->weightSlider->setValue(80);  // as a drag does
    const std::vector<double> moved = Weights(st);
    QCOMPARE(moved[0], 10.0);
    QCOMPARE(moved[1], 10.0);
    QCOMPARE(moved[2], 80.0);
    QCOMPARE(w->weightSlider->value(), 80);
    QCOMPARE(Percents(w), (std::vector<std::string>{"10%", "10%", "80%"}));
    ExpectChanged();

    // A page step of the keyboard: 75 %, the rest shared evenly again.
    w->weightSlider->setFocus();
    QTest::keyClick(w->weightSlider, Qt::Key_PageDown);
    QCOMPARE(w->weightSlider->value(), 75);
    QCOMPARE(Weights(st)[0], 12.5);
    QCOMPARE(Weights(st)[2], 75.0);
    ExpectChanged();
    // One undo step per move.
    Form().undo();
    QCOMPARE(Weights(st)[2], 80.0);
    QCOMPARE(w->weightSlider->value(), 80);
  }

  // A drag of the track bar, or a key held down on it, is one undo step
  // however many values it passes; separate presses are a step each.
  void oneGestureIsOneUndoStep() {
    Store& st = Voices({1, 1, 2});
    auto* w = Open<BalanceOfPowerWindow>(WinId::BalanceOfPower);
    QVERIFY(w);
    emit w->scenarioCombo->activated(2);
    QSlider* bar = w->weightSlider;
    const int before = Form().Hist().UndoCount();
    const std::vector<double> start = Weights(st);

    // The handle dragged across the bar.
    QStyleOptionSlider opt;
    opt.initFrom(bar);
    opt.orientation = bar->orientation();
    opt.minimum = bar->minimum();
    opt.maximum = bar->maximum();
    opt.sliderPosition = opt.sliderValue = bar->value();
    const QPoint from =
        bar->style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, bar).center();
    auto mouse = [bar](QEvent::Type type, QPoint at, Qt::MouseButtons held) {
      QMouseEvent e(type, QPointF(at), bar->mapToGlobal(QPointF(at)), Qt::LeftButton, held, {});
      QApplication::sendEvent(bar, &e);
    };
    mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
    for (int dx = 4; dx <= 60; dx += 4) mouse(QEvent::MouseMove, from + QPoint(dx, 0), Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, from + QPoint(60, 0), Qt::NoButton);
    QVERIFY(bar->value() > 60);
    QCOMPARE(Form().Hist().UndoCount(), before + 1);

    // A key held down: the first press, then its repeats.
    const int dragged = bar->value();
    bar->setFocus();
    auto key = [bar](QEvent::Type type, bool repeat) {
      QKeyEvent e(type, Qt::Key_Left, Qt::NoModifier, QString(), repeat);
      QApplication::sendEvent(bar, &e);
    };
    key(QEvent::KeyPress, false);
    for (int i = 0; i < 6; ++i) key(QEvent::KeyPress, true);
    key(QEvent::KeyRelease, false);
    QCOMPARE(bar->value(), dragged - 7);
    QCOMPARE(Form().Hist().UndoCount(), before + 2);
    // Two presses, two steps.
    QTest::keyClick(bar, Qt::Key_Left);
    QTest::keyClick(bar, Qt::Key_Left);
    QCOMPARE(Form().Hist().UndoCount(), before + 4);

    for (int i = 0; i < 3; ++i) Form().undo();
    QCOMPARE(bar->value(), dragged);
    Form().undo();
    QCOMPARE(Weights(st), start);
  }

  void equalWeights() {
    Store& st = Voices({3, 0, 12.5, 1});
    auto* w = Open<BalanceOfPowerWindow>(WinId::BalanceOfPower);
    QVERIFY(w);
    QTest::mouseClick(w->equalButton, Qt::LeftButton);
    QVERIFY(WeightsAre(st, {25, 25, 25, 25}));
    QCOMPARE(Percents(w), (std::vector<std::string>{"25%", "25%", "25%", "25%"}));
    ExpectChanged();
  }

  void allTheWeightOnOneScenario() {
    Store& st = Voices({0, 7, 0});
    auto* w = Open<BalanceOfPowerWindow>(WinId::BalanceOfPower);
    QVERIFY(w);
    emit w->scenarioCombo->activated(1);
    QCOMPARE(w->weightSlider->value(), 100);
    w->weightSlider->setValue(40);
    QVERIFY(WeightsAre(st, {0, 99, 0}));
    // Shown again as all of it.
    QCOMPARE(w->weightSlider->value(), 100);
    QCOMPARE(Percents(w), (std::vector<std::string>{"0%", "100%", "0%"}));
    ExpectChanged();
  }

  void scenarioOfAnInactiveCoalitionIsLeftAlone() {
    Store& st = Voices({1, 4, 1});
    st.LastCoalition = 1;
    st.Coalitions[1].Name = "Oposición";
    st.Coalitions[1].Active = false;
    st.Scenarios[2].CoaID = 1;
    Form().RedrawWins();
    auto* w = Open<BalanceOfPowerWindow>(WinId::BalanceOfPower);
    QVERIFY(w);
    QCOMPARE(Items(w->scenarioCombo), (QStringList{"Escenario1", "Escenario3"}));
    emit w->scenarioCombo->activated(0);
    w->weightSlider->setValue(70);
    QVERIFY(WeightsAre(st, {70, 4, 30}));
    ExpectChanged();

    // With no voice listed: the frame alone, nothing to move.
    st.Coalitions[0].Active = false;
    Form().RedrawWins();
    QCOMPARE(w->scenarioCombo->count(), 0);
    QVERIFY(!w->weightSlider->isEnabled());
    QVERIFY(!w->scenarioCombo->isEnabled());
    QVERIFY(!w->equalButton->isEnabled());
    QCOMPARE(static_cast<int>(w->Geometry(w->paintBox->width(), w->paintBox->height()).Items.size()), 1);
    st.Coalitions[0].Active = true;
    Form().RedrawWins();
    QVERIFY(w->weightSlider->isEnabled());
  }

  void singleListedScenarioShowsAll() {
    Store& st = Voices({3, 1});
    st.Scenarios[2].Active = false;
    Compute(st, -1, -1);
    Form().RedrawWins();
    auto* w = Open<BalanceOfPowerWindow>(WinId::BalanceOfPower);
    QVERIFY(w);
    w->weightSlider->setValue(30);
    QCOMPARE(w->weightSlider->value(), 100);
    QCOMPARE(Percents(w), (std::vector<std::string>{"100%"}));
    QCOMPARE(st.Scenarios[2].Weight, 1.0);
  }

  void clicksSelectAndDoubleClicksMark() {
    Voices({1, 1, 2});
    auto* w = Open<BalanceOfPowerWindow>(WinId::BalanceOfPower);
    QVERIFY(w);
    emit w->scenarioCombo->activated(2);
    const int y = w->paintBox->height() - 30;  // the lower half, above the base
    QTest::mouseClick(w->paintBox, Qt::LeftButton, {}, QPoint(60, y));
    QCOMPARE(w->Selected(), 1);
    QCOMPARE(w->scenarioCombo->currentIndex(), 0);
    QCOMPARE(w->weightSlider->value(), 25);
    QVERIFY(!w->LockMark(1));
    // Left of every bar: the first; right of them: the last.
    QTest::mouseClick(w->paintBox, Qt::LeftButton, {}, QPoint(w->paintBox->width() - 2, y));
    QCOMPARE(w->Selected(), 3);
    QTest::mouseClick(w->paintBox, Qt::LeftButton, {}, QPoint(2, y));
    QCOMPARE(w->Selected(), 1);
    // The upper half selects nothing.
    QTest::mouseClick(w->paintBox, Qt::LeftButton, {}, QPoint(w->paintBox->width() - 60, 25));
    QCOMPARE(w->Selected(), 1);
    // The selected name in bold.
    const Picture pic = w->Geometry(w->paintBox->width(), w->paintBox->height());
    QVERIFY(FindText(pic, "Escenario1")->Bold);
    QVERIFY(!FindText(pic, "Escenario3")->Bold);

    QTest::mouseDClick(w->paintBox, Qt::LeftButton, {}, QPoint(60, y));
    QVERIFY(w->LockMark(1));
    QVERIFY(w->lockButton->isChecked());
    QTest::mouseClick(w->paintBox, Qt::LeftButton, {}, QPoint(w->paintBox->width() - 60, y));
    QVERIFY(!w->lockButton->isChecked());
    QTest::mouseDClick(w->paintBox, Qt::LeftButton, {}, QPoint(60, y));
    QVERIFY(!w->LockMark(1));
    // Marks hold nothing: the selected weight still moves, the rest shared.
    w->weightSlider->setValue(50);
    QVERIFY(WeightsAre(Form().St(), {50, 50.0 / 3, 100.0 / 3}));
  }

  void shortNames() {
    Voices({1, 1, 2});
    auto* w = Open<BalanceOfPowerWindow>(WinId::BalanceOfPower);
    QVERIFY(w);
    emit w->scenarioCombo->activated(1);
    w->shortNamesAction->trigger();
    const Picture pic = w->Geometry(w->paintBox->width(), w->paintBox->height());
    QVERIFY(FindText(pic, "V2") && FindText(pic, "V2")->Bold);
    QVERIFY(FindText(pic, "V1") && !FindText(pic, "V1")->Bold);
    QVERIFY(!FindText(pic, "Escenario2"));
    w->shortNamesAction->trigger();
    QVERIFY(FindText(w->Geometry(w->paintBox->width(), w->paintBox->height()), "Escenario2"));
  }

  void comparisonFromItsCommand() {
    Store& st = Voices({1, 1, 2});
    st.Scenarios[3].Active = false;
    Compute(st, -1, -1);
    st.CompLeft = 1;
    st.CompRight = 2;
    MainWindow& f = Form();
    QAction* command = f.Windows().Action(WinId::ScenComparison);
    QVERIFY(command && command->isEnabled());
    QVERIFY(!command->associatedObjects().isEmpty());
    auto* w = Open<ScenarioComparisonWindow>(WinId::ScenComparison);
    QVERIFY(w && w->isVisible());
    QCOMPARE(w->objectName(), QStringLiteral("TFGDSSComp"));
    QCOMPARE(w->windowTitle(), txt::kComparisonCaption);
    QCOMPARE(w->size(), QSize(538, 496));
    // The command shows it; it never hides it.
    command->trigger();
    QVERIFY(w->isVisible());
    QVERIFY(f.Windows().WindowOpen(WinId::ScenComparison));
    QVERIFY(VisibleInPopup(w->popupMenu, QStringLiteral("Copiar")));
    QVERIFY(!VisibleInPopup(w->popupMenu, QStringLiteral("Nombres cortos")));
    QCOMPARE(w->copyAction->shortcut(), QKeySequence(QStringLiteral("Ctrl+C")));

    // Every scenario, the inactive one too; the stored pair selected.
    QCOMPARE(Items(w->leftCombo), (QStringList{"Escenario1", "Escenario2", "Escenario3"}));
    QCOMPARE(Items(w->rightCombo), Items(w->leftCombo));
    QCOMPARE(w->leftCombo->currentIndex(), 0);
    QCOMPARE(w->rightCombo->currentIndex(), 1);
    // The lists stand where they are placed: left by its width, right from
    // the window's right edge.
    QCOMPARE(w->leftCombo->x(), w->leftCombo->width() / 2 > 90 ? 1 : 91 - w->leftCombo->width() / 2);
    QCOMPARE(w->rightCombo->x(), w->width() - 163);

    // Picking the inactive scenario stores its id.
    emit w->rightCombo->activated(2);
    QCOMPARE(st.CompRight, 3);
    QCOMPARE(st.CompLeft, 1);
    QVERIFY(!f.Sess().IsSaved);
    QVERIFY(f.windowTitle().endsWith(QStringLiteral("(no guardado)")));
    f.undo();
    QCOMPARE(st.CompRight, 2);
    QCOMPARE(w->rightCombo->currentIndex(), 1);

    // "Todos escenarios": the lists rest; the active scenarios' names show.
    QTest::mouseClick(w->modeTabs, Qt::LeftButton, {}, w->modeTabs->tabRect(1).center());
    QVERIFY(!w->PairMode());
    QVERIFY(!w->leftCombo->isEnabled());
    QVERIFY(!w->rightCombo->isEnabled());
    const Picture all = w->Geometry(w->paintBox->width(), w->paintBox->height());
    QVERIFY(FindText(all, "Escenario1") && FindText(all, "Escenario2"));
    QVERIFY(!FindText(all, "Escenario3"));
    QTest::mouseClick(w->modeTabs, Qt::LeftButton, {}, w->modeTabs->tabRect(0).center());
    QVERIFY(w->PairMode());
    QVERIFY(w->leftCombo->isEnabled());

    // A weight moved on the balance refreshes the open comparison too.
    auto* balance = Open<BalanceOfPowerWindow>(WinId::BalanceOfPower);
    QVERIFY(balance);
    st.Scenarios[3].Name = "Tercero";
    balance->weightSlider->setValue(balance->weightSlider->value() == 30 ? 60 : 30);
    QCOMPARE(w->leftCombo->itemText(2), QStringLiteral("Tercero"));
    w->close();
    QVERIFY(!f.Windows().WindowOpen(WinId::ScenComparison));
  }
};

QTEST_MAIN(ScenariosWindowTest)
#include "scenarios_window_test.moc"
