/*
 * Builds the PROMETHEE sorting window. Its four tabs cover class order and options, which action
 * categories are sorted, a grid of class assignments, and a visual sort picture. Every change made
 * here goes through Edit. Edit runs the operation through ApplyChange when that is set, or else on
 * the store followed by ComputeAfterChange, and then calls Refresh; editing_ stops RedrawFromMain
 * from refilling meanwhile. refill rebuilds every tab from the store and returns to the first tab.
 * Refresh only recomputes the sort, the action list, the shown assignment and the grid. state_
 * carries the selected action and its assignment to SortGeometry.
 */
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
#include "views/qt_convert.h"
#include "analysis/analysis_texts.h"

namespace orv {

namespace {

// A caption written from bottom to top, as the class list's margin shows it.
class VerticalLabel : public QLabel {
 public:
  using QLabel::QLabel;
  // Width and height swap, so layouts reserve room for the rotated text.
  QSize sizeHint() const override { return QLabel::sizeHint().transposed(); }
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  // Moving the origin to the bottom-left corner and turning -90 degrees makes text run bottom to
  // top. The drawing rectangle therefore takes height as its width.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.translate(0, height());
    p.rotate(-90);
    p.drawText(QRect(0, 0, height(), width()), Qt::AlignCenter, text());
  }
};

// Buttons get ids 0, 1, 2… in list order. The choose handlers read those ids, so the item order is
// part of the meaning, for example 0 means "Ordenado". The group is returned through the reference
// and parented to the box.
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

// An id with no button leaves the group as it is.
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

// classes_ is one more than the clamped LastClass; LastClass 3 gives four class columns plus the
// name column.
void SortGridModel::Refill() {
  beginResetModel();
  rows_ = SortableActions(st_);
  classes_ = std::clamp(st_.LastClass, 0, kMaxClassId) + 1;
  endResetModel();
}

// A reset happens only when the mode really changes, since it alters every class cell.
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
  // Column 0 holds the action name; each following column is one class.
  return parent.isValid() ? 0 : classes_ + 1;
}

// An unassigned cell shows "n/a". Without limit profiles it shows the class distance with two
// decimals. For PROMETHEE II it shows "X" only in the lowest and highest class of the phi range.
// Otherwise it shows one "X" per flow whose range contains j: with phi+ over 1..2 and phi- over
// 2..2, class 1 shows "X" and class 2 shows "XX".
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
  // Ids outside 1..Na show an empty cell instead of indexing Actions.
  if (a < 1 || a > st_.Na) return {};
  if (index.column() == 0) return Q(st_.Actions[a].Name);
  return CellText(a, index.column() - 1);
}

QVariant SortGridModel::headerData(int section, Qt::Orientation o, int role) const {
  if (o != Qt::Horizontal) return {};
  // Only sections 1..classes_ are classes; they get the class name, its colour and bold text,
  // while section 0 shows the ActionsSt caption.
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

PromSortWindow::PromSortWindow(Store& st, const TLocaleEntry& fmt, QWidget* mainWindow)
    : PictureWindow(st, mainWindow, txt::kPromSortCaption, 476, 378), st_(st) {
  setObjectName(QStringLiteral("TFPromSort"));
  setObjectName(QStringLiteral("FPromSort"));
  // Only the drawing area is white; the tabs keep the usual colours.
  setPalette(QPalette());
  setAutoFillBackground(false);
  paintBox->setObjectName(QStringLiteral("PBVSort"));
  // The locate menu is hidden but kept in the popup.
  locateMenu->menuAction()->setVisible(false);

  pages = new QTabWidget(this);
  pages->setObjectName(QStringLiteral("PageControl1"));
  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(2, 2, 2, 2);
  box->addWidget(pages);

  // "Definición de la clase"
  auto* tab1 = new QWidget;
  classTree = new QTreeWidget(tab1);
  classTree->setObjectName(QStringLiteral("CLBClass"));
  classTree->setColumnCount(3);
  classTree->setHeaderLabels({QStringLiteral("#"), QStringLiteral("Clase"),
                             QStringLiteral("Categoría")});
  classTree->setRootIsDecorated(false);
  classTree->setColumnWidth(0, 30);
  classTree->setColumnWidth(1, 110);
  classFirstButton = ToolButton(tab1, QStringLiteral("SBClassFirst"), QStringLiteral("⤒"),
                            QStringLiteral("Primera"));
  classUpButton = ToolButton(tab1, QStringLiteral("SBClassUp"), QStringLiteral("↑"),
                         QStringLiteral("Subir"));
  classDownButton = ToolButton(tab1, QStringLiteral("SBClassDown"), QStringLiteral("↓"),
                           QStringLiteral("Bajar"));
  classLastButton = ToolButton(tab1, QStringLiteral("SBClassLast"), QStringLiteral("⤓"),
                           QStringLiteral("Última"));
  connect(classFirstButton, &QToolButton::clicked, this, &PromSortWindow::moveClassFirst);
  connect(classUpButton, &QToolButton::clicked, this, &PromSortWindow::moveClassUp);
  connect(classDownButton, &QToolButton::clicked, this, &PromSortWindow::moveClassDown);
  connect(classLastButton, &QToolButton::clicked, this, &PromSortWindow::moveClassLast);
  worseLabel = new VerticalLabel(QStringLiteral("Peor >"), tab1);
  betterLabel = new VerticalLabel(QStringLiteral("< Mejor"), tab1);
  // With RadioGroup's ids, "Ordenado" and "Limite" are 0, and the distances run 0..2 from Min to
  // Max; SetRadios and the choose handlers rely on this mapping.
  orderBox = RadioGroup(tab1, QStringLiteral("Clases"), QStringLiteral("RGOrder"),
                       {QStringLiteral("Ordenado"), QStringLiteral("Sin ordenar")}, orderGroup);
  profilesBox = RadioGroup(tab1, QStringLiteral("Perfiles"), QStringLiteral("RGProfiles"),
                          {QStringLiteral("  Limite"), QStringLiteral("  Central")},
                          profilesGroup);
  distanceBox = RadioGroup(tab1, QStringLiteral("Distancia"), QStringLiteral("RGDistance"),
                          {QStringLiteral("Min"), QStringLiteral("Media"), QStringLiteral("Max")},
                          distanceGroup);
  connect(orderGroup, &QButtonGroup::idClicked, this, &PromSortWindow::chooseOrder);
  connect(profilesGroup, &QButtonGroup::idClicked, this, &PromSortWindow::chooseProfiles);
  connect(distanceGroup, &QButtonGroup::idClicked, this, &PromSortWindow::chooseDistance);
  classesButton = new QPushButton(QStringLiteral("Clases"), tab1);
  classesButton->setObjectName(QStringLiteral("BtClasses"));
  // Stays disabled until SetDialogs supplies a callback.
  classesButton->setEnabled(false);
  connect(classesButton, &QPushButton::clicked, this, &PromSortWindow::openClasses);
  sortButton = new QPushButton(QStringLiteral("Clasificar"), tab1);
  sortButton->setObjectName(QStringLiteral("BtSort"));
  connect(sortButton, &QPushButton::clicked, this, &PromSortWindow::sortActions);
  {
    auto* moves = new QVBoxLayout;
    for (QToolButton* b : {classFirstButton, classUpButton, classDownButton, classLastButton}) moves->addWidget(b);
    moves->addStretch();
    auto* margin = new QVBoxLayout;
    margin->addWidget(worseLabel);
    margin->addStretch();
    margin->addWidget(betterLabel);
    auto* radios = new QVBoxLayout;
    radios->addWidget(orderBox);
    radios->addWidget(profilesBox);
    radios->addWidget(distanceBox);
    radios->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(classesButton);
    buttons->addWidget(sortButton);
    radios->addLayout(buttons);
    auto* row = new QHBoxLayout(tab1);
    row->addLayout(moves);
    row->addLayout(margin);
    row->addWidget(classTree, 1);
    row->addLayout(radios);
  }
  pages->addTab(tab1, QStringLiteral("Definición de la clase"));

  // "Configuración de las alternativas"
  auto* tab2 = new QWidget;
  inList = new QListWidget(tab2);
  inList->setObjectName(QStringLiteral("LBin"));
  outList = new QListWidget(tab2);
  outList->setObjectName(QStringLiteral("LBout"));
  outButton = ToolButton(tab2, QStringLiteral("SBOut"), QStringLiteral(">"), QString());
  inButton = ToolButton(tab2, QStringLiteral("SBIn"), QStringLiteral("<"), QString());
  connect(outButton, &QToolButton::clicked, this, &PromSortWindow::moveOut);
  connect(inButton, &QToolButton::clicked, this, &PromSortWindow::moveIn);
  // A double-click moves the item to the other list, as the arrow buttons do.
  connect(inList, &QListWidget::itemDoubleClicked, this, [this] { moveOut(); });
  connect(outList, &QListWidget::itemDoubleClicked, this, [this] { moveIn(); });
  categoriesButton = new QPushButton(QStringLiteral("Categories"), tab2);
  categoriesButton->setObjectName(QStringLiteral("BtCategories"));
  categoriesButton->setEnabled(false);
  connect(categoriesButton, &QPushButton::clicked, this, &PromSortWindow::openCategories);
  sortButton2 = new QPushButton(QStringLiteral("Clasificar"), tab2);
  sortButton2->setObjectName(QStringLiteral("BtSort2"));
  connect(sortButton2, &QPushButton::clicked, this, &PromSortWindow::sortActions);
  allActionsButton = new QPushButton(QStringLiteral("Todas alternativas"), tab2);
  allActionsButton->setObjectName(QStringLiteral("BtAllActions"));
  allActionsButton->setEnabled(false);
  profilesCheck = new QCheckBox(QStringLiteral("Incluir perfiles"), tab2);
  profilesCheck->setObjectName(QStringLiteral("CBProfiles"));
  profilesCheck->setEnabled(false);
  {
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Categories to sort"), tab2));
    left->addWidget(inList);
    auto* mid = new QVBoxLayout;
    mid->addStretch();
    mid->addWidget(outButton);
    mid->addWidget(inButton);
    mid->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("Categorías que no son para ordenar"), tab2));
    right->addWidget(outList);
    auto* lists = new QHBoxLayout;
    lists->addLayout(left, 1);
    lists->addLayout(mid);
    lists->addLayout(right, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(allActionsButton);
    buttons->addWidget(profilesCheck);
    buttons->addStretch();
    buttons->addWidget(categoriesButton);
    buttons->addWidget(sortButton2);
    auto* col = new QVBoxLayout(tab2);
    col->addLayout(lists, 1);
    col->addLayout(buttons);
  }
  pages->addTab(tab2, QStringLiteral("Configuración de las alternativas"));

  // "Clasificar resultados"
  auto* tab3 = new QWidget;
  promethee1Radio = new QRadioButton(QStringLiteral("PROMETHEE I"), tab3);
  promethee1Radio->setObjectName(QStringLiteral("RBProm1"));
  promethee1Radio->setToolTip(QStringLiteral("Sort based on Phi+ and Phi-"));
  promethee2Radio = new QRadioButton(QStringLiteral("PROMETHEE II"), tab3);
  promethee2Radio->setObjectName(QStringLiteral("RBProm2"));
  promethee2Radio->setToolTip(QStringLiteral("Sort based on Phi"));
  // PROMETHEE II starts checked; the model follows the radios through usePromethee1 and
  // usePromethee2.
  promethee2Radio->setChecked(true);
  connect(promethee1Radio, &QRadioButton::clicked, this, &PromSortWindow::usePromethee1);
  connect(promethee2Radio, &QRadioButton::clicked, this, &PromSortWindow::usePromethee2);
  gridModel = new SortGridModel(st_, fmt, this);
  gridModel->CurrentTab = [this] { return CurrentTab(); };
  sortGrid = new QTableView(tab3);
  sortGrid->setObjectName(QStringLiteral("SortGrid"));
  sortGrid->setModel(gridModel);
  sortGrid->verticalHeader()->hide();
  sortGrid->verticalHeader()->setDefaultSectionSize(18);
  sortGrid->horizontalHeader()->setDefaultSectionSize(65);
  sortGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  {
    auto* radios = new QHBoxLayout;
    radios->addWidget(promethee1Radio);
    radios->addWidget(promethee2Radio);
    radios->addStretch();
    auto* col = new QVBoxLayout(tab3);
    col->addLayout(radios);
    col->addWidget(sortGrid, 1);
  }
  pages->addTab(tab3, QStringLiteral("Clasificar resultados"));

  // "Visual Sort"
  auto* tab4 = new QWidget;
  // paintBox moves into the Visual Sort tab; a reparented widget is hidden by Qt, hence the show()
  // below.
  paintBox->setParent(tab4);
  actionList = new QListWidget(tab4);
  actionList->setObjectName(QStringLiteral("LBActions"));
  connect(actionList, &QListWidget::itemClicked, this, &PromSortWindow::selectAction);
  {
    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("Alternativas ordenadas"), tab4));
    right->addWidget(actionList, 1);
    auto* row = new QHBoxLayout(tab4);
    row->setContentsMargins(0, 0, 4, 0);
    row->addWidget(paintBox, 1);
    row->addLayout(right);
    actionList->setFixedWidth(130);
  }
  pages->addTab(tab4, QStringLiteral("Visual Sort"));
  paintBox->show();
  // The first fill, so the tabs hold the store's data before the window is ever shown.
  refill();
}

Picture PromSortWindow::Geometry(int width, int height) const {
  // A copy keeps this const method from touching state_ while it adds the current short-names
  // setting.
  SortPictureState view = state_;
  view.ShortNames = ShortNames();
  return SortGeometry(St(), view, width, height);
}

// Index 3 is Visual Sort, which SetEnabling shows only for ordered classes with limit profiles.
bool PromSortWindow::VisualSortVisible() const { return pages->isTabVisible(3); }

void PromSortWindow::showEvent(QShowEvent* e) {
  if (!e->spontaneous()) refill();
  PictureWindow::showEvent(e);
}

void PromSortWindow::RedrawFromMain() {
  // The window's own edit refreshes what it changed when it returns.
  if (!editing_) refill();
}

// True maps to button 0 and false to button 1; an out-of-range distance is clamped to 0..2 so a
// button is always checked.
void PromSortWindow::SetRadios() {
  Check(orderGroup, st_.SortOrdered ? 0 : 1);
  Check(profilesGroup, st_.SortLimitProfiles ? 0 : 1);
  Check(distanceGroup, std::clamp(st_.SortDistance, 0, 2));
}

// The Worse/Better captions and the profiles choice apply only to ordered classes. Distance
// applies only to central profiles. The picture tab needs both ordered classes and limit profiles.
void PromSortWindow::SetEnabling() {
  worseLabel->setVisible(st_.SortOrdered);
  betterLabel->setVisible(st_.SortOrdered);
  profilesBox->setEnabled(st_.SortOrdered);
  distanceBox->setEnabled(!st_.SortLimitProfiles);
  pages->setTabVisible(3, st_.SortOrdered && st_.SortLimitProfiles);
}

// Rows are listed by class index with signals blocked; a category id outside 0..kMaxActCatId shows
// category 0's name. select picks the row to make current, if it exists.
void PromSortWindow::FillClasses(int select) {
  const QSignalBlocker block(classTree);
  classTree->clear();
  for (int j = 0; j <= std::clamp(st_.LastClass, 0, kMaxClassId); ++j) {
    const TClass& cl = st_.Classes[j];
    const int cat = cl.CatID >= 0 && cl.CatID <= kMaxActCatId ? cl.CatID : 0;
    auto* item = new QTreeWidgetItem(
        classTree, {QString::number(j), Q(cl.Name), Q(st_.ActCats[cat].Name)});
    item->setTextAlignment(0, Qt::AlignCenter);
  }
  if (QTreeWidgetItem* it = classTree->topLevelItem(select)) classTree->setCurrentItem(it);
}

// Categories follow ActCatOrder up to LastActCat, and invalid ids are skipped. Each item keeps its
// category id, which moveOut and moveIn pass to the edit. ToSort decides the list.
void PromSortWindow::FillCategories() {
  const QSignalBlocker b1(inList), b2(outList);
  inList->clear();
  outList->clear();
  for (int p = 0; p <= st_.LastActCat; ++p) {
    const int k = st_.ActCatOrder[p];
    if (k < 0 || k > kMaxActCatId) continue;
    auto* item = new QListWidgetItem(Q(st_.ActCats[k].Name));
    item->setData(Qt::UserRole, k);
    (st_.ActCats[k].ToSort ? inList : outList)->addItem(item);
  }
}

void PromSortWindow::FillActions() {
  const QSignalBlocker block(actionList);
  actionList->clear();
  const std::vector<int> acts = SortableActions(st_);
  // A selected action that is no longer sortable is dropped to 0, so Assign falls back to the
  // reference.
  if (std::find(acts.begin(), acts.end(), state_.Selected) == acts.end()) state_.Selected = 0;
  for (int a : acts) {
    auto* item = new QListWidgetItem(Q(st_.Actions[a].Name), actionList);
    item->setData(Qt::UserRole, a);
    if (a == state_.Selected) actionList->setCurrentItem(item);
  }
}

// Clears the last result, then tries the selected action. When nothing is selected or SortAssign
// leaves it unassigned, the picture shows SortReference for the scenario.
void PromSortWindow::Assign() {
  state_.Scenario = CurrentScenario(st_);
  state_.Result = TSortAssignment{};
  if (state_.Selected > 0) state_.Result = SortAssign(st_, state_.Selected, state_.Scenario);
  if (!state_.Result.Assigned) state_.Result = SortReference(st_, state_.Scenario);
}

// Always returns to the first tab. FillActions runs before Assign because it may clear
// state_.Selected. The name column width is set after the grid refill.
void PromSortWindow::refill() {
  pages->setCurrentIndex(0);
  SetRadios();
  SetEnabling();
  FillClasses(0);
  gridModel->Refill();
  sortGrid->setColumnWidth(0, 100);
  FillCategories();
  FillActions();
  Assign();
  paintBox->update();
}

void PromSortWindow::Refresh() {
  // The stored sort is recomputed first, so the list, the assignment and the grid below read the
  // new results.
  RefreshSort(st_);
  FillActions();
  Assign();
  paintBox->update();
  gridModel->Refill();
  sortGrid->setColumnWidth(0, 100);
}

// editing_ stays true for the whole change, so a main-window redraw triggered by ApplyChange skips
// refill, and this window refreshes once afterwards. Without ApplyChange, an op returning a false
// Change counts as not done and nothing refreshes.
bool PromSortWindow::Edit(const QString& caption, const EditFn& op) {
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

void PromSortWindow::chooseOrder(int item) {
  Edit(QStringLiteral("clases ordenadas"),
       [item](Store& st) { return SetSortOrdered(st, item == 0); });
  // Radios and enabling are reset from the store even when the edit fails, so a refused choice
  // puts the radios back.
  SetRadios();
  SetEnabling();
}

void PromSortWindow::chooseProfiles(int item) {
  Edit(QStringLiteral("perfiles"),
       [item](Store& st) { return SetSortLimitProfiles(st, item == 0); });
  SetRadios();
  SetEnabling();
}

void PromSortWindow::chooseDistance(int item) {
  Edit(QStringLiteral("distancia"),
       [item](Store& st) { return SetSortDistance(st, std::clamp(item, 0, 2)); });
  SetRadios();
}

// Nothing happens without a current row or when the clamped target equals the source. After the
// edit, refill selects row 0, so FillClasses(to) selects the moved class again: moving row 2 first
// reselects row 0.
void PromSortWindow::MoveClass(int to) {
  QTreeWidgetItem* it = classTree->currentItem();
  if (!it) return;
  const int from = classTree->indexOfTopLevelItem(it);
  to = std::clamp(to, 0, st_.LastClass);
  if (from < 0 || from == to) return;
  if (!Edit(QStringLiteral("orden de las clases"),
            [from, to](Store& st) { return MoveSortClass(st, from, to); }))
    return;
  refill();
  FillClasses(to);
}

void PromSortWindow::moveClassFirst() { MoveClass(0); }
void PromSortWindow::moveClassLast() { MoveClass(st_.LastClass); }

// Only a class below the first can move up, and only one above LastClass can move down.
void PromSortWindow::moveClassUp() {
  if (QTreeWidgetItem* it = classTree->currentItem()) {
    const int from = classTree->indexOfTopLevelItem(it);
    if (from > 0) MoveClass(from - 1);
  }
}

void PromSortWindow::moveClassDown() {
  if (QTreeWidgetItem* it = classTree->currentItem()) {
    const int from = classTree->indexOfTopLevelItem(it);
    if (from < st_.LastClass) MoveClass(from + 1);
  }
}

// The item's data holds the category id, not its list position. refill runs even if the edit
// fails, and then the view returns to the categories tab that refill left.
void PromSortWindow::moveOut() {
  QListWidgetItem* it = inList->currentItem();
  if (!it) return;
  const int k = it->data(Qt::UserRole).toInt();
  Edit(QStringLiteral("categorías a clasificar"),
       [k](Store& st) { return SetCategorySorted(st, k, false); });
  refill();
  pages->setCurrentIndex(1);
}

void PromSortWindow::moveIn() {
  QListWidgetItem* it = outList->currentItem();
  if (!it) return;
  const int k = it->data(Qt::UserRole).toInt();
  Edit(QStringLiteral("categorías a clasificar"),
       [k](Store& st) { return SetCategorySorted(st, k, true); });
  refill();
  pages->setCurrentIndex(1);
}

// Only switches to the results tab; the results come from the stored sort.
void PromSortWindow::sortActions() { pages->setCurrentIndex(2); }

void PromSortWindow::SetDialogs(std::function<void()> classes, std::function<void()> categories) {
  classesDialog_ = std::move(classes);
  categoriesDialog_ = std::move(categories);
  // Each dialog button is enabled exactly when its callback is set; an empty function disables it.
  classesButton->setEnabled(bool(classesDialog_));
  categoriesButton->setEnabled(bool(categoriesDialog_));
}

void PromSortWindow::openClasses() {
  if (!classesDialog_) return;
  classesDialog_();
  // The dialog may change the store, so every tab is refilled afterwards.
  refill();
}

void PromSortWindow::openCategories() {
  if (!categoriesDialog_) return;
  categoriesDialog_();
  refill();
  pages->setCurrentIndex(1);
}

// Both radios read promethee2Radio, so either click sets the mode the radios now show.
void PromSortWindow::usePromethee1() { gridModel->SetPromethee2(promethee2Radio->isChecked()); }
void PromSortWindow::usePromethee2() { gridModel->SetPromethee2(promethee2Radio->isChecked()); }

// The clicked action's id comes from the item data; the assignment is recomputed for it and the
// picture repainted.
void PromSortWindow::selectAction() {
  QListWidgetItem* it = actionList->currentItem();
  if (!it) return;
  state_.Selected = it->data(Qt::UserRole).toInt();
  Assign();
  paintBox->update();
}

}  // namespace orv
