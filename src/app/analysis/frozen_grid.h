// A table view whose first rows and columns stay in view while the rest
// scrolls: three small views over the same model sit in the view's margins
// (the corner, the top rows, the left columns) and follow its scrolling and
// column widths. Nothing is hidden but the frozen rows and columns of the
// main area, so 10,000 columns cost nothing extra.
#pragma once

#include <QMap>
#include <functional>
#include <QTableView>

namespace orv {

class FrozenGrid : public QTableView {
  Q_OBJECT
 public:
  FrozenGrid(int frozenRows, int frozenCols, QWidget* parent = nullptr);

  void setModel(QAbstractItemModel* model) override;
  // One delegate per part: a delegate's editor signals go to every view
  // that uses it, so the parts cannot share one.
  void SetDelegates(const std::function<QAbstractItemDelegate*(QObject* parent)>& make);
  // Widths of single columns, kept across model resets; the others take the
  // default section size.
  void SetColumnWidth(int col, int width);
  void ClearColumnWidths() { widths_.clear(); }
  void SetDefaultColumnWidth(int width);
  void SetRowHeight(int height);
  // After rows or columns were added or removed.
  void Relayout();

  QTableView* Corner() const { return corner_; }
  QTableView* Top() const { return top_; }
  QTableView* Left() const { return left_; }

 signals:
  // A click in any of the four parts, in model coordinates.
  void cellClicked(const QModelIndex& index);

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void updateGeometries() override;

 private:
  QTableView* MakePart();
  void Place();
  int FrozenWidth() const;
  int FrozenHeight() const;

  int rows_, cols_;
  QMap<int, int> widths_;
  QTableView* corner_ = nullptr;
  QTableView* top_ = nullptr;
  QTableView* left_ = nullptr;
};

}  // namespace orv
