// "Asistente de Jerarquización": three pages that place groups in clusters
// and criteria in groups. Every move is one change through the one change
// path, so the store is up to date whenever the dialog closes.
#pragma once

#include <QDialog>
#include <functional>

#include "dialogs/dialog_support.h"

class QComboBox;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QStackedWidget;

namespace orv {

// What the assistant opens elsewhere; an empty hook leaves its button off.
struct HierarchyHooks {
  std::function<void()> newCluster;        // the clusters dialog
  std::function<void()> newGroup;          // the criteria groups dialog
  std::function<void()> editCriteria;      // the criterion dialog on the first criterion
  std::function<bool(int id)> deleteCluster;  // removes cluster id (asked already)
};

class HierarchyDialog : public QDialog {
  Q_OBJECT
 public:
  HierarchyDialog(const DialogContext& ctx, HierarchyHooks hooks, QWidget* parent = nullptr);

  QStackedWidget* pages;
  QPushButton* previousButton;
  QPushButton* nextButton;
  QPushButton* closeButton;
  // Page 1.
  QListWidget* clusterList;
  QPushButton* newClusterButton;
  QPushButton* deleteClusterButton;
  QPushButton* testButton;
  QPushButton* twoLevelButton;
  // Page 2.
  QComboBox* groupPageCluster;
  QListWidget* groupsIn;
  QListWidget* groupsOut;
  QPushButton* groupInButton;
  QPushButton* groupOutButton;
  QPushButton* newGroupButton;
  // Page 3.
  QComboBox* critPageCluster;
  QListWidget* critPageGroups;
  QListWidget* critsIn;
  QListWidget* critsOut;
  QPushButton* critInButton;
  QPushButton* critOutButton;
  QPushButton* newCritButton;

  // Every list again from the store.
  void Refill();

 private:
  void showPage(int page);
  int selectedCluster(const QComboBox* box) const;
  int selectedGroup() const;
  void fillGroupPage();
  void fillCritPage();
  void fillCritLists();
  void deleteCluster();
  void moveGroup(QListWidgetItem* item, bool in);
  void moveCriterion(QListWidgetItem* item, bool in);

  DialogContext ctx_;
  HierarchyHooks hooks_;
};

}  // namespace orv
