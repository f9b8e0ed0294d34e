// "Filtrar" (TFFilter): per criterion, in display order, a filter switch,
// the lower and upper bound with their kinds and a button that opens the
// criterion's dialog; "Filtrar" switches off the actions of the tab's
// scenario that miss a bound. A table view over a model; the kind lists and
// the name buttons come from the view's delegate. Every edit is one step
// through the main window's Apply.
#pragma once

#include <functional>

#include <QWidget>

#include "dialogs/dialog_support.h"

class QPushButton;
class QStandardItem;
class QStandardItemModel;
class QTableView;

namespace orv {

// The captions of the bound kinds: 0 strict " <", 1 inclusive "<=", 2 "n/a".
QString BoundKindCaption(int kind);

class FilterWindow : public QWidget {
  Q_OBJECT
 public:
  FilterWindow(const DialogContext& ctx, QWidget* mainWindow);
  // Repopulates the grid; "Filtrar" only on a scenario's tab.
  void Refresh();
  // Opens the dialog of the criterion at a display position.
  std::function<void(int pos)> OpenCriterion;

  QTableView* grid;
  QStandardItemModel* model;
  QPushButton* allOnButton;
  QPushButton* allOffButton;
  QPushButton* filterButton;
  QPushButton* closeButton;

 private:
  void cellChanged(QStandardItem* item);
  void runFilter();
  DialogContext ctx_;
  bool updating_ = false;
};

}  // namespace orv
