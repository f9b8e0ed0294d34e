/*
 * Builds a window that shows the stability interval: a paint area above a panel with a dimension
 * combo, a show-interval check box, a level spin box and a label. Each control handler stores its
 * value in state_, calls CalcIt, which recomputes the result for the current scenario and rewrites
 * the label, and then repaints. A paint recomputes from the store and splits the picture at an
 * index that WsiGeometry returns. Items from that index on are replayed into a cached transparent
 * layer, which is reused while they stay equal. The items before it are drawn fresh beneath the
 * layer. Refresh and a program-driven show refill the combo and the level limits from the store.
 */
#include "views/stability_window.h"
#include "views/qt_convert.h"
#include "views/view_texts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPaintEvent>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

namespace orv {

StabilityWindow::StabilityWindow(const Store& st, const TLocaleEntry& fmt, QWidget* mainWindow)
    : PictureWindow(st, mainWindow, txt::kStabilityCaption, 506, 474),
      fmt_(fmt) {
  setObjectName(QStringLiteral("TFWSI"));
  setObjectName(QStringLiteral("FWSI"));
  paintBox->setObjectName(QStringLiteral("PBWSI"));
  // With this filter, paint events of the paint area go to PaintPB instead of the widget's own
  // painting.
  paintBox->installEventFilter(this);

  criteriaCombo = new QComboBox(this);
  criteriaCombo->setObjectName(QStringLiteral("CBCriteria"));
  criteriaCombo->setToolTip(QStringLiteral("Seleccionar criterio"));
  criteriaCombo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  connect(criteriaCombo, &QComboBox::activated, this, &StabilityWindow::chooseCriteria);

  stabilityLevelCheck = new QCheckBox(QStringLiteral("Nivel de estab."), this);
  stabilityLevelCheck->setObjectName(QStringLiteral("CBWSI"));
  stabilityLevelCheck->setToolTip(QStringLiteral("Estabilidad de las primeras alternativas"));
  stabilityLevelCheck->setChecked(true);
  connect(stabilityLevelCheck, &QCheckBox::clicked, this, &StabilityWindow::toggleStabilityLevel);

  // Typed levels are not taken: only the arrows change it.
  stabilityLevelSpin = new QSpinBox(this);
  stabilityLevelSpin->setObjectName(QStringLiteral("EdSL"));
  stabilityLevelSpin->setMinimum(1);
  stabilityLevelSpin->findChild<QLineEdit*>()->setReadOnly(true);
  connect(stabilityLevelSpin, &QSpinBox::valueChanged, this, &StabilityWindow::setStabilityLevel);

  stabilityLabel = new QLabel(QStringLiteral("WSI:"), this);
  stabilityLabel->setObjectName(QStringLiteral("LblWSI"));
  stabilityLabel->setToolTip(QStringLiteral("Weight stability interval"));

  auto* panel = new QHBoxLayout;
  panel->setContentsMargins(6, 4, 6, 4);
  panel->addWidget(criteriaCombo);
  panel->addWidget(stabilityLevelCheck);
  panel->addWidget(stabilityLevelSpin);
  panel->addWidget(stabilityLabel, 1);
  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(0);
  box->addWidget(paintBox, 1);
  box->addLayout(panel);

  // FormCreate: dimension 1, every position checked.
  state_.Level = kAllLevels;
  FillDims();
  {
    // Blocked so that setting the range and value does not run setStabilityLevel, which would
    // replace kAllLevels with the spin box value.
    QSignalBlocker block(stabilityLevelSpin);
    stabilityLevelSpin->setMaximum(std::max(1, Ranked()));
    stabilityLevelSpin->setValue(std::max(1, Ranked()));
  }
}

// This is the number of ranked actions: NaActive capped by Na and floored at zero. For example,
// NaActive 7 with Na 5 gives 5. Callers wrap it in max(1, …), so an empty problem still gets a
// spin range of 1..1.
int StabilityWindow::Ranked() const { return std::max(0, std::min(St().NaActive, St().Na)); }

WsiViewState StabilityWindow::ViewState() const { return {state_.ShowInterval, Located(), ShortNames()}; }

Picture StabilityWindow::Geometry(int width, int height) const {
  // Computed again from the store at every paint, so that a paint can never
  // show lines of a problem that has since changed.
  StabilityState state = state_;
  // Works on a copy, because orv::CalcIt may clamp the state it is given and this const method
  // must leave state_ as it is.
  StabilityResult r = orv::CalcIt(St(), CurrentScenario(St()), state);
  return WsiGeometry(St(), r, ViewState(), metrics_.For(paintBox->font()), width, height);
}

namespace {

// Compares two picture items field by field. PaintPB uses it to decide whether the cached line
// layer still matches the new picture.
bool SameItem(const PicItem& a, const PicItem& b) {
  return a.Kind == b.Kind && a.N == b.N && a.P == b.P && a.Pen == b.Pen &&
         a.PenWidth == b.PenWidth && a.Dotted == b.Dotted && a.Filled == b.Filled &&
         a.Brush == b.Brush && a.RightAligned == b.RightAligned && a.Bold == b.Bold &&
         a.Text == b.Text;
}

}  // namespace

bool StabilityWindow::eventFilter(QObject* watched, QEvent* e) {
  // Returning true keeps the paint area from painting itself, so only PaintPB draws it.
  if (watched == paintBox && e->type() == QEvent::Paint) {
    PaintPB();
    return true;
  }
  return PictureWindow::eventFilter(watched, e);
}

void StabilityWindow::PaintPB() {
  const int w = paintBox->width(), h = paintBox->height();
  StabilityState state = state_;
  StabilityResult r = orv::CalcIt(St(), CurrentScenario(St()), state);
  std::size_t from = 0;
  // WsiGeometry writes into from the index where the line items begin. Everything from there to
  // the end belongs to the cached layer.
  Picture pic = WsiGeometry(St(), r, ViewState(), metrics_.For(paintBox->font()), w, h, &from);
  // An index past the end yields an empty layer instead of an iterator beyond the list.
  from = std::min(from, pic.Items.size());
  const auto first = pic.Items.begin() + static_cast<std::ptrdiff_t>(from);

  const qreal dpr = paintBox->devicePixelRatioF();
  // The layer is sized in device pixels. For example, a 400x300 area at ratio 1.5 needs a 600x450
  // image.
  const QSize pixels(qRound(w * dpr), qRound(h * dpr));
  // The layer is rebuilt only when its pixel size or any of its items differs from the last
  // replay.
  bool same = linesLayer_.size() == pixels &&
              linesItems_.size() == static_cast<std::size_t>(pic.Items.end() - first) &&
              std::equal(first, pic.Items.end(), linesItems_.begin(), SameItem);
  if (!same) {
    linesItems_.assign(first, pic.Items.end());
    linesLayer_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    linesLayer_.setDevicePixelRatio(dpr);
    // Transparent, so that the interval and background drawn directly on the area show through
    // around the lines.
    linesLayer_.fill(Qt::transparent);
    QPainter lp(&linesLayer_);
    lp.setFont(paintBox->font());
    Picture lines;  // no size: nothing is filled under the lines
    lines.Items = linesItems_;
    ReplayPicture(lp, lines, &linesStamps_);
    linesStamps_.Sweep();
  }
  // The line items are dropped from pic, so the direct replay draws only what lies under the
  // layer. The layer is then drawn on top at the origin.
  pic.Items.erase(first, pic.Items.end());
  QPainter p(paintBox);
  p.setFont(paintBox->font());
  ReplayPicture(p, pic);
  p.drawImage(0, 0, linesLayer_);
}

StabilityResult StabilityWindow::CalcIt() {
  // Unlike the copies in Geometry and PaintPB, this passes state_ itself, so any clamping by
  // orv::CalcIt is kept.
  StabilityResult r = orv::CalcIt(St(), CurrentScenario(St()), state_);
  stabilityLabel->setText(Q(WsiLabel(r, state_.ShowInterval, fmt_)));
  return r;
}

void StabilityWindow::FillDims() {
  const Store& st = St();
  // max(1, …) keeps Dim at 1 or more, whatever ClampDim returns for a problem without dimensions.
  state_.Dim = std::max(1, ClampDim(st, state_.Dim));
  QStringList names;
  for (int j = 1; j <= st.NDims; ++j) names << Q(st.DimName[j]);
  QSignalBlocker block(criteriaCombo);
  QStringList shown;
  for (int i = 0; i < criteriaCombo->count(); ++i) shown << criteriaCombo->itemText(i);
  // The combo is refilled only when the names changed. The signal blocker keeps the clear and the
  // index change from emitting signals.
  if (shown != names) {
    criteriaCombo->clear();
    criteriaCombo->addItems(names);
  }
  // Dimensions count from 1 and combo rows from 0. Index -1 leaves nothing selected when there are
  // no dimensions.
  criteriaCombo->setCurrentIndex(st.NDims > 0 ? state_.Dim - 1 : -1);
}

void StabilityWindow::Refresh() {
  FillDims();
  CalcIt();
  {
    QSignalBlocker block(stabilityLevelSpin);
    stabilityLevelSpin->setMaximum(std::max(1, Ranked()));
    // Only the shown value is clamped here, and state_.Level itself is left alone. For example, a
    // stored Level of 8 with 5 ranked actions shows 5.
    stabilityLevelSpin->setValue(std::clamp(state_.Level, 1, std::max(1, Ranked())));
  }
  Redraw();
}

void StabilityWindow::AfterWalk() {
  CalcIt();
  paintBox->update();
}

void StabilityWindow::showEvent(QShowEvent* e) {
  PictureWindow::showEvent(e);
  // Spontaneous shows come from the window system, such as a restore. Only a show requested by the
  // program resets the level.
  if (e->spontaneous()) return;
  // refill: the whole ranking is checked again.
  FillDims();
  stabilityLevelSpin->setMaximum(std::max(1, Ranked()));
  stabilityLevelSpin->setValue(std::max(1, Ranked()));  // setStabilityLevel when it moves
  // The unblocked setValue runs setStabilityLevel only when the value actually changes, so the
  // level is set here as well.
  state_.Level = std::max(1, Ranked());
  CalcIt();
  Redraw();
}

void StabilityWindow::chooseCriteria(int index) {
  // Converts the zero-based combo index into a 1-based dimension.
  state_.Dim = std::max(1, ClampDim(St(), index + 1));
  CalcIt();
  paintBox->update();
}

void StabilityWindow::setStabilityLevel(int value) {
  // The spin limits may lag behind a changed problem, so the value is clamped again to 1..max(1,
  // Ranked()).
  state_.Level = std::clamp(value, 1, std::max(1, Ranked()));
  CalcIt();
  paintBox->update();
}

void StabilityWindow::toggleStabilityLevel(bool checked) {
  // The flag also decides which text WsiLabel writes into the label.
  state_.ShowInterval = checked;
  CalcIt();
  paintBox->update();
}

}  // namespace orv
