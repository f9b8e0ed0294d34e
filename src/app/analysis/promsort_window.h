// "PROMETHEE Sort": the sort settings, which categories are sorted, the
// result grid and the "Visual Sort" picture of one chosen action.
#pragma once

#include <QAbstractTableModel>
#include <functional>
#include <vector>

#include "analysis/sort_geometry.h"
#include "files/number_format.h"
#include "model/change.h"
#include "views/picture_window.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableView;
class QToolButton;
class QTreeWidget;

namespace orv {

// The result grid: one row per sortable action (display order), column 0
// its name, column j + 1 class j. Reads the stored results of the current
// scenario; the row list is rebuilt by Refill only.
class SortGridModel : public QAbstractTableModel, public ShownTab {
  Q_OBJECT
 public:
  SortGridModel(const Store& st, const TLocaleEntry& fmt, QObject* parent);

  void Refill();
  void SetPromethee2(bool on);
  bool Promethee2() const { return prom2_; }
  const std::vector<int>& Rows() const { return rows_; }
  // The text of a class cell, as the grid shows it.
  QString CellText(int a, int j) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation o, int role) const override;

 private:
  const Store& st_;
  const TLocaleEntry& fmt_;
  std::vector<int> rows_;
  int classes_ = 1;
  bool prom2_ = true;
};

class PromSortWindow : public PictureWindow {
  Q_OBJECT
 public:
  PromSortWindow(Store& st, const TLocaleEntry& fmt, QWidget* mainWindow);

  Picture Geometry(int width, int height) const override;

  // After every change elsewhere (RedrawWins): first tab, radio groups from
  // the settings, refill.
  void RedrawFromMain();
  void refill();
  // Sorted again through the fast path, selected action, picture and grid.
  void Refresh();

  // Runs the window's edits of the problem through the shell's change path;
  // false when refused. Unset, the window edits and re-sorts the store itself.
  using EditFn = std::function<Change(Store&)>;
  std::function<bool(const QString& caption, const EditFn& op)> ApplyChange;
  // The shell's classes and categories dialogs; "Clases" and "Categories"
  // stay disabled until they are given.
  void SetDialogs(std::function<void()> classes, std::function<void()> categories);

  // Handlers, public so that the tests do what a person does.
  void chooseOrder(int item);
  void chooseProfiles(int item);
  void chooseDistance(int item);
  void moveClassFirst();
  void moveClassUp();
  void moveClassDown();
  void moveClassLast();
  void moveOut();
  void moveIn();
  void sortActions();
  void openClasses();
  void openCategories();
  void usePromethee1();
  void usePromethee2();
  void selectAction();

  int Selected() const { return state_.Selected; }
 private:
  std::function<void()> classesDialog_, categoriesDialog_;

 public:
  bool VisualSortVisible() const;

  QTabWidget* pages = nullptr;
  QTreeWidget* classTree = nullptr;
  QToolButton *classFirstButton = nullptr, *classUpButton = nullptr, *classDownButton = nullptr,
              *classLastButton = nullptr;
  QLabel *worseLabel = nullptr, *betterLabel = nullptr;
  QGroupBox *orderBox = nullptr, *profilesBox = nullptr, *distanceBox = nullptr;
  QButtonGroup *orderGroup = nullptr, *profilesGroup = nullptr, *distanceGroup = nullptr;
  QPushButton *classesButton = nullptr, *sortButton = nullptr;
  QListWidget *inList = nullptr, *outList = nullptr;
  QToolButton *outButton = nullptr, *inButton = nullptr;
  QPushButton *categoriesButton = nullptr, *sortButton2 = nullptr, *allActionsButton = nullptr;
  QCheckBox* profilesCheck = nullptr;
  QRadioButton *promethee1Radio = nullptr, *promethee2Radio = nullptr;
  QTableView* sortGrid = nullptr;
  SortGridModel* gridModel = nullptr;
  QListWidget* actionList = nullptr;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  // The one way the window changes the problem: the edit through the shell
  // (which re-sorts), then the window refreshed. False when refused.
  bool Edit(const QString& caption, const EditFn& op);
  void MoveClass(int to);
  void SetRadios();
  void SetEnabling();
  void FillClasses(int select);
  void FillCategories();
  void FillActions();
  void Assign();

  Store& st_;
  SortPictureState state_;
  bool editing_ = false;  // the shell's refresh waits for the window's own
};

}  // namespace orv
