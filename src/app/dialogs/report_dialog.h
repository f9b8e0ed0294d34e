// "Generador del reporte": which sections and items, which scenarios and
// which format. The dialog only chooses; the main window writes the report.
#pragma once

#include <QDialog>

#include "reports/report_sections.h"
#include "reports/report_writer.h"

class QPushButton;
class QRadioButton;
class QStandardItem;
class QStandardItemModel;
class QTreeView;

namespace orv {

struct ReportChoice {
  ReportSections Sections = MakeReportSections();
  bool AllScenarios = false;  // "Todos"; else "Current"
  ReportFormat Format = ReportFormat::Html;
};

class ReportDialog : public QDialog {
  Q_OBJECT
 public:
  explicit ReportDialog(QWidget* parent = nullptr);

  ReportChoice Choice() const;

  QTreeView* sectionGrid;
  QStandardItemModel* sectionModel;
  QPushButton* basicButton;
  QPushButton* allButton;
  QRadioButton* currentButton;
  QRadioButton* allScenariosButton;
  QRadioButton* htmlButton;
  QRadioButton* pdfButton;
  QRadioButton* xlsxButton;
  QPushButton* expandButton;
  QPushButton* collapseButton;
  QPushButton* reportButton;
  QPushButton* cancelButton;

  // The check box of row 1..38 (sections and items in one numbering).
  QStandardItem* CheckItem(int row) const;

  void selectAll();
  void selectBasic();
  void expandAll();
  void collapseAll();

 private:
  void checkChanged(QStandardItem* item);
  void ShowStatus();

  ReportSections sections_ = MakeReportSections();
  std::vector<QStandardItem*> checks_;  // by row, 0 unused
};

}  // namespace orv
