/*
 * Provides two tool windows on a shared tree base. TreeToolWindow owns the tabbed tree pages, and
 * each subclass supplies the column headers, the rows of each page (RowsOf), how a row's cells
 * look (FillRow) and what a tick does (Ticked). ActionRows, CriteriaRows and ScenarioRows build
 * flat vectors in which each TreeRow names its parent by index, and groups always come before
 * their members. Populate turns these rows into model items. Each tick is sent through Run, which
 * applies the change and repopulates every page when the change is refused. Pages start empty
 * until Refresh fills them.
 */
#include "dialogs/activation_window.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSet>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>

#include "model/editing.h"
#include "shell/texts.h"

namespace orv {

using dlg::Q;

namespace {

// kKindRole holds the row's RowKind. kIdRole holds the row's index in its page's rows, not a store
// id; the itemChanged handler uses that index to find the TreeRow.
constexpr int kKindRole = Qt::UserRole + 1;
constexpr int kIdRole = Qt::UserRole + 2;

// Members of each grouping entry, in display order: bucket[g] lists them.
template <class IdOf>
std::vector<std::vector<int>> Buckets(int groups, const std::vector<int>& order, int n,
                                      IdOf groupOf) {
  // One bucket for each group id from 0 to groups inclusive.
  std::vector<std::vector<int>> b(static_cast<std::size_t>(groups) + 1);
  // Positions run from 1 to n of order, so the members of each bucket keep their display order.
  for (int p = 1; p <= n; ++p) {
    const int id = order[p];
    const int g = groupOf(id);
    // A member whose group id is out of range is dropped and appears in no bucket.
    if (g >= 0 && g <= groups) b[g].push_back(id);
  }
  return b;
}

void AddMembers(std::vector<TreeRow>& rows, RowKind kind, const std::vector<int>& ids,
                int parent) {
  for (int id : ids) rows.push_back({kind, id, parent});
}

Qt::CheckState Box(bool on) { return on ? Qt::Checked : Qt::Unchecked; }

}  // namespace

// For each category in display order, emits a header row followed by its actions. For example,
// with categories of 3 and 2 actions, row 0 is a category, rows 1 to 3 have parent 0, row 4 is a
// category, and rows 5 and 6 have parent 4.
std::vector<TreeRow> ActionRows(const ProblemInputs& st) {
  const auto members = Buckets(st.LastActCat, st.ActOrder, st.Na,
                               [&st](int a) { return st.Actions[a].CatID; });
  std::vector<TreeRow> rows;
  rows.reserve(static_cast<std::size_t>(st.Na + st.LastActCat + 1));
  for (int p = 0; p <= st.LastActCat; ++p) {
    const int cat = st.ActCatOrder[p];
    const int parent = static_cast<int>(rows.size());
    rows.push_back({RowKind::ActCat, cat, -1});
    // members is indexed by category id, not by display position.
    AddMembers(rows, RowKind::Action, members[cat], parent);
  }
  return rows;
}

// Builds three levels: each cluster, then the criterion categories whose ClusterID matches it,
// then, when withCriteria is set, their criteria. A category whose ClusterID matches no listed
// cluster is not shown at all.
std::vector<TreeRow> CriteriaRows(const ProblemInputs& st, bool withCriteria) {
  const auto crits = Buckets(st.LastCritCat, st.CritOrder, st.Nc,
                             [&st](int c) { return st.Criteria[c].CatID; });
  std::vector<TreeRow> rows;
  for (int p = 0; p <= st.LastCluster; ++p) {
    const int cl = st.ClusterOrder[p];
    const int clusterRow = static_cast<int>(rows.size());
    rows.push_back({RowKind::Cluster, cl, -1});
    for (int q = 0; q <= st.LastCritCat; ++q) {
      const int g = st.CritCatOrder[q];
      if (st.CritCats[g].ClusterID != cl) continue;
      const int groupRow = static_cast<int>(rows.size());
      rows.push_back({RowKind::CritCat, g, clusterRow});
      if (withCriteria) AddMembers(rows, RowKind::Criterion, crits[g], groupRow);
    }
  }
  return rows;
}

std::vector<TreeRow> ScenarioRows(const ProblemInputs& st) {
  // ScenOrder is copied into a std::vector<int> because Buckets takes that type.
  std::vector<int> order(st.ScenOrder.begin(), st.ScenOrder.end());
  const auto members = Buckets(st.LastCoalition, order, st.Ns,
                               [&st](int s) { return st.Scenarios[s].CoaID; });
  std::vector<TreeRow> rows;
  for (int p = 0; p <= st.LastCoalition; ++p) {
    const int co = st.CoalOrder[p];
    const int parent = static_cast<int>(rows.size());
    rows.push_back({RowKind::Coalition, co, -1});
    AddMembers(rows, RowKind::Scenario, members[co], parent);
  }
  return rows;
}

// ---------------------------------------------------------------- base

TreeToolWindow::TreeToolWindow(const Store& st, ApplyChange apply, QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Window), st_(st), apply_(std::move(apply)) {
  pages = new QTabWidget(this);
  pages->setObjectName(QStringLiteral("PageControl"));
  expandButton = new QPushButton(QStringLiteral("Expander"), this);
  expandButton->setObjectName(QStringLiteral("BtnExpand"));
  collapseButton = new QPushButton(QStringLiteral("Contraer"), this);
  collapseButton->setObjectName(QStringLiteral("BtnContract"));
  // Expand and collapse act only on the tree of the current tab.
  connect(expandButton, &QPushButton::clicked, this, [this] {
    if (auto* t = qobject_cast<QTreeView*>(pages->currentWidget())) t->expandAll();
  });
  connect(collapseButton, &QPushButton::clicked, this, [this] {
    if (auto* t = qobject_cast<QTreeView*>(pages->currentWidget())) t->collapseAll();
  });
}

void TreeToolWindow::AddPage(const QString& caption) {
  TreePage page;
  page.view = new QTreeView(this);
  // The column count comes from Headers(): column 0 is 35 pixels wide, each middle column is 30,
  // and the last column stretches.
  page.model = new QStandardItemModel(0, Headers().size(), page.view);
  page.model->setHorizontalHeaderLabels(Headers());
  page.view->setModel(page.model);
  page.view->setUniformRowHeights(true);
  page.view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  page.view->setSelectionMode(QAbstractItemView::SingleSelection);
  QHeaderView* head = page.view->header();
  head->setStretchLastSection(true);
  head->resizeSection(0, 35);
  for (int c = 1; c < Headers().size() - 1; ++c) head->resizeSection(c, 30);
  // index is the page's slot in trees_; it stays valid because pages are only ever appended.
  const int index = static_cast<int>(trees_.size());
  page.view->setObjectName(QStringLiteral("Grid%1").arg(index + 1));
  connect(page.model, &QStandardItemModel::itemChanged, this, [this, index](QStandardItem* item) {
    // Skips changes made while Populate runs, changes in column 0, and items without a box, so
    // only real ticks reach Ticked.
    if (updating_ || item->column() == 0 || !item->isCheckable()) return;
    const TreePage& p = trees_[static_cast<std::size_t>(index)];
    const int r = item->data(kIdRole).toInt();
    if (r < 0 || r >= static_cast<int>(p.rows.size())) return;
    // Copied because Ticked can lead to Run and Refresh, which replace p.rows while this row is
    // still in use.
    const TreeRow row = p.rows[static_cast<std::size_t>(r)];
    Ticked(row, item->column(), item->checkState() == Qt::Checked);
  });
  pages->addTab(page.view, caption);
  trees_.push_back(page);
}

// Lays out the tabs above the button row; call it after all pages and the extra button exist.
void TreeToolWindow::Finish(QPushButton* extra) {
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(expandButton);
  buttons->addWidget(collapseButton);
  buttons->addStretch(1);
  buttons->addWidget(extra);
  auto* all = new QVBoxLayout(this);
  all->addWidget(pages, 1);
  all->addLayout(buttons);
  resize(300, 420);
}

bool TreeToolWindow::Run(const QString& caption, const std::function<Change(Store&)>& op) {
  const bool done = apply_(caption, op);
  // A refused change: the box shows the stored state again.
  if (!done) Refresh();
  return done;
}

void TreeToolWindow::Refresh() {
  for (std::size_t i = 0; i < trees_.size(); ++i) Populate(trees_[i], static_cast<int>(i));
}

void TreeToolWindow::Populate(TreePage& page, int index) {
  // Set for the whole fill so that setCheckState calls do not come back through itemChanged as
  // ticks.
  updating_ = true;
  std::vector<TreeRow> rows = RowsOf(index);
  const int cols = page.model->columnCount();
  // When the row list is unchanged, the existing items are updated in place, which keeps each
  // group's folded or open state.
  if (rows == page.rows) {
    // The same rows: boxes and names in place, the folds untouched.
    {
      // Model signals are blocked here, so the view is not told of these changes; the viewport
      // update below repaints it.
      QSignalBlocker block(page.model);
      for (std::size_t r = 0; r < rows.size(); ++r) {
        QStandardItem* first = page.first[r];
        QStandardItem* parent = first->parent() ? first->parent() : page.model->invisibleRootItem();
        std::vector<QStandardItem*> items;
        // Collects the row's cells as the siblings of its first item under the same parent.
        for (int c = 0; c < cols; ++c) items.push_back(parent->child(first->row(), c));
        FillRow(rows[r], items);
      }
    }
    page.view->viewport()->update();
    updating_ = false;
    return;
  }
  // New rows: rebuilt, the groups that were folded open stay open.
  QSet<QPair<int, int>> open;
  // Open groups are remembered by kind and id, because row indexes can shift when rows are
  // rebuilt.
  for (std::size_t r = 0; r < page.rows.size(); ++r)
    if (page.view->isExpanded(page.first[r]->index()))
      open.insert({static_cast<int>(page.rows[r].Kind), page.rows[r].Id});
  page.model->removeRows(0, page.model->rowCount());
  page.first.assign(rows.size(), nullptr);
  const QBrush face = QApplication::palette().button();
  for (std::size_t r = 0; r < rows.size(); ++r) {
    QList<QStandardItem*> items;
    std::vector<QStandardItem*> raw;
    for (int c = 0; c < cols; ++c) {
      auto* it = new QStandardItem;
      it->setEditable(false);
      it->setData(static_cast<int>(r), kIdRole);
      it->setData(static_cast<int>(rows[r].Kind), kKindRole);
      const RowKind k = rows[r].Kind;
      const bool member = k == RowKind::Action || k == RowKind::Criterion || k == RowKind::Scenario;
      // Cells of grouping rows after the first column get the button colour, which sets them apart
      // from member rows.
      if (!member && c > 0) it->setBackground(face);
      items << it;
      raw.push_back(it);
    }
    FillRow(rows[r], raw);
    page.first[r] = raw[0];
    // A parent row's first item already exists, because the row builders always emit a parent
    // before its members.
    QStandardItem* parent = rows[r].Parent < 0 ? page.model->invisibleRootItem()
                                               : page.first[static_cast<std::size_t>(rows[r].Parent)];
    parent->appendRow(items);
  }
  page.rows = std::move(rows);
  for (std::size_t r = 0; r < page.rows.size(); ++r)
    if (open.contains({static_cast<int>(page.rows[r].Kind), page.rows[r].Id}))
      page.view->setExpanded(page.first[r]->index(), true);
  updating_ = false;
}

// ---------------------------------------------------------------- activation

ActivationWindow::ActivationWindow(const Store& st, ApplyChange apply, QWidget* mainWindow)
    : TreeToolWindow(st, std::move(apply), mainWindow) {
  setObjectName(QStringLiteral("TFActivation"));
  setWindowTitle(QStringLiteral("Centro de Activación"));
  AddPage(QStringLiteral("Alternativas"));
  AddPage(QStringLiteral("Criterios"));
  AddPage(QStringLiteral("Escenarios"));
  activateAllButton = new QPushButton(QStringLiteral("Activar todos"), this);
  activateAllButton->setObjectName(QStringLiteral("BtnActivateAll"));
  connect(activateAllButton, &QPushButton::clicked, this, [this] {
    const auto page = static_cast<ActivationPage>(pages->currentIndex());
    Run(QStringLiteral("activar todos"), [page](Store& x) { return ActivateAll(x, page); });
  });
  Finish(activateAllButton);
}

QStringList ActivationWindow::Headers() const {
  // Column 1 holds the active box, column 2 the show box, and column 3 the name; FillRow writes to
  // items 1 to 3.
  return {QString(), QStringLiteral("A"), QStringLiteral("S"), QStringLiteral("Nombre")};
}

std::vector<TreeRow> ActivationWindow::RowsOf(int page) const {
  return page == 0 ? ActionRows(st_) : page == 1 ? CriteriaRows(st_) : ScenarioRows(st_);
}

void ActivationWindow::FillRow(const TreeRow& row, const std::vector<QStandardItem*>& items) const {
  const Store& st = st_;
  // grouping stays true only for category, cluster and coalition rows; member rows turn it off and
  // get no show box.
  bool active = false, show = false, grouping = true;
  std::string name;
  switch (row.Kind) {
    case RowKind::ActCat: {
      const TActCat& c = st.ActCats[row.Id];
      active = c.Active, show = c.Show, name = c.Name;
      break;
    }
    case RowKind::Cluster: {
      const TCluster& c = st.Clusters[row.Id];
      active = c.Active, show = c.Show, name = c.Name;
      break;
    }
    case RowKind::CritCat: {
      const TCritCat& c = st.CritCats[row.Id];
      active = c.Active, show = c.Show, name = c.Name;
      break;
    }
    case RowKind::Coalition: {
      const TCoalition& c = st.Coalitions[row.Id];
      active = c.Active, show = c.Show, name = c.Name;
      break;
    }
    case RowKind::Action:
      active = st.Actions[row.Id].Active, name = st.Actions[row.Id].Name, grouping = false;
      break;
    case RowKind::Criterion:
      active = st.Criteria[row.Id].Active, name = st.Criteria[row.Id].Name, grouping = false;
      break;
    case RowKind::Scenario:
      active = st.Scenarios[row.Id].Active, name = st.Scenarios[row.Id].Name, grouping = false;
      break;
  }
  items[1]->setCheckable(true);
  items[1]->setCheckState(Box(active));
  items[2]->setCheckable(grouping);
  if (grouping) items[2]->setCheckState(Box(show));
  const QString text = Q(name);
  // The text is set only when it changed, which avoids needless item updates.
  if (items[3]->text() != text) items[3]->setText(text);
}

void ActivationWindow::Ticked(const TreeRow& row, int col, bool on) {
  const int id = row.Id;
  auto grouping = [](RowKind k) {
    return k == RowKind::ActCat ? Grouping::ActCat : k == RowKind::Cluster ? Grouping::Cluster
                                                 : k == RowKind::CritCat   ? Grouping::CritCat
                                                                           : Grouping::Coalition;
  };
  // Only grouping rows have a checkable column 2, so any row that reaches this point is a
  // grouping.
  if (col == 2) {
    const Grouping g = grouping(row.Kind);
    Run(QStringLiteral("mostrar"), [g, id, on](Store& st) { return SetGroupingShow(st, g, id, on); });
    return;
  }
  switch (row.Kind) {
    case RowKind::Action:
      Run(QStringLiteral("actividad de la alternativa"),
          [id, on](Store& st) { return SetActive(st, ItemKind::Action, id, on); });
      return;
    case RowKind::Criterion:
      Run(QStringLiteral("actividad del criterio"),
          [id, on](Store& st) { return SetActive(st, ItemKind::Criterion, id, on); });
      return;
    case RowKind::Scenario:
      // With one scenario there is nothing to switch.
      Run(QStringLiteral("actividad del escenario"), [id, on](Store& st) {
        return st.Ns > 1 ? SetActive(st, ItemKind::Scenario, id, on) : Change{};
      });
      return;
    // The remaining kinds are groupings, whose active flag is set through SetGroupingActive.
    default: {
      const Grouping g = grouping(row.Kind);
      Run(QStringLiteral("actividad"),
          [g, id, on](Store& st) { return SetGroupingActive(st, g, id, on); });
    }
  }
}

// ---------------------------------------------------------------- grouping

GroupingWindow::GroupingWindow(const Store& st, ApplyChange apply, QWidget* mainWindow)
    : TreeToolWindow(st, std::move(apply), mainWindow) {
  setObjectName(QStringLiteral("TFGrouping"));
  setWindowTitle(QStringLiteral("Grouping"));
  AddPage(QStringLiteral("Criterios"));
  AddPage(QStringLiteral("Scenarios"));
  ungroupAllButton = new QPushButton(QStringLiteral("Desagrupar todos"), this);
  ungroupAllButton->setObjectName(QStringLiteral("BtnUngroupAll"));
  connect(ungroupAllButton, &QPushButton::clicked, this, [this] {
    // Tab 0 is the criteria page and tab 1 the scenarios page, in the order the pages were added.
    const bool criteria = pages->currentIndex() == 0;
    Run(QStringLiteral("desagrupar todos"),
        [criteria](Store& x) { return UngroupAll(x, criteria); });
  });
  Finish(ungroupAllButton);
}

QStringList GroupingWindow::Headers() const {
  // Column 1 holds the grouped box and column 2 the name.
  return {QString(), QStringLiteral("Grp"), QString()};
}

std::vector<TreeRow> GroupingWindow::RowsOf(int page) const {
  return page == 0 ? CriteriaRows(st_) : ScenarioRows(st_);
}

void GroupingWindow::FillRow(const TreeRow& row, const std::vector<QStandardItem*>& items) const {
  const Store& st = st_;
  bool grouped = false, box = true;
  std::string name;
  switch (row.Kind) {
    case RowKind::Cluster: grouped = st.Clusters[row.Id].Grouped, name = st.Clusters[row.Id].Name; break;
    case RowKind::CritCat: grouped = st.CritCats[row.Id].Grouped, name = st.CritCats[row.Id].Name; break;
    case RowKind::Coalition:
      grouped = st.Coalitions[row.Id].Grouped, name = st.Coalitions[row.Id].Name;
      break;
    case RowKind::Criterion: name = st.Criteria[row.Id].Name, box = false; break;
    case RowKind::Scenario: name = st.Scenarios[row.Id].Name, box = false; break;
    // Kinds that RowsOf never yields for this window get no box.
    default: box = false;
  }
  items[1]->setCheckable(box);
  if (box) items[1]->setCheckState(Box(grouped));
  const QString text = Q(name);
  if (items[2]->text() != text) items[2]->setText(text);
}

void GroupingWindow::Ticked(const TreeRow& row, int col, bool on) {
  if (col != 1) return;
  // Every other kind is treated as a coalition. Only cluster, category and coalition rows have a
  // box in column 1, so only those kinds reach this point.
  const Grouping g = row.Kind == RowKind::Cluster   ? Grouping::Cluster
                     : row.Kind == RowKind::CritCat ? Grouping::CritCat
                                                    : Grouping::Coalition;
  const int id = row.Id;
  Run(QStringLiteral("agrupado"), [g, id, on](Store& st) { return SetGroupingGrouped(st, g, id, on); });
}

}  // namespace orv
