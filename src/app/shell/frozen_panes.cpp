/*
 * Builds the frozen panes as extra table views laid over the main table, each sharing the table's
 * model, delegate and selection model through SharePanes. FrozenColumns covers the first columns
 * at the table's full height and keeps its vertical scroll bar tied both ways to the table's.
 * FrozenRows covers the first rows and follows the table's horizontal scroll bar; given a column
 * count, it covers the top-left corner and follows neither. Sync copies the table's widths, hidden
 * rows and spans, and Place sets the geometry again when the table's viewport resizes (seen
 * through an event filter) or a column is resized. Sync must run again after the table is rebuilt
 * or rows are folded, because nothing else copies those.
 */
#include "shell/frozen_panes.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QWheelEvent>

namespace orv {

namespace {
// What a frozen pane shares with its table: the cells, their painting and
// selection, the row heights; it never scrolls or takes the keyboard itself.
void SharePanes(QTableView* pane, QTableView* grid) {
  // setModel must come before setSelectionModel: setting a model gives the view a new selection
  // model of its own, which would replace the shared one.
  pane->setModel(grid->model());
  pane->setItemDelegate(grid->itemDelegate());
  pane->setSelectionModel(grid->selectionModel());
  pane->setSelectionMode(grid->selectionMode());
  // The table keeps the keyboard; clicks here act on the shared cells.
  pane->setFocusPolicy(Qt::NoFocus);
  pane->setFrameShape(QFrame::NoFrame);
  QHeaderView* rows = pane->verticalHeader();
  rows->hide();
  // Row heights are copied and fixed so that each pane row lines up with the same row of the
  // table.
  rows->setMinimumSectionSize(grid->verticalHeader()->minimumSectionSize());
  rows->setDefaultSectionSize(grid->verticalHeader()->defaultSectionSize());
  rows->setSectionResizeMode(QHeaderView::Fixed);
  pane->horizontalHeader()->setMinimumSectionSize(grid->horizontalHeader()->minimumSectionSize());
  pane->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  pane->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  pane->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Only the table scrolls to the current cell: a head cell made current
  // here must not drag the table up to it.
  pane->setAutoScroll(false);
  // A signal-to-signal connection: a click in a pane is emitted as the table's clicked, so
  // whatever listens to the table also handles clicks on pane cells.
  QObject::connect(pane, &QTableView::clicked, grid, &QTableView::clicked);
}
}  // namespace

void FrozenPane::commitData(QWidget* editor) {
  // The shared delegate's commit reaches every view that uses it; without this viewport check a
  // pane would also commit an editor that is open in the table.
  if (editor && editor->parentWidget() == viewport()) QTableView::commitData(editor);
}

void FrozenPane::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  if (editor && editor->parentWidget() == viewport()) QTableView::closeEditor(editor, hint);
}

FrozenColumns::FrozenColumns(QTableView* grid, int count)
    : FrozenPane(grid), grid_(grid), count_(count) {
  setObjectName(QStringLiteral("FrozenColumns"));
  SharePanes(this, grid);
  // The header is as tall as the table's, so the pane's rows start at the same height as the
  // table's rows.
  horizontalHeader()->setFixedHeight(grid->horizontalHeader()->height());
  setVerticalScrollMode(grid->verticalScrollMode());
  setEditTriggers(grid->editTriggers());
  // The scroll bars are tied in both directions; setValue with an unchanged value emits nothing,
  // so the loop ends after one round.
  connect(grid->verticalScrollBar(), &QScrollBar::valueChanged, verticalScrollBar(),
          &QScrollBar::setValue);
  connect(verticalScrollBar(), &QScrollBar::valueChanged, grid->verticalScrollBar(),
          &QScrollBar::setValue);
  connect(grid->horizontalHeader(), &QHeaderView::sectionResized, this,
          [this](int column, int, int size) {
            // Only the frozen columns copy a new width; the others are hidden in this pane.
            if (column >= count_) return;
            setColumnWidth(column, size);
            Place();
          });
  // Watching the table's viewport lets the pane's height follow a resize of the table.
  grid->viewport()->installEventFilter(this);
  Sync();
  show();
}

void FrozenColumns::Sync() {
  const int rows = model()->rowCount(), cols = model()->columnCount();
  clearSpans();
  for (int c = 0; c < cols; ++c) {
    // Columns from count_ on are hidden; for example, with count 4 only columns 0 to 3 show.
    setColumnHidden(c, c >= count_);
    if (c < count_) setColumnWidth(c, grid_->columnWidth(c));
  }
  for (int r = 0; r < rows; ++r) {
    setRowHidden(r, grid_->isRowHidden(r));
    for (int c = 0; c < count_ && c < cols; ++c) {
      const int rs = grid_->rowSpan(r, c), cs = grid_->columnSpan(r, c);
      // A span that runs past the frozen columns is clipped: a span of 3 starting at column 2,
      // with count 4, becomes 2 wide.
      if (rs > 1 || cs > 1) setSpan(r, c, rs, std::min(cs, count_ - c));
      // With cs of 1, c stays put; a span 2 wide at column 2 moves c to 3, so the loop goes on at
      // column 4.
      c += cs - 1;  // the cells a span covers report it too
    }
  }
  // Taking the table's current scroll position keeps the rows aligned after a re-sync made while
  // scrolled.
  verticalScrollBar()->setValue(grid_->verticalScrollBar()->value());
  Place();
}

void FrozenColumns::Place() {
  int width = 0;
  for (int c = 0; c < count_ && c < model()->columnCount(); ++c) width += grid_->columnWidth(c);
  const int f = grid_->frameWidth();
  // The pane sits inside the frame and is tall enough for header plus viewport, so its own header
  // covers the table's header over the frozen columns.
  setGeometry(f, f, width, grid_->viewport()->height() + grid_->horizontalHeader()->height());
}

bool FrozenColumns::eventFilter(QObject* watched, QEvent* event) {
  if (watched == grid_->viewport() && event->type() == QEvent::Resize) Place();
  // The base result is returned so the resize still reaches the table's viewport.
  return QTableView::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------

FrozenRows::FrozenRows(QTableView* grid, int count, int columns)
    : FrozenPane(grid), grid_(grid), count_(count), columns_(columns) {
  // The object name tells the corner pane from the full-width head pane.
  setObjectName(columns ? QStringLiteral("FrozenCorner") : QStringLiteral("FrozenRows"));
  SharePanes(this, grid);
  // This pane sits at the top of the viewport, below the table's header, so it shows no header of
  // its own.
  horizontalHeader()->hide();
  horizontalHeader()->setDefaultSectionSize(grid->horizontalHeader()->defaultSectionSize());
  setHorizontalScrollMode(grid->horizontalScrollMode());
  // Editors open in the table (which scrolls its head back into place);
  // clicks, check boxes and buttons act here as there.
  setEditTriggers(NoEditTriggers);
  // Only the full-width pane scrolls sideways with the table; the corner stays fixed over the
  // frozen columns.
  if (!columns_) {
    connect(grid->horizontalScrollBar(), &QScrollBar::valueChanged, horizontalScrollBar(),
            &QScrollBar::setValue);
  }
  // A vertical scroll can change whether the head is shown, so every change calls Place.
  connect(grid->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { Place(); });
  connect(grid->horizontalHeader(), &QHeaderView::sectionResized, this,
          [this](int column, int, int size) {
            // Unlike FrozenColumns, every column's width is copied, because the full-width pane
            // shows them all.
            setColumnWidth(column, size);
            Place();
          });
  grid->viewport()->installEventFilter(this);
  Sync();
}

void FrozenRows::Sync() {
  const int rows = model()->rowCount(), cols = model()->columnCount();
  clearSpans();
  for (int c = 0; c < cols; ++c) {
    // In corner mode, columns from columns_ on are hidden as well as those the table hides.
    setColumnHidden(c, grid_->isColumnHidden(c) || (columns_ > 0 && c >= columns_));
    setColumnWidth(c, grid_->columnWidth(c));
  }
  for (int r = 0; r < rows; ++r) {
    const bool hidden = r >= count_ || grid_->isRowHidden(r);
    // Only rows whose hidden state changes are touched.
    if (isRowHidden(r) != hidden) setRowHidden(r, hidden);
    if (r >= count_) continue;
    for (int c = 0; c < cols && (columns_ == 0 || c < columns_); ++c) {
      const int rs = grid_->rowSpan(r, c), cs = grid_->columnSpan(r, c);
      if (rs > 1 || cs > 1)
        setSpan(r, c, std::min(rs, count_ - r), columns_ ? std::min(cs, columns_ - c) : cs);
      c += cs - 1;  // the cells a span covers report it too
    }
  }
  // The head rows are shown from the top, whatever the table's scroll position.
  verticalScrollBar()->setValue(0);
  if (!columns_) horizontalScrollBar()->setValue(grid_->horizontalScrollBar()->value());
  Place();
}

void FrozenRows::Place() {
  const int rows = model()->rowCount();
  int height = 0;
  for (int r = 0; r < count_ && r < rows; ++r)
    if (!grid_->isRowHidden(r)) height += grid_->rowHeight(r);
  int width = 0;
  if (columns_) {
    for (int c = 0; c < columns_ && c < model()->columnCount(); ++c)
      if (!grid_->isColumnHidden(c)) width += grid_->columnWidth(c);
  } else {
    width = grid_->viewport()->width();
  }
  const QRect area = grid_->viewport()->geometry();
  setGeometry(area.left(), area.top(), width, height);
  // The head is shown only when the table is scrolled down and at least three default rows of room
  // remain below it. With 22-pixel rows, room is 66; a 110-pixel head in a 150-pixel viewport
  // stays hidden, because 110 + 66 > 150.
  const int room = 3 * grid_->verticalHeader()->defaultSectionSize();
  const bool scrolled = grid_->verticalScrollBar()->value() > 0;
  setVisible(scrolled && height > 0 && width > 0 && height + room <= area.height());
  if (!columns_) horizontalScrollBar()->setValue(grid_->horizontalScrollBar()->value());
}

bool FrozenRows::eventFilter(QObject* watched, QEvent* event) {
  if (watched == grid_->viewport() && event->type() == QEvent::Resize) Place();
  return QTableView::eventFilter(watched, event);
}

void FrozenRows::wheelEvent(QWheelEvent* event) {
  // The head does not scroll: the wheel scrolls the table under it.
  QCoreApplication::sendEvent(grid_->viewport(), event);
}

}  // namespace orv
