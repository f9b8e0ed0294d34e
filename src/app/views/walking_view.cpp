/*
 * Builds a walking-weights window: a paint area above a slider (0 to 100), a dimension combo, a
 * lock button and four buttons. Slider changes go to WalkStep for the selected dimension of the
 * current scenario. When weights moved, WeightsMoved syncs the controls and asks the main window
 * to repaint every view through RedrawViews. Sync clamps the selected dimension and sets the
 * combo, slider and lock from the store, each with its signals blocked so that no handler runs.
 * Left clicks on the picture select a dimension, and a double click toggles its lock. Writing the
 * criteria weights goes through ApplyChange when the main window has set it.
 */
#include "views/walking_view.h"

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

// Draws the lock picture into a white 16x16 pixmap through the same replay the views use, to serve
// as the lock button's icon.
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

TFWWeights::TFWWeights(Store& st, QWidget* mainWindow)
    : TFPicture(st, mainWindow, QStringLiteral("Walking Weights"), 544, 386), st_(st) {
  setObjectName(QStringLiteral("FWWeights"));
  PB->setObjectName(QStringLiteral("PBWW"));
  PB->installEventFilter(this);

  // The popup: "Copiar" and "Nombres cortos" for actions and criteria apart;
  // nothing to locate here.
  PopupMenu->removeAction(Shortnames);
  PopupMenu->removeAction(Locate1->menuAction());
  QMenu* names = PopupMenu->addMenu(QStringLiteral("Nombres cortos"));
  Actions1 = names->addAction(QStringLiteral("Alternativas"));
  Criteria1 = names->addAction(QStringLiteral("Criterios"));
  for (QAction* a : {Actions1, Criteria1}) {
    a->setCheckable(true);
    // The item checks itself when clicked.
    connect(a, &QAction::triggered, PB, qOverload<>(&QWidget::update));
  }

  TrackWW = new QSlider(Qt::Horizontal, this);
  TrackWW->setObjectName(QStringLiteral("TrackWW"));
  TrackWW->setRange(0, 100);
  // The slider works in percent. A page step of 5 means a click in the groove moves the weight
  // five points.
  TrackWW->setPageStep(5);
  TrackWW->setTickInterval(10);
  TrackWW->setTickPosition(QSlider::TicksBelow);
  // valueChanged fires for drags, keys and page steps alike. Sync blocks it when it sets the
  // position from the store, so only user moves reach WalkStep.
  connect(TrackWW, &QSlider::valueChanged, this, &TFWWeights::TrackWWChange);
  connect(TrackWW, &QSlider::sliderMoved, this, [this](int pos) {
    // The position shown under the handle while it is dragged.
    QStyleOptionSlider opt;
    opt.initFrom(TrackWW);
    opt.orientation = Qt::Horizontal;
    opt.minimum = TrackWW->minimum();
    opt.maximum = TrackWW->maximum();
    opt.sliderPosition = pos;
    // The handle rectangle is computed for the dragged position pos, and the tooltip is placed
    // under its centre.
    QRect handle =
        TrackWW->style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, TrackWW);
    QToolTip::showText(TrackWW->mapToGlobal(QPoint(handle.center().x(), TrackWW->height())),
                       QString::number(pos), TrackWW);
  });

  CBDims = new QComboBox(this);
  CBDims->setObjectName(QStringLiteral("CBDims"));
  CBDims->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  connect(CBDims, &QComboBox::activated, this, &TFWWeights::CBDimsChange);

  SBLock = new QToolButton(this);
  SBLock->setObjectName(QStringLiteral("SBLock"));
  SBLock->setCheckable(true);
  SBLock->setIcon(LockIcon());
  SBLock->setToolTip(QStringLiteral("Bloquee peso del criterio actual"));
  connect(SBLock, &QToolButton::clicked, this, &TFWWeights::SBLockClick);

  auto button = [this](const char* caption, const char* name, void (TFWWeights::*click)()) {
    auto* b = new QPushButton(QString::fromUtf8(caption), this);
    b->setObjectName(QString::fromUtf8(name));
    // With autoDefault off, pressing Enter in the window does not press any of these buttons.
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, click);
    return b;
  };
  BtnUpdate = button("Actualizar", "BtnUpdate", &TFWWeights::BtnUpdateClick);
  BtnSort = button("Mejor al peor", "BtnSort", &TFWWeights::BtnSortClick);
  BtnEqual = button("Igualar", "BtnEqual", &TFWWeights::BtnEqualClick);
  BtnReset = button("Reset", "BtnReset", &TFWWeights::BtnResetClick);

  auto* row = new QHBoxLayout;
  row->addWidget(CBDims, 1);
  row->addWidget(SBLock);
  for (QPushButton* b : {BtnUpdate, BtnSort, BtnEqual, BtnReset}) row->addWidget(b);
  auto* panel = new QVBoxLayout;
  panel->setContentsMargins(6, 4, 6, 4);
  panel->addWidget(TrackWW);
  panel->addLayout(row);
  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(0);
  box->addWidget(PB, 1);
  box->addLayout(panel);

  // Sync runs last because it touches the combo, slider, lock and update button, which must all
  // exist by then.
  Sync();
}

WalkViewState TFWWeights::ViewState() const {
  return {state_.Dim, Actions1->isChecked(), Criteria1->isChecked()};
}

Picture TFWWeights::Geometry(int width, int height) const {
  return WalkGeometry(st_, ViewState(), metrics_.For(PB->font()), width, height);
}

void TFWWeights::Sync() {
  // A stored or clicked dimension beyond the list takes the last one.
  state_.Dim = std::max(1, ClampDim(st_, state_.Dim));
  const int s = CurrentScenario(st_);
  {
    QSignalBlocker block(CBDims);
    // The combo is refilled only when its count or any name differs, so an unchanged problem keeps
    // its list.
    bool same = CBDims->count() == st_.NDims;
    for (int j = 1; same && j <= st_.NDims; ++j)
      same = CBDims->itemText(j - 1) == QString::fromStdString(st_.DimName[j]);
    if (!same) {
      CBDims->clear();
      for (int j = 1; j <= st_.NDims; ++j) CBDims->addItem(QString::fromStdString(st_.DimName[j]));
    }
    CBDims->setCurrentIndex(st_.NDims > 0 ? state_.Dim - 1 : -1);
  }
  {
    QSignalBlocker block(TrackWW);
    // WalkTrackPos gives the slider position for the selected dimension's working weight in
    // scenario s.
    TrackWW->setValue(WalkTrackPos(st_, s, state_.Dim));
  }
  {
    QSignalBlocker block(SBLock);
    auto k = static_cast<std::size_t>(state_.Dim);
    // DimLocked is indexed from 1 by dimension. An index beyond the vector shows as unlocked.
    SBLock->setChecked(st_.NDims > 0 && k < st_.DimLocked.size() && st_.DimLocked[k]);
  }
  // "Todos" has no criteria weights of its own to write into.
  BtnUpdate->setEnabled(s != 0 && st_.NDims > 0);
}

void TFWWeights::Refresh() {
  Sync();
  PB->update();
}

void TFWWeights::WeightsMoved() {
  Sync();
  // When no main window has set RedrawViews, only this view is repainted.
  if (RedrawViews)
    RedrawViews();
  else
    PB->update();
}

void TFWWeights::TrackWWChange(int pos) {
  // When WalkStep reports no change, nothing needs to be synced or redrawn.
  if (WalkStep(st_, CurrentScenario(st_), state_.Dim, pos) == WalkOutcome::Unchanged) return;
  WeightsMoved();
}

void TFWWeights::CBDimsChange(int index) {
  // No clamp is applied here; the Sync inside Refresh clamps an index past the list.
  state_.Dim = index + 1;
  Refresh();
}

void TFWWeights::SBLockClick() {
  auto k = static_cast<std::size_t>(ClampDim(st_, state_.Dim));
  // The write is guarded by range. Refresh then sets the button from the store, so a lock that
  // could not be stored shows as unchecked again.
  if (k >= 1 && k < st_.DimLocked.size()) st_.DimLocked[k] = SBLock->isChecked();
  Refresh();
}

void TFWWeights::PBWWMouseUp(QPoint at, bool doubleClick) {
  // WalkDimAt returns 0 when the point is on no bar. Otherwise it returns a dimension number,
  // which Sync clamps.
  int j = WalkDimAt(st_, metrics_.For(PB->font()), PB->width(), PB->height(), at.x(), at.y());
  if (j == 0) return;
  state_.Dim = j;
  Sync();  // clamps a click right of the last bar
  // Toggles the lock on the dimension just selected. The second Sync brings the lock button in
  // line with the new value.
  if (doubleClick) {
    auto k = static_cast<std::size_t>(state_.Dim);
    if (k < st_.DimLocked.size()) st_.DimLocked[k] = !st_.DimLocked[k];
    Sync();
  }
  PB->update();
}

void TFWWeights::BtnEqualClick() {
  WalkEqualize(st_, CurrentScenario(st_));
  WeightsMoved();
  // Equalizing also calls RedrawTable, which redraws the criteria columns and the status bar.
  if (RedrawTable) RedrawTable();
}

void TFWWeights::BtnResetClick() {
  WalkReset(st_);
  WeightsMoved();
}

void TFWWeights::BtnSortClick() {
  // Only this view is repainted: the controls are not synced and other views are not asked to
  // redraw.
  WalkSortRef(st_);
  PB->update();
}

void TFWWeights::BtnUpdateClick() {
  const int s = CurrentScenario(st_);
  auto update = [s](Store& st) {
    // An empty Change counts as false, as the test below shows, so a call with nothing written
    // changes nothing.
    return WalkUpdateCriteria(st, s) ? Change{ChangeKind::Weights, 0, s} : Change{};
  };
  // Without the main window (a test of the view alone) the weights are
  // written and recomputed here.
  if (ApplyChange) {
    ApplyChange(QStringLiteral("pesos de Walking Weights"), update);
    return;
  }
  // The same lambda is applied directly, followed by the table redraw and refresh that the main
  // window would otherwise do.
  if (!update(st_)) return;
  if (RedrawTable) RedrawTable();
  Refresh();
}

void TFWWeights::Actions1Click() {
  Actions1->toggle();
  PB->update();
}

void TFWWeights::Criteria1Click() {
  Criteria1->toggle();
  PB->update();
}

bool TFWWeights::eventFilter(QObject* watched, QEvent* e) {
  if (watched == PB) {
    if (e->type() == QEvent::MouseButtonDblClick) {
      // A double click arrives as press, release, double-click, release. The flag set here is read
      // and cleared at the next release, so only that release counts as the double click.
      doubleClick_ = static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton;
    } else if (e->type() == QEvent::MouseButtonRelease) {
      auto* m = static_cast<QMouseEvent*>(e);
      bool dbl = doubleClick_;
      doubleClick_ = false;
      if (m->button() == Qt::LeftButton) PBWWMouseUp(m->position().toPoint(), dbl);
    }
  }
  // The base filter still receives every event, these mouse events included.
  return TFPicture::eventFilter(watched, e);
}

}  // namespace orv
