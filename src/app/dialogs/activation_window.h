// The tool windows over the groupings: "Centro de Activación" (TFActivation)
// switches actions, criteria, scenarios and their groupings on and off and
// sets their "show" flags; "Grouping" (TFGrouping) decides which groups,
// clusters and coalitions form one dimension. Each page is a tree view over
// a model (a grouping row folds over its members); the boxes are the
// model's check states, drawn by the view's delegate. A tick is one step
// through the main window's Apply; RedrawWins repopulates the window, and a
// refused tick is shown as it was.
#pragma once

#include <functional>
#include <vector>

#include <QWidget>

#include "dialogs/dialog_support.h"
#include "model/groupings.h"

class QPushButton;
class QStandardItem;
class QStandardItemModel;
class QTabWidget;
class QTreeView;

namespace orv {

// What a tree row stands for.
enum class RowKind { ActCat, Action, Cluster, CritCat, Criterion, Coalition, Scenario };

struct TreeRow {
  RowKind Kind;
  int Id;
  int Parent;  // index of the parent row in the list, -1 at the top
  bool operator==(const TreeRow&) const = default;
};

// The rows of the pages, in the order they are shown: categories in
// ActCatOrder with their actions in display order; clusters in ClusterOrder,
// their groups in CritCatOrder, the groups' criteria in display order;
// coalitions in CoalOrder with their scenarios in display order.
std::vector<TreeRow> ActionRows(const ProblemInputs& st);
std::vector<TreeRow> CriteriaRows(const ProblemInputs& st, bool withCriteria = true);
std::vector<TreeRow> ScenarioRows(const ProblemInputs& st);

// One page: a tree view, its model, the rows it shows.
struct TreePage {
  QTreeView* view = nullptr;
  QStandardItemModel* model = nullptr;
  std::vector<TreeRow> rows;
  std::vector<QStandardItem*> first;  // the column-0 item of each row
};

// What the two windows share: the pages, the fold buttons and the
// repopulation that keeps folds and the current page.
class TreeToolWindow : public QWidget {
  Q_OBJECT
 public:
  TreeToolWindow(const Store& st, ApplyChange apply, QWidget* mainWindow);
  // Repopulates every page from the store (RedrawWins).
  void Refresh();

  QTabWidget* pages = nullptr;
  QPushButton* expandButton = nullptr;
  QPushButton* collapseButton = nullptr;

 protected:
  // Columns of a page, "A"/"S" or "Grp", and the row texts and boxes.
  virtual QStringList Headers() const = 0;
  virtual std::vector<TreeRow> RowsOf(int page) const = 0;
  virtual void FillRow(const TreeRow& row, const std::vector<QStandardItem*>& items) const = 0;
  // A box of the row at column col was ticked or unticked.
  virtual void Ticked(const TreeRow& row, int col, bool on) = 0;
  void AddPage(const QString& caption);
  void Finish(QPushButton* extra);
  bool Run(const QString& caption, const std::function<Change(Store&)>& op);
  const Store& st_;
  ApplyChange apply_;
  std::vector<TreePage> trees_;

 private:
  void Populate(TreePage& page, int index);
  bool updating_ = false;
};

class ActivationWindow : public TreeToolWindow {
  Q_OBJECT
 public:
  ActivationWindow(const Store& st, ApplyChange apply, QWidget* mainWindow);
  QPushButton* activateAllButton;

 protected:
  QStringList Headers() const override;
  std::vector<TreeRow> RowsOf(int page) const override;
  void FillRow(const TreeRow& row, const std::vector<QStandardItem*>& items) const override;
  void Ticked(const TreeRow& row, int col, bool on) override;
};

class GroupingWindow : public TreeToolWindow {
  Q_OBJECT
 public:
  GroupingWindow(const Store& st, ApplyChange apply, QWidget* mainWindow);
  QPushButton* ungroupAllButton;

 protected:
  QStringList Headers() const override;
  std::vector<TreeRow> RowsOf(int page) const override;
  void FillRow(const TreeRow& row, const std::vector<QStandardItem*>& items) const override;
  void Ticked(const TreeRow& row, int col, bool on) override;
};

}  // namespace orv
