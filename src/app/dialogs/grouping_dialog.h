// The dialogs of the grouping tables: action categories ("Categorias de
// alternativas", TFActCat), criteria groups ("Grupos de Criterios",
// TFCritCat), clusters ("Clusters", TFClusters), coalitions ("Coaliciones",
// TFCoal) and classes ("Clases", TFClasses). One shape for all five: a list
// of the entries on the left in display order (classes in id order), the
// fields of the selected entry, "Nuevo", "Eliminar", "Cerrar". Each field
// stores at once as one step through the main window's Apply; a refused
// change (the last active items) shows the stored value again.
#pragma once

#include <QDialog>

#include "dialogs/dialog_support.h"
#include "model/groupings.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace orv {

class ColourBox;
class ShapePreview;

class GroupingDialog : public QDialog {
  Q_OBJECT
 public:
  GroupingDialog(const DialogContext& ctx, Grouping kind, QWidget* parent = nullptr);

  Grouping kind() const { return kind_; }
  // Shows the entry at list position pos (clamped).
  void LoadData(int pos);
  int position() const { return pos_; }
  // The id of the entry shown.
  int id() const;

  QListWidget* entryList;
  QLineEdit* nameEdit;
  QLineEdit* shortEdit;           // coalitions and classes edit it; groups and clusters show it
  QPlainTextEdit* descriptionEdit;  // classes
  QComboBox* shapeCombo;          // categories, clusters, coalitions
  ColourBox* fillBox;             // "Color": categories, clusters, coalitions
  ColourBox* outlineBox;          // "Color del contorno"; the class's colour
  QComboBox* clusterCombo;        // groups
  QComboBox* categoryCombo;       // classes
  QCheckBox* activeCheck;
  QCheckBox* showCheck;
  QCheckBox* groupedCheck;
  QCheckBox* toSortCheck;         // categories
  QCheckBox* profileCheck;        // categories, read only
  ShapePreview* preview;
  QPushButton* clustersButton;    // groups: the clusters dialog
  QPushButton* cloneButton;       // clusters: "Clone"
  QPushButton* newButton;
  QPushButton* deleteButton;
  QPushButton* closeButton;

 private:
  void fillList();
  void fillClusterCombo();
  void fillCategoryCombo();
  void showFields();
  // Stores change(record copy) as one step; shows what the store then holds.
  template <class F>
  void edit(const QString& caption, F change);
  void commitTexts();
  void newEntry();
  void deleteEntry();
  void cloneToGroup();
  void openClusters();

  DialogContext ctx_;
  Grouping kind_;
  int pos_ = 0;
};

}  // namespace orv
