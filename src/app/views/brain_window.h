// "Decision Maker Brain": the spread of every dimension's weight around its
// working weight, with the weights it allows. "-" and "+" in a row move that
// spread by 0.05 (never below 0); "10%" .. "75%" set every spread. Spreads
// are no part of the saved problem: a change repaints GAIA and nothing else.
#pragma once

#include <QAbstractTableModel>
#include <QStyledItemDelegate>
#include <QWidget>
#include <functional>

#include "files/number_format.h"
#include "model/store.h"

class QPushButton;
class QTableView;

namespace orv {

// One row per dimension: name, "-", "Libertad", "+", "min", "presente", "max".
class BrainModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  // scenario gives the index of the scenario GAIA shows.
  BrainModel(const Store& st, std::function<int()> scenario, const TLocaleEntry& fmt,
             QObject* parent = nullptr);
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation o, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  void Reload();

 private:
  const Store& st_;
  std::function<int()> scenario_;
  const TLocaleEntry& fmt_;
};

// The "-" and "+" cells: a button painted with the style, clicked on release.
class BrainButtonDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& ix) const override;
  bool editorEvent(QEvent* e, QAbstractItemModel* model, const QStyleOptionViewItem& opt,
                   const QModelIndex& ix) override;
 signals:
  void clicked(int row, int col);
};

class BrainWindow : public QWidget {
  Q_OBJECT
 public:
  // editSpreads runs its argument on the store and repaints GAIA; scenario
  // gives the index of the scenario GAIA shows.
  using SpreadEdit = std::function<void(const std::function<void(Store&)>&)>;
  BrainWindow(const Store& st, std::function<int()> scenario, const TLocaleEntry& fmt,
              SpreadEdit editSpreads, QWidget* owner);

  void Reload();  // FormPaint: the grid from the store
  // Row j = 1..d: "-" (up false) or "+" (up true).
  void stepSpread(int j, bool up);
  void setAllSpreads(double spread);

  QTableView* brainGrid = nullptr;
  BrainModel* model = nullptr;
  QPushButton *btn10 = nullptr, *btn25 = nullptr, *btn50 = nullptr, *btn75 = nullptr;

 private:
  const Store& st_;
  std::function<int()> scenario_;
  SpreadEdit edit_;
};

}  // namespace orv
