/*
 * Shows the scenarios' weights as bars, with a panel below: a 0..100 track bar, a scenario combo,
 * a lock button and three push buttons. Each handler reads BalanceScenarios from the store again,
 * changes that working list with MoveBalanceWeight or EqualBalanceWeights, and writeBack hands
 * WriteBackBalance to ApplyChange, tagged with the track bar's current gesture. selected_ is the
 * 1-based position of the chosen bar and is clamped against the fresh list before use. locks_
 * holds a mark per position, flipped by a double click and only shown. Every setting the window
 * makes on its own widgets is done under a QSignalBlocker, so it never runs a handler again.
 */
#include "analysis/balance_window.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QToolButton>
#include <QToolTip>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

#include "views/gesture.h"
#include "views/picture_replay.h"
#include "views/sensitivity_geometry.h"
#include "analysis/analysis_texts.h"

namespace orv {

namespace {
constexpr int kPanelHeight = 76;

// The padlock of the walking weights' lock button.
QIcon LockIcon() {
  // The padlock is drawn as a 16 by 16 picture, replayed onto a white pixmap and turned into an
  // icon.
  Picture pic;
  pic.Width = pic.Height = 16;
  AddLockPicture(pic, 0, 0);
  QPixmap pm(16, 16);
  pm.fill(Qt::white);
  QPainter p(&pm);
  ReplayPicture(p, pic);
  return QIcon(pm);
}
}  // namespace

BalanceOfPowerWindow::BalanceOfPowerWindow(const Store& st, QWidget* mainWindow)
    : PictureWindow(st, mainWindow, txt::kBalanceCaption, 477, 262) {
  setObjectName(QStringLiteral("TFGDSSBOP"));
  paintBox->setObjectName(QStringLiteral("PBBOP"));
  // "Copiar" and "Nombres cortos"; there is no action to locate.
  locateMenu->menuAction()->setVisible(false);
  // The filter sees the drawing area's mouse presses, double clicks and releases before the base
  // class does.
  paintBox->installEventFilter(this);

  auto* panel = new QWidget(this);
  panel->setObjectName(QStringLiteral("PanelBOP"));
  panel->setFixedHeight(kPanelHeight);
  weightSlider = new QSlider(Qt::Horizontal, panel);
  weightSlider->setObjectName(QStringLiteral("TrackBOP"));
  weightSlider->setRange(0, 100);
  weightSlider->setPageStep(5);
  weightSlider->setTickInterval(10);
  weightSlider->setTickPosition(QSlider::TicksBelow);
  scenarioCombo = new QComboBox(panel);
  scenarioCombo->setObjectName(QStringLiteral("CBScens"));
  scenarioCombo->setMinimumWidth(140);
  lockButton = new QToolButton(panel);
  lockButton->setObjectName(QStringLiteral("SBLock"));
  lockButton->setCheckable(true);
  lockButton->setIcon(LockIcon());
  lockButton->setToolTip(QStringLiteral("Bloquee peso del criterio actual"));
  // Nothing in this file enables the lock, "Actualizar" or "Reset" buttons. The lock button only
  // reflects the mark of the selected position.
  lockButton->setEnabled(false);
  updateButton = new QPushButton(QStringLiteral("Actualizar"), panel);
  updateButton->setObjectName(QStringLiteral("BtUpdate"));
  updateButton->setEnabled(false);
  resetButton = new QPushButton(QStringLiteral("Reset"), panel);
  resetButton->setObjectName(QStringLiteral("BtReset"));
  resetButton->setEnabled(false);
  equalButton = new QPushButton(QStringLiteral("Igualar"), panel);
  equalButton->setObjectName(QStringLiteral("BtEqual"));

  auto* rows = new QVBoxLayout(panel);
  rows->setContentsMargins(6, 2, 6, 4);
  rows->setSpacing(2);
  rows->addWidget(weightSlider);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(scenarioCombo, 1);
  buttons->addWidget(lockButton);
  buttons->addWidget(updateButton);
  buttons->addWidget(resetButton);
  buttons->addWidget(equalButton);
  rows->addLayout(buttons);

  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(0);
  box->addWidget(paintBox, 1);
  box->addWidget(panel);

  // valueChanged comes from drags, keys and page clicks alike; the window's
  // own settings of the track bar block it.
  connect(weightSlider, &QSlider::valueChanged, this, &BalanceOfPowerWindow::moveWeight);
  // The tracker's Current() value goes to ApplyChange with each write-back, which ties the moves
  // of one gesture together.
  sliderGesture = new GestureTracker(weightSlider);
  connect(weightSlider, &QSlider::sliderMoved, this, [this] { showPositionTip(); });
  connect(scenarioCombo, &QComboBox::activated, this, &BalanceOfPowerWindow::chooseScenario);
  connect(equalButton, &QPushButton::clicked, this, &BalanceOfPowerWindow::equalizeWeights);
  // "Nombres cortos" checks itself and repaints (the base's popup item).
}

bool BalanceOfPowerWindow::LockMark(int pos) const {
  // locks_ has kMaxScenarios + 1 slots and slot 0 is never used, so position 0 and any position
  // out of range read as unmarked.
  return pos >= 1 && pos <= kMaxScenarios && locks_[static_cast<std::size_t>(pos)];
}

Picture BalanceOfPowerWindow::Geometry(int width, int height) const {
  // Read afresh: the bars always show the stored weights.
  const BalanceList list = BalanceScenarios(St());
  return BalanceGeometry(St(), list, {selected_, ShortNames()}, metrics_.For(paintBox->font()), width,
                         height);
}

void BalanceOfPowerWindow::showPosition(const BalanceList& list) {
  const QSignalBlocker block(weightSlider);
  const int n = list.Count();
  // When n > 0, callers have already clamped selected_ into 1..n, so selected_ - 1 is a valid
  // index. An empty list puts the thumb at 0.
  weightSlider->setValue(n ? BalancePercent(list.Weights[static_cast<std::size_t>(selected_ - 1)])
                       : 0);
}

void BalanceOfPowerWindow::Refresh() {
  const BalanceList list = BalanceScenarios(St());
  const int n = list.Count();
  // The clamp keeps the selection valid after scenarios have been removed or turned off.
  selected_ = ClampBalancePosition(selected_, list);
  {
    const QSignalBlocker block(scenarioCombo);
    scenarioCombo->clear();
    for (int s : list.Scens)
      scenarioCombo->addItem(QString::fromStdString(St().Scenarios[static_cast<std::size_t>(s)].Name));
    // Index -1 leaves the combo with no selection when nothing is listed.
    scenarioCombo->setCurrentIndex(n ? selected_ - 1 : -1);
  }
  showPosition(list);
  // Nothing listed: nothing to move or make equal.
  weightSlider->setEnabled(n > 0);
  scenarioCombo->setEnabled(n > 0);
  equalButton->setEnabled(n > 0);
  lockButton->setChecked(LockMark(selected_));
  paintBox->update();
}

void BalanceOfPowerWindow::writeBack(const BalanceList& list) {
  // Without ApplyChange, changed stays false and the Refresh below puts the track bar back, so a
  // move leaves no trace.
  const bool changed =
      ApplyChange && ApplyChange(txt::kBalanceCaption,
                                 [list](Store& st) { return WriteBackBalance(st, list); },
                                 sliderGesture->Current());
  // A change comes back through RedrawWins; otherwise the track bar goes back
  // to the stored share here.
  if (!changed) Refresh();
}

void BalanceOfPowerWindow::moveWeight(int position) {
  BalanceList list = BalanceScenarios(St());
  selected_ = ClampBalancePosition(selected_, list);
  // MoveBalanceWeight changes list in place. It can settle on a position other than the one asked
  // for, and in that case the thumb is set there without emitting a new move.
  const BalanceMove move = MoveBalanceWeight(list, selected_, position);
  if (!move.Moved) return;
  if (move.Position != position) {
    const QSignalBlocker block(weightSlider);
    weightSlider->setValue(move.Position);
  }
  writeBack(list);
}

void BalanceOfPowerWindow::equalizeWeights() {
  // An empty list gives nothing to equalize and nothing to write.
  BalanceList list = BalanceScenarios(St());
  if (!list.Count()) return;
  EqualBalanceWeights(list);
  writeBack(list);
}

void BalanceOfPowerWindow::chooseScenario(int index) {
  const BalanceList list = BalanceScenarios(St());
  // The index is checked against a fresh list because tests call this handler directly.
  if (index < 0 || index >= list.Count()) return;
  if (scenarioCombo->currentIndex() != index) {
    const QSignalBlocker block(scenarioCombo);
    scenarioCombo->setCurrentIndex(index);
  }
  // Choosing a scenario changes only this window's view: the store is not written.
  selected_ = index + 1;
  showPosition(list);
  lockButton->setChecked(LockMark(selected_));
  paintBox->update();
}

void BalanceOfPowerWindow::pictureClicked(int x, int y, bool doubleClick) {
  const BalanceList list = BalanceScenarios(St());
  // BalanceBarAt uses the same metrics and size as the drawing. It returns a 1-based position, or
  // 0 off the bars.
  const int p = BalanceBarAt(list.Count(), metrics_.For(paintBox->font()), paintBox->width(), paintBox->height(),
                             x, y);
  if (!p) return;
  selected_ = p;
  {
    const QSignalBlocker block(scenarioCombo);
    scenarioCombo->setCurrentIndex(p - 1);
  }
  showPosition(list);
  // The marks are shown, not obeyed: a move still shares the rest among all.
  if (doubleClick) locks_[static_cast<std::size_t>(p)] = !locks_[static_cast<std::size_t>(p)];
  lockButton->setChecked(LockMark(p));
  paintBox->update();
}

bool BalanceOfPowerWindow::eventFilter(QObject* watched, QEvent* e) {
  if (watched == paintBox) {
    // The cast comes before the type check, but me is used only in the mouse cases.
    const auto* me = static_cast<QMouseEvent*>(e);
    switch (e->type()) {
      // Qt sends press, release, double click and release for a double click. The first pair makes
      // a single click, and the flag reset here clears any earlier state.
      case QEvent::MouseButtonPress:
        doubleClick_ = false;
        break;
      case QEvent::MouseButtonDblClick:
        // The second press of a double click: its release is the same click.
        if (me->button() == Qt::LeftButton) {
          doubleClick_ = true;
          pictureClicked(me->position().toPoint().x(), me->position().toPoint().y(), true);
        }
        break;
      case QEvent::MouseButtonRelease:
        if (me->button() == Qt::LeftButton && !doubleClick_)
          pictureClicked(me->position().toPoint().x(), me->position().toPoint().y(), false);
        doubleClick_ = false;
        break;
      default:
        break;
    }
  }
  // Events go on to the base filter unchanged; nothing is swallowed here.
  return PictureWindow::eventFilter(watched, e);
}

void BalanceOfPowerWindow::showPositionTip() {
  // The position under the thumb while it moves.
  QStyleOptionSlider opt;
  opt.initFrom(weightSlider);
  opt.orientation = Qt::Horizontal;
  opt.minimum = weightSlider->minimum();
  opt.maximum = weightSlider->maximum();
  opt.sliderPosition = weightSlider->sliderPosition();
  opt.sliderValue = weightSlider->value();
  opt.tickPosition = weightSlider->tickPosition();
  const QRect handle =
      weightSlider->style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, weightSlider);
  // sliderPosition is the position being dragged to, which the tip shows during the drag.
  QToolTip::showText(weightSlider->mapToGlobal(handle.bottomLeft()),
                     QString::number(weightSlider->sliderPosition()), weightSlider);
}

}  // namespace orv
