/*
 * Runs the GAIA window, a Qt window on top of TFPicture. It keeps the GAIA result, the chosen
 * plane, the zoom, the mode and the chosen criterion, and passes them to the plain-data geometry
 * functions that do the drawing. LoadData sets the mode radio buttons and fills the action and
 * criterion combos from the store. RecalcGAIA then runs ComputeGAIA, refreshes the quality labels
 * through SelectPlane and resets the zoom. Mode and criterion choices recompute; plane, zoom,
 * scroll, button and menu choices only repaint. Refresh does nothing while the window is hidden,
 * and a non-spontaneous show reloads and recomputes instead.
 */
#include "views/gaia_view.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include "views/paint_support.h"

namespace orv {

namespace {

// The byte count is passed explicitly, so an embedded zero byte does not cut the text short.
QString Q(const std::string& s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// Effectively active actions (criteria) in display order.
std::vector<int> ActiveActionsShown(const Store& st) {
  std::vector<int> ids;
  // Display order starts at index 1. Both Na and the vector's size bound the loop, so for Na = 3
  // and an ActOrder of size 3 only indices 1 and 2 are read.
  for (int i = 1; i <= st.Na && static_cast<std::size_t>(i) < st.ActOrder.size(); ++i)
    if (int a = st.ActOrder[static_cast<std::size_t>(i)]; ActionEffActive(st, a)) ids.push_back(a);
  return ids;
}

std::vector<int> ActiveCriteriaShown(const Store& st) {
  std::vector<int> ids;
  // Same walk over CritOrder, bounded by Nc and the vector's size.
  for (int i = 1; i <= st.Nc && static_cast<std::size_t>(i) < st.CritOrder.size(); ++i)
    if (int c = st.CritOrder[static_cast<std::size_t>(i)]; CriterionEffActive(st, c))
      ids.push_back(c);
  return ids;
}

// Builds a fixed 24 x 24 auto-raised button; down is its initial checked state and only takes
// effect when checkable is true.
QToolButton* ToolButton(QWidget* parent, const QString& text, const QString& hint,
                        bool checkable, bool down) {
  auto* b = new QToolButton(parent);
  b->setText(text);
  b->setToolTip(hint);
  b->setCheckable(checkable);
  b->setChecked(down);
  b->setAutoRaise(true);
  b->setFixedSize(24, 24);
  return b;
}

// Drops the items of a rebuilt menu; one of them may be running its slot.
void ClearMenu(QMenu* menu) {
  for (QAction* old : menu->actions()) {
    // The item leaves the menu at once, while its deletion waits for the event loop.
    menu->removeAction(old);
    old->deleteLater();
  }
}

}  // namespace

// When stickCorner is null the window points at its own ownCorner_, so stickCorner_ is never null
// and PopupAboutToShow can read through it.
TFGAIA::TFGAIA(const Store& st, const TLocaleEntry& fmt, QWidget* mainWindow, int* stickCorner)
    : TFPicture(st, mainWindow, QStringLiteral("GAIA"), 643, 490),
      fmt_(fmt),
      stickCorner_(stickCorner ? stickCorner : &ownCorner_) {
  setObjectName(QStringLiteral("FGAIA"));
  // The side panel keeps the colours of the other windows' controls; only
  // the drawing area is white.
  setPalette(QApplication::palette());
  setAutoFillBackground(false);
  PB->setObjectName(QStringLiteral("PBGAIA"));
  // The filter lets eventFilter reposition the scroll bars whenever PB is resized.
  PB->installEventFilter(this);
  HScrollBar = new QScrollBar(Qt::Horizontal, PB);
  VScrollBar = new QScrollBar(Qt::Vertical, PB);
  for (QScrollBar* bar : {HScrollBar, VScrollBar}) {
    // The range 0..100 matches the thumb positions that GaiaThumbs returns and that GaiaScrollH
    // and GaiaScrollV take.
    bar->setRange(0, 100);
    bar->hide();
  }
  connect(HScrollBar, &QScrollBar::valueChanged, this, &TFGAIA::HScrollBarChange);
  connect(VScrollBar, &QScrollBar::valueChanged, this, &TFGAIA::VScrollBarChange);

  // The balloon is a separate tooltip-style window, so it is placed in global coordinates. It is
  // hidden whenever the application stops being the active one.
  Balloon = new QLabel(this, Qt::ToolTip | Qt::FramelessWindowHint);
  Balloon->setObjectName(QStringLiteral("GAIABalloon"));
  Balloon->setTextFormat(Qt::RichText);
  Balloon->setMargin(4);
  Balloon->setStyleSheet(QStringLiteral(
      "QLabel { background: #FFFFE1; color: black; border: 1px solid #767676; }"));
  Balloon->hide();
  connect(qApp, &QApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
    if (s != Qt::ApplicationActive) Balloon->hide();
  });

  // BuildPanel must come before LoadData, which sets the panel's radio buttons and combos.
  // BuildMenu must come before RecalcGAIA, whose zoom reset enables the menu's zoom items.
  BuildPanel();
  BuildMenu();

  // LoadData reads mode_ to choose which radio button to check, so it is set first.
  mode_ = kGaiaCriteria;
  LoadData(true);
  RecalcGAIA();
}

void TFGAIA::BuildPanel() {
  auto* panel = new QWidget(this);
  panel->setFixedWidth(155);
  auto* box = new QVBoxLayout(panel);
  box->setContentsMargins(4, 4, 4, 4);
  box->setSpacing(2);

  auto* tools = new QHBoxLayout;
  tools->setSpacing(1);
  BtnAct = ToolButton(panel, QStringLiteral("A"), QStringLiteral("Desplegar las alternativas"),
                      true, true);
  BtnCrit = ToolButton(panel, QStringLiteral("C"), QStringLiteral("Desplegar los criterios"),
                       true, true);
  BtnPI = ToolButton(panel, QStringLiteral("π"), QStringLiteral("Mostrar el eje de decisión"),
                     true, true);
  TB3D = ToolButton(panel, QStringLiteral("3D"), QStringLiteral("Vista en 3D "), true, false);
  TB3D->setEnabled(false);  // the three-dimensional view comes with its rotations
  TBZoomOut = ToolButton(panel, QStringLiteral("−"), QStringLiteral("Zoom out"), false, false);
  TBZoomIn = ToolButton(panel, QStringLiteral("+"), QStringLiteral("Zoom in"), false, false);
  for (QToolButton* b : {BtnAct, BtnCrit, BtnPI, TB3D, TBZoomOut, TBZoomIn}) tools->addWidget(b);
  tools->addStretch();
  box->addLayout(tools);
  // These three buttons only feed ViewState, so a click repaints without recomputing GAIA.
  for (QToolButton* b : {BtnAct, BtnCrit, BtnPI})
    connect(b, &QToolButton::clicked, this, [this] { Repaint(); });
  connect(TBZoomIn, &QToolButton::clicked, this, &TFGAIA::TBZoomInClick);
  connect(TBZoomOut, &QToolButton::clicked, this, &TFGAIA::TBZoomOutClick);

  // The axis selectors offer nothing but the optimal axes yet.
  auto* axes = new QGridLayout;
  axes->setContentsMargins(0, 0, 0, 0);
  int row = 0;
  // Each pair holds the label and the address of the member pointer, so the combo created here
  // lands in CBAxisU, CBAxisV or CBAxisW. Only U gets the extra "PI axis" entry.
  for (auto [name, combo] : {std::pair{"U", &CBAxisU}, {"V", &CBAxisV}, {"W", &CBAxisW}}) {
    *combo = new QComboBox(panel);
    (*combo)->addItem(QStringLiteral("(optimal)"));
    if (combo == &CBAxisU) (*combo)->addItem(QStringLiteral("PI axis"));
    (*combo)->setCurrentIndex(0);
    (*combo)->setEnabled(false);
    axes->addWidget(new QLabel(QString::fromLatin1(name), panel), row, 0);
    axes->addWidget(*combo, row++, 1);
  }
  box->addLayout(axes);

  auto* planes = new QGroupBox(QStringLiteral("2D vistas"), panel);
  auto* pg = new QGridLayout(planes);
  pg->setContentsMargins(4, 2, 4, 2);
  RBUV = new QRadioButton(QStringLiteral("U-V"), planes);
  RBUV->setToolTip(QStringLiteral("Plano principal GAIA"));
  RBUW = new QRadioButton(QStringLiteral("U-W"), planes);
  RBUW->setToolTip(QStringLiteral("Vista desde \"arriba\""));
  RBVW = new QRadioButton(QStringLiteral("W-V"), planes);
  RBVW->setToolTip(QStringLiteral("Vista desde el \"lateral\""));
  RBUV->setChecked(true);
  LblUV = new QLabel(planes);
  LblUW = new QLabel(planes);
  LblVW = new QLabel(planes);
  row = 0;
  // The W-V radio button is stored as RBVW but stands for GaiaPlane::WV. All three clicks go
  // through PlaneClick.
  for (auto [rb, lbl, plane] : {std::tuple{RBUV, LblUV, GaiaPlane::UV},
                                {RBUW, LblUW, GaiaPlane::UW},
                                {RBVW, LblVW, GaiaPlane::WV}}) {
    pg->addWidget(rb, row, 0);
    pg->addWidget(lbl, row++, 1, Qt::AlignRight);
    connect(rb, &QRadioButton::clicked, this, [this, plane] { PlaneClick(plane); });
  }
  box->addWidget(planes);

  // Rotations belong to the three-dimensional view: present, not yet live.
  auto* rot = new QGroupBox(QStringLiteral("3D Controles de rotación"), panel);
  auto* rg = new QGridLayout(rot);
  rg->setContentsMargins(4, 2, 4, 2);
  const char* rotName[] = {"X", "Y", "Z"};
  // One disabled spin box per axis X, Y and Z, labelled in bold above it.
  for (int i = 0; i < 3; ++i) {
    auto* lbl = new QLabel(QString::fromLatin1(rotName[i]), rot);
    QFont bold = lbl->font();
    bold.setBold(true);
    lbl->setFont(bold);
    SpinRotate[static_cast<std::size_t>(i)] = new QSpinBox(rot);
    QSpinBox* spin = SpinRotate[static_cast<std::size_t>(i)];
    spin->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    spin->setToolTip(QStringLiteral("Rotar alrededor de el eje ") + rotName[i]);
    spin->setEnabled(false);
    rg->addWidget(lbl, 0, i, Qt::AlignHCenter);
    rg->addWidget(spin, 1, i);
  }
  BtnRTZ = new QPushButton(QStringLiteral("RTZ"), rot);
  BtnRTZ->setEnabled(false);
  Lbl3D = new QLabel(rot);
  rg->addWidget(BtnRTZ, 2, 0, 1, 2);
  rg->addWidget(Lbl3D, 2, 2, Qt::AlignRight);
  box->addWidget(rot);

  auto* brain = new QHBoxLayout;
  CBPr6 = new QCheckBox(QStringLiteral("Mostrar el cerebro"), panel);
  CBPr6->setToolTip(QStringLiteral("Análisis PROMETHEE VI"));
  CBPr6->setEnabled(false);  // the brain is drawn by its own analysis, not here yet
  BtnPr6 = new QPushButton(QStringLiteral("Talla"), panel);
  BtnPr6->setEnabled(false);
  BtnPr6->setFixedWidth(44);
  box->addWidget(CBPr6);
  brain->addStretch();
  brain->addWidget(BtnPr6);
  box->addLayout(brain);

  auto* multi = new QGroupBox(QStringLiteral("Multi-escenarios"), panel);
  auto* mg = new QGridLayout(multi);
  mg->setContentsMargins(4, 2, 4, 2);
  RBGCrits = new QRadioButton(QStringLiteral("Criterios"), multi);
  RBGCrits->setToolTip(QStringLiteral("GDSS GAIA-Criteria"));
  RBGCrits->setChecked(true);
  RBGScen = new QRadioButton(QStringLiteral("Escenarios"), multi);
  RBGScen->setToolTip(QStringLiteral("GDSS GAIA-Scenarios"));
  // LoadData enables and disables the other three mode buttons, but never this one.
  RBGAct = new QRadioButton(QStringLiteral("A:"), multi);
  RBGAct->setEnabled(false);  // one action across scenarios is not offered
  CBAct = new QComboBox(multi);
  CBAct->setEnabled(false);
  RBGCrit = new QRadioButton(QStringLiteral("C:"), multi);
  CBCrit = new QComboBox(multi);
  CBCrit->setEnabled(false);
  for (QComboBox* cb : {CBAct, CBCrit}) {
    cb->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cb->setMinimumContentsLength(6);
  }
  mg->addWidget(RBGCrits, 0, 0, 1, 2);
  mg->addWidget(RBGScen, 1, 0, 1, 2);
  mg->addWidget(RBGAct, 2, 0);
  mg->addWidget(CBAct, 2, 1);
  mg->addWidget(RBGCrit, 3, 0);
  mg->addWidget(CBCrit, 3, 1);
  mg->setColumnStretch(1, 1);
  box->addWidget(multi);
  connect(RBGCrits, &QRadioButton::clicked, this, &TFGAIA::RBGCritsClick);
  connect(RBGScen, &QRadioButton::clicked, this, &TFGAIA::RBGScenClick);
  connect(RBGCrit, &QRadioButton::clicked, this, &TFGAIA::RBGCritClick);
  // activated fires only on a user choice, so refilling the combo in LoadData does not trigger a
  // recomputation.
  connect(CBCrit, &QComboBox::activated, this, &TFGAIA::CBCritChange);

  box->addStretch();
  LblQuality = new QLabel(QStringLiteral("Calidad:"), panel);
  LblQuality->setObjectName(QStringLiteral("LblQuality"));
  LblQuality->setAlignment(Qt::AlignCenter);
  LblQuality->setToolTip(QStringLiteral("Porcentaje de información desplegada (delta)"));
  // Auto-fill is needed so that the Window colour set in SelectPlane is actually painted behind
  // the text.
  LblQuality->setAutoFillBackground(true);
  QFont big = PictureFont();
  big.setPixelSize(16);
  LblQuality->setFont(big);
  LblQuality->setMinimumHeight(26);
  box->addWidget(LblQuality);

  auto* main = new QHBoxLayout(this);
  main->setContentsMargins(0, 0, 0, 0);
  main->setSpacing(0);
  // The drawing area takes all the stretch; the panel keeps its fixed width of 155.
  main->addWidget(PB, 1);
  main->addWidget(panel);
}

void TFGAIA::BuildMenu() {
  // The base's "Copiar" and "Localizar" stay; the names, the zoom, the stick
  // and the axis go between them.
  PopupMenu->removeAction(Shortnames);
  // Locate1 is removed here only to be added back last, after "Mostrar eje".
  PopupMenu->removeAction(Locate1->menuAction());
  QMenu* shortNames = PopupMenu->addMenu(QStringLiteral("Nombres cortos"));
  Actions1 = shortNames->addAction(QStringLiteral("Alternativas"));
  Criteria1 = shortNames->addAction(QStringLiteral("Criterios"));
  for (QAction* a : {Actions1, Criteria1}) {
    // The two checked states are read by ViewState as the short-name switches.
    a->setCheckable(true);  // the item checks itself when clicked
    connect(a, &QAction::triggered, this, [this] { Repaint(); });
  }

  QMenu* zoom = PopupMenu->addMenu(QStringLiteral("Zoom"));
  Auto1 = zoom->addAction(QStringLiteral("Auto"));
  Auto1->setEnabled(false);
  // The menu items share their slots with the tool buttons, and UpdateZoomControls enables both
  // together.
  ZoomIn1 = zoom->addAction(QStringLiteral("Zoom In"), this, &TFGAIA::TBZoomInClick);
  ZoomOut1 = zoom->addAction(QStringLiteral("Zoom Out"), this, &TFGAIA::TBZoomOutClick);
  Reset1 = zoom->addAction(QStringLiteral("Reset"), this, &TFGAIA::Reset1Click);

  // The corner of the stick inset: shown and kept, live with the inset.
  StickMenu = PopupMenu->addMenu(QStringLiteral("Mostrar GAIA Stick"));
  auto* corners = new QActionGroup(this);
  const char* cornerName[] = {"No", "Arriba a la izquierda", "Arriba a la derecha",
                              "Abajo a la izquierda", "Abajo a la derecha"};
  // Item i stands for stick corner i, 0 meaning none, as in GaiaViewState. The action group makes
  // the corners exclusive.
  for (std::size_t i = 0; i < StickItems.size(); ++i) {
    StickItems[i] = StickMenu->addAction(QString::fromUtf8(cornerName[i]));
    StickItems[i]->setCheckable(true);
    StickItems[i]->setActionGroup(corners);
    StickItems[i]->setEnabled(false);
  }

  ShowAxis1 = PopupMenu->addMenu(QStringLiteral("Mostrar eje"));
  PopupMenu->addAction(Locate1->menuAction());
}

int TFGAIA::CurrentScenarioIndex() const { return CurrentScenario(St()); }

void TFGAIA::Refresh() {
  // A hidden window is brought up to date when it is shown.
  if (!isVisible()) return;
  LoadData(true);
  RecalcGAIA();
  Repaint();
}

void TFGAIA::LoadData(bool start) {
  const Store& st = St();
  // Multi-scenario modes exist only on tab 0 with more than one active scenario. Otherwise the
  // window drops back to criteria mode, restoring the stick button before mode_ changes, because
  // LeaveOneCritMode checks mode_.
  const bool multi = st.CurrentTab == 0 && st.NsActive > 1;
  if (!multi) {
    LeaveOneCritMode();
    mode_ = kGaiaCriteria;
  }
  RBGCrits->setEnabled(multi);
  RBGScen->setEnabled(multi);
  RBGCrit->setEnabled(multi);
  CBCrit->setEnabled(multi && mode_ == kGaiaOneCrit);
  (mode_ == kGaiaScenarios ? RBGScen : mode_ == kGaiaOneCrit ? RBGCrit : RBGCrits)
      ->setChecked(true);
  if (mode_ != kGaiaOneCrit) BtnPI->setEnabled(true);

  // The old index is taken before clear(). With start it is 0; otherwise it is kept if still in
  // range, so index 4 against 3 names falls back to 0.
  int keep = start ? 0 : CBAct->currentIndex();
  QStringList names;
  for (int a : ActiveActionsShown(st)) names << Q(st.Actions[static_cast<std::size_t>(a)].Name);
  CBAct->clear();
  CBAct->addItems(names);
  CBAct->setCurrentIndex(keep < CBAct->count() ? keep : 0);

  // The criterion combo is refilled only on a start. The previous chosenCrit_ stays chosen if it
  // is still active: id 7 found third gives at = 2. If it is gone, at stays 0 and the first
  // criterion is chosen. The item data holds the criterion id.
  if (start) {
    CBCrit->clear();
    int at = 0;
    for (int c : ActiveCriteriaShown(st)) {
      if (c == chosenCrit_) at = CBCrit->count();
      CBCrit->addItem(Q(st.Criteria[static_cast<std::size_t>(c)].Name), c);
    }
    if (CBCrit->count() > 0) {
      CBCrit->setCurrentIndex(at);
      chosenCrit_ = CBCrit->itemData(at).toInt();
    } else {
      chosenCrit_ = 0;
    }
  }
  // "Mostrar eje" and "Localizar" are rebuilt when the popup opens: one item
  // per criterion and per action is too much to redo at every change.
}

std::vector<int> TFGAIA::LocateChoices() const { return ActiveActionsShown(St()); }

void TFGAIA::PopupAboutToShow() {
  // The old items and their group are deleted later because the menu may be closing from one of
  // their triggers.
  ClearMenu(ShowAxis1);
  if (axisGroup_) axisGroup_->deleteLater();
  axisGroup_ = new QActionGroup(this);
  // ExclusiveOptional allows the checked variable to be unchecked again, matching the toggle in
  // Allcriteria1Click. Variable j becomes item j - 1, which that method relies on.
  axisGroup_->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
  for (int j = 1; j <= gaia_.m && static_cast<std::size_t>(j) < gaia_.VarName.size(); ++j) {
    QAction* item = ShowAxis1->addAction(Q(gaia_.VarName[static_cast<std::size_t>(j)]));
    item->setCheckable(true);
    item->setChecked(j == shownAxis_);
    item->setActionGroup(axisGroup_);
    connect(item, &QAction::triggered, this, [this, j] { Allcriteria1Click(j); });
  }

  RebuildLocateMenu();

  // The corner can be shared with other code, so it is clamped to stay a valid index into
  // StickItems.
  const int corner = std::clamp(*stickCorner_, 0, 4);
  StickItems[static_cast<std::size_t>(corner)]->setChecked(true);
}

void TFGAIA::RecalcGAIA() {
  // The located action and the shown axis are cleared because the recomputed result may have other
  // variables. SelectPlane needs the new Delta and ResetZoom needs the new Radius. Callers repaint
  // afterwards.
  SetLocated(0);
  shownAxis_ = 0;
  GaiaRequest req;
  req.Scenario = CurrentScenarioIndex();
  req.Mode = mode_;
  req.Criterion = chosenCrit_;
  gaia_ = ComputeGAIA(St(), req);
  SelectPlane();
  ResetZoom();
  Balloon->hide();
}

void TFGAIA::SelectPlane() {
  const bool ok = gaia_.Available;
  // Quality is 0 and every share label is empty when no GAIA result is available.
  quality_ = ok ? GaiaPlaneQuality(gaia_.Delta, plane_) : 0;
  auto share = [&](GaiaPlane p) {
    return ok ? Q(GaiaShareText(GaiaPlaneQuality(gaia_.Delta, p), fmt_)) : QString();
  };
  LblUV->setText(share(GaiaPlane::UV));
  LblUW->setText(share(GaiaPlane::UW));
  LblVW->setText(share(GaiaPlane::WV));
  const auto& d = gaia_.Delta;
  // Delta holds fractions, so the 3-D share is their sum times 100: deltas 0.5, 0.25 and 0.1 give
  // 85.
  Lbl3D->setText(ok ? Q(GaiaShareText((d[0] + d[1] + d[2]) * 100, fmt_)) : QString());

  QPalette pal = LblQuality->palette();
  // The background takes the window's highlight colour. The text colour comes from the quality
  // thresholds, or is black without a result.
  pal.setColor(QPalette::Window, palette().color(QPalette::Highlight));
  pal.setColor(QPalette::WindowText,
               ok ? ToQColor(GaiaQualityColour(quality_)) : QColor(Qt::black));
  LblQuality->setPalette(pal);
  LblQuality->setText(ok ? Q(GaiaQualityText(quality_, fmt_)) : QStringLiteral("Calidad:"));
}

GaiaViewState TFGAIA::ViewState() const {
  GaiaViewState v;
  v.Plane = plane_;
  v.Zoom = zoom_;
  v.ShowActions = BtnAct->isChecked();
  v.ShowCriteria = BtnCrit->isChecked();
  // The stick needs the button both checked and enabled, so in one-criterion mode it is never
  // drawn. Rotation, 3-D view, stick corner and brain keep their defaults.
  v.ShowStick = BtnPI->isChecked() && BtnPI->isEnabled();
  v.ShownAxis = shownAxis_;
  v.Located = Located();
  v.ShortActions = Actions1->isChecked();
  v.ShortCriteria = Criteria1->isChecked();
  return v;
}

GaiaPicture TFGAIA::PlaneGeometry(int width, int height) const {
  // The walking weights move the stick without a recomputation.
  if (gaia_.Available) ComputeStick(St(), gaia_);
  // The geometry is rebuilt from the current state on every call; nothing of it is cached.
  return GaiaGeometry(St(), gaia_, ViewState(), width, height);
}

// ---------------------------------------------------------------- zoom

void TFGAIA::ResetZoom() {
  // Zoom 1 shows [-Radius, Radius]. UpdateScrollBars returns at once at zoom 1, so the bars are
  // only hidden.
  ResetGaiaZoom(zoom_, gaia_.Radius);
  UpdateZoomControls();
  UpdateScrollBars();
}

void TFGAIA::UpdateZoomControls() {
  // Zoom in stops at kGaiaMaxZoom and zoom out at 1, for the buttons and menu items alike.
  const bool in = zoom_.Zoom < kGaiaMaxZoom, out = zoom_.Zoom > 1;
  TBZoomIn->setEnabled(in);
  ZoomIn1->setEnabled(in);
  TBZoomOut->setEnabled(out);
  ZoomOut1->setEnabled(out);
  HScrollBar->setVisible(zoom_.Zoom != 1);
  VScrollBar->setVisible(zoom_.Zoom != 1);
}

void TFGAIA::UpdateScrollBars() {
  if (zoom_.Zoom == 1) return;
  const auto thumbs = GaiaThumbs(zoom_, gaia_.Radius);
  // Blocking signals keeps setValue from calling the scroll slots, which would move the window
  // again from the rounded 0..100 thumb and repaint.
  QSignalBlocker h(HScrollBar), v(VScrollBar);
  HScrollBar->setValue(thumbs[0]);
  VScrollBar->setValue(thumbs[1]);
}

void TFGAIA::TBZoomInClick() {
  // The false result at the limit is ignored; the controls are disabled there anyway.
  GaiaZoomIn(zoom_);
  UpdateZoomControls();
  UpdateScrollBars();
  Repaint();
}

void TFGAIA::TBZoomOutClick() {
  GaiaZoomOut(zoom_, gaia_.Radius);
  UpdateZoomControls();
  UpdateScrollBars();
  Repaint();
}

void TFGAIA::Reset1Click() {
  ResetZoom();
  Repaint();
}

void TFGAIA::HScrollBarChange(int p) {
  // At zoom 1 the window is exactly [-rho, rho] and the bars are hidden, so a stray value changes
  // nothing.
  if (zoom_.Zoom == 1) return;
  GaiaScrollH(zoom_, gaia_.Radius, p);
  Repaint();
}

void TFGAIA::VScrollBarChange(int p) {
  if (zoom_.Zoom == 1) return;
  GaiaScrollV(zoom_, gaia_.Radius, p);
  Repaint();
}

void TFGAIA::PlaceScrollBars() {
  // The horizontal bar runs along the bottom, leaving the corner for the vertical one, with a
  // 1-pixel gap. With PB at 400 x 300 and 16-pixel bars, H sits at (0, 283) with width 383 and V
  // at (383, 0) with height 283.
  const int h = HScrollBar->sizeHint().height(), w = VScrollBar->sizeHint().width();
  HScrollBar->setGeometry(0, PB->height() - h - 1, PB->width() - w - 1, h);
  VScrollBar->setGeometry(PB->width() - w - 1, 0, w, PB->height() - h - 1);
}

// ---------------------------------------------------------------- choices

void TFGAIA::PlaneClick(GaiaPlane plane) {
  plane_ = plane;
  (plane == GaiaPlane::UW ? RBUW : plane == GaiaPlane::WV ? RBVW : RBUV)->setChecked(true);
  SelectPlane();
  Repaint();
}

void TFGAIA::LeaveOneCritMode() {
  if (mode_ != kGaiaOneCrit) return;
  BtnPI->setEnabled(true);
  // Restores the stick button to the state saved on entering one-criterion mode. It must run while
  // mode_ still says kGaiaOneCrit.
  BtnPI->setChecked(stickBeforeOneCrit_);
}

void TFGAIA::RBGCritsClick() {
  LeaveOneCritMode();
  mode_ = kGaiaCriteria;
  RBGCrits->setChecked(true);
  CBCrit->setEnabled(false);
  BtnPI->setEnabled(true);
  RecalcGAIA();
  Repaint();
}

void TFGAIA::RBGScenClick() {
  if (!RBGScen->isEnabled()) return;
  LeaveOneCritMode();
  mode_ = kGaiaScenarios;
  RBGScen->setChecked(true);
  CBCrit->setEnabled(false);
  // Scenario mode also unchecks the brain box.
  CBPr6->setChecked(false);
  BtnPI->setEnabled(true);
  RecalcGAIA();
  Repaint();
}

void TFGAIA::RBGCritClick() {
  if (!RBGCrit->isEnabled()) return;
  // The stick state is saved only on entering, so a second click while already in this mode does
  // not overwrite it with the forced false below.
  if (mode_ != kGaiaOneCrit) stickBeforeOneCrit_ = BtnPI->isChecked();
  mode_ = kGaiaOneCrit;
  RBGCrit->setChecked(true);
  CBCrit->setEnabled(true);
  // An empty combo gives index -1, and chosenCrit_ is then kept unchanged.
  if (CBCrit->currentIndex() >= 0) chosenCrit_ = CBCrit->currentData().toInt();
  // One criterion across scenarios has no weights to make a stick of.
  BtnPI->setChecked(false);
  BtnPI->setEnabled(false);
  RecalcGAIA();
  Repaint();
}

void TFGAIA::CBCritChange(int index) {
  if (index < 0 || index >= CBCrit->count()) return;
  // Keeps the shown entry in step when the method is called with an index other than the current
  // one.
  if (CBCrit->currentIndex() != index) CBCrit->setCurrentIndex(index);
  chosenCrit_ = CBCrit->itemData(index).toInt();
  RecalcGAIA();
  Repaint();
}

void TFGAIA::Allcriteria1Click(int j) {
  // Choosing the shown variable again hides it: with 3 shown, clicking 3 gives 0 and clicking 2
  // gives 2. Item j - 1 is variable j.
  shownAxis_ = shownAxis_ == j ? 0 : j;
  for (QAction* item : ShowAxis1->actions()) item->setChecked(false);
  if (shownAxis_ > 0 && shownAxis_ <= ShowAxis1->actions().size())
    ShowAxis1->actions()[shownAxis_ - 1]->setChecked(true);
  Repaint();
}

void TFGAIA::Allactions1Click(int a) {
  // The same toggle applies to the located action. Its menu item is found by its position in
  // ActiveActionsShown, the list LocateChoices also returns.
  SetLocated(Located() == a ? 0 : a);
  for (QAction* item : Locate1->actions()) item->setChecked(false);
  if (Located() != 0) {
    const auto shown = ActiveActionsShown(St());
    auto it = std::find(shown.begin(), shown.end(), Located());
    const auto items = Locate1->actions();
    if (it != shown.end() && it - shown.begin() < items.size()) items[it - shown.begin()]->setChecked(true);
  }
  Repaint();
}

// ---------------------------------------------------------------- painting

void TFGAIA::Repaint() {
  // The picture is repainted later by the event loop, while the balloon is placed at once from the
  // same state.
  PB->update();
  UpdateBalloon();
}

void TFGAIA::UpdateBalloon() {
  PicPoint at;
  // The balloon hides when the window is hidden, when nothing is located, or when the action lies
  // outside the clipped square.
  if (!isVisible() || Located() == 0 ||
      !GaiaLocatedPoint(St(), gaia_, ViewState(), PB->width(), PB->height(), at)) {
    Balloon->hide();
    return;
  }
  const QString name = Q(St().Actions[static_cast<std::size_t>(Located())].Name);
  Balloon->setText(QStringLiteral("<b>Alternativa:</b><br>") + name.toHtmlEscaped());
  Balloon->adjustSize();
  // Just below the 6-pixel box around the symbol.
  Balloon->move(PB->mapToGlobal(QPoint(at.x - 6, at.y + 7)));
  Balloon->show();
}

void TFGAIA::showEvent(QShowEvent* e) {
  // A spontaneous show comes from the window system, such as restoring the window. Only a show by
  // the program reloads and recomputes, catching up on the Refresh calls skipped while hidden.
  if (!e->spontaneous()) {
    LoadData(true);
    RecalcGAIA();
  }
  TFPicture::showEvent(e);
}

void TFGAIA::hideEvent(QHideEvent* e) {
  Balloon->hide();
  TFPicture::hideEvent(e);
}

void TFGAIA::moveEvent(QMoveEvent* e) {
  // The balloon sits at a fixed global position and would not follow the moved window, so it is
  // hidden.
  Balloon->hide();
  TFPicture::moveEvent(e);
}

bool TFGAIA::eventFilter(QObject* watched, QEvent* e) {
  // The resize is still passed on to the base class after the scroll bars are placed.
  if (watched == PB && e->type() == QEvent::Resize) PlaceScrollBars();
  return TFPicture::eventFilter(watched, e);
}

}  // namespace orv
