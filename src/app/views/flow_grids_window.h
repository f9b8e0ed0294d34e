// The two read-only flow grids: "Tabla de flujos PROMETHEE" (the ranked
// actions with rank, category symbol and flows) and "Flujos de Preferencia"
// (unicriterion and multicriteria flows of the active actions). Models over
// the store, no item per cell; the display rounds, "Copiar" copies the whole
// grid as tab-separated text at full precision.
#pragma once

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QWidget>
#include <vector>

#include "files/number_format.h"
#include "model/store.h"
#include "views/shown_tab.h"

class QMenu;
class QTabBar;
class QTableView;

namespace orv {

// Roles beside the display text.
enum FlowGridRole {
  kCopyRole = Qt::UserRole + 1,  // full-precision text for the clipboard
  kShapeRole,                    // category symbol: TShapeType
  kOutlineRole,                  // TColor
  kFillRole,                     // TColor
};

// Category symbols through CategoryShape, centred in the cell.
class ShapeDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* p, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
};

// A header whose sections first..last show as one (section first's text).
class SpanHeader : public QHeaderView {
 public:
  SpanHeader(int first, int last, QWidget* parent);

 protected:
  void paintSection(QPainter* p, const QRect& rect, int logicalIndex) const override;

 private:
  int first_, last_;
};

// The whole model as tab-separated rows (header first) of kCopyRole texts.
QString GridCopyText(const QAbstractItemModel& model);

class PrTableModel : public QAbstractTableModel, public ShownTab {
  Q_OBJECT
 public:
  PrTableModel(const Store& st, const TLocaleEntry& fmt, QObject* parent = nullptr);

  // Takes the ranked actions of the current scenario anew: a model reset
  // when their number changed, the cells read again otherwise.
  void Rebuild();
  int Action(int row) const { return ranked_[static_cast<std::size_t>(row)]; }
  int Rank(int row) const { return rank_[static_cast<std::size_t>(row)]; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation o, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  const Store& st_;
  const TLocaleEntry& fmt_;
  std::vector<int> ranked_, rank_;
  std::string head_;  // ActionSt as the header shows it
};

class FlowTableWindow : public QWidget, public ShownTab {
  Q_OBJECT
 public:
  FlowTableWindow(const Store& st, const TLocaleEntry& fmt, QWidget* mainWindow);

  void refill();  // rebuilds the grid
  void copyTable();

  QTableView* tableGrid = nullptr;
  PrTableModel* model = nullptr;
  QMenu* popupMenu = nullptr;
  QAction* copyAction = nullptr;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  QWidget* mainWindow_;
  bool placed_ = false;
};

class FlowMatrixModel : public QAbstractTableModel, public ShownTab {
  Q_OBJECT
 public:
  FlowMatrixModel(const Store& st, const TLocaleEntry& fmt, QObject* parent = nullptr);

  // The active actions and criteria anew, for the given tab: a model reset
  // (true) when the rows, columns or tab changed, the cells read again
  // otherwise.
  bool Rebuild(bool multicriteria);
  bool Multicriteria() const { return multi_; }
  int Action(int row) const { return acts_[static_cast<std::size_t>(row)]; }
  int Criterion(int column) const { return crits_[static_cast<std::size_t>(column - 1)]; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation o, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  const Store& st_;
  const TLocaleEntry& fmt_;
  bool multi_ = false;
  std::vector<int> acts_, crits_;
  std::vector<std::string> heads_;  // criterion names as the header shows them
};

class FlowMatrixWindow : public QWidget, public ShownTab {
  Q_OBJECT
 public:
  FlowMatrixWindow(const Store& st, const TLocaleEntry& fmt, QWidget* mainWindow);

  void refill();  // rebuilds the grid for the current tab
  void showFlowsTab(int index);
  void copyTable();

  QTabBar* flowTabs = nullptr;
  QTableView* matrixGrid = nullptr;
  FlowMatrixModel* model = nullptr;
  QMenu* popupMenu = nullptr;
  QAction* copyAction = nullptr;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void SetWidths();
  QWidget* mainWindow_;
  bool placed_ = false;
};

}  // namespace orv
