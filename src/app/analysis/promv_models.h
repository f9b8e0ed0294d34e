// The three grids of the PROMETHEE V window as models over the store, painted
// by the evaluation table's delegate: the constraints (constraintGrid), the actions
// of the solution (actionGrid) and the constraints of the solution (solutionConstraintGrid).
#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <vector>

#include "files/number_format.h"
#include "views/shown_tab.h"
#include "model/store.h"

namespace orv {

// The constraint grid's edits, as the delegate hands them to the model.
class ConstraintEdits {
 public:
  virtual ~ConstraintEdits() = default;
  virtual bool CellValidate(int col, int row, const QString& text) = 0;
  virtual void comboChanged(int col, int row, int index) = 0;
  virtual void checkBoxClicked(int col, int row) = 0;
};

// constraintGrid: row 0 the actions' short-name buttons, row 1 "Flujo Neto", row 2
// the category shapes, rows 3..m the user constraints; column 0 the active
// box, column 1 the name button, one column per action in display order,
// then the relation and the right-hand side.
class ConstraintGridModel : public QAbstractTableModel, public ShownTab {
  Q_OBJECT
 public:
  ConstraintGridModel(Store& st, const TLocaleEntry& fmt, QObject* parent = nullptr);
  void SetHandler(ConstraintEdits* h) { handler_ = h; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int, Qt::Orientation, int) const override { return {}; }

  int ActionAt(int col) const;  // action id of a column, 0 if none
  int RelationCol() const { return st_.Na + 2; }
  int RhsCol() const { return st_.Na + 3; }
  void Reset();
  void RedrawRow(int row);

  static const QStringList& RelationList();

 private:
  QString Text(int col, int row, bool forEdit) const;
  Store& st_;
  const TLocaleEntry& fmt_;
  ConstraintEdits* handler_ = nullptr;
};

// actionGrid: 5 columns, a header row, the totals row, one row per action in
// display order. The comparison buttons' words live here: "Si"/"No" after a
// fill, "Yes"/"No" after a toggle.
class SolutionActionsModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  SolutionActionsModel(const Store& st, const TLocaleEntry& fmt, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& = {}) const override { return filled_ ? 5 : 0; }
  QVariant data(const QModelIndex& index, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int, Qt::Orientation, int) const override { return {}; }

  int ActionAt(int row) const;  // action id of a row, 0 if none
  // After a solve or "Reset": every button says "Si" or "No".
  void Fill();
  // Empty while a solve runs.
  void Clear();
  // After a toggle of action a: its button says "Yes" or "No".
  void Toggled(int a);
  // The comparison column and total changed.
  void RedrawComparison();
  bool Filled() const { return filled_; }

 private:
  QString Word(int v, bool english) const;
  const Store& st_;
  const TLocaleEntry& fmt_;
  std::vector<char> english_;  // per action id: the button was toggled
  bool filled_ = false;
};

// solutionConstraintGrid: 7 columns, two header rows, one row per constraint.
class SolutionConstraintsModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  SolutionConstraintsModel(const Store& st, const TLocaleEntry& fmt, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& = {}) const override { return filled_ ? 7 : 0; }
  QVariant data(const QModelIndex& index, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int, Qt::Orientation, int) const override { return {}; }

  void Fill();
  void Clear();
  void RedrawComparison();

 private:
  const Store& st_;
  const TLocaleEntry& fmt_;
  bool filled_ = false;
};

}  // namespace orv
