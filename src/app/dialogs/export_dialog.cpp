/*
 * Collects what to export and how: which tables, which scenario, the delimiter, quoting and the
 * file name. On Ok, these are handed as an ExportChoice to the Write callback. The file-type list
 * drives the delimiter and quote lists through setFileType. FileName adds the type's suffix when
 * the typed name has none. Ok stays disabled while the name is blank, and accept asks before
 * replacing an existing file.
 */
#include "dialogs/export_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/import_dialog.h"
#include "shell/ui_seam.h"

namespace orv {

namespace {
// Indexed by the file-type entry; "Otro" (entry 0) adds no suffix.
const char* const kSuffixes[] = {"", ".txt", ".csv", ".prn"};
}  // namespace

ExportDialog::ExportDialog(const Store& st, int scen, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TFExport"));
  setWindowTitle(QStringLiteral("Exportar datos"));

  auto* dataBox = new QGroupBox(QStringLiteral("Data"), this);
  evaluationsBox = new QCheckBox(QStringLiteral("Tabla de evaluaciones"));
  preferencesBox = new QCheckBox(QStringLiteral("Parámetros de preferencia"));
  uniFlowsBox = new QCheckBox(QStringLiteral("Flujos unicriterio"));
  rankingBox = new QCheckBox(QStringLiteral("Ordenamiento PROMETHEE"));
  evaluationsBox->setObjectName(QStringLiteral("CBEvaluations"));
  preferencesBox->setObjectName(QStringLiteral("CBPreferences"));
  uniFlowsBox->setObjectName(QStringLiteral("CBUniFlows"));
  rankingBox->setObjectName(QStringLiteral("CBRanking"));
  uniFlowsBox->setChecked(true);
  rankingBox->setChecked(true);
  scenarioList = new QComboBox;
  scenarioList->setObjectName(QStringLiteral("CBScenario"));
  // Scenarios 0..Ns are listed, so an entry's index is the scenario index that Choice returns as
  // Scen.
  for (int s = 0; s <= st.Ns; ++s)
    scenarioList->addItem(QString::fromStdString(st.Scenarios[s].Name));
  // A scen outside 0..Ns falls back to entry 0.
  scenarioList->setCurrentIndex(scen >= 0 && scen <= st.Ns ? scen : 0);
  auto* dataLayout = new QVBoxLayout(dataBox);
  for (QCheckBox* b : {evaluationsBox, preferencesBox, uniFlowsBox, rankingBox})
    dataLayout->addWidget(b);
  auto* scenRow = new QHBoxLayout;
  scenRow->addWidget(new QLabel(QStringLiteral("Escenario(s):")));
  scenRow->addWidget(scenarioList, 1);
  dataLayout->addLayout(scenRow);

  auto* format = new QGroupBox(QStringLiteral("Formato"), this);
  fileTypeList = new QComboBox;
  fileTypeList->setObjectName(QStringLiteral("CBFileType"));
  fileTypeList->addItems({QStringLiteral("Otro"), QStringLiteral(".txt"), QStringLiteral(".csv"),
                          QStringLiteral(".prn")});
  delimiterList = DelimiterList(this);
  delimiterList->setObjectName(QStringLiteral("CBDelimiter"));
  quotesList = new QComboBox;
  quotesList->setObjectName(QStringLiteral("CBQuotes"));
  quotesList->addItems({QStringLiteral("No"), QStringLiteral("Si")});
  fileNameEdit = new QLineEdit;
  fileNameEdit->setObjectName(QStringLiteral("EdFileName"));
  browseButton = new QPushButton(QStringLiteral("Browse"));
  browseButton->setObjectName(QStringLiteral("BtnBrowse"));
  auto* formatLayout = new QGridLayout(format);
  formatLayout->addWidget(new QLabel(QStringLiteral("Tipo de archivo:")), 0, 0);
  formatLayout->addWidget(fileTypeList, 0, 1, 1, 2);
  formatLayout->addWidget(new QLabel(QStringLiteral("Delimitar:")), 1, 0);
  formatLayout->addWidget(delimiterList, 1, 1, 1, 2);
  formatLayout->addWidget(new QLabel(QStringLiteral("Apóstrofes:")), 2, 0);
  formatLayout->addWidget(quotesList, 2, 1, 1, 2);
  formatLayout->addWidget(new QLabel(QStringLiteral("Nombre del archivo:")), 3, 0);
  formatLayout->addWidget(fileNameEdit, 3, 1);
  formatLayout->addWidget(browseButton, 3, 2);
  formatLayout->setColumnStretch(1, 1);

  okButton = new QPushButton(QStringLiteral("Ok"));
  okButton->setObjectName(QStringLiteral("BtnOk"));
  okButton->setDefault(true);
  auto* cancelButton = new QPushButton(QStringLiteral("Cancelar"));
  cancelButton->setObjectName(QStringLiteral("BtnCancel"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(okButton);
  buttons->addWidget(cancelButton);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(dataBox);
  layout->addWidget(format);
  layout->addLayout(buttons);
  setMinimumWidth(420);

  connect(fileTypeList, &QComboBox::activated, this, &ExportDialog::setFileType);
  connect(browseButton, &QPushButton::clicked, this, &ExportDialog::browse);
  connect(fileNameEdit, &QLineEdit::textChanged, this,
          [this](const QString& t) { okButton->setEnabled(!t.trimmed().isEmpty()); });
  connect(okButton, &QPushButton::clicked, this, &ExportDialog::accept);
  connect(cancelButton, &QPushButton::clicked, this, &ExportDialog::reject);
  // The dialog starts on ".csv" (entry 2) with that type's delimiter and quote choices.
  setFileType(2);
  // Ok is disabled explicitly because the name starts empty and textChanged has not fired yet.
  okButton->setEnabled(false);
}

void ExportDialog::setFileType(int index) {
  // The entry is set here as well because browse calls this with a type taken from the chosen
  // filter, not from this list.
  fileTypeList->setCurrentIndex(index);
  // ".csv": ";" without quotes; ".txt": blanks between quoted texts (as the
  // import reads them); ".prn": blanks; "Otro" keeps the choice.
  if (index == 1 || index == 3) delimiterList->setCurrentIndex(0);
  if (index == 2) delimiterList->setCurrentIndex(2);
  if (index != 0) quotesList->setCurrentIndex(index == 1 ? 1 : 0);
}

void ExportDialog::browse() {
  const QStringList filters = {
      QStringLiteral("todos archivoss (*.*)"), QStringLiteral(".txt archivo (*.txt)"),
      QStringLiteral(".csv archivo (*.csv)"), QStringLiteral(".prn archivo (*.prn)")};
  // The dialog opens with the ".csv" filter preselected.
  QString selected = filters[2];
  const QString f = Ui().SaveFileNameIn(this, QStringLiteral("Exportar datos"), Folder,
                                        filters.join(QStringLiteral(";;")), &selected);
  if (f.isEmpty()) return;
  // The file type follows the filter chosen.
  const int type = static_cast<int>(filters.indexOf(selected));
  if (type >= 0) setFileType(type);
  // The text is set first because FileName reads it from the field to add the suffix.
  fileNameEdit->setText(f);
  fileNameEdit->setText(FileName());
  // The folder is remembered for the next browse.
  Folder = QFileInfo(f).absolutePath();
}

QString ExportDialog::FileName() const {
  QString name = fileNameEdit->text().trimmed();
  // The suffix is added only when the name has none. For example, "datos" with ".csv" chosen gives
  // "datos.csv", while "datos.dat" stays as it is. The clamp keeps the index inside kSuffixes, so
  // -1 gives no suffix.
  if (!name.isEmpty() && QFileInfo(name).suffix().isEmpty())
    name += QString::fromLatin1(kSuffixes[std::clamp(fileTypeList->currentIndex(), 0, 3)]);
  return name;
}

void ExportDialog::accept() {
  const QString name = FileName();
  // A blank name leaves the dialog open.
  if (name.isEmpty()) return;
  if (QFileInfo::exists(name) &&
      !Ui().AskYesNo(this, QStringLiteral("El archivo ya existe y será reemplazado. Está seguro?")))
    return;
  // The field shows the final name, including any added suffix.
  fileNameEdit->setText(name);
  // If Write fails, the dialog stays open; when Write is unset, Ok simply closes.
  if (Write && !Write(Choice())) return;
  QDialog::accept();
}

ExportChoice ExportDialog::Choice() const {
  ExportChoice c;
  ExportOptions& o = c.Options;
  o.Evaluations = evaluationsBox->isChecked();
  o.Preferences = preferencesBox->isChecked();
  o.UniFlows = uniFlowsBox->isChecked();
  o.Ranking = rankingBox->isChecked();
  o.Scen = scenarioList->currentIndex();
  // Quoting is on only when "Si" (entry 1) is chosen.
  o.Format = {DelimiterAt(delimiterList->currentIndex()), quotesList->currentIndex() == 1};
  c.File = FileName();
  return c;
}

}  // namespace orv
