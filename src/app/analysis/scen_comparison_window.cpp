/*
 * Drives the scenario comparison window: two scenario lists in a fixed-height strip on top, the
 * picture in the middle, and a two-tab bar at the bottom that chooses between the pair picture and
 * the all-scenarios picture. Refresh fills both lists from the store with signals blocked and
 * selects the stored pair. A pick in either list goes, with the other list's current item, to
 * storePair, which hands it to ApplyChange and repaints. The tab handler sets pairMode_, which
 * Geometry passes on to ComparisonGeometry, and enables the lists only in pair mode. On every
 * resize the lists are placed again.
 */
#include "analysis/scen_comparison_window.h"

#include <QComboBox>
#include <QMenu>
#include <QSignalBlocker>
#include <QTabBar>
#include <QVBoxLayout>

#include "engine/scenario_balance.h"
#include "files/settings_file.h"
#include "analysis/analysis_texts.h"

namespace orv {

namespace {
constexpr int kListWidth = 145;
constexpr int kTopHeight = 30;
// The window's size slot among the saved layouts.
constexpr int kLayoutSlot = 12;
}  // namespace

ScenarioComparisonWindow::ScenarioComparisonWindow(const Store& st, QWidget* mainWindow)
    : PictureWindow(st, mainWindow, txt::kComparisonCaption, DefaultSlotWidth(kLayoutSlot),
                    DefaultSlotHeight(kLayoutSlot)) {
  setObjectName(QStringLiteral("TFGDSSComp"));
  paintBox->setObjectName(QStringLiteral("PBComp"));
  // Its popup holds "Copiar" alone: the names are always full, nothing to locate.
  shortNamesAction->setVisible(false);
  locateMenu->menuAction()->setVisible(false);

  top_ = new QWidget(this);
  top_->setObjectName(QStringLiteral("PanelTop"));
  top_->setFixedHeight(kTopHeight);
  leftCombo = new QComboBox(top_);
  leftCombo->setObjectName(QStringLiteral("CBLeft"));
  rightCombo = new QComboBox(top_);
  rightCombo->setObjectName(QStringLiteral("CBRight"));
  // Both lists get the same width and the y of 4; the x set here is replaced below, and placeLists
  // keeps each list's y when it moves them.
  for (QComboBox* cb : {leftCombo, rightCombo}) {
    cb->setFixedWidth(kListWidth);
    cb->move(0, 4);
  }
  // activated: the user's pick only, never the lists being filled.
  connect(leftCombo, &QComboBox::activated, this, &ScenarioComparisonWindow::chooseLeft);
  connect(rightCombo, &QComboBox::activated, this, &ScenarioComparisonWindow::chooseRight);

  modeTabs = new QTabBar(this);
  modeTabs->setObjectName(QStringLiteral("TabComp"));
  modeTabs->setShape(QTabBar::RoundedSouth);
  modeTabs->setExpanding(false);
  modeTabs->setDrawBase(false);
  modeTabs->setStyleSheet(QStringLiteral(
      "QTabBar::tab { background: palette(button); padding: 3px 8px; border: 1px solid "
      "palette(mid); } QTabBar::tab:selected { background: white; }"));
  modeTabs->addTab(QStringLiteral("Par a Par"));
  modeTabs->addTab(QStringLiteral("Todos escenarios"));
  // Tab 0 matches pairMode_'s initial true, and the index is set before the connect, so
  // showModeTab does not run here.
  modeTabs->setCurrentIndex(0);
  connect(modeTabs, &QTabBar::currentChanged, this, &ScenarioComparisonWindow::showModeTab);

  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(0);
  box->addWidget(top_);
  box->addWidget(paintBox, 1);
  box->addWidget(modeTabs);
  // Where the lists stand before the first show.
  leftCombo->move(19, 4);
  // 19 is the x placeLists works out for a 145-wide list (91 - 72); the right list sits 163 from
  // the window's right edge, as after every resize.
  rightCombo->move(width() - 163, 4);
}

// Rebuilt for each paint size from the store and the current mode; metrics_ holds the measures for
// the paint box's font across calls.
Picture ScenarioComparisonWindow::Geometry(int width, int height) const {
  return ComparisonGeometry(St(), pairMode_, metrics_.For(paintBox->font()), width, height);
}

void ScenarioComparisonWindow::Refresh() {
  const Store& st = St();
  for (QComboBox* cb : {leftCombo, rightCombo}) {
    const QSignalBlocker block(cb);
    cb->clear();
    // Every scenario in id order, inactive ones too: item i is scenario i + 1.
    for (int s = 1; s <= st.Ns && s <= kMaxScenarios; ++s)
      cb->addItem(QString::fromStdString(st.Scenarios[static_cast<std::size_t>(s)].Name));
  }
  {
    const QSignalBlocker left(leftCombo), right(rightCombo);
    // A stored id beyond the filled items selects nothing (-1), and so does an id of 0.
    leftCombo->setCurrentIndex(st.CompLeft - 1 < leftCombo->count() ? st.CompLeft - 1 : -1);
    rightCombo->setCurrentIndex(st.CompRight - 1 < rightCombo->count() ? st.CompRight - 1 : -1);
  }
  paintBox->update();
}

void ScenarioComparisonWindow::storePair(int left, int right) {
  // An empty list selects nothing: nothing to store.
  if (left < 1 || right < 1) return;
  if (ApplyChange)
    ApplyChange(txt::kComparisonCaption,
                [left, right](Store& st) { return SetComparedScenarios(st, left, right); });
  paintBox->update();
}

void ScenarioComparisonWindow::chooseLeft(int index) {
  // A direct call, as from the tests, may pass an index the list does not show yet, so the list is
  // moved to it first. Item i is scenario i + 1, so an empty right list gives 0 and storePair
  // stops.
  if (leftCombo->currentIndex() != index) leftCombo->setCurrentIndex(index);
  storePair(index + 1, rightCombo->currentIndex() + 1);
}

void ScenarioComparisonWindow::chooseRight(int index) {
  if (rightCombo->currentIndex() != index) rightCombo->setCurrentIndex(index);
  storePair(leftCombo->currentIndex() + 1, index + 1);
}

void ScenarioComparisonWindow::showModeTab(int index) {
  if (modeTabs->currentIndex() != index) modeTabs->setCurrentIndex(index);  // signals back here
  // Tab 0 is "Par a Par"; any other index draws every active scenario and disables both lists.
  pairMode_ = index == 0;
  leftCombo->setEnabled(pairMode_);
  rightCombo->setEnabled(pairMode_);
  paintBox->update();
}

void ScenarioComparisonWindow::placeLists() {
  const int half = leftCombo->width() / 2;
  // For the 145-wide list half is 72, so xLeft is 91 - 72 = 19; a list wider than 180 starts at 1.
  const int xLeft = half > 90 ? 1 : 91 - half;
  // The drawing area is as wide as the window.
  int xRight = width() - 163;
  // Never over the left list.
  if (xRight < xLeft + leftCombo->width()) xRight = xLeft + leftCombo->width() + 1;
  // Only x changes. Example: a window 300 wide gives xRight 137, below 19 + 145, so the right list
  // moves to 165 and runs past the window's edge.
  leftCombo->move(xLeft, leftCombo->y());
  rightCombo->move(xRight, rightCombo->y());
}

void ScenarioComparisonWindow::resizeEvent(QResizeEvent* e) {
  PictureWindow::resizeEvent(e);
  placeLists();
  paintBox->update();
}

}  // namespace orv
