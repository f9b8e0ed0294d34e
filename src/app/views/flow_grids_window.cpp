/*
 * Two read-only grid windows over the store's flows: a table of rank, action, category shape and
 * the three flows in ranked order, and a matrix showing either per-criterion flows or the three
 * multicriterion flows, chosen by a tab. Each model is rebuilt on refill, which runs when the
 * program shows the window and, for the matrix, on a tab change. A rebuild that keeps the same
 * rows only reports changed cells, so the scroll place and selection survive. Copying puts the
 * whole model, header first, on the clipboard as tab-separated text read through kCopyRole.
 */
#include "views/flow_grids_window.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QPainter>
#include <QShowEvent>
#include <QTabBar>
#include <QTableView>
#include <QVBoxLayout>

#include "views/picture_geometry.h"
#include "views/picture_window.h"
#include "views/qt_convert.h"
#include "views/view_texts.h"

namespace orv {

namespace {

// Display uses four decimals; the copy uses the shortest full form, so pasted values keep their
// precision.
QString Fixed4(double v, const TLocaleEntry& fmt) { return Q(FormatFixed(v, 4, fmt)); }
QString Full(double v, const TLocaleEntry& fmt) { return Q(FormatShortest(v, fmt)); }

constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kCentre = Qt::AlignCenter;

// A read-only grid as both windows show it: no editing, the whole grid
// selectable for copying, rows of one height, no row numbers.
QTableView* MakeGrid(QWidget* owner, QAbstractItemModel* model, const char* name) {
  auto* grid = new QTableView(owner);
  grid->setObjectName(QString::fromLatin1(name));
  grid->setModel(model);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSelectionMode(QAbstractItemView::ContiguousSelection);
  grid->setWordWrap(false);
  grid->verticalHeader()->hide();
  grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
  grid->horizontalHeader()->setHighlightSections(false);
  // The custom menu is each window's popup with "Copiar", connected in its constructor.
  grid->setContextMenuPolicy(Qt::CustomContextMenu);
  return grid;
}

void CentreOn(QWidget* window, QWidget* mainWindow) {
  // Without a main window the window stays where the system put it.
  if (!mainWindow) return;
  QRect frame = window->frameGeometry();
  frame.moveCenter(mainWindow->frameGeometry().center());
  window->move(frame.topLeft());
}

// A grid window reads the flows each time it is shown and is centred on the
// main window the first time only (later the user's place is kept).
template <class Refresh>
void ShowAndPlace(QWidget* window, QWidget* main, bool& placed, Refresh refresh) {
  // The refresh runs on every show; only the centring is done once.
  refresh();
  if (placed) return;
  placed = true;
  CentreOn(window, main);
}

}  // namespace

// ---------------------------------------------------------------------------

void ShapeDelegate::paint(QPainter* p, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const {
  // The base paint draws background, selection and the empty text; the shape is drawn over it,
  // centred, with size 5.
  QStyledItemDelegate::paint(p, option, index);
  QVariant shape = index.data(kShapeRole);
  if (!shape.isValid()) return;
  const QPoint c = option.rect.center();
  // Save and restore keep the antialiasing from reaching other cells.
  p->save();
  p->setRenderHint(QPainter::Antialiasing, true);
  CategoryShape(*p, c.x(), c.y(), 5, static_cast<TShapeType>(shape.toInt()),
                static_cast<TColor>(index.data(kOutlineRole).toUInt()),
                static_cast<TColor>(index.data(kFillRole).toUInt()));
  p->restore();
}

SpanHeader::SpanHeader(int first, int last, QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent), first_(first), last_(last) {}

void SpanHeader::paintSection(QPainter* p, const QRect& rect, int logicalIndex) const {
  if (logicalIndex < first_ || logicalIndex > last_) {
    QHeaderView::paintSection(p, rect, logicalIndex);
    return;
  }
  // Every section of the span paints the whole span, so that any part of it
  // repainted alone shows the same.
  int left = sectionViewportPosition(first_);
  int right = sectionViewportPosition(last_) + sectionSize(last_);
  QHeaderView::paintSection(p, QRect(left, rect.top(), right - left, rect.height()), first_);
}

// Takes every row of the model, not just the selection, with CRLF line ends.
QString GridCopyText(const QAbstractItemModel& model) {
  QString out;
  const int rows = model.rowCount(), cols = model.columnCount();
  QStringList cells;
  for (int c = 0; c < cols; ++c) cells << model.headerData(c, Qt::Horizontal, kCopyRole).toString();
  out += cells.join('\t') + QStringLiteral("\r\n");
  for (int r = 0; r < rows; ++r) {
    cells.clear();
    for (int c = 0; c < cols; ++c) cells << model.index(r, c).data(kCopyRole).toString();
    out += cells.join('\t') + QStringLiteral("\r\n");
  }
  return out;
}

// ---------------------------------------------------------------------------
// "Tabla de flujos PROMETHEE"

PrTableModel::PrTableModel(const Store& st, const TLocaleEntry& fmt, QObject* parent)
    : QAbstractTableModel(parent), st_(st), fmt_(fmt) {}

void PrTableModel::Rebuild() {
  const int scenario = CurrentScenario(st_);
  std::vector<int> ranked = RankedActions(st_, scenario), rank(ranked.size(), 0);
  const auto s = static_cast<std::size_t>(scenario);
  // Ranks follow the ranked order; a value not below the previous one shares its rank. Flows 0.4,
  // 0.4, 0.1 give ranks 1, 1, 3.
  for (std::size_t r = 0; r < ranked.size(); ++r) {
    // Ties share the rank; the next different value takes its position.
    const double phi = st_.Phi[static_cast<std::size_t>(ranked[r])][s];
    const bool tie = r > 0 && !(phi < st_.Phi[static_cast<std::size_t>(ranked[r - 1])][s]);
    rank[r] = tie ? rank[r - 1] : static_cast<int>(r) + 1;
  }
  // As many rows as before (a walk step, an edit of a value): the cells are
  // read again, and the place, current cell and selection stay.
  const bool sameRows = ranked.size() == ranked_.size();
  // A header told of a change lays itself out again and the grid is painted
  // twice: only when its text changed.
  const bool sameHead = st_.InfPro.ActionSt == head_;
  // Only a change in the number of rows resets the model.
  if (!sameRows) beginResetModel();
  ranked_ = std::move(ranked);
  rank_ = std::move(rank);
  head_ = st_.InfPro.ActionSt;
  if (!sameRows) {
    endResetModel();
    return;
  }
  // An empty table has no valid corner index, so nothing is reported.
  if (!ranked_.empty()) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
  if (!sameHead) emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

int PrTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(ranked_.size());
}

int PrTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 6; }

Qt::ItemFlags PrTableModel::flags(const QModelIndex& index) const {
  return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

QVariant PrTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const int a = Action(index.row());
  const int col = index.column();
  const auto ua = static_cast<std::size_t>(a);
  const auto s = static_cast<std::size_t>(CurrentScenario(st_));
  switch (role) {
    case Qt::DisplayRole:
    case kCopyRole:
      switch (col) {
        case 0: return Q(FormatG(Rank(index.row()), fmt_));
        case 1: return Q(st_.Actions[ua].Name);
        // Column 2 has no text; ShapeDelegate draws the category shape there.
        case 2: return QString();
        default: {
          double v = col == 3 ? st_.Phi[ua][s] : col == 4 ? st_.PhiPlus[ua][s] : st_.PhiMinus[ua][s];
          return role == kCopyRole ? Full(v, fmt_) : Fixed4(v, fmt_);
        }
      }
    case Qt::TextAlignmentRole:
      // Rank centred, flows right-aligned, name left.
      return (col == 0 ? kCentre : col >= 3 ? kRight : kLeft).toInt();
    case kShapeRole:
    case kOutlineRole:
    case kFillRole: {
      // The shape roles answer only in column 2: the shape, the outline from the category's Color
      // and the fill from its Fill.
      if (col != 2) return {};
      const TActCat& cat = CategoryOf(st_, a);
      if (role == kShapeRole) return static_cast<int>(cat.Shape);
      return static_cast<uint>(role == kOutlineRole ? cat.Color : cat.Fill);
    }
    default: return {};
  }
}

QVariant PrTableModel::headerData(int section, Qt::Orientation o, int role) const {
  if (o != Qt::Horizontal || section < 0 || section > 5) return {};
  if (role == Qt::DisplayRole || role == kCopyRole) {
    switch (section) {
      case 0: return QStringLiteral("Rango:");
      case 1: return Q(st_.InfPro.ActionSt);
      // On screen section 2 repeats section 1, which SpanHeader paints across both; in a copy it
      // stays empty, like that column's cells.
      case 2: return role == kCopyRole ? QString() : Q(st_.InfPro.ActionSt);
      case 3: return QStringLiteral("Phi");
      case 4: return QStringLiteral("Phi+");
      default: return QStringLiteral("Phi-");
    }
  }
  if (role == Qt::TextAlignmentRole)
    return (section >= 3 ? kRight : kCentre).toInt();
  return {};
}

FlowTableWindow::FlowTableWindow(const Store& st, const TLocaleEntry& fmt, QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Window), mainWindow_(mainWindow) {
  setObjectName(QStringLiteral("TFPrTable"));
  setObjectName(QStringLiteral("FPrTable"));
  setWindowTitle(txt::kFlowTableCaption);
  model = new PrTableModel(st, fmt, this);
  model->CurrentTab = [this] { return CurrentTab(); };
  tableGrid = MakeGrid(this, model, "PRGrid");
  // The new header replaces the one MakeGrid set up, so its highlighting is turned off again.
  tableGrid->setHorizontalHeader(new SpanHeader(1, 2, tableGrid));
  tableGrid->horizontalHeader()->setHighlightSections(false);
  tableGrid->setItemDelegateForColumn(2, new ShapeDelegate(tableGrid));
  const int widths[] = {40, 120, 25, 70, 70, 70};
  for (int c = 0; c < 6; ++c) tableGrid->setColumnWidth(c, widths[c]);

  popupMenu = new QMenu(this);
  copyAction = popupMenu->addAction(QStringLiteral("Copiar"), this, &FlowTableWindow::copyTable);
  copyAction->setObjectName(QStringLiteral("Button1"));
  // Added to the window too, Ctrl+C copies from anywhere in the window without opening the menu.
  copyAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+C")));
  copyAction->setShortcutContext(Qt::WindowShortcut);
  addAction(copyAction);
  connect(tableGrid, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { popupMenu->popup(tableGrid->viewport()->mapToGlobal(at)); });

  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(0, 0, 0, 0);
  box->addWidget(tableGrid);
  resize(430, 360);
}

void FlowTableWindow::refill() { model->Rebuild(); }

void FlowTableWindow::copyTable() {
  // The selection shows what goes out; GridCopyText takes the whole model either way.
  tableGrid->selectAll();
  QApplication::clipboard()->setText(GridCopyText(*model));
}

void FlowTableWindow::showEvent(QShowEvent* e) {
  // Shows the system makes, such as a restore from minimised, neither refill nor place the window.
  if (!e->spontaneous()) ShowAndPlace(this, mainWindow_, placed_, [this] { refill(); });
  QWidget::showEvent(e);
}

// ---------------------------------------------------------------------------
// "Flujos de Preferencia"

FlowMatrixModel::FlowMatrixModel(const Store& st, const TLocaleEntry& fmt, QObject* parent)
    : QAbstractTableModel(parent), st_(st), fmt_(fmt) {}

// Returns true only after a reset, when the columns may differ and need their widths again.
bool FlowMatrixModel::Rebuild(bool multicriteria) {
  // One row per action that takes part and one column per criterion that
  // weighs in the flows, each in display order.
  std::vector<int> acts, crits;
  // Positions run from 1 to Na, never past the end of ActOrder.
  for (int pos = 1; pos <= st_.Na && static_cast<std::size_t>(pos) < st_.ActOrder.size(); ++pos) {
    int a = st_.ActOrder[static_cast<std::size_t>(pos)];
    if (HasFlows(st_, a) && ActionEffActive(st_, a)) acts.push_back(a);
  }
  for (int pos = 1; pos <= st_.Nc && static_cast<std::size_t>(pos) < st_.CritOrder.size(); ++pos) {
    int k = st_.CritOrder[static_cast<std::size_t>(pos)];
    // The id read from CritOrder is checked against Nc and the criteria list before its Active
    // flag is read.
    if (k >= 1 && k <= st_.Nc && static_cast<std::size_t>(k) < st_.Criteria.size() &&
        st_.Criteria[static_cast<std::size_t>(k)].Active)
      crits.push_back(k);
  }
  // The same rows and columns (a walk step, an edit of a value): the cells
  // are read again, and the place, current cell and selection stay.
  std::vector<std::string> heads;
  for (int k : crits) heads.push_back(st_.Criteria[static_cast<std::size_t>(k)].Name);
  // Same mode, same actions and same criteria: only the cells are refreshed.
  if (multicriteria == multi_ && acts == acts_ && crits == crits_) {
    if (rowCount() > 0 && columnCount() > 0)
      emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    // A header told of a change lays itself out again and the grid is
    // painted twice: only when a criterion was renamed.
    if (!multi_ && heads != heads_) {
      heads_ = std::move(heads);
      emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    }
    return false;
  }
  beginResetModel();
  multi_ = multicriteria;
  acts_ = std::move(acts);
  crits_ = std::move(crits);
  heads_ = std::move(heads);
  endResetModel();
  return true;
}

int FlowMatrixModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(acts_.size());
}

int FlowMatrixModel::columnCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  // Multicriterion: the name plus Phi+, Phi- and Phi. Per criterion: the name plus one column for
  // each criterion, so 3 criteria also give 4.
  return multi_ ? 4 : 1 + static_cast<int>(crits_.size());
}

Qt::ItemFlags FlowMatrixModel::flags(const QModelIndex& index) const {
  return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

QVariant FlowMatrixModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) return {};
  const int col = index.column();
  if (role == Qt::TextAlignmentRole) return (col == 0 ? kLeft : kRight).toInt();
  if (role != Qt::DisplayRole && role != kCopyRole) return {};
  const int a = Action(index.row());
  const auto ua = static_cast<std::size_t>(a);
  const int s = CurrentScenario(st_);
  if (col == 0) return Q(st_.Actions[ua].Name);
  double v = 0;
  if (multi_) {
    const auto us = static_cast<std::size_t>(s);
    v = col == 1 ? st_.PhiPlus[ua][us] : col == 2 ? st_.PhiMinus[ua][us] : st_.Phi[ua][us];
  } else {
    // Unicriterion flows exist per scenario only.
    if (s == 0) return QStringLiteral("n/a");
    // An index outside Cells gives an empty cell rather than a number.
    auto at = static_cast<std::size_t>(FlatIndex(st_, Criterion(col), a, s));
    if (at >= st_.Cells.size()) return {};
    v = st_.Cells[at].UniPhi;
  }
  return role == kCopyRole ? Full(v, fmt_) : Fixed4(v, fmt_);
}

QVariant FlowMatrixModel::headerData(int section, Qt::Orientation o, int role) const {
  if (o != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
  if (role == Qt::TextAlignmentRole) return (section == 0 ? kLeft : kRight).toInt();
  if (role != Qt::DisplayRole && role != kCopyRole) return {};
  if (section == 0) return QString();
  if (multi_) {
    // Here the order is Phi+, Phi-, Phi; the flow table uses Phi, Phi+, Phi-.
    static const char* const kHeads[] = {"Phi+", "Phi-", "Phi"};
    return QString::fromLatin1(kHeads[section - 1]);
  }
  return Q(st_.Criteria[static_cast<std::size_t>(Criterion(section))].Name);
}

FlowMatrixWindow::FlowMatrixWindow(const Store& st, const TLocaleEntry& fmt, QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Window), mainWindow_(mainWindow) {
  setObjectName(QStringLiteral("TFFlowMatrix"));
  setObjectName(QStringLiteral("FFlowMatrix"));
  setWindowTitle(txt::kFlowMatrixCaption);
  flowTabs = new QTabBar(this);
  flowTabs->setObjectName(QStringLiteral("TSFlows"));
  flowTabs->setExpanding(false);
  flowTabs->setDrawBase(false);
  flowTabs->addTab(QStringLiteral("Flujos unicriterio"));
  flowTabs->addTab(QStringLiteral("Flujos multicriterio"));
  connect(flowTabs, &QTabBar::currentChanged, this, &FlowMatrixWindow::showFlowsTab);

  model = new FlowMatrixModel(st, fmt, this);
  model->CurrentTab = [this] { return CurrentTab(); };
  matrixGrid = MakeGrid(this, model, "FlowGrid");

  popupMenu = new QMenu(this);
  copyAction = popupMenu->addAction(QStringLiteral("Copiar"), this, &FlowMatrixWindow::copyTable);
  copyAction->setObjectName(QStringLiteral("Copy1"));
  copyAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+C")));
  copyAction->setShortcutContext(Qt::WindowShortcut);
  addAction(copyAction);
  connect(matrixGrid, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { popupMenu->popup(matrixGrid->viewport()->mapToGlobal(at)); });

  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(0);
  box->addWidget(flowTabs);
  // The grid takes all the height the tab bar leaves.
  box->addWidget(matrixGrid, 1);
  resize(520, 360);
}

void FlowMatrixWindow::SetWidths() {
  // Called only after a reset, so widths the user changed stay while the columns stay the same.
  matrixGrid->setColumnWidth(0, 120);
  for (int c = 1; c < model->columnCount(); ++c) matrixGrid->setColumnWidth(c, 80);
}

void FlowMatrixWindow::refill() {
  // Tab 0 gives the per-criterion flows, tab 1 the multicriterion ones.
  if (model->Rebuild(flowTabs->currentIndex() > 0)) SetWidths();
}

void FlowMatrixWindow::showFlowsTab(int index) {
  // Setting the tab emits currentChanged, which comes back here with matching indexes, so the
  // refill runs once.
  if (flowTabs->currentIndex() != index) {
    flowTabs->setCurrentIndex(index);  // signals back here
    return;
  }
  refill();
}

void FlowMatrixWindow::copyTable() {
  matrixGrid->selectAll();
  QApplication::clipboard()->setText(GridCopyText(*model));
}

void FlowMatrixWindow::showEvent(QShowEvent* e) {
  // As in the flow table: only shows the program makes refill the grid and, the first time, centre
  // the window.
  if (!e->spontaneous()) ShowAndPlace(this, mainWindow_, placed_, [this] { refill(); });
  QWidget::showEvent(e);
}

}  // namespace orv
