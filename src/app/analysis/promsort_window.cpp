#include "analysis/promsort_window.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "doc/recompute.h"
#include "engine/sort.h"
#include "views/paint_support.h"

namespace orv {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// A caption written from bottom to top, as the class list's margin shows it.
class VerticalLabel : public QLabel {
 public:
  using QLabel::QLabel;
  QSize sizeHint() const override { return QLabel::sizeHint().transposed(); }
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.translate(0, height());
    p.rotate(-90);
    p.drawText(QRect(0, 0, height(), width()), Qt::AlignCenter, text());
  }
};

QGroupBox* RadioGroup(QWidget* parent, const QString& title, const QString& name,
                      std::initializer_list<QString> items, QButtonGroup*& group) {
  auto* box = new QGroupBox(title, parent);
  box->setObjectName(name);
  auto* lay = new QVBoxLayout(box);
  group = new QButtonGroup(box);
  int i = 0;
  for (const QString& text : items) {
    auto* rb = new QRadioButton(text, box);
    group->addButton(rb, i++);
    lay->addWidget(rb);
  }
  return box;
}

void Check(QButtonGroup* g, int id) {
  const QSignalBlocker block(g);
  if (QAbstractButton* b = g->button(id)) b->setChecked(true);
}

QToolButton* ToolButton(QWidget* parent, const QString& name, const QString& text,
                        const QString& hint) {
  auto* b = new QToolButton(parent);
  b->setObjectName(name);
  b->setText(text);
  b->setToolTip(hint);
  return b;
}

}  // namespace

// ---------------------------------------------------------------- grid model

SortGridModel::SortGridModel(const Store& st, const TLocaleEntry& fmt, QObject* parent)
    : QAbstractTableModel(parent), st_(st), fmt_(fmt) {}

void SortGridModel::Refill() {
  beginResetModel();
  rows_ = SortableActions(st_);
  classes_ = std::clamp(st_.LastClass, 0, kMaxClassId) + 1;
  endResetModel();
}

void SortGridModel::SetPromethee2(bool on) {
  if (on == prom2_) return;
  beginResetModel();
  prom2_ = on;
  endResetModel();
}

int SortGridModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int SortGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : classes_ + 1;
}

QString SortGridModel::CellText(int a, int j) const {
  const TSortCell& cell = SortCellOf(st_, a, CurrentScenario(st_));
  if (!cell.Assigned) return QStringLiteral("n/a");
  if (!st_.SortLimitProfiles) return Q(FormatFixed(cell.SortDist[j], 2, fmt_));
  auto in = [&](int f) { return cell.SortLow[f] <= j && j <= cell.SortHigh[f]; };
  if (prom2_)
    return j == cell.SortLow[kSortPhi] || j == cell.SortHigh[kSortPhi] ? QStringLiteral("X")
                                                                       : QString();
  QString text;
  if (in(kSortPhiPlus)) text += QLatin1Char('X');
  if (in(kSortPhiMinus)) text += QLatin1Char('X');
  return text;
}

QVariant SortGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= static_cast<int>(rows_.size())) return {};
  if (role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
  if (role != Qt::DisplayRole) return {};
  const int a = rows_[index.row()];
  if (a < 1 || a > st_.Na) return {};
  if (index.column() == 0) return Q(st_.Actions[a].Name);
  return CellText(a, index.column() - 1);
}

QVariant SortGridModel::headerData(int section, Qt::Orientation o, int role) const {
  if (o != Qt::Horizontal) return {};
  const bool isClass = section >= 1 && section <= classes_;
  switch (role) {
    case Qt::DisplayRole:
      return section == 0 ? Q(st_.InfPro.ActionsSt)
                          : isClass ? Q(st_.Classes[section - 1].Name) : QVariant();
    case Qt::ForegroundRole:
      return isClass ? QVariant(ToQColor(st_.Classes[section - 1].Color)) : QVariant();
    case Qt::FontRole: {
      if (!isClass) return {};
      QFont f;
      f.setBold(true);
      return f;
    }
    case Qt::TextAlignmentRole:
      return int(Qt::AlignCenter);
    default:
      return {};
  }
}

// ---------------------------------------------------------------- window

TFPromSort::TFPromSort(Store& st, const TLocaleEntry& fmt, QWidget* mainWindow)
    : TFPicture(st, mainWindow, QStringLiteral("PROMETHEE Sort"), 476, 378), st_(st) {
  setObjectName(QStringLiteral("FPromSort"));
  // Only the drawing area is white; the tabs keep the usual colours.
  setPalette(QPalette());
  setAutoFillBackground(false);
  PB->setObjectName(QStringLiteral("PBVSort"));
  Locate1->menuAction()->setVisible(false);

  PageControl = new QTabWidget(this);
  PageControl->setObjectName(QStringLiteral("PageControl1"));
  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(2, 2, 2, 2);
  box->addWidget(PageControl);

  // "Definición de la clase"
  auto* tab1 = new QWidget;
  CLBClass = new QTreeWidget(tab1);
  CLBClass->setObjectName(QStringLiteral("CLBClass"));
  CLBClass->setColumnCount(3);
  CLBClass->setHeaderLabels({QStringLiteral("#"), QStringLiteral("Clase"),
                             QStringLiteral("Categoría")});
  CLBClass->setRootIsDecorated(false);
  CLBClass->setColumnWidth(0, 30);
  CLBClass->setColumnWidth(1, 110);
  SBClassFirst = ToolButton(tab1, QStringLiteral("SBClassFirst"), QStringLiteral("⤒"),
                            QStringLiteral("Primera"));
  SBClassUp = ToolButton(tab1, QStringLiteral("SBClassUp"), QStringLiteral("↑"),
                         QStringLiteral("Subir"));
  SBClassDown = ToolButton(tab1, QStringLiteral("SBClassDown"), QStringLiteral("↓"),
                           QStringLiteral("Bajar"));
  SBClassLast = ToolButton(tab1, QStringLiteral("SBClassLast"), QStringLiteral("⤓"),
                           QStringLiteral("Última"));
  connect(SBClassFirst, &QToolButton::clicked, this, &TFPromSort::SBClassFirstClick);
  connect(SBClassUp, &QToolButton::clicked, this, &TFPromSort::SBClassUpClick);
  connect(SBClassDown, &QToolButton::clicked, this, &TFPromSort::SBClassDownClick);
  connect(SBClassLast, &QToolButton::clicked, this, &TFPromSort::SBClassLastClick);
  LblWorse = new VerticalLabel(QStringLiteral("Peor >"), tab1);
  LblBetter = new VerticalLabel(QStringLiteral("< Mejor"), tab1);
  RGOrder = RadioGroup(tab1, QStringLiteral("Clases"), QStringLiteral("RGOrder"),
                       {QStringLiteral("Ordenado"), QStringLiteral("Sin ordenar")}, OrderGroup);
  RGProfiles = RadioGroup(tab1, QStringLiteral("Perfiles"), QStringLiteral("RGProfiles"),
                          {QStringLiteral("  Limite"), QStringLiteral("  Central")},
                          ProfilesGroup);
  RGDistance = RadioGroup(tab1, QStringLiteral("Distancia"), QStringLiteral("RGDistance"),
                          {QStringLiteral("Min"), QStringLiteral("Media"), QStringLiteral("Max")},
                          DistanceGroup);
  connect(OrderGroup, &QButtonGroup::idClicked, this, &TFPromSort::RGOrderClick);
  connect(ProfilesGroup, &QButtonGroup::idClicked, this, &TFPromSort::RGProfilesClick);
  connect(DistanceGroup, &QButtonGroup::idClicked, this, &TFPromSort::RGDistanceClick);
  // The classes dialog is not built yet.
  BtClasses = new QPushButton(QStringLiteral("Clases"), tab1);
  BtClasses->setObjectName(QStringLiteral("BtClasses"));
  BtClasses->setEnabled(false);
  BtSort = new QPushButton(QStringLiteral("Clasificar"), tab1);
  BtSort->setObjectName(QStringLiteral("BtSort"));
  connect(BtSort, &QPushButton::clicked, this, &TFPromSort::BtSortClick);
  {
    auto* moves = new QVBoxLayout;
    for (QToolButton* b : {SBClassFirst, SBClassUp, SBClassDown, SBClassLast}) moves->addWidget(b);
    moves->addStretch();
    auto* margin = new QVBoxLayout;
    margin->addWidget(LblWorse);
    margin->addStretch();
    margin->addWidget(LblBetter);
    auto* radios = new QVBoxLayout;
    radios->addWidget(RGOrder);
    radios->addWidget(RGProfiles);
    radios->addWidget(RGDistance);
    radios->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BtClasses);
    buttons->addWidget(BtSort);
    radios->addLayout(buttons);
    auto* row = new QHBoxLayout(tab1);
    row->addLayout(moves);
    row->addLayout(margin);
    row->addWidget(CLBClass, 1);
    row->addLayout(radios);
  }
  PageControl->addTab(tab1, QStringLiteral("Definición de la clase"));

  // "Configuración de las alternativas"
  auto* tab2 = new QWidget;
  LBin = new QListWidget(tab2);
  LBin->setObjectName(QStringLiteral("LBin"));
  LBout = new QListWidget(tab2);
  LBout->setObjectName(QStringLiteral("LBout"));
  SBOut = ToolButton(tab2, QStringLiteral("SBOut"), QStringLiteral(">"), QString());
  SBIn = ToolButton(tab2, QStringLiteral("SBIn"), QStringLiteral("<"), QString());
  connect(SBOut, &QToolButton::clicked, this, &TFPromSort::SBOutClick);
  connect(SBIn, &QToolButton::clicked, this, &TFPromSort::SBInClick);
  connect(LBin, &QListWidget::itemDoubleClicked, this, [this] { SBOutClick(); });
  connect(LBout, &QListWidget::itemDoubleClicked, this, [this] { SBInClick(); });
  BtCategories = new QPushButton(QStringLiteral("Categories"), tab2);
  BtCategories->setObjectName(QStringLiteral("BtCategories"));
  BtCategories->setEnabled(false);  // the categories dialog is not built yet
  BtSort2 = new QPushButton(QStringLiteral("Clasificar"), tab2);
  BtSort2->setObjectName(QStringLiteral("BtSort2"));
  connect(BtSort2, &QPushButton::clicked, this, &TFPromSort::BtSortClick);
  BtAllActions = new QPushButton(QStringLiteral("Todas alternativas"), tab2);
  BtAllActions->setObjectName(QStringLiteral("BtAllActions"));
  BtAllActions->setEnabled(false);
  CBProfiles = new QCheckBox(QStringLiteral("Incluir perfiles"), tab2);
  CBProfiles->setObjectName(QStringLiteral("CBProfiles"));
  CBProfiles->setEnabled(false);
  {
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Categories to sort"), tab2));
    left->addWidget(LBin);
    auto* mid = new QVBoxLayout;
    mid->addStretch();
    mid->addWidget(SBOut);
    mid->addWidget(SBIn);
    mid->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("Categorías que no son para ordenar"), tab2));
    right->addWidget(LBout);
    auto* lists = new QHBoxLayout;
    lists->addLayout(left, 1);
    lists->addLayout(mid);
    lists->addLayout(right, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BtAllActions);
    buttons->addWidget(CBProfiles);
    buttons->addStretch();
    buttons->addWidget(BtCategories);
    buttons->addWidget(BtSort2);
    auto* col = new QVBoxLayout(tab2);
    col->addLayout(lists, 1);
    col->addLayout(buttons);
  }
  PageControl->addTab(tab2, QStringLiteral("Configuración de las alternativas"));

  // "Clasificar resultados"
  auto* tab3 = new QWidget;
  RBProm1 = new QRadioButton(QStringLiteral("PROMETHEE I"), tab3);
  RBProm1->setObjectName(QStringLiteral("RBProm1"));
  RBProm1->setToolTip(QStringLiteral("Sort based on Phi+ and Phi-"));
  RBProm2 = new QRadioButton(QStringLiteral("PROMETHEE II"), tab3);
  RBProm2->setObjectName(QStringLiteral("RBProm2"));
  RBProm2->setToolTip(QStringLiteral("Sort based on Phi"));
  RBProm2->setChecked(true);
  connect(RBProm1, &QRadioButton::clicked, this, &TFPromSort::RBProm1Click);
  connect(RBProm2, &QRadioButton::clicked, this, &TFPromSort::RBProm2Click);
  GridModel = new SortGridModel(st_, fmt, this);
  SortGrid = new QTableView(tab3);
  SortGrid->setObjectName(QStringLiteral("SortGrid"));
  SortGrid->setModel(GridModel);
  SortGrid->verticalHeader()->hide();
  SortGrid->verticalHeader()->setDefaultSectionSize(18);
  SortGrid->horizontalHeader()->setDefaultSectionSize(65);
  SortGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  {
    auto* radios = new QHBoxLayout;
    radios->addWidget(RBProm1);
    radios->addWidget(RBProm2);
    radios->addStretch();
    auto* col = new QVBoxLayout(tab3);
    col->addLayout(radios);
    col->addWidget(SortGrid, 1);
  }
  PageControl->addTab(tab3, QStringLiteral("Clasificar resultados"));

  // "Visual Sort"
  auto* tab4 = new QWidget;
  PB->setParent(tab4);
  LBActions = new QListWidget(tab4);
  LBActions->setObjectName(QStringLiteral("LBActions"));
  connect(LBActions, &QListWidget::itemClicked, this, &TFPromSort::LBActionsClick);
  {
    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("Alternativas ordenadas"), tab4));
    right->addWidget(LBActions, 1);
    auto* row = new QHBoxLayout(tab4);
    row->setContentsMargins(0, 0, 4, 0);
    row->addWidget(PB, 1);
    row->addLayout(right);
    LBActions->setFixedWidth(130);
  }
  PageControl->addTab(tab4, QStringLiteral("Visual Sort"));
  PB->show();
  FormShow();
}

Picture TFPromSort::Geometry(int width, int height) const {
  SortPictureState view = state_;
  view.ShortNames = ShortNames();
  return SortGeometry(St(), view, width, height);
}

bool TFPromSort::VisualSortVisible() const { return PageControl->isTabVisible(3); }

void TFPromSort::showEvent(QShowEvent* e) {
  if (!e->spontaneous()) FormShow();
  TFPicture::showEvent(e);
}

void TFPromSort::RedrawFromMain() {
  // The window's own edit refreshes what it changed when it returns.
  if (!editing_) FormShow();
}

void TFPromSort::SetRadios() {
  Check(OrderGroup, st_.SortOrdered ? 0 : 1);
  Check(ProfilesGroup, st_.SortLimitProfiles ? 0 : 1);
  Check(DistanceGroup, std::clamp(st_.SortDistance, 0, 2));
}

void TFPromSort::SetEnabling() {
  LblWorse->setVisible(st_.SortOrdered);
  LblBetter->setVisible(st_.SortOrdered);
  RGProfiles->setEnabled(st_.SortOrdered);
  RGDistance->setEnabled(!st_.SortLimitProfiles);
  PageControl->setTabVisible(3, st_.SortOrdered && st_.SortLimitProfiles);
}

void TFPromSort::FillClasses(int select) {
  const QSignalBlocker block(CLBClass);
  CLBClass->clear();
  for (int j = 0; j <= std::clamp(st_.LastClass, 0, kMaxClassId); ++j) {
    const TClass& cl = st_.Classes[j];
    const int cat = cl.CatID >= 0 && cl.CatID <= kMaxActCatId ? cl.CatID : 0;
    auto* item = new QTreeWidgetItem(
        CLBClass, {QString::number(j), Q(cl.Name), Q(st_.ActCats[cat].Name)});
    item->setTextAlignment(0, Qt::AlignCenter);
  }
  if (QTreeWidgetItem* it = CLBClass->topLevelItem(select)) CLBClass->setCurrentItem(it);
}

void TFPromSort::FillCategories() {
  const QSignalBlocker b1(LBin), b2(LBout);
  LBin->clear();
  LBout->clear();
  for (int p = 0; p <= st_.LastActCat; ++p) {
    const int k = st_.ActCatOrder[p];
    if (k < 0 || k > kMaxActCatId) continue;
    auto* item = new QListWidgetItem(Q(st_.ActCats[k].Name));
    item->setData(Qt::UserRole, k);
    (st_.ActCats[k].ToSort ? LBin : LBout)->addItem(item);
  }
}

void TFPromSort::FillActions() {
  const QSignalBlocker block(LBActions);
  LBActions->clear();
  const std::vector<int> acts = SortableActions(st_);
  if (std::find(acts.begin(), acts.end(), state_.Selected) == acts.end()) state_.Selected = 0;
  for (int a : acts) {
    auto* item = new QListWidgetItem(Q(st_.Actions[a].Name), LBActions);
    item->setData(Qt::UserRole, a);
    if (a == state_.Selected) LBActions->setCurrentItem(item);
  }
}

void TFPromSort::Assign() {
  state_.Scenario = CurrentScenario(st_);
  state_.Result = TSortAssignment{};
  if (state_.Selected > 0) state_.Result = SortAssign(st_, state_.Selected, state_.Scenario);
  if (!state_.Result.Assigned) state_.Result = SortReference(st_, state_.Scenario);
}

void TFPromSort::FormShow() {
  PageControl->setCurrentIndex(0);
  SetRadios();
  SetEnabling();
  FillClasses(0);
  GridModel->Refill();
  SortGrid->setColumnWidth(0, 100);
  FillCategories();
  FillActions();
  Assign();
  PB->update();
}

void TFPromSort::Refresh() {
  RefreshSort(st_);
  FillActions();
  Assign();
  PB->update();
  GridModel->Refill();
  SortGrid->setColumnWidth(0, 100);
}

bool TFPromSort::Edit(const QString& caption, const EditFn& op) {
  editing_ = true;
  bool done = false;
  if (ApplyChange) {
    done = ApplyChange(caption, op);
  } else if (const Change change = op(st_)) {
    ComputeAfterChange(st_, change);
    done = true;
  }
  editing_ = false;
  if (done) Refresh();
  return done;
}

void TFPromSort::RGOrderClick(int item) {
  Edit(QStringLiteral("clases ordenadas"),
       [item](Store& st) { return SetSortOrdered(st, item == 0); });
  SetRadios();
  SetEnabling();
}

void TFPromSort::RGProfilesClick(int item) {
  Edit(QStringLiteral("perfiles"),
       [item](Store& st) { return SetSortLimitProfiles(st, item == 0); });
  SetRadios();
  SetEnabling();
}

void TFPromSort::RGDistanceClick(int item) {
  Edit(QStringLiteral("distancia"),
       [item](Store& st) { return SetSortDistance(st, std::clamp(item, 0, 2)); });
  SetRadios();
}

void TFPromSort::MoveClass(int to) {
  QTreeWidgetItem* it = CLBClass->currentItem();
  if (!it) return;
  const int from = CLBClass->indexOfTopLevelItem(it);
  to = std::clamp(to, 0, st_.LastClass);
  if (from < 0 || from == to) return;
  if (!Edit(QStringLiteral("orden de las clases"),
            [from, to](Store& st) { return MoveSortClass(st, from, to); }))
    return;
  FormShow();
  FillClasses(to);
}

void TFPromSort::SBClassFirstClick() { MoveClass(0); }
void TFPromSort::SBClassLastClick() { MoveClass(st_.LastClass); }

void TFPromSort::SBClassUpClick() {
  if (QTreeWidgetItem* it = CLBClass->currentItem()) {
    const int from = CLBClass->indexOfTopLevelItem(it);
    if (from > 0) MoveClass(from - 1);
  }
}

void TFPromSort::SBClassDownClick() {
  if (QTreeWidgetItem* it = CLBClass->currentItem()) {
    const int from = CLBClass->indexOfTopLevelItem(it);
    if (from < st_.LastClass) MoveClass(from + 1);
  }
}

void TFPromSort::SBOutClick() {
  QListWidgetItem* it = LBin->currentItem();
  if (!it) return;
  const int k = it->data(Qt::UserRole).toInt();
  Edit(QStringLiteral("categorías a clasificar"),
       [k](Store& st) { return SetCategorySorted(st, k, false); });
  FormShow();
  PageControl->setCurrentIndex(1);
}

void TFPromSort::SBInClick() {
  QListWidgetItem* it = LBout->currentItem();
  if (!it) return;
  const int k = it->data(Qt::UserRole).toInt();
  Edit(QStringLiteral("categorías a clasificar"),
       [k](Store& st) { return SetCategorySorted(st, k, true); });
  FormShow();
  PageControl->setCurrentIndex(1);
}

void TFPromSort::BtSortClick() { PageControl->setCurrentIndex(2); }

void TFPromSort::RBProm1Click() { GridModel->SetPromethee2(RBProm2->isChecked()); }
void TFPromSort::RBProm2Click() { GridModel->SetPromethee2(RBProm2->isChecked()); }

void TFPromSort::LBActionsClick() {
  QListWidgetItem* it = LBActions->currentItem();
  if (!it) return;
  state_.Selected = it->data(Qt::UserRole).toInt();
  Assign();
  PB->update();
}

}  // namespace orv
