/*
 * Builds a walking-weights window: a paint area above a percent slider, a dimension combo, a lock
 * button and buttons to update, sort, equalize and reset. A slider change passes the selected
 * dimension and position to WalkStep for the current scenario. If weights moved, WeightsMoved
 * syncs the controls and either asks the main window to repaint all views or repaints this one.
 * Sync clamps the selected dimension and sets the combo, slider, lock and update button from the
 * store, with signals blocked so that no handler runs. Picture clicks select a dimension, and
 * double clicks toggle its lock. "Actualizar" writes the criteria weights through ApplyChange when
 * the main window has set it.
 */
#include "views/walking_weights_window.h"
#include "views/qt_convert.h"
#include "views/view_texts.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>


namespace orv {

namespace {

// The lock picture is replayed onto a white 16x16 pixmap, which becomes the lock button's icon.
QIcon LockIcon() {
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

WalkingWeightsWindow::WalkingWeightsWindow(Store& st, QWidget* mainWindow)
    : PictureWindow(st, mainWindow, txt::kWalkingWeightsCaption, 544, 386), st_(st) {
  setObjectName(QStringLiteral("TFWWeights"));
  setObjectName(QStringLiteral("FWWeights"));
  paintBox->setObjectName(QStringLiteral("PBWW"));
  paintBox->installEventFilter(this);

  // The popup: "Copiar" and "Nombres cortos" for actions and criteria apart;
  // nothing to locate here.
  popupMenu->removeAction(shortNamesAction);
  // The base menu's short-names item and locate submenu are removed. A submenu with separate
  // checkable items for actions and criteria takes their place.
  popupMenu->removeAction(locateMenu->menuAction());
  QMenu* names = popupMenu->addMenu(QStringLiteral("Nombres cortos"));
  shortActionsAction = names->addAction(QStringLiteral("Alternativas"));
  shortCriteriaAction = names->addAction(QStringLiteral("Criterios"));
  for (QAction* a : {shortActionsAction, shortCriteriaAction}) {
    // Each item toggles its own check, and the repaint then reads it through ViewState.
    a->setCheckable(true);
    // The item checks itself when clicked.
    connect(a, &QAction::triggered, paintBox, qOverload<>(&QWidget::update));
  }

  weightSlider = new QSlider(Qt::Horizontal, this);
  weightSlider->setObjectName(QStringLiteral("TrackWW"));
  weightSlider->setRange(0, 100);
  // The range is 0 to 100, so a page step moves the weight five points. For example, a click right
  // of the handle at 40 sets 45.
  weightSlider->setPageStep(5);
  weightSlider->setTickInterval(10);
  weightSlider->setTickPosition(QSlider::TicksBelow);
  // Runs for drags, arrow keys and page steps. Sync blocks the slider while it writes the stored
  // position, so the store is not walked again.
  connect(weightSlider, &QSlider::valueChanged, this, &WalkingWeightsWindow::moveWeight);
  connect(weightSlider, &QSlider::sliderMoved, this, [this](int pos) {
    // The position shown under the handle while it is dragged.
    QStyleOptionSlider opt;
    opt.initFrom(weightSlider);
    opt.orientation = Qt::Horizontal;
    opt.minimum = weightSlider->minimum();
    opt.maximum = weightSlider->maximum();
    opt.sliderPosition = pos;
    QRect handle =
        weightSlider->style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, weightSlider);
    QToolTip::showText(weightSlider->mapToGlobal(QPoint(handle.center().x(), weightSlider->height())),
                       QString::number(pos), weightSlider);
  });

  dimensionCombo = new QComboBox(this);
  dimensionCombo->setObjectName(QStringLiteral("CBDims"));
  dimensionCombo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  connect(dimensionCombo, &QComboBox::activated, this, &WalkingWeightsWindow::chooseDimension);

  lockButton = new QToolButton(this);
  lockButton->setObjectName(QStringLiteral("SBLock"));
  lockButton->setCheckable(true);
  lockButton->setIcon(LockIcon());
  lockButton->setToolTip(QStringLiteral("Bloquee peso del criterio actual"));
  connect(lockButton, &QToolButton::clicked, this, &WalkingWeightsWindow::toggleLock);

  auto button = [this](const char* caption, const char* name, void (WalkingWeightsWindow::*click)()) {
    auto* b = new QPushButton(QString::fromUtf8(caption), this);
    b->setObjectName(QString::fromUtf8(name));
    // Without autoDefault, Enter pressed in the window triggers none of these buttons.
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, click);
    return b;
  };
  updateButton = button("Actualizar", "BtnUpdate", &WalkingWeightsWindow::updateWeights);
  sortButton = button("Mejor al peor", "BtnSort", &WalkingWeightsWindow::sortCriteria);
  equalButton = button("Igualar", "BtnEqual", &WalkingWeightsWindow::equalizeWeights);
  resetButton = button("Reset", "BtnReset", &WalkingWeightsWindow::resetWeights);

  auto* row = new QHBoxLayout;
  row->addWidget(dimensionCombo, 1);
  row->addWidget(lockButton);
  for (QPushButton* b : {updateButton, sortButton, equalButton, resetButton}) row->addWidget(b);
  auto* panel = new QVBoxLayout;
  panel->setContentsMargins(6, 4, 6, 4);
  panel->addWidget(weightSlider);
  panel->addLayout(row);
  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(0);
  box->addWidget(paintBox, 1);
  box->addLayout(panel);

  // Sync runs last, because it needs every control built above.
  Sync();
}

WalkViewState WalkingWeightsWindow::ViewState() const {
  return {state_.Dim, shortActionsAction->isChecked(), shortCriteriaAction->isChecked()};
}

Picture WalkingWeightsWindow::Geometry(int width, int height) const {
  // Unlike the panel, the picture is given the current scenario directly, together with the
  // selection and name options.
  return WalkGeometry(st_, CurrentScenario(st_), ViewState(), metrics_.For(paintBox->font()),
                      width, height);
}

void WalkingWeightsWindow::Sync() {
  // A stored or clicked dimension beyond the list takes the last one.
  state_.Dim = std::max(1, ClampDim(st_, state_.Dim));
  const int s = CurrentScenario(st_);
  {
    QSignalBlocker block(dimensionCombo);
    // Rebuilds the combo only when the count or a name differs. For example, a renamed dimension
    // makes it refill.
    bool same = dimensionCombo->count() == st_.NDims;
    for (int j = 1; same && j <= st_.NDims; ++j)
      same = dimensionCombo->itemText(j - 1) == Q(st_.DimName[j]);
    if (!same) {
      dimensionCombo->clear();
      for (int j = 1; j <= st_.NDims; ++j) dimensionCombo->addItem(Q(st_.DimName[j]));
    }
    // Row j-1 holds dimension j. Index -1 leaves the combo empty when the problem has no
    // dimensions.
    dimensionCombo->setCurrentIndex(st_.NDims > 0 ? state_.Dim - 1 : -1);
  }
  {
    QSignalBlocker block(weightSlider);
    // WalkTrackPos maps the working weight of the selected dimension in scenario s to a slider
    // position.
    weightSlider->setValue(WalkTrackPos(st_, s, state_.Dim));
  }
  {
    QSignalBlocker block(lockButton);
    auto k = static_cast<std::size_t>(state_.Dim);
    // DimLocked is indexed by dimension number from 1. Indexes outside the vector read as
    // unlocked.
    lockButton->setChecked(st_.NDims > 0 && k < st_.DimLocked.size() && st_.DimLocked[k]);
  }
  // "Todos" has no criteria weights of its own to write into.
  updateButton->setEnabled(s != 0 && st_.NDims > 0);
}

void WalkingWeightsWindow::Refresh() {
  Sync();
  paintBox->update();
}

void WalkingWeightsWindow::WeightsMoved() {
  Sync();
  // RedrawViews also repaints this window. Without it, only the paint area is updated.
  if (RedrawViews)
    RedrawViews();
  else
    paintBox->update();
}

void WalkingWeightsWindow::moveWeight(int pos) {
  // An Unchanged outcome means the store did not move, so there is nothing to sync or redraw.
  if (WalkStep(st_, CurrentScenario(st_), state_.Dim, pos) == WalkOutcome::Unchanged) return;
  WeightsMoved();
}

void WalkingWeightsWindow::chooseDimension(int index) {
  // The index is stored unclamped; the Sync in Refresh clamps it to the list.
  state_.Dim = index + 1;
  Refresh();
}

void WalkingWeightsWindow::toggleLock() {
  auto k = static_cast<std::size_t>(ClampDim(st_, state_.Dim));
  // Only an index within DimLocked is written. Refresh reads the lock back from the store, so the
  // button shows what was actually stored.
  if (k >= 1 && k < st_.DimLocked.size()) st_.DimLocked[k] = lockButton->isChecked();
  Refresh();
}

void WalkingWeightsWindow::pictureClicked(QPoint at, bool doubleClick) {
  // Returns 0 when the point hits no dimension. Otherwise it returns the dimension under the
  // click.
  int j = WalkDimAt(st_, metrics_.For(paintBox->font()), paintBox->width(), paintBox->height(), at.x(), at.y());
  if (j == 0) return;
  state_.Dim = j;
  Sync();  // clamps a click right of the last bar
  // The double click's release toggles the lock of the dimension selected by its first click. The
  // second Sync updates the lock button.
  if (doubleClick) {
    auto k = static_cast<std::size_t>(state_.Dim);
    if (k < st_.DimLocked.size()) st_.DimLocked[k] = !st_.DimLocked[k];
    Sync();
  }
  paintBox->update();
}

void WalkingWeightsWindow::equalizeWeights() {
  WalkEqualize(st_, CurrentScenario(st_));
  WeightsMoved();
  // Equalizing also calls RedrawTable, which redraws the criteria columns and the status bar.
  if (RedrawTable) RedrawTable();
}

void WalkingWeightsWindow::resetWeights() {
  WalkReset(st_);
  WeightsMoved();
}

void WalkingWeightsWindow::sortCriteria() {
  // Only this picture is repainted after the sort. Sync and the other views are not involved.
  WalkSortRef(st_);
  paintBox->update();
}

void WalkingWeightsWindow::updateWeights() {
  const int s = CurrentScenario(st_);
  auto update = [s](Store& st) {
    // Yields a Weights change for scenario s when WalkUpdateCriteria reports a write. Otherwise it
    // yields an empty Change, which tests false below.
    return WalkUpdateCriteria(st, s) ? Change{ChangeKind::Weights, 0, s} : Change{};
  };
  // Without the main window (a test of the view alone) the weights are
  // written and recomputed here.
  if (ApplyChange) {
    ApplyChange(QStringLiteral("pesos de Walking Weights"), update);
    return;
  }
  // Without ApplyChange, the change is applied here, followed by the table redraw and the refresh.
  if (!update(st_)) return;
  if (RedrawTable) RedrawTable();
  Refresh();
}

void WalkingWeightsWindow::toggleShortActionNames() {
  shortActionsAction->toggle();
  paintBox->update();
}

void WalkingWeightsWindow::toggleShortCriterionNames() {
  shortCriteriaAction->toggle();
  paintBox->update();
}

bool WalkingWeightsWindow::eventFilter(QObject* watched, QEvent* e) {
  if (watched == paintBox) {
    if (e->type() == QEvent::MouseButtonDblClick) {
      // Remembers whether the double click used the left button. It is read and cleared at the
      // release that follows, so only that release counts as double.
      doubleClick_ = static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton;
    } else if (e->type() == QEvent::MouseButtonRelease) {
      auto* m = static_cast<QMouseEvent*>(e);
      bool dbl = doubleClick_;
      doubleClick_ = false;
      // Only left-button releases select or toggle. Other buttons are passed on untouched.
      if (m->button() == Qt::LeftButton) pictureClicked(m->position().toPoint(), dbl);
    }
  }
  // The base filter still sees these mouse events, for example to open the popup menu.
  return PictureWindow::eventFilter(watched, e);
}

}  // namespace orv
