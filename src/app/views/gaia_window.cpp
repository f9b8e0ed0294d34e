/*
 * Shows the GAIA result that ComputeGAIA builds for the current tab's scenario, and lets the user
 * choose its mode, plane, zoom, 3-D rotation, stick corner, shown axis and located action.
 * Refresh, showEvent and PrepareBitmap each call LoadData and then RecalcGAIA: LoadData settles
 * which modes are allowed and the chosen criterion, and RecalcGAIA stores a new plane in gaia_,
 * then resets the rotation, quality labels and zoom. Most handlers change one field (plane_,
 * zoom_, rotation_, shownAxis_, the located action) and then call Repaint; mode and criterion
 * changes recompute the plane first. Painting goes through PlaneGeometry, which refreshes the
 * stick from the weights and passes ViewState to GaiaGeometry. The brain window is made only at
 * the first "Talla".
 */
#include "views/gaia_window.h"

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
#include <QStringListModel>
#include <QToolButton>
#include <QVBoxLayout>

#include "views/brain_window.h"
#include "views/paint_support.h"
#include "views/qt_convert.h"
#include "views/view_texts.h"

namespace orv {

namespace {

// Effectively active actions (criteria) in display order.
std::vector<int> ActiveActionsShown(const Store& st) {
  std::vector<int> ids;
  // Positions start at 1, so slot 0 of ActOrder is never read. The loop stops at Na or at the end
  // of ActOrder, whichever comes first: with Na = 3 and an ActOrder of size 3, only positions 1
  // and 2 are visited.
  for (int i = 1; i <= st.Na && static_cast<std::size_t>(i) < st.ActOrder.size(); ++i)
    if (int a = st.ActOrder[static_cast<std::size_t>(i)]; ActionEffActive(st, a)) ids.push_back(a);
  return ids;
}

// Criteria counterpart of ActiveActionsShown: it walks CritOrder from position 1, bounded by Nc
// and by the list's size, and keeps only effectively active ids. criterionCombo's rows follow this
// order.
std::vector<int> ActiveCriteriaShown(const Store& st) {
  std::vector<int> ids;
  for (int i = 1; i <= st.Nc && static_cast<std::size_t>(i) < st.CritOrder.size(); ++i)
    if (int c = st.CritOrder[static_cast<std::size_t>(i)]; CriterionEffActive(st, c))
      ids.push_back(c);
  return ids;
}

// Makes a raised 24×24 tool button. A checkable button starts pressed when down is true, which is
// why A, C and π start on and 3D starts off.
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
  // Removing an item empties the menu at once. deleteLater keeps the QAction alive until control
  // returns to the event loop, so a slot still running from that item can finish.
  for (QAction* old : menu->actions()) {
    menu->removeAction(old);
    old->deleteLater();
  }
}

}  // namespace

// stickCorner_ points either at the caller's setting or at ownCorner_. Every later read and write
// goes through this one pointer.
GaiaWindow::GaiaWindow(const Store& st, const TLocaleEntry& fmt, QWidget* mainWindow, int* stickCorner)
    : PictureWindow(st, mainWindow, txt::kGaiaCaption, 643, 490),
      fmt_(fmt),
      stickCorner_(stickCorner ? stickCorner : &ownCorner_) {
  // Only the second name stays as the window's object name.
  setObjectName(QStringLiteral("TFGAIA"));
  setObjectName(QStringLiteral("FGAIA"));
  // The side panel keeps the colours of the other windows' controls; only
  // the drawing area is white.
  setPalette(QApplication::palette());
  setAutoFillBackground(false);
  paintBox->setObjectName(QStringLiteral("PBGAIA"));
  // The window watches paintBox's events so that a resize re-places the overlaid scroll bars (see
  // eventFilter).
  paintBox->installEventFilter(this);
  // The bars are children of paintBox and sit on top of the drawing at its edges. They stay hidden
  // until UpdateZoomControls sees a zoom other than 1.
  hScrollBar = new QScrollBar(Qt::Horizontal, paintBox);
  vScrollBar = new QScrollBar(Qt::Vertical, paintBox);
  for (QScrollBar* bar : {hScrollBar, vScrollBar}) {
    bar->setRange(0, 100);
    bar->hide();
  }
  connect(hScrollBar, &QScrollBar::valueChanged, this, &GaiaWindow::scrollHorizontally);
  connect(vScrollBar, &QScrollBar::valueChanged, this, &GaiaWindow::scrollVertically);

  // A frameless top-level tooltip label outside every layout. UpdateBalloon places it in global
  // screen coordinates.
  balloon = new QLabel(this, Qt::ToolTip | Qt::FramelessWindowHint);
  balloon->setObjectName(QStringLiteral("GAIABalloon"));
  balloon->setTextFormat(Qt::RichText);
  balloon->setMargin(4);
  balloon->setStyleSheet(QStringLiteral(
      "QLabel { background: #FFFFE1; color: black; border: 1px solid #767676; }"));
  balloon->hide();
  // Being its own top-level window, the balloon would float over other applications, so it is
  // hidden whenever this application stops being active.
  connect(qApp, &QApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
    if (s != Qt::ApplicationActive) balloon->hide();
  });

  // The panel and the menu must exist before LoadData and RecalcGAIA run: ResetZoom enables the
  // zoom menu actions, and SelectPlane writes to the panel's labels.
  BuildPanel();
  BuildMenu();

  // Set before LoadData so that it checks the "Criterios" radio.
  mode_ = kGaiaCriteria;
  LoadData(true);
  RecalcGAIA();
}

void GaiaWindow::BuildPanel() {
  auto* panel = new QWidget(this);
  // A fixed-width column to the right of the drawing area; paintBox takes all the remaining width
  // (stretch 1, see the end of BuildPanel).
  panel->setFixedWidth(155);
  auto* box = new QVBoxLayout(panel);
  box->setContentsMargins(4, 4, 4, 4);
  box->setSpacing(2);

  auto* tools = new QHBoxLayout;
  tools->setSpacing(1);
  actionsButton = ToolButton(panel, QStringLiteral("A"), QStringLiteral("Desplegar las alternativas"),
                      true, true);
  criteriaButton = ToolButton(panel, QStringLiteral("C"), QStringLiteral("Desplegar los criterios"),
                       true, true);
  decisionAxisButton = ToolButton(panel, QStringLiteral("π"), QStringLiteral("Mostrar el eje de decisión"),
                     true, true);
  view3dButton = ToolButton(panel, QStringLiteral("3D"), QStringLiteral("Vista en 3D "), true, false);
  view3dButton->setObjectName(QStringLiteral("TB3D"));
  zoomOutButton = ToolButton(panel, QStringLiteral("−"), QStringLiteral("Zoom out"), false, false);
  zoomInButton = ToolButton(panel, QStringLiteral("+"), QStringLiteral("Zoom in"), false, false);
  for (QToolButton* b : {actionsButton, criteriaButton, decisionAxisButton, view3dButton, zoomOutButton, zoomInButton}) tools->addWidget(b);
  tools->addStretch();
  box->addLayout(tools);
  // A, C and π only change what ViewState reports, so a repaint is enough and nothing is
  // recomputed.
  for (QToolButton* b : {actionsButton, criteriaButton, decisionAxisButton})
    connect(b, &QToolButton::clicked, this, [this] { Repaint(); });
  connect(view3dButton, &QToolButton::clicked, this, &GaiaWindow::toggle3D);
  connect(zoomInButton, &QToolButton::clicked, this, &GaiaWindow::zoomIn);
  connect(zoomOutButton, &QToolButton::clicked, this, &GaiaWindow::zoomOut);

  // The axis selectors offer nothing but the optimal axes yet.
  auto* axes = new QGridLayout;
  axes->setContentsMargins(0, 0, 0, 0);
  int row = 0;
  // Each selector gets "(optimal)" as item 0, and U also gets "PI axis". All three stay disabled
  // at index 0, so nothing reads them.
  for (auto [name, combo] : {std::pair{"U", &axisUCombo}, {"V", &axisVCombo}, {"W", &axisWCombo}}) {
    *combo = new QComboBox(panel);
    (*combo)->addItem(QStringLiteral("(optimal)"));
    if (combo == &axisUCombo) (*combo)->addItem(QStringLiteral("PI axis"));
    (*combo)->setCurrentIndex(0);
    (*combo)->setEnabled(false);
    axes->addWidget(new QLabel(QString::fromLatin1(name), panel), row, 0);
    axes->addWidget(*combo, row++, 1);
  }
  box->addLayout(axes);

  auto* planes = new QGroupBox(QStringLiteral("2D vistas"), panel);
  auto* pg = new QGridLayout(planes);
  pg->setContentsMargins(4, 2, 4, 2);
  planeUVRadio = new QRadioButton(QStringLiteral("U-V"), planes);
  planeUVRadio->setToolTip(QStringLiteral("Plano principal GAIA"));
  planeUWRadio = new QRadioButton(QStringLiteral("U-W"), planes);
  planeUWRadio->setToolTip(QStringLiteral("Vista desde \"arriba\""));
  planeVWRadio = new QRadioButton(QStringLiteral("W-V"), planes);
  planeVWRadio->setToolTip(QStringLiteral("Vista desde el \"lateral\""));
  planeUVRadio->setChecked(true);
  planeUVLabel = new QLabel(planes);
  planeUWLabel = new QLabel(planes);
  planeVWLabel = new QLabel(planes);
  row = 0;
  // The label beside each radio gets that plane's share of the information in SelectPlane. The
  // third plane's radio reads "W-V" and maps to GaiaPlane::WV.
  for (auto [rb, lbl, plane] : {std::tuple{planeUVRadio, planeUVLabel, GaiaPlane::UV},
                                {planeUWRadio, planeUWLabel, GaiaPlane::UW},
                                {planeVWRadio, planeVWLabel, GaiaPlane::WV}}) {
    pg->addWidget(rb, row, 0);
    pg->addWidget(lbl, row++, 1, Qt::AlignRight);
    connect(rb, &QRadioButton::clicked, this, [this, plane] { showPlane(plane); });
  }
  box->addWidget(planes);

  // Rotations of the three-dimensional view, live while it is shown.
  auto* rot = new QGroupBox(QStringLiteral("3D Controles de rotación"), panel);
  auto* rg = new QGridLayout(rot);
  rg->setContentsMargins(4, 2, 4, 2);
  const char* rotName[] = {"X", "Y", "Z"};
  // One bold caption and one spin box per rotation axis; i doubles as the axis number passed to
  // rotate (0 X, 1 Y, 2 Z).
  for (int i = 0; i < 3; ++i) {
    auto* lbl = new QLabel(QString::fromLatin1(rotName[i]), rot);
    QFont bold = lbl->font();
    bold.setBold(true);
    lbl->setFont(bold);
    rotateSpins[static_cast<std::size_t>(i)] = new QSpinBox(rot);
    QSpinBox* spin = rotateSpins[static_cast<std::size_t>(i)];
    spin->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    spin->setToolTip(QStringLiteral("Rotar alrededor de el eje ") + rotName[i]);
    spin->setObjectName(QStringLiteral("SB%1").arg(QLatin1String(rotName[i])));
    // The value counts the degrees turned; each step is one degree.
    spin->setRange(-1000000, 1000000);
    // Disabled until the 3-D button is on (toggle3D).
    spin->setEnabled(false);
    // The spin's value is a running total, so the handler turns the change since the value stored
    // in spinAt_ into steps. Example: X stands at 5 and the user clicks up to 6; steps = 1,
    // spinAt_[0] becomes 6, and rotate(0, 1) turns one degree.
    connect(spin, &QSpinBox::valueChanged, this, [this, i](int v) {
      const int steps = v - spinAt_[static_cast<std::size_t>(i)];
      spinAt_[static_cast<std::size_t>(i)] = v;
      rotate(i, steps);
    });
    rg->addWidget(lbl, 0, i, Qt::AlignHCenter);
    rg->addWidget(spin, 1, i);
  }
  resetRotationButton = new QPushButton(QStringLiteral("RTZ"), rot);
  resetRotationButton->setEnabled(false);
  connect(resetRotationButton, &QPushButton::clicked, this, &GaiaWindow::resetRotation);
  view3dLabel = new QLabel(rot);
  rg->addWidget(resetRotationButton, 2, 0, 1, 2);
  rg->addWidget(view3dLabel, 2, 2, Qt::AlignRight);
  box->addWidget(rot);

  auto* brain = new QHBoxLayout;
  promethee6Check = new QCheckBox(QStringLiteral("Mostrar el cerebro"), panel);
  promethee6Check->setToolTip(QStringLiteral("Análisis PROMETHEE VI"));
  promethee6Check->setObjectName(QStringLiteral("CBPr6"));
  connect(promethee6Check, &QCheckBox::clicked, this, &GaiaWindow::toggleBrain);
  promethee6Button = new QPushButton(QStringLiteral("Talla"), panel);
  promethee6Button->setObjectName(QStringLiteral("BtnPr6"));
  // Enabled only while "Mostrar el cerebro" is checked in criteria mode; LoadData, toggleBrain and
  // the mode handlers keep that link.
  promethee6Button->setEnabled(false);
  connect(promethee6Button, &QPushButton::clicked, this, &GaiaWindow::toggleBrainWindow);
  promethee6Button->setFixedWidth(44);
  box->addWidget(promethee6Check);
  brain->addStretch();
  brain->addWidget(promethee6Button);
  box->addLayout(brain);

  auto* multi = new QGroupBox(QStringLiteral("Multi-escenarios"), panel);
  auto* mg = new QGridLayout(multi);
  mg->setContentsMargins(4, 2, 4, 2);
  criteriaModeRadio = new QRadioButton(QStringLiteral("Criterios"), multi);
  criteriaModeRadio->setToolTip(QStringLiteral("GDSS GAIA-Criteria"));
  criteriaModeRadio->setChecked(true);
  scenariosModeRadio = new QRadioButton(QStringLiteral("Escenarios"), multi);
  scenariosModeRadio->setToolTip(QStringLiteral("GDSS GAIA-Scenarios"));
  actionsModeRadio = new QRadioButton(QStringLiteral("A:"), multi);
  actionsModeRadio->setEnabled(false);  // one action across scenarios is not offered
  actionCombo = new QComboBox(multi);
  // A plain list model: a combo box's own model makes an item object per
  // name, too slow to refill with ten thousand actions.
  actionModel_ = new QStringListModel(actionCombo);
  actionCombo->setModel(actionModel_);
  actionCombo->setEnabled(false);
  oneCriterionModeRadio = new QRadioButton(QStringLiteral("C:"), multi);
  criterionCombo = new QComboBox(multi);
  criterionCombo->setEnabled(false);
  for (QComboBox* cb : {actionCombo, criterionCombo}) {
    cb->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cb->setMinimumContentsLength(6);
  }
  mg->addWidget(criteriaModeRadio, 0, 0, 1, 2);
  mg->addWidget(scenariosModeRadio, 1, 0, 1, 2);
  mg->addWidget(actionsModeRadio, 2, 0);
  mg->addWidget(actionCombo, 2, 1);
  mg->addWidget(oneCriterionModeRadio, 3, 0);
  mg->addWidget(criterionCombo, 3, 1);
  mg->setColumnStretch(1, 1);
  box->addWidget(multi);
  connect(criteriaModeRadio, &QRadioButton::clicked, this, &GaiaWindow::showCriteriaMode);
  connect(scenariosModeRadio, &QRadioButton::clicked, this, &GaiaWindow::showScenariosMode);
  connect(oneCriterionModeRadio, &QRadioButton::clicked, this, &GaiaWindow::showOneCriterionMode);
  // activated is emitted only for the user's choice. LoadData's refill and setCurrentIndex
  // therefore start no recomputation.
  connect(criterionCombo, &QComboBox::activated, this, &GaiaWindow::chooseCriterion);

  box->addStretch();
  qualityLabel = new QLabel(QStringLiteral("Calidad:"), panel);
  qualityLabel->setObjectName(QStringLiteral("LblQuality"));
  qualityLabel->setAlignment(Qt::AlignCenter);
  qualityLabel->setToolTip(QStringLiteral("Porcentaje de información desplegada (delta)"));
  // Needed so that the Window colour which SelectPlane puts into the label's palette fills its
  // background.
  qualityLabel->setAutoFillBackground(true);
  QFont big = PictureFont();
  big.setPixelSize(16);
  qualityLabel->setFont(big);
  qualityLabel->setMinimumHeight(26);
  box->addWidget(qualityLabel);

  // The drawing area on the left takes every extra pixel; the fixed panel sits on the right.
  auto* main = new QHBoxLayout(this);
  main->setContentsMargins(0, 0, 0, 0);
  main->setSpacing(0);
  main->addWidget(paintBox, 1);
  main->addWidget(panel);
}

void GaiaWindow::BuildMenu() {
  // The base's "Copiar" and "Localizar" stay; the names, the zoom, the stick
  // and the axis go between them.
  popupMenu->removeAction(shortNamesAction);
  popupMenu->removeAction(locateMenu->menuAction());
  QMenu* shortNames = popupMenu->addMenu(QStringLiteral("Nombres cortos"));
  shortActionsAction = shortNames->addAction(QStringLiteral("Alternativas"));
  shortCriteriaAction = shortNames->addAction(QStringLiteral("Criterios"));
  for (QAction* a : {shortActionsAction, shortCriteriaAction}) {
    a->setCheckable(true);  // the item checks itself when clicked
    connect(a, &QAction::triggered, this, [this] { Repaint(); });
  }

  QMenu* zoom = popupMenu->addMenu(QStringLiteral("Zoom"));
  autoZoomAction = zoom->addAction(QStringLiteral("Auto"));
  // "Auto" is listed but stays disabled.
  autoZoomAction->setEnabled(false);
  // The menu items call the same slots as the + and − buttons. UpdateZoomControls enables or
  // disables each pair together.
  zoomInAction = zoom->addAction(QStringLiteral("Zoom In"), this, &GaiaWindow::zoomIn);
  zoomOutAction = zoom->addAction(QStringLiteral("Zoom Out"), this, &GaiaWindow::zoomOut);
  resetZoomAction = zoom->addAction(QStringLiteral("Reset"), this, &GaiaWindow::resetZoom);

  // The corner of the stick inset, kept in the settings.
  stickMenu = popupMenu->addMenu(QStringLiteral("Mostrar GAIA Stick"));
  // An exclusive group, so exactly one corner item is checked. Item i stands for corner value i: 0
  // none, 1..4 in the order of cornerName.
  auto* corners = new QActionGroup(this);
  const char* cornerName[] = {"No", "Arriba a la izquierda", "Arriba a la derecha",
                              "Abajo a la izquierda", "Abajo a la derecha"};
  for (std::size_t i = 0; i < stickItems.size(); ++i) {
    stickItems[i] = stickMenu->addAction(QString::fromUtf8(cornerName[i]));
    stickItems[i]->setCheckable(true);
    stickItems[i]->setActionGroup(corners);
    connect(stickItems[i], &QAction::triggered, this,
            [this, i] { setStickCorner(static_cast<int>(i)); });
  }

  showAxisMenu = popupMenu->addMenu(QStringLiteral("Mostrar eje"));
  popupMenu->addAction(locateMenu->menuAction());
}

int GaiaWindow::CurrentScenarioIndex() const { return CurrentScenario(St()); }

void GaiaWindow::Refresh() {
  // A dimension more than the brain can take closes it, shown or not.
  CloseBrainAboveCap();
  // A hidden window is brought up to date when it is shown.
  if (!isVisible()) return;
  // The brain is reloaded first. LoadData must run before RecalcGAIA, because it may reset mode_
  // and chosenCrit_, which RecalcGAIA puts into the request.
  if (brainWindow && brainWindow->isVisible()) brainWindow->Reload();
  LoadData(true);
  RecalcGAIA();
  Repaint();
}

void GaiaWindow::PrepareBitmap() {
  // A visible window is kept current by Refresh. A hidden one computes its plane here, and nothing
  // is repainted.
  if (isVisible()) return;
  LoadData(true);
  RecalcGAIA();
}

void GaiaWindow::LoadData(bool start) {
  const Store& st = St();
  // The multi-scenario modes exist only on tab 0 with more than one active scenario. Outside them
  // the mode is forced back to criteria. LeaveOneCritMode checks mode_, so it has to run before
  // mode_ is overwritten.
  const bool multi = CurrentTab() == 0 && st.NsActive > 1;
  if (!multi) {
    LeaveOneCritMode();
    mode_ = kGaiaCriteria;
  }
  criteriaModeRadio->setEnabled(multi);
  scenariosModeRadio->setEnabled(multi);
  oneCriterionModeRadio->setEnabled(multi);
  criterionCombo->setEnabled(multi && mode_ == kGaiaOneCrit);
  (mode_ == kGaiaScenarios ? scenariosModeRadio : mode_ == kGaiaOneCrit ? oneCriterionModeRadio : criteriaModeRadio)
      ->setChecked(true);
  // In "C:" mode π stays disabled, as showOneCriterionMode left it.
  if (mode_ != kGaiaOneCrit) decisionAxisButton->setEnabled(true);
  // The brain moves the stick of the criteria.
  promethee6Check->setEnabled(mode_ == kGaiaCriteria);
  promethee6Button->setEnabled(mode_ == kGaiaCriteria && promethee6Check->isChecked());

  // On start the first action is chosen. Otherwise the previous row is kept when it still exists:
  // with row 4 chosen and a list shrunk to 3 items, row 0 is chosen.
  int keep = start ? 0 : actionCombo->currentIndex();
  QStringList names;
  for (int a : ActiveActionsShown(st)) names << Q(st.Actions[static_cast<std::size_t>(a)].Name);
  // Refilled only when the names change: ten thousand items cost more than
  // the rest of an update.
  if (names != actionModel_->stringList()) actionModel_->setStringList(names);
  actionCombo->setCurrentIndex(keep < actionCombo->count() ? keep : 0);

  // The criteria list is refilled only on start. The previously chosen id is selected again if it
  // is still active; otherwise the first row is, and with no active criterion chosenCrit_ becomes
  // 0.
  if (start) {
    criterionCombo->clear();
    int at = 0;
    for (int c : ActiveCriteriaShown(st)) {
      if (c == chosenCrit_) at = criterionCombo->count();
      criterionCombo->addItem(Q(st.Criteria[static_cast<std::size_t>(c)].Name), c);
    }
    if (criterionCombo->count() > 0) {
      criterionCombo->setCurrentIndex(at);
      chosenCrit_ = criterionCombo->itemData(at).toInt();
    } else {
      chosenCrit_ = 0;
    }
  }
  // "Mostrar eje" and "Localizar" are rebuilt when the popup opens: one item
  // per criterion and per action is too much to redo at every change.
}

// The locate menu lists exactly ActiveActionsShown, so locateAction can map a menu row to the
// position of an id in that vector.
std::vector<int> GaiaWindow::LocateChoices() const { return ActiveActionsShown(St()); }

// Builds one item per axis j = 1..m, bounded by VarName's size, so item j-1 stands for axis j.
// ExclusiveOptional lets the checked item be unchecked, which matches the way locateCriterion
// toggles.
void GaiaWindow::PopupAboutToShow() {
  ClearMenu(showAxisMenu);
  if (axisGroup_) axisGroup_->deleteLater();
  axisGroup_ = new QActionGroup(this);
  axisGroup_->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
  for (int j = 1; j <= gaia_.m && static_cast<std::size_t>(j) < gaia_.VarName.size(); ++j) {
    QAction* item = showAxisMenu->addAction(Q(gaia_.VarName[static_cast<std::size_t>(j)]));
    item->setCheckable(true);
    item->setChecked(j == shownAxis_);
    item->setActionGroup(axisGroup_);
    connect(item, &QAction::triggered, this, [this, j] { locateCriterion(j); });
  }

  RebuildLocateMenu();

  // Clamped so that even an out-of-range stored setting checks one of the five items.
  const int corner = std::clamp(*stickCorner_, 0, 4);
  stickItems[static_cast<std::size_t>(corner)]->setChecked(true);
}

void GaiaWindow::RecalcGAIA() {
  SetLocated(0);
  shownAxis_ = 0;
  GaiaRequest req;
  // The request takes the tab's scenario, the mode and the chosen criterion. The new result
  // replaces gaia_ as a whole, including its radius, which ResetZoom then reads.
  req.Scenario = CurrentScenarioIndex();
  req.Mode = mode_;
  req.Criterion = chosenCrit_;
  gaia_ = ComputeGAIA(St(), req);
  SelectPlane();
  ResetZoom();
  // The located action was just cleared, so the balloon has nothing to point at.
  balloon->hide();
}

void GaiaWindow::SelectPlane() {
  const bool ok = gaia_.Available;
  // Any rotation is undone.
  rotation_ = kGaiaNoRotation;
  // spinAt_ is zeroed together with the spins, and the spins are zeroed under QSignalBlocker, so
  // returning them to 0 produces no rotate steps.
  spinAt_ = {};
  for (QSpinBox* spin : rotateSpins) {
    QSignalBlocker quiet(spin);
    spin->setValue(0);
  }
  // 0 when no plane is available; in 3-D the quality of the space, otherwise the quality of the
  // plane chosen in plane_.
  quality_ = !ok ? 0
             : view3dButton->isChecked() ? GaiaSpaceQuality(gaia_.Delta)
                                         : GaiaPlaneQuality(gaia_.Delta, plane_);
  // Each plane's label shows its own quality, whichever plane is currently shown; all labels are
  // empty when no plane is available.
  auto share = [&](GaiaPlane p) {
    return ok ? Q(GaiaShareText(GaiaPlaneQuality(gaia_.Delta, p), fmt_)) : QString();
  };
  planeUVLabel->setText(share(GaiaPlane::UV));
  planeUWLabel->setText(share(GaiaPlane::UW));
  planeVWLabel->setText(share(GaiaPlane::WV));
  const auto& d = gaia_.Delta;
  view3dLabel->setText(ok ? Q(GaiaShareText(GaiaSpaceQuality(d), fmt_)) : QString());

  QPalette pal = qualityLabel->palette();
  // The label takes the highlight colour as its background and a text colour set by the quality;
  // without a plane the text is black and reads "Calidad:" alone.
  pal.setColor(QPalette::Window, palette().color(QPalette::Highlight));
  pal.setColor(QPalette::WindowText,
               ok ? ToQColor(GaiaQualityColour(quality_)) : QColor(Qt::black));
  qualityLabel->setPalette(pal);
  qualityLabel->setText(ok ? Q(GaiaQualityText(quality_, fmt_)) : QStringLiteral("Calidad:"));
}

GaiaViewState GaiaWindow::ViewState() const {
  GaiaViewState v;
  v.Plane = plane_;
  v.Zoom = zoom_;
  v.ShowActions = actionsButton->isChecked();
  v.ShowCriteria = criteriaButton->isChecked();
  // The stick counts as shown only when π is both checked and enabled, so "C:" mode never draws
  // it.
  v.ShowStick = decisionAxisButton->isChecked() && decisionAxisButton->isEnabled();
  v.ShownAxis = shownAxis_;
  v.Located = Located();
  v.ShortActions = shortActionsAction->isChecked();
  v.ShortCriteria = shortCriteriaAction->isChecked();
  v.View3D = view3dButton->isChecked();
  v.Rotation = rotation_;
  // Clamped to the five stick menu items, whatever the stored setting holds.
  v.StickCorner = std::clamp(*stickCorner_, 0, 4);
  v.Brain = Brain();
  return v;
}

const BrainSticks* GaiaWindow::Brain() const {
  // The brain exists only while its box is checked, in criteria mode, with a plane available and
  // at most kBrainMaxDims axes.
  if (!promethee6Check->isChecked() || mode_ != kGaiaCriteria || !gaia_.Available ||
      gaia_.m > kBrainMaxDims)
    return nullptr;
  // Worked out again only when the axes, the weights or the spreads moved.
  return &brain_.Get(BrainInputOf(St(), gaia_));
}

GaiaPicture GaiaWindow::PlaneGeometry(int width, int height) const {
  // The walking weights move the stick without a recomputation.
  if (gaia_.Available) ComputeStick(St(), gaia_);
  return GaiaGeometry(St(), gaia_, ViewState(), width, height);
}

// ---------------------------------------------------------------- zoom

void GaiaWindow::ResetZoom() {
  // The zoom state starts over from the new plane's radius; UpdateZoomControls then sets the
  // buttons and the visibility of the bars to match.
  ResetGaiaZoom(zoom_, gaia_.Radius);
  UpdateZoomControls();
  UpdateScrollBars();
}

void GaiaWindow::UpdateZoomControls() {
  // Zoom in is allowed below kGaiaMaxZoom and zoom out above 1. The bars show only while zoom
  // differs from 1.
  const bool in = zoom_.Zoom < kGaiaMaxZoom, out = zoom_.Zoom > 1;
  zoomInButton->setEnabled(in);
  zoomInAction->setEnabled(in);
  zoomOutButton->setEnabled(out);
  zoomOutAction->setEnabled(out);
  hScrollBar->setVisible(zoom_.Zoom != 1);
  vScrollBar->setVisible(zoom_.Zoom != 1);
}

void GaiaWindow::UpdateScrollBars() {
  // At zoom 1 the bars are hidden, so there is nothing to set.
  if (zoom_.Zoom == 1) return;
  const auto thumbs = GaiaThumbs(zoom_, gaia_.Radius);
  // Blocked so that placing the thumbs does not call scrollHorizontally or scrollVertically and
  // move the view a second time.
  QSignalBlocker h(hScrollBar), v(vScrollBar);
  hScrollBar->setValue(thumbs[0]);
  vScrollBar->setValue(thumbs[1]);
}

void GaiaWindow::zoomIn() {
  GaiaZoomIn(zoom_);
  UpdateZoomControls();
  UpdateScrollBars();
  Repaint();
}

void GaiaWindow::zoomOut() {
  GaiaZoomOut(zoom_, gaia_.Radius);
  UpdateZoomControls();
  UpdateScrollBars();
  Repaint();
}

void GaiaWindow::resetZoom() {
  ResetZoom();
  Repaint();
}

void GaiaWindow::scrollHorizontally(int p) {
  // Ignores a change while the bars are hidden.
  if (zoom_.Zoom == 1) return;
  GaiaScrollH(zoom_, gaia_.Radius, p);
  Repaint();
}

void GaiaWindow::scrollVertically(int p) {
  if (zoom_.Zoom == 1) return;
  GaiaScrollV(zoom_, gaia_.Radius, p);
  Repaint();
}

void GaiaWindow::PlaceScrollBars() {
  // The bars run along the bottom and right edges of paintBox. Each one stops the other's
  // thickness plus one pixel short, so they never overlap in the corner.
  const int h = hScrollBar->sizeHint().height(), w = vScrollBar->sizeHint().width();
  hScrollBar->setGeometry(0, paintBox->height() - h - 1, paintBox->width() - w - 1, h);
  vScrollBar->setGeometry(paintBox->width() - w - 1, 0, w, paintBox->height() - h - 1);
}

// ---------------------------------------------------------------- choices

// ---------------------------------------------------------------- 3-D, inset, brain

void GaiaWindow::toggle3D() {
  // The spins and "RTZ" work only in 3-D. SelectPlane undoes any rotation and switches the quality
  // between space and plane.
  const bool on = view3dButton->isChecked();
  for (QSpinBox* spin : rotateSpins) spin->setEnabled(on);
  resetRotationButton->setEnabled(on);
  SelectPlane();
  Repaint();
}

void GaiaWindow::rotate(int axis, int steps) {
  // Does nothing outside 3-D or for zero steps. Otherwise the steps become an angle through
  // gaia_.DegToRad, and that turn is composed onto the current rotation.
  if (!view3dButton->isChecked() || steps == 0) return;
  rotation_ = GaiaRotate(rotation_, axis, steps * gaia_.DegToRad);
  Repaint();
}

// Undoing the rotation is exactly what SelectPlane does first.
void GaiaWindow::resetRotation() {
  SelectPlane();
  Repaint();
}

void GaiaWindow::setStickCorner(int corner) {
  // Writing through the pointer changes the caller's setting, or ownCorner_ when no setting was
  // given.
  if (corner == *stickCorner_) return;
  *stickCorner_ = corner;
  stickItems[static_cast<std::size_t>(std::clamp(corner, 0, 4))]->setChecked(true);
  Repaint();
}

void GaiaWindow::toggleBrain(bool on) {
  // Above kBrainMaxDims the box unchecks itself, and the message is shown only if the shell has
  // set Notify.
  if (on && St().NDims > kBrainMaxDims) {
    promethee6Check->setChecked(false);
    if (Notify) Notify(QStringLiteral("El cerebro solo está disponible con 16 dimensiones o menos."));
    return;
  }
  promethee6Button->setEnabled(on);
  // Turning the brain off also closes its window.
  if (!on && brainWindow) brainWindow->close();
  Repaint();
}

void GaiaWindow::toggleBrainWindow() {
  // "Talla" works as a toggle: it closes a visible brain window, and otherwise shows it, creating
  // it once.
  if (brainWindow && brainWindow->isVisible()) {
    brainWindow->close();
    return;
  }
  if (!brainWindow) {
    // The plane does not depend on the spreads: zoom, located action and
    // shown axis stay; only the extremes are worked out again.
    auto edit = [this](const std::function<void(Store&)>& change) {
      if (EditSpreads) EditSpreads(change);
      Repaint();
    };
    brainWindow =
        new BrainWindow(St(), [this] { return CurrentScenarioIndex(); }, fmt_, edit, this);
  }
  brainWindow->Reload();
  brainWindow->show();
  brainWindow->raise();
}

void GaiaWindow::CloseBrainAboveCap() {
  // Within the cap nothing changes. Above it the checkbox, the "Talla" button and the brain window
  // are turned off and closed, even while the window is hidden.
  if (St().NDims <= kBrainMaxDims) return;
  promethee6Check->setChecked(false);
  promethee6Button->setEnabled(false);
  if (brainWindow) brainWindow->close();
}

void GaiaWindow::showPlane(GaiaPlane plane) {
  plane_ = plane;
  (plane == GaiaPlane::UW ? planeUWRadio : plane == GaiaPlane::WV ? planeVWRadio : planeUVRadio)->setChecked(true);
  SelectPlane();
  Repaint();
}

void GaiaWindow::LeaveOneCritMode() {
  // Gives π back the state remembered on entering "C:". It must run while mode_ still says "C:".
  if (mode_ != kGaiaOneCrit) return;
  decisionAxisButton->setEnabled(true);
  decisionAxisButton->setChecked(stickBeforeOneCrit_);
}

void GaiaWindow::showCriteriaMode() {
  LeaveOneCritMode();
  mode_ = kGaiaCriteria;
  criteriaModeRadio->setChecked(true);
  criterionCombo->setEnabled(false);
  decisionAxisButton->setEnabled(true);
  RecalcGAIA();
  Repaint();
}

void GaiaWindow::showScenariosMode() {
  if (!scenariosModeRadio->isEnabled()) return;
  LeaveOneCritMode();
  mode_ = kGaiaScenarios;
  scenariosModeRadio->setChecked(true);
  criterionCombo->setEnabled(false);
  // The brain exists only in criteria mode, so it is switched off here.
  promethee6Check->setChecked(false);
  promethee6Button->setEnabled(false);
  if (brainWindow) brainWindow->close();
  decisionAxisButton->setEnabled(true);
  RecalcGAIA();
  Repaint();
}

void GaiaWindow::showOneCriterionMode() {
  if (!oneCriterionModeRadio->isEnabled()) return;
  // The stick state is remembered only when entering from another mode; choosing "C:" again would
  // otherwise record the forced-off state.
  if (mode_ != kGaiaOneCrit) stickBeforeOneCrit_ = decisionAxisButton->isChecked();
  mode_ = kGaiaOneCrit;
  oneCriterionModeRadio->setChecked(true);
  criterionCombo->setEnabled(true);
  // With no row in the list, the previous criterion id stays.
  if (criterionCombo->currentIndex() >= 0) chosenCrit_ = criterionCombo->currentData().toInt();
  // One criterion across scenarios has no weights to make a stick of.
  decisionAxisButton->setChecked(false);
  decisionAxisButton->setEnabled(false);
  RecalcGAIA();
  Repaint();
}

void GaiaWindow::chooseCriterion(int index) {
  // Out-of-range indexes are ignored. The combo is synced for calls that do not come from it.
  if (index < 0 || index >= criterionCombo->count()) return;
  if (criterionCombo->currentIndex() != index) criterionCombo->setCurrentIndex(index);
  chosenCrit_ = criterionCombo->itemData(index).toInt();
  RecalcGAIA();
  Repaint();
}

void GaiaWindow::locateCriterion(int j) {
  // Choosing the shown axis again hides it. Item j-1 is axis j because PopupAboutToShow adds the
  // axes in order from j = 1.
  shownAxis_ = shownAxis_ == j ? 0 : j;
  for (QAction* item : showAxisMenu->actions()) item->setChecked(false);
  if (shownAxis_ > 0 && shownAxis_ <= showAxisMenu->actions().size())
    showAxisMenu->actions()[shownAxis_ - 1]->setChecked(true);
  Repaint();
}

void GaiaWindow::locateAction(int a) {
  // Choosing the located action again clears it. The checked menu row is that action's position in
  // ActiveActionsShown, the same list that fills the locate menu.
  SetLocated(Located() == a ? 0 : a);
  for (QAction* item : locateMenu->actions()) item->setChecked(false);
  if (Located() != 0) {
    const auto shown = ActiveActionsShown(St());
    auto it = std::find(shown.begin(), shown.end(), Located());
    const auto items = locateMenu->actions();
    if (it != shown.end() && it - shown.begin() < items.size()) items[it - shown.begin()]->setChecked(true);
  }
  Repaint();
}

// ---------------------------------------------------------------- painting

void GaiaWindow::Repaint() {
  // update only schedules a paint, but the balloon is placed at once from the current state.
  paintBox->update();
  UpdateBalloon();
}

void GaiaWindow::UpdateBalloon() {
  PicPoint at;
  // The balloon shows only while the window is visible, an action is located and GaiaLocatedPoint
  // returns a point for the current view and size.
  if (!isVisible() || Located() == 0 ||
      !GaiaLocatedPoint(St(), gaia_, ViewState(), paintBox->width(), paintBox->height(), at)) {
    balloon->hide();
    return;
  }
  const QString name = Q(St().Actions[static_cast<std::size_t>(Located())].Name);
  // The name is escaped because the label renders rich text.
  balloon->setText(QStringLiteral("<b>Alternativa:</b><br>") + name.toHtmlEscaped());
  balloon->adjustSize();
  // Just below the 6-pixel box around the symbol.
  balloon->move(paintBox->mapToGlobal(QPoint(at.x - 6, at.y + 7)));
  balloon->show();
}

void GaiaWindow::showEvent(QShowEvent* e) {
  // Only a show made by the program recomputes the plane; a spontaneous one, coming from the
  // window system, keeps the current state.
  if (!e->spontaneous()) {
    LoadData(true);
    RecalcGAIA();
  }
  PictureWindow::showEvent(e);
}

void GaiaWindow::hideEvent(QHideEvent* e) {
  // The balloon is a separate top-level window, so it would stay on screen after a hide or in its
  // old place after a move.
  balloon->hide();
  PictureWindow::hideEvent(e);
}

void GaiaWindow::moveEvent(QMoveEvent* e) {
  balloon->hide();
  PictureWindow::moveEvent(e);
}

bool GaiaWindow::eventFilter(QObject* watched, QEvent* e) {
  // Resizes of paintBox re-place the overlaid bars; every event then still goes on to the base
  // class's filter.
  if (watched == paintBox && e->type() == QEvent::Resize) PlaceScrollBars();
  return PictureWindow::eventFilter(watched, e);
}

}  // namespace orv
