#include "shell/frozen_panes.h"

#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>

namespace orv {

FrozenColumns::FrozenColumns(QTableView* grid, int count)
    : QTableView(grid), grid_(grid), count_(count) {
  setObjectName(QStringLiteral("FrozenColumns"));
  setModel(grid->model());
  setItemDelegate(grid->itemDelegate());
  setSelectionModel(grid->selectionModel());
  setSelectionMode(grid->selectionMode());
  // The table keeps the keyboard; clicks here act on the shared cells.
  setFocusPolicy(Qt::NoFocus);
  setFrameShape(QFrame::NoFrame);
  verticalHeader()->hide();
  verticalHeader()->setMinimumSectionSize(grid->verticalHeader()->minimumSectionSize());
  verticalHeader()->setDefaultSectionSize(grid->verticalHeader()->defaultSectionSize());
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  horizontalHeader()->setFixedHeight(grid->horizontalHeader()->height());
  horizontalHeader()->setMinimumSectionSize(grid->horizontalHeader()->minimumSectionSize());
  horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollMode(grid->verticalScrollMode());
  setEditTriggers(grid->editTriggers());
  connect(this, &QTableView::clicked, grid, &QTableView::clicked);
  connect(grid->verticalScrollBar(), &QScrollBar::valueChanged, verticalScrollBar(),
          &QScrollBar::setValue);
  connect(verticalScrollBar(), &QScrollBar::valueChanged, grid->verticalScrollBar(),
          &QScrollBar::setValue);
  connect(grid->horizontalHeader(), &QHeaderView::sectionResized, this,
          [this](int column, int, int size) {
            if (column >= count_) return;
            setColumnWidth(column, size);
            Place();
          });
  grid->viewport()->installEventFilter(this);
  Sync();
  show();
}

void FrozenColumns::Sync() {
  const int rows = model()->rowCount(), cols = model()->columnCount();
  clearSpans();
  for (int c = 0; c < cols; ++c) {
    setColumnHidden(c, c >= count_);
    if (c < count_) setColumnWidth(c, grid_->columnWidth(c));
  }
  for (int r = 0; r < rows; ++r) {
    setRowHidden(r, grid_->isRowHidden(r));
    for (int c = 0; c < count_ && c < cols; ++c) {
      const int rs = grid_->rowSpan(r, c), cs = grid_->columnSpan(r, c);
      if (rs > 1 || cs > 1) setSpan(r, c, rs, std::min(cs, count_ - c));
    }
  }
  verticalScrollBar()->setValue(grid_->verticalScrollBar()->value());
  Place();
}

void FrozenColumns::Place() {
  int width = 0;
  for (int c = 0; c < count_ && c < model()->columnCount(); ++c) width += grid_->columnWidth(c);
  const int f = grid_->frameWidth();
  setGeometry(f, f, width, grid_->viewport()->height() + grid_->horizontalHeader()->height());
}

bool FrozenColumns::eventFilter(QObject* watched, QEvent* event) {
  if (watched == grid_->viewport() && event->type() == QEvent::Resize) Place();
  return QTableView::eventFilter(watched, event);
}

}  // namespace orv
