#include "analysis/frozen_grid.h"

#include <QHeaderView>
#include <QScrollBar>

namespace orv {

namespace {

// A frozen part moves only with the main area. The parts share the main
// area's selection model, and a view scrolls to every new current index:
// without this, a click in the main area scrolled the top rows and the left
// columns away, for good.
class FrozenPart : public QTableView {
 public:
  using QTableView::QTableView;
  void scrollTo(const QModelIndex&, ScrollHint) override {}
};

// Holds a scroll bar of a part at 0 (the wheel over a part included).
void Pin(QScrollBar* bar) {
  QObject::connect(bar, &QScrollBar::valueChanged, bar, [bar](int v) {
    if (v != 0) bar->setValue(0);
  });
}

}  // namespace

FrozenGrid::FrozenGrid(int frozenRows, int frozenCols, QWidget* parent)
    : QTableView(parent), rows_(frozenRows), cols_(frozenCols) {
  horizontalHeader()->hide();
  verticalHeader()->hide();
  setHorizontalScrollMode(ScrollPerPixel);
  setVerticalScrollMode(ScrollPerPixel);
  setSelectionMode(SingleSelection);
  corner_ = MakePart();
  top_ = MakePart();
  left_ = MakePart();
  connect(horizontalScrollBar(), &QScrollBar::valueChanged, top_->horizontalScrollBar(),
          &QScrollBar::setValue);
  connect(verticalScrollBar(), &QScrollBar::valueChanged, left_->verticalScrollBar(),
          &QScrollBar::setValue);
  Pin(corner_->horizontalScrollBar());
  Pin(corner_->verticalScrollBar());
  Pin(top_->verticalScrollBar());
  Pin(left_->horizontalScrollBar());
  connect(this, &QTableView::clicked, this, &FrozenGrid::cellClicked);
  for (QTableView* v : {corner_, top_, left_})
    connect(v, &QTableView::clicked, this, &FrozenGrid::cellClicked);
}

QTableView* FrozenGrid::MakePart() {
  auto* v = new FrozenPart(this);
  v->setAutoScroll(false);
  v->horizontalHeader()->hide();
  v->verticalHeader()->hide();
  v->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  v->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  v->setHorizontalScrollMode(ScrollPerPixel);
  v->setVerticalScrollMode(ScrollPerPixel);
  v->setFrameShape(QFrame::NoFrame);
  v->setSelectionMode(SingleSelection);
  v->setFocusPolicy(Qt::ClickFocus);
  return v;
}

void FrozenGrid::setModel(QAbstractItemModel* model) {
  QTableView::setModel(model);
  for (QTableView* v : {corner_, top_, left_}) {
    v->setModel(model);
    v->setSelectionModel(selectionModel());
    v->setEditTriggers(editTriggers());
  }
  connect(model, &QAbstractItemModel::modelReset, this, &FrozenGrid::Relayout);
  Relayout();
}

void FrozenGrid::SetDelegates(const std::function<QAbstractItemDelegate*(QObject*)>& make) {
  for (QTableView* v : {static_cast<QTableView*>(this), corner_, top_, left_})
    v->setItemDelegate(make(v));
}

void FrozenGrid::SetColumnWidth(int col, int width) {
  widths_[col] = width;
  for (QTableView* v : {static_cast<QTableView*>(this), corner_, top_, left_})
    v->setColumnWidth(col, width);
  Place();
}

void FrozenGrid::SetDefaultColumnWidth(int width) {
  for (QTableView* v : {static_cast<QTableView*>(this), corner_, top_, left_})
    v->horizontalHeader()->setDefaultSectionSize(width);
  Place();
}

void FrozenGrid::SetRowHeight(int height) {
  for (QTableView* v : {static_cast<QTableView*>(this), corner_, top_, left_}) {
    v->verticalHeader()->setMinimumSectionSize(1);
    v->verticalHeader()->setDefaultSectionSize(height);
    v->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  }
  Place();
}

void FrozenGrid::Relayout() {
  if (!model()) return;
  // The main area shows neither the frozen rows nor the frozen columns; the
  // top part hides the frozen columns and the left part the frozen rows, so
  // their scroll positions are the main area's.
  for (int r = 0; r < rows_; ++r) {
    setRowHidden(r, true);
    left_->setRowHidden(r, true);
  }
  for (int c = 0; c < cols_; ++c) {
    setColumnHidden(c, true);
    top_->setColumnHidden(c, true);
  }
  for (auto it = widths_.cbegin(); it != widths_.cend(); ++it)
    for (QTableView* v : {static_cast<QTableView*>(this), corner_, top_, left_})
      v->setColumnWidth(it.key(), it.value());
  Place();
}

int FrozenGrid::FrozenWidth() const {
  int w = 0;
  if (!corner_) return 0;
  for (int c = 0; c < cols_ && model() && c < model()->columnCount(); ++c)
    w += corner_->columnWidth(c);
  return w;
}

int FrozenGrid::FrozenHeight() const {
  int h = 0;
  if (!corner_) return 0;
  for (int r = 0; r < rows_ && model() && r < model()->rowCount(); ++r)
    h += corner_->rowHeight(r);
  return h;
}

void FrozenGrid::Place() {
  if (!left_) return;  // the base class lays out before the parts exist
  const int fw = FrozenWidth(), fh = FrozenHeight();
  if (viewportMargins() != QMargins(fw, fh, 0, 0)) setViewportMargins(fw, fh, 0, 0);
  const QRect vp = viewport()->geometry();
  corner_->setGeometry(vp.x() - fw, vp.y() - fh, fw, fh);
  top_->setGeometry(vp.x(), vp.y() - fh, vp.width(), fh);
  left_->setGeometry(vp.x() - fw, vp.y(), fw, vp.height());
  top_->horizontalScrollBar()->setValue(horizontalScrollBar()->value());
  left_->verticalScrollBar()->setValue(verticalScrollBar()->value());
}

void FrozenGrid::resizeEvent(QResizeEvent* e) {
  QTableView::resizeEvent(e);
  Place();
}

void FrozenGrid::updateGeometries() {
  QTableView::updateGeometries();
  Place();
}

}  // namespace orv
