/*
 * Shows the report's sections and their items as a tree of three columns: an expander cell, a
 * check box and a label. checks_ keeps one check item per row number. The choices live in
 * sections_: clicking a box writes into it through checkChanged, and ShowStatus copies it back to
 * the boxes with the model's signals blocked so that it does not loop into checkChanged. The basic
 * and full buttons rewrite sections_ and then redraw. Choice copies sections_ and the radio
 * buttons into a ReportChoice for the caller.
 */
#include "dialogs/report_dialog.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

#include "views/qt_convert.h"

namespace orv {

namespace {

// Each check item carries its row number under this role so checkChanged can map the item back to
// its row; blank and label items lack it and read as invalid.
constexpr int kRowRole = Qt::UserRole + 1;

QPushButton* Button(const QString& text, const char* name, QWidget* parent) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(QString::fromLatin1(name));
  return b;
}

QRadioButton* Radio(const QString& text, const char* name, QWidget* parent) {
  auto* b = new QRadioButton(text, parent);
  b->setObjectName(QString::fromLatin1(name));
  return b;
}

}  // namespace

ReportDialog::ReportDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TFReport"));
  setWindowTitle(QStringLiteral("Generador del reporte"));

  sectionModel = new QStandardItemModel(0, 3, this);
  sectionGrid = new QTreeView(this);
  sectionGrid->setObjectName(QStringLiteral("SectionGrid"));
  sectionGrid->setModel(sectionModel);
  sectionGrid->header()->hide();
  sectionGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  sectionGrid->setSelectionMode(QAbstractItemView::NoSelection);
  sectionGrid->setIndentation(20);
  // kSectionRows + 1 slots, so row numbers index checks_ directly; slot 0 stays null.
  checks_.assign(kSectionRows + 1, nullptr);
  const QBrush sectionBrush = palette().brush(QPalette::Button);
  for (int i = 1; i <= kNumSections; ++i) {
    // Appends one row of three cells, either at the top level or under parentItem. It returns the
    // blank first cell, which becomes the parent of the section's items so the tree expands from
    // it.
    auto row = [&](int r, QStandardItem* parentItem, bool section) {
      auto* blank = new QStandardItem;
      auto* check = new QStandardItem;
      check->setCheckable(true);
      check->setData(r, kRowRole);
      check->setData(Qt::AlignCenter, Qt::TextAlignmentRole);
      auto* label = new QStandardItem(Q(RowName(sections_, r)));
      if (section) {
        QFont bold = font();
        bold.setBold(true);
        label->setFont(bold);
        // Section rows get a bold label and the button background across all three cells, which
        // sets them apart from their items.
        for (QStandardItem* it : {blank, check, label}) it->setBackground(sectionBrush);
      }
      checks_[static_cast<std::size_t>(r)] = check;
      QList<QStandardItem*> cells{blank, check, label};
      if (parentItem)
        parentItem->appendRow(cells);
      else
        sectionModel->appendRow(cells);
      return blank;
    };
    // Sections and their items share one row numbering: the section's row comes from Row, and its
    // items come from SubSection[1..NSub].ID.
    QStandardItem* node = row(sections_[i].Row, nullptr, true);
    for (int j = 1; j <= sections_[i].NSub; ++j)
      row(sections_[i].SubSection[static_cast<std::size_t>(j)].ID, node, false);
  }
  sectionGrid->setColumnWidth(0, 20);
  sectionGrid->setColumnWidth(1, 25);
  sectionGrid->setColumnWidth(2, 169);
  // The minimum width is the three column widths plus 24 pixels.
  sectionGrid->setMinimumWidth(20 + 25 + 169 + 24);
  // The boxes get their first states before itemChanged is connected below.
  ShowStatus();
  collapseAll();
  connect(sectionModel, &QStandardItemModel::itemChanged, this, &ReportDialog::checkChanged);

  basicButton = Button(QStringLiteral("Reporte básico"), "BtBase", this);
  allButton = Button(QStringLiteral("Reporte completo"), "BtAll", this);
  connect(basicButton, &QPushButton::clicked, this, &ReportDialog::selectBasic);
  connect(allButton, &QPushButton::clicked, this, &ReportDialog::selectAll);

  auto* scenBox = new QGroupBox(QStringLiteral("Escenarios"), this);
  scenBox->setObjectName(QStringLiteral("RGScenarios"));
  currentButton = Radio(QStringLiteral("Current"), "RBCurrent", scenBox);
  allScenariosButton = Radio(QStringLiteral("Todos"), "RBAll", scenBox);
  currentButton->setChecked(true);
  auto* scenLayout = new QVBoxLayout(scenBox);
  scenLayout->addWidget(currentButton);
  scenLayout->addWidget(allScenariosButton);

  auto* formatBox = new QGroupBox(QStringLiteral("Formato"), this);
  formatBox->setObjectName(QStringLiteral("RGFormat"));
  htmlButton = Radio(QStringLiteral("  HTML"), "RBHtml", formatBox);
  pdfButton = Radio(QStringLiteral("  PDF"), "RBPdf", formatBox);
  xlsxButton = Radio(QStringLiteral("  XLSX"), "RBXlsx", formatBox);
  htmlButton->setChecked(true);
  auto* formatLayout = new QVBoxLayout(formatBox);
  for (QRadioButton* b : {htmlButton, pdfButton, xlsxButton}) formatLayout->addWidget(b);

  expandButton = Button(QStringLiteral("Expander todo"), "BtExpand", this);
  collapseButton = Button(QStringLiteral("Contraer todo"), "BtCollapse", this);
  reportButton = Button(QStringLiteral("Reporte"), "BtOK", this);
  cancelButton = Button(QStringLiteral("Cancelar"), "BtCancel", this);
  reportButton->setDefault(true);
  connect(expandButton, &QPushButton::clicked, this, &ReportDialog::expandAll);
  connect(collapseButton, &QPushButton::clicked, this, &ReportDialog::collapseAll);
  connect(reportButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);

  auto* left = new QVBoxLayout;
  auto* title = new QLabel(QStringLiteral("Secciones del reporte"), this);
  left->addWidget(title);
  left->addWidget(sectionGrid, 1);
  auto* right = new QVBoxLayout;
  right->addWidget(basicButton);
  right->addWidget(allButton);
  right->addWidget(scenBox);
  right->addWidget(formatBox);
  right->addWidget(expandButton);
  right->addWidget(collapseButton);
  right->addStretch(1);
  right->addWidget(reportButton);
  right->addWidget(cancelButton);
  auto* box = new QHBoxLayout(this);
  box->addLayout(left, 1);
  box->addLayout(right);
  resize(420, 460);
}

QStandardItem* ReportDialog::CheckItem(int row) const {
  // Row numbers outside 1..kSectionRows give nullptr instead of reading past checks_.
  return row >= 1 && row <= kSectionRows ? checks_[static_cast<std::size_t>(row)] : nullptr;
}

void ReportDialog::checkChanged(QStandardItem* item) {
  const QVariant row = item->data(kRowRole);
  // itemChanged fires for any cell, but only check items carry kRowRole; changes to other cells
  // stop here.
  if (!row.isValid()) return;
  SetRowStatus(sections_, row.toInt(), item->checkState() == Qt::Checked);
}

void ReportDialog::ShowStatus() {
  // The blocker keeps itemChanged silent while every box is set, so redrawing does not write each
  // row back through SetRowStatus. Each row 1..kSectionRows must have a check item, as the
  // constructor builds.
  QSignalBlocker block(sectionModel);
  for (int r = 1; r <= kSectionRows; ++r)
    checks_[static_cast<std::size_t>(r)]->setCheckState(RowStatus(sections_, r) ? Qt::Checked : Qt::Unchecked);
}

void ReportDialog::selectAll() {
  // After a bulk selection the boxes are redrawn from sections_ and the tree is folded back to its
  // sections.
  SelectAll(sections_);
  ShowStatus();
  collapseAll();
}

void ReportDialog::selectBasic() {
  SelectBasic(sections_);
  ShowStatus();
  collapseAll();
}

void ReportDialog::expandAll() { sectionGrid->expandAll(); }
void ReportDialog::collapseAll() { sectionGrid->collapseAll(); }

ReportChoice ReportDialog::Choice() const {
  ReportChoice c;
  c.Sections = sections_;
  c.AllScenarios = allScenariosButton->isChecked();
  // PDF is tested first, then XLSX; anything else, HTML included, gives Html. The three radios
  // share one group box, so only one is checked.
  c.Format = pdfButton->isChecked() ? ReportFormat::Pdf
             : xlsxButton->isChecked() ? ReportFormat::Xlsx
                                       : ReportFormat::Html;
  return c;
}

}  // namespace orv
