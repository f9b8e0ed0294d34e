/*
 * Shows the weight stability intervals of one dimension in a picture box, with a criterion combo,
 * an interval check and a spin box for the number of first positions. Each control writes into
 * state_ (Dim, Level, ShowInterval), runs CalcIt to rewrite the label and asks for a repaint.
 * Painting recomputes from the store and splits the picture at an index WsiGeometry reports: the
 * earlier items are replayed each time, and the rest is cached in an image layer drawn on top.
 * QSignalBlocker keeps programmatic control updates out of the slots.
 */
#include "views/wsi_view.h"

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

TFWSI::TFWSI(const Store& st, const TLocaleEntry& fmt, QWidget* mainWindow)
    : TFPicture(st, mainWindow, QStringLiteral("Visual Stability Intervals"), 506, 474),
      fmt_(fmt) {
  setObjectName(QStringLiteral("FWSI"));
  PB->setObjectName(QStringLiteral("PBWSI"));
  PB->installEventFilter(this);

  CBCriteria = new QComboBox(this);
  CBCriteria->setObjectName(QStringLiteral("CBCriteria"));
  CBCriteria->setToolTip(QStringLiteral("Seleccionar criterio"));
  CBCriteria->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  connect(CBCriteria, &QComboBox::activated, this, &TFWSI::CBCriteriaChange);

  CBWSI = new QCheckBox(QStringLiteral("Nivel de estab."), this);
  CBWSI->setObjectName(QStringLiteral("CBWSI"));
  CBWSI->setToolTip(QStringLiteral("Estabilidad de las primeras alternativas"));
  CBWSI->setChecked(true);
  connect(CBWSI, &QCheckBox::clicked, this, &TFWSI::CBWSIClick);

  // Typed levels are not taken: only the arrows change it.
  EdSL = new QSpinBox(this);
  EdSL->setObjectName(QStringLiteral("EdSL"));
  EdSL->setMinimum(1);
  EdSL->findChild<QLineEdit*>()->setReadOnly(true);
  connect(EdSL, &QSpinBox::valueChanged, this, &TFWSI::EdSLChange);

  LblWSI = new QLabel(QStringLiteral("WSI:"), this);
  LblWSI->setObjectName(QStringLiteral("LblWSI"));
  LblWSI->setToolTip(QStringLiteral("Weight stability interval"));

  auto* panel = new QHBoxLayout;
  panel->setContentsMargins(6, 4, 6, 4);
  panel->addWidget(CBCriteria);
  panel->addWidget(CBWSI);
  panel->addWidget(EdSL);
  panel->addWidget(LblWSI, 1);
  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(0);
  box->addWidget(PB, 1);
  box->addLayout(panel);

  // FormCreate: dimension 1, every position checked.
  state_.Level = kAllLevels;
  FillDims();
  {
    // Blocked so that setting the range and value here does not run EdSLChange; Level stays
    // kAllLevels.
    QSignalBlocker block(EdSL);
    EdSL->setMaximum(std::max(1, Ranked()));
    EdSL->setValue(std::max(1, Ranked()));
  }
}

// The smaller of the active and total action counts, never below 0; e.g. Na 5 and NaActive 7 give
// 5.
int TFWSI::Ranked() const { return std::max(0, std::min(St().NaActive, St().Na)); }

WsiViewState TFWSI::ViewState() const { return {state_.ShowInterval, Located(), ShortNames()}; }

Picture TFWSI::Geometry(int width, int height) const {
  // Computed again from the store at every paint, so that a paint can never
  // show lines of a problem that has since changed.
  StabilityState state = state_;
  // state is a copy, so this const method never passes state_ itself to CalcIt.
  StabilityResult r = orv::CalcIt(St(), CurrentScenario(St()), state);
  return WsiGeometry(St(), r, ViewState(), metrics_.For(PB->font()), width, height);
}

namespace {

bool SameItem(const PicItem& a, const PicItem& b) {
  return a.Kind == b.Kind && a.N == b.N && a.P == b.P && a.Pen == b.Pen &&
         a.PenWidth == b.PenWidth && a.Dotted == b.Dotted && a.Filled == b.Filled &&
         a.Brush == b.Brush && a.RightAligned == b.RightAligned && a.Bold == b.Bold &&
         a.Text == b.Text;
}

}  // namespace

bool TFWSI::eventFilter(QObject* watched, QEvent* e) {
  // PB's paint events are drawn here and consumed, so PB's own paint never runs.
  if (watched == PB && e->type() == QEvent::Paint) {
    PaintPB();
    return true;
  }
  return TFPicture::eventFilter(watched, e);
}

void TFWSI::PaintPB() {
  const int w = PB->width(), h = PB->height();
  StabilityState state = state_;
  StabilityResult r = orv::CalcIt(St(), CurrentScenario(St()), state);
  std::size_t from = 0;
  Picture pic = WsiGeometry(St(), r, ViewState(), metrics_.For(PB->font()), w, h, &from);
  // from marks where the cached line items start; an index past the end leaves an empty line part.
  from = std::min(from, pic.Items.size());
  const auto first = pic.Items.begin() + static_cast<std::ptrdiff_t>(from);

  const qreal dpr = PB->devicePixelRatioF();
  // The layer is sized in device pixels, e.g. 400 by 300 at ratio 1.5 gives 600 by 450, so a
  // change of screen ratio also fails the size check.
  const QSize pixels(qRound(w * dpr), qRound(h * dpr));
  bool same = linesLayer_.size() == pixels &&
              linesItems_.size() == static_cast<std::size_t>(pic.Items.end() - first) &&
              std::equal(first, pic.Items.end(), linesItems_.begin(), SameItem);
  // The layer is redrawn only when its size or any line item differs from the cached copy;
  // otherwise an earlier paint's image is reused.
  if (!same) {
    linesItems_.assign(first, pic.Items.end());
    linesLayer_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    linesLayer_.setDevicePixelRatio(dpr);
    linesLayer_.fill(Qt::transparent);
    QPainter lp(&linesLayer_);
    lp.setFont(PB->font());
    Picture lines;  // no size: nothing is filled under the lines
    lines.Items = linesItems_;
    ReplayPicture(lp, lines);
  }
  // Only the items before from go to the widget; the layer is drawn last, so the lines lie over
  // everything else.
  pic.Items.erase(first, pic.Items.end());
  QPainter p(PB);
  p.setFont(PB->font());
  ReplayPicture(p, pic);
  p.drawImage(0, 0, linesLayer_);
}

StabilityResult TFWSI::CalcIt() {
  StabilityResult r = orv::CalcIt(St(), CurrentScenario(St()), state_);
  // Only the label changes here; each caller asks for its own repaint and ignores the returned
  // result.
  LblWSI->setText(QString::fromStdString(WsiLabel(r, state_.ShowInterval, fmt_)));
  return r;
}

void TFWSI::FillDims() {
  const Store& st = St();
  // Dim stays at least 1 even when the problem has no dimensions.
  state_.Dim = std::max(1, ClampDim(st, state_.Dim));
  QStringList names;
  for (int j = 1; j <= st.NDims; ++j) names << QString::fromStdString(st.DimName[j]);
  QSignalBlocker block(CBCriteria);
  QStringList shown;
  for (int i = 0; i < CBCriteria->count(); ++i) shown << CBCriteria->itemText(i);
  // The combo is refilled only when the names differ; an unchanged list keeps its items and only
  // the current index is set.
  if (shown != names) {
    CBCriteria->clear();
    CBCriteria->addItems(names);
  }
  CBCriteria->setCurrentIndex(st.NDims > 0 ? state_.Dim - 1 : -1);
}

void TFWSI::Refresh() {
  FillDims();
  CalcIt();
  {
    QSignalBlocker block(EdSL);
    EdSL->setMaximum(std::max(1, Ranked()));
    // Only the shown value is clamped, e.g. Level 9 with 4 ranked shows 4; state_.Level keeps its
    // value.
    EdSL->setValue(std::clamp(state_.Level, 1, std::max(1, Ranked())));
  }
  Redraw();
}

void TFWSI::AfterWalk() {
  CalcIt();
  PB->update();
}

void TFWSI::showEvent(QShowEvent* e) {
  TFPicture::showEvent(e);
  // Shows from the window system, such as restoring a minimized window, keep the current level and
  // dimension.
  if (e->spontaneous()) return;
  // FormShow: the whole ranking is checked again.
  FillDims();
  EdSL->setMaximum(std::max(1, Ranked()));
  EdSL->setValue(std::max(1, Ranked()));  // EdSLChange when it moves
  // Set directly as well, since setValue emits nothing when the value does not move.
  state_.Level = std::max(1, Ranked());
  CalcIt();
  Redraw();
}

void TFWSI::CBCriteriaChange(int index) {
  state_.Dim = std::max(1, ClampDim(St(), index + 1));
  CalcIt();
  PB->update();
}

void TFWSI::EdSLChange(int value) {
  // Clamped to 1..Ranked, e.g. 3 with 2 ranked positions gives 2.
  state_.Level = std::clamp(value, 1, std::max(1, Ranked()));
  CalcIt();
  PB->update();
}

void TFWSI::CBWSIClick(bool checked) {
  state_.ShowInterval = checked;
  CalcIt();
  PB->update();
}

}  // namespace orv
