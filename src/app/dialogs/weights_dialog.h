// "Asistente de Ponderaciones": the weight grid over the assistant's working
// state. The grid is a view over a model that reads the state when painted;
// buttons, stars, lock boxes and bars are painted by a delegate, so ten
// thousand criteria cost no widget each. The state changes only through the
// rules of model/weighing.h; the caller applies it on "Aplicar".
#pragma once

#include <QAbstractTableModel>
#include <QDialog>
#include <QStyledItemDelegate>
#include <vector>

#include "files/number_format.h"
#include "model/store.h"
#include "model/weighing.h"

class QMenu;
class QPushButton;
class QTableView;

namespace orv {

// Columns of the grid; row 0 is the head row.
namespace weighgrid {
inline constexpr int kColFold = 0, kColName = 1, kColMinus = 2, kColValue = 3, kColPlus = 4,
                     kColLock = 5, kColBar = 6, kCols = 7;
}  // namespace weighgrid

enum WeighRole {
  WeighKindRole = Qt::UserRole + 1,  // int: 0 head, 1 cluster, 2 group, 3 criterion
  WeighStarsRole,                    // int 0..5, column 3 in input mode 2
  WeighLockRole,                     // bool, column 5 when it has a box
  WeighBarRole,                      // int 0..100, column 6
  WeighFoldRole,                     // int: 0 none, 1 expanded, 2 folded
  WeighButtonsRole,                  // bool: "-" and "+" shown in columns 2 and 4
};

class WeightsTableModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  WeightsTableModel(const ProblemInputs& st, WeighState& ws, const TLocaleEntry& fmt,
                    QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  // Column 3 takes a typed value (refused unless a number 0..100 on an
  // editable row); column 5 a lock state.
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int, Qt::Orientation, int) const override { return {}; }

  // Index into ws.WeighRows of grid row r (>= 1); -1 for the head row.
  int StateRow(int r) const;
  // The clicks of the delegate.
  void cycleMode();
  void toggleFold(int r);
  void step(int r, int by);
  void setStars(int r, int stars);
  void setAllExpanded(bool expanded);
  // After the state changed from outside ("Igualar", the modes): every
  // value and bar again.
  void refreshValues();
  // The shown rows from the folds.
  void rebuildRows();

 private:
  QString Name(const WeighRow& row) const;
  const ProblemInputs& st_;
  WeighState& ws_;
  const TLocaleEntry& fmt_;
  std::vector<int> shown_;  // grid row - 1 -> index into ws.WeighRows
};

class WeightsDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* p, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;

 protected:
  bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
};

class WeightsDialog : public QDialog {
  Q_OBJECT
 public:
  // ws is the assistant's state, reset by the caller for the scenario shown.
  WeightsDialog(const ProblemInputs& st, WeighState& ws, const TLocaleEntry& fmt,
                QWidget* parent = nullptr);

  WeightsTableModel* model;
  QTableView* weightGrid;
  QPushButton* equalButton;
  QPushButton* absoluteButton;
  QPushButton* hierarchicalButton;
  QPushButton* applyButton;
  QPushButton* cancelButton;
  QMenu* gridMenu;

 private:
  void equalize();
  void toAbsolute();
  void toHierarchical();
  const ProblemInputs& st_;
  WeighState& ws_;
};

}  // namespace orv
