// The evaluation table's frozen columns: the fold, check, name and shape
// columns stay in view while the criteria scroll right, as a spreadsheet's
// frozen panes do. A second view over the same model, selection and
// delegate lies on the left of the table and scrolls with it vertically.
#pragma once

#include <QTableView>

namespace orv {

class FrozenColumns : public QTableView {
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

}  // namespace orv
