// The evaluation table's frozen panes, as a spreadsheet's: the fold, check,
// name and shape columns stay in view while the criteria scroll right, and
// the criterion head rows while the actions scroll down. Each is a second
// view over the same model, selection and delegate laid over the table:
// the columns on its left (scrolling with it vertically), the head rows on
// its top (scrolling with it horizontally) and their corner (not
// scrolling). Edits and clicks act on the shared cells through the table.
#pragma once

#include <QTableView>

namespace orv {

// A pane shares the table's delegate, so it hears the delegate's commit and
// close of every editor, the table's included: it acts only on the editors
// it holds itself (those in its own viewport).
class FrozenPane : public QTableView {
  Q_OBJECT
 public:
  using QTableView::QTableView;

 protected slots:
  void commitData(QWidget* editor) override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
};

class FrozenColumns : public FrozenPane {
  Q_OBJECT
 public:
  FrozenColumns(QTableView* grid, int count);
  // After the table was rebuilt or rows were folded: widths, spans, hidden
  // rows and place taken again from the table.
  void Sync();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Place();
  QTableView* grid_;
  int count_;
};

class FrozenRows : public FrozenPane {
  Q_OBJECT
 public:
  // The first count rows; of every column (following the table's
  // horizontal scrolling) when columns is 0, else of the first columns only.
  FrozenRows(QTableView* grid, int count, int columns);
  // After the table was rebuilt or rows were folded.
  void Sync();
  // Shown while the table is scrolled down and leaves room for a few rows
  // under the head; at the top the table shows its head rows itself.
  void Place();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  QTableView* grid_;
  int count_, columns_;
};

}  // namespace orv
