// "Clasificar" (TFSort): the display orders of actions, categories,
// criteria, groups, clusters and scenarios, edited on working copies with
// moves and sorts and written back as one step by "Aplicar"; "Cerrar" drops
// what was not applied. "Seleccionar criterio" (TFDialSelCrit) picks the
// criterion an action sort reads.
#pragma once

#include <array>
#include <vector>

#include <QDialog>
#include <QString>

#include "dialogs/dialog_support.h"
#include "model/ordering.h"

class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace orv {

// Sorts ids by their texts (textById[id]) with the system locale's
// case-sensitive comparison, each text's sort key made once; equal texts
// keep their order.
void SortByText(std::vector<int>& ids, const std::vector<QString>& textById, bool descending);

class SelectCriterionDialog : public QDialog {
  Q_OBJECT
 public:
  SelectCriterionDialog(const Store& st, QWidget* parent = nullptr);
  // The criterion chosen, 0 when none.
  int criterion() const;
  QListWidget* criteriaList;
  QPushButton* okButton;
  QPushButton* cancelButton;

 private:
  const Store& st_;
};

class SortDialog : public QDialog {
  Q_OBJECT
 public:
  enum Page { Actions, Categories, Criteria, Groups, Clusters, Scenarios, Coalitions, NumPages };
  SortDialog(const DialogContext& ctx, QWidget* parent = nullptr);

  const WorkingOrders& working() const { return w_; }

  QTabWidget* pages;
  struct PageControls {
    QListWidget* list = nullptr;
    QPushButton* first = nullptr;
    QPushButton* up = nullptr;
    QPushButton* down = nullptr;
    QPushButton* last = nullptr;
    QPushButton* reset = nullptr;
    QRadioButton* ascending = nullptr;
    QRadioButton* descending = nullptr;
    std::vector<QPushButton*> sorts;  // in the order of their captions
  };
  std::array<PageControls, NumPages> controls;
  QPushButton* applyButton;
  QPushButton* closeButton;

 private:
  std::vector<int>* listOf(int page);
  QString nameOf(int page, int id) const;
  void fillList(int page, int selected);
  void move(int page, Move m);
  void sortBy(int page, int key);
  void changed(int page);
  void apply();

  DialogContext ctx_;
  WorkingOrders w_;
};

}  // namespace orv
