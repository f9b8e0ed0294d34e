/*
 * Collects the choices for importing a delimited table: the file layout, the criterion for a
 * single-column import, the file type with its delimiter and quoting, and the file itself. The
 * store is held by reference and read only to list the criteria, again after the "Nuevo..." hook
 * runs. setFileType presets delimiter and quoting, browse records the file and its folder, and
 * updateControls keeps Import off until a chosen file exists. Choice turns the widget states into
 * an ImportChoice.
 */
#include "dialogs/import_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "shell/ui_seam.h"

namespace orv {

namespace {
// Index i matches item i of DelimiterList: space, tab, ';', ','.
const char kDelimiters[] = {' ', '\t', ';', ','};
const QString kNoFile = QStringLiteral("<no seleccionado>");
}  // namespace

// Any index outside 0..3, such as -1 for an empty box, falls back to ';'.
char DelimiterAt(int index) { return index >= 0 && index < 4 ? kDelimiters[index] : ';'; }

int DelimiterIndex(char delimiter) {
  for (int i = 0; i < 4; ++i)
    if (kDelimiters[i] == delimiter) return i;
  // An unknown delimiter, such as '|', maps to 2, the ';' entry.
  return 2;
}

QComboBox* DelimiterList(QWidget* parent) {
  auto* box = new QComboBox(parent);
  box->addItems({QStringLiteral("espacio"), QStringLiteral("tab"), QStringLiteral(";"),
                 QStringLiteral(",")});
  // ';' is selected to start, the same delimiter setFileType(0) sets for CSV.
  box->setCurrentIndex(2);
  return box;
}

ImportDialog::ImportDialog(const Store& st, QWidget* parent) : QDialog(parent), st_(st) {
  setObjectName(QStringLiteral("TFImport"));
  setWindowTitle(QStringLiteral("Importar datos"));

  auto* kinds = new QGroupBox(QStringLiteral("Tipo de archivo"), this);
  completeButton = new QRadioButton(
      QStringLiteral("Completo: tabla de evaluaciones, con nombres y parámetros de preferencia."));
  tableButton = new QRadioButton(QStringLiteral("Tabla: tabla de evaluaciones, con nombres."));
  evaluationsButton = new QRadioButton(QStringLiteral("Evaluaciones: solo tabla de evaluaciones."));
  criterionButton = new QRadioButton(QStringLiteral("Criterio - una sola columna en la tabla:"));
  completeButton->setObjectName(QStringLiteral("RBComplete"));
  tableButton->setObjectName(QStringLiteral("RBTable"));
  evaluationsButton->setObjectName(QStringLiteral("RBEvaluations"));
  criterionButton->setObjectName(QStringLiteral("RBCriterion"));
  // The combo gets its parent when the layout is installed in the group box. The four radio
  // buttons then share that box as parent, which makes them mutually exclusive.
  criterionList = new QComboBox;
  criterionList->setObjectName(QStringLiteral("CBCriterion"));
  // Table is checked by default, and Choice also falls back to Table when no other button is
  // checked.
  tableButton->setChecked(true);
  auto* kindsLayout = new QVBoxLayout(kinds);
  kindsLayout->addWidget(completeButton);
  kindsLayout->addWidget(tableButton);
  kindsLayout->addWidget(evaluationsButton);
  auto* critRow = new QHBoxLayout;
  critRow->addWidget(criterionButton);
  critRow->addWidget(criterionList, 1);
  kindsLayout->addLayout(critRow);

  auto* format = new QGroupBox(QStringLiteral("Formato de archivo:"), this);
  fileTypeList = new QComboBox;
  fileTypeList->setObjectName(QStringLiteral("CBFileType"));
  fileTypeList->addItems({QStringLiteral("CSV (*.csv)"), QStringLiteral("TXT (*.txt)")});
  delimiterList = DelimiterList(this);
  delimiterList->setObjectName(QStringLiteral("CBDelimiter"));
  quotesBox = new QCheckBox(QStringLiteral("Usar apóstrofes para delimitar caracteres"));
  quotesBox->setObjectName(QStringLiteral("CBQuotes"));
  auto* formatLayout = new QGridLayout(format);
  formatLayout->addWidget(new QLabel(QStringLiteral("Tipo de archivo:")), 0, 0);
  formatLayout->addWidget(fileTypeList, 0, 1);
  formatLayout->addWidget(new QLabel(QStringLiteral("Delimitar:")), 1, 0);
  formatLayout->addWidget(delimiterList, 1, 1);
  formatLayout->addWidget(quotesBox, 2, 0, 1, 2);

  fileNameEdit = new QLineEdit(kNoFile);
  fileNameEdit->setObjectName(QStringLiteral("EdFileName"));
  fileNameEdit->setReadOnly(true);
  browseButton = new QPushButton(QStringLiteral("Browse..."));
  browseButton->setObjectName(QStringLiteral("BtnBrowse"));
  auto* fileRow = new QHBoxLayout;
  fileRow->addWidget(new QLabel(QStringLiteral("Nombre del archivo:")));
  fileRow->addWidget(fileNameEdit, 1);
  fileRow->addWidget(browseButton);

  importButton = new QPushButton(QStringLiteral("Importar"));
  importButton->setObjectName(QStringLiteral("BtnImport"));
  importButton->setDefault(true);
  auto* cancelButton = new QPushButton(QStringLiteral("Cancelar"));
  cancelButton->setObjectName(QStringLiteral("BtnCancel"));
  newButton = new QPushButton(QStringLiteral("Nuevo..."));
  newButton->setObjectName(QStringLiteral("BtnNew"));
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(newButton);
  buttons->addStretch(1);
  buttons->addWidget(importButton);
  buttons->addWidget(cancelButton);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(kinds);
  layout->addWidget(format);
  layout->addLayout(fileRow);
  layout->addLayout(buttons);

  // toggled fires for the button turned off as well as the one turned on. updateControls only
  // reads state, so the second call gives the same result.
  for (QRadioButton* b : {completeButton, tableButton, evaluationsButton, criterionButton})
    connect(b, &QRadioButton::toggled, this, &ImportDialog::updateControls);
  // Only a user choice of file type resets delimiter and quotes. The user may change them
  // afterwards, and Choice reads whatever is shown.
  connect(fileTypeList, &QComboBox::activated, this, &ImportDialog::setFileType);
  connect(browseButton, &QPushButton::clicked, this, &ImportDialog::browse);
  connect(importButton, &QPushButton::clicked, this, &ImportDialog::accept);
  connect(cancelButton, &QPushButton::clicked, this, &ImportDialog::reject);
  // OnNew may be empty. Either way Load re-reads the criteria, because st_ is a reference and the
  // command may have changed them.
  connect(newButton, &QPushButton::clicked, this, [this] {
    if (OnNew) OnNew();
    Load();
  });
  // Starts with the CSV defaults, then fills the criteria. Import stays disabled because no file
  // is chosen yet.
  setFileType(0);
  Load();
}

void ImportDialog::Load() {
  // The criterion is kept by row, not by id, and row j-1 holds the criterion at position j of
  // CritOrder. A row past the new count falls back to 0. Example: row 4 kept with Nc now 3 selects
  // row 0.
  const int keep = criterionList->currentIndex();
  criterionList->clear();
  for (int j = 1; j <= st_.Nc; ++j)
    criterionList->addItem(QString::fromStdString(st_.Criteria[st_.CritOrder[j]].Name));
  criterionList->setCurrentIndex(keep >= 0 && keep < st_.Nc ? keep : 0);
  updateControls();
}

void ImportDialog::setFileType(int index) {
  fileTypeList->setCurrentIndex(index);
  // CSV: ";" without quotes; TXT: blanks between quoted texts.
  delimiterList->setCurrentIndex(index == 1 ? 0 : 2);
  quotesBox->setChecked(index == 1);
}

void ImportDialog::browse() {
  const QStringList filters = {QStringLiteral("CSV archivos (*.csv)"),
                               QStringLiteral("TXT archivos (*.txt)")};
  // The filter matching the chosen file type is preselected. QStringList::value gives an empty
  // string for an index outside the list.
  QString selected = filters.value(fileTypeList->currentIndex());
  const QString f = Ui().OpenFileNameIn(this, QStringLiteral("Importar archivo"), Folder,
                                        filters.join(QStringLiteral(";;")), &selected);
  // An empty name means the file dialog was cancelled, and the previous file stays.
  if (f.isEmpty()) return;
  file_ = f;
  fileNameEdit->setText(f);
  // The next browse starts in this file's folder.
  Folder = QFileInfo(f).absolutePath();
  updateControls();
}

void ImportDialog::updateControls() {
  criterionList->setEnabled(criterionButton->isChecked());
  // The file is checked on disk at each update, so a file removed after it was chosen disables
  // Import the next time this runs.
  importButton->setEnabled(!file_.isEmpty() && QFileInfo::exists(file_));
}

ImportChoice ImportDialog::Choice() const {
  ImportChoice c;
  ImportOptions& o = c.Options;
  // The checked radio button picks the layout, and Table is the remaining case.
  o.Layout = completeButton->isChecked()     ? ImportLayout::Complete
             : evaluationsButton->isChecked() ? ImportLayout::Evaluations
             : criterionButton->isChecked()   ? ImportLayout::Criterion
                                              : ImportLayout::Table;
  // CritPos is the 1-based criterion position, since row r holds position r+1. With an empty list
  // the row is -1 and CritPos is 0.
  o.CritPos = criterionList->currentIndex() + 1;
  o.Format = {DelimiterAt(delimiterList->currentIndex()), quotesBox->isChecked()};
  c.File = file_;
  return c;
}

}  // namespace orv
