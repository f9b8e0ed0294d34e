// The evaluation table as a Qt model: every cell is read from the store when
// the view asks, so "redrawing" a column is only a dataChanged signal.
#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QStringList>
#include <functional>

#include "files/number_format.h"
#include "model/change.h"
#include "model/store.h"
#include "shell/session.h"
#include "views/paint_support.h"  // ToQColor

namespace orv {

// Fixed rows and columns of the table.
namespace sheet {
inline constexpr int kRowCheck = 0, kRowName = 1, kRowUnit = 2, kRowCluster = 3;
inline constexpr int kRowPrefHead = 4, kRowMinMax = 5, kRowWeight = 6, kRowPrefFn = 7;
inline constexpr int kRowAbs = 8, kRowQ = 9, kRowP = 10, kRowS = 11;
inline constexpr int kRowStatHead = 12, kRowMin = 13, kRowMax = 14, kRowMean = 15, kRowStd = 16;
inline constexpr int kRowEvalHead = 17, kFirstActionRow = 18;
inline constexpr int kColFold = 0, kColCheck = 1, kColName = 2, kColShape = 3, kFirstCritCol = 4;
}  // namespace sheet

// What a cell holds besides text; the delegate paints and handles it.
enum class CellKind { Text, Check, Button, Shape, Fold };

enum SheetRole {
  KindRole = Qt::UserRole + 1,
  CheckedRole,      // bool
  ShapeRole,        // int shape
  ShapeLineRole,    // QColor outline
  ShapeFillRole,    // QColor fill
  FoldedRole,       // bool
  ListRole,         // QStringList of a drop-down editor
  ListIndexRole,    // int, current entry of that list
  BorderRole,       // int bit set of the extra borders below
  CopyRole,         // QString put on the clipboard: numbers bare (no currency, no grouping)
};
enum Border { BorderLeft = 1, BorderRight = 2, BorderTop = 4, BorderBottom = 8 };

using EditOperation = std::function<Change(Store&)>;

// Who acts on the table's edits: the main window. The model turns every edit
// into an operation and hands it to Apply, the one entry of every change;
// buttons and fold boxes are plain clicks.
class SheetHandler {
 public:
  virtual ~SheetHandler() = default;
  // Runs op as one undoable change named caption; false when it refused.
  virtual bool Apply(const QString& caption, const EditOperation& op) = 0;
  // A text that should have been a number.
  virtual void NotANumber(const QString& text) = 0;
  // An edit refused for the reason given.
  virtual void Refused(const QString& text) { (void)text; }
  // Whether the table takes a pasted block (PasteBlock: the clipboard's
  // block from the current cell, as "Pegar" puts it).
  virtual bool TakesBlocks() const { return false; }
  virtual void PasteBlock() {}
  virtual void buttonClicked(int col, int row) = 0;
  virtual void foldClicked(int row) = 0;
  // Row 7's assistant entry on criterion k.
  virtual void prefFunctionAssistant(int k) { (void)k; }
};

class EvalTableModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  EvalTableModel(Store& st, const Session& ses, const TLocaleEntry& fmt, QObject* parent = nullptr);

  void SetHandler(SheetHandler* h) { handler_ = h; }
  SheetHandler* Handler() const { return handler_; }
  void SetFolded(int headRow, bool folded);
  bool Folded(int headRow) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  // Edits, each one change through the handler's Apply: Qt::EditRole with
  // the typed text (numbers in the current format, "?" for missing, a list
  // entry by its text), ListIndexRole with the chosen entry of a list cell,
  // Qt::CheckStateRole with the new state of a check box.
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  // The table has no header texts; the thin header only resizes columns.
  QVariant headerData(int, Qt::Orientation, int) const override { return {}; }

  // Editing rule of the table: never on "Todos", only the editable rows of
  // criterion columns and the evaluation cells.
  bool CanEditCell(int col, int row) const;
  bool IsListCell(int col, int row) const;

  int CritAt(int col) const;    // criterion id of a column, 0 if none
  int ActionAt(int row) const;  // action id of a row, 0 if none
  int Scen() const;             // scenario of the current tab (0 = all)

  void Reset();
  void RedrawCol(int j);  // j = criterion position
  void RedrawRow(int i);  // i = action position
  void RedrawRange(int row0, int col0, int row1, int col1);

  static const QStringList& DirectionList();
  static const QStringList& PrefFnList();
  static const QStringList& ThresholdList();

 private:
  QString Text(int col, int row, bool forEdit, bool bare = false) const;
  QString Label(int row) const;
  QString Number(int k, int row, double v, bool bare = false) const;
  QVariant Foreground(int col, int row) const;
  // Q or P cell of a criterion whose Q is above P (read from a file).
  bool Crossed(int col, int row) const;
  // Refuses with a message, through the handler, thresholds fn cannot take.
  bool RefuseCrossed(int k, int fn, double q, double p);

  Store& st_;
  const Session& ses_;  // the tab shown
  const TLocaleEntry& fmt_;
  SheetHandler* handler_ = nullptr;
  bool SetText(int col, int row, const QString& text);
  bool SetListIndex(int col, int row, int index);
  bool SetChecked(int col, int row, bool checked);
  bool foldedPref_ = false, foldedStat_ = false, foldedEval_ = false;
};

}  // namespace orv
