/*
 * Builds two dialogs. The locale editor loads a TLocaleEntry into two combos, a spin box and three
 * line edits, and checks them before it closes with OK. The options dialog has three tabs and
 * holds the TSettings it is given by reference. A click on a start-up or stick radio writes into
 * those settings at once. "Edición" opens the locale editor on the selected row; if the editor is
 * accepted, the edited entry goes into LocaleTable and the list is refilled with the same row
 * selected. The caller reads the chosen row through ChosenLocale.
 */
#include "dialogs/options_dialog.h"

#include <algorithm>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "dialogs/dialog_support.h"
#include "shell/ui_seam.h"

namespace orv {

using dlg::Q;
using dlg::S;

namespace {

// A group of radio buttons, entry i being button id i.
QGroupBox* Radios(const QString& title, const QStringList& captions, QButtonGroup* group,
                  QWidget* parent) {
  // The box is only for layout. The exclusive behaviour and the ids come from the group, so
  // callers map a clicked id straight onto a settings value.
  auto* box = new QGroupBox(title, parent);
  auto* column = new QVBoxLayout(box);
  for (int i = 0; i < captions.size(); ++i) {
    auto* b = new QRadioButton(captions[i], box);
    group->addButton(b, i);
    column->addWidget(b);
  }
  return box;
}

QLineEdit* SeparatorBox(const std::string& text, QWidget* parent) {
  auto* e = new QLineEdit(Q(text), parent);
  // Setting the maximum after the text is set cuts a longer stored separator down to its first
  // character, so the box never holds more than one.
  e->setMaxLength(1);
  e->setMaximumWidth(40);
  return e;
}

// A separator the number reader can live with, whatever the other one is.
bool UsableSeparator(const QString& text) {
  const std::string s = S(text);
  // The separator is paired with a partner that always differs from it: "." is checked with ",",
  // and anything else is checked with ".". So this test only rejects characters that are unusable
  // on their own; a clash between the two separators is left to LocaleEntryValid.
  return SeparatorsValid(s, s == "." ? "," : ".");
}

}  // namespace

// ---------------------------------------------------------------- locale editor

LocaleDialog::LocaleDialog(const TLocaleEntry& entry, QWidget* parent)
    : QDialog(parent), name_(entry.Name) {
  setObjectName(QStringLiteral("TFLocals"));
  setWindowTitle(QStringLiteral("Localización para ") + Q(entry.Name));
  currencyFormatCombo = new QComboBox(this);
  currencyFormatCombo->setObjectName(QStringLiteral("CBCurrFmt"));
  // Item index equals the currency format code, so the clamp to 0..3 below always selects an
  // existing item.
  for (int i = 0; i < 4; ++i) currencyFormatCombo->addItem(Q(CurrencyPattern(i)));
  negativeFormatCombo = new QComboBox(this);
  negativeFormatCombo->setObjectName(QStringLiteral("CBNegFmt"));
  // The sixteen items are indexed by negative format code 0..15, matching the clamp below.
  for (int i = 0; i < 16; ++i) negativeFormatCombo->addItem(Q(NegCurrencyPattern(i)));
  decimalsSpin = new QSpinBox(this);
  // The same 0..3 range is applied again when the stored value is loaded. A stored 5 shows as 3.
  decimalsSpin->setRange(0, 3);
  currencyEdit = new QLineEdit(Q(entry.CurrSt), this);
  currencyEdit->setObjectName(QStringLiteral("EdCurrency"));
  thousandEdit = SeparatorBox(entry.ThousandSep, this);
  thousandEdit->setObjectName(QStringLiteral("EdThousand"));
  decimalEdit = SeparatorBox(entry.DecimalSep, this);
  decimalEdit->setObjectName(QStringLiteral("EdDecimal"));
  // Out-of-range stored codes select the nearest end rather than no item. For example, a
  // NegCurrFmt of 20 shows pattern 15, and -1 shows pattern 0.
  dlg::SetEntry(currencyFormatCombo, std::clamp(entry.CurrFmt, 0, 3));
  dlg::SetEntry(negativeFormatCombo, std::clamp(entry.NegCurrFmt, 0, 15));
  decimalsSpin->setValue(std::clamp(entry.CurrDecs, 0, 3));

  auto* money = new QGroupBox(QStringLiteral("Moneda:"), this);
  auto* moneyForm = new QFormLayout(money);
  moneyForm->addRow(QStringLiteral("Formato:"), currencyFormatCombo);
  moneyForm->addRow(QStringLiteral("Negativo:"), negativeFormatCombo);
  moneyForm->addRow(QStringLiteral("Decimales:"), decimalsSpin);
  moneyForm->addRow(QString(), currencyEdit);
  auto* numbers = new QGroupBox(QStringLiteral("Números:"), this);
  auto* numberForm = new QFormLayout(numbers);
  numberForm->addRow(QStringLiteral("Thousand separator:"), thousandEdit);
  numberForm->addRow(QStringLiteral("Decimal separator:"), decimalEdit);
  auto* column = new QVBoxLayout(this);
  column->addWidget(money);
  column->addWidget(numbers);
  column->addWidget(dlg::OkCancelButtons(this, QStringLiteral("Ok")));
}

// The name cannot be edited and comes from construction. The format codes are the combo indexes,
// matching the order the items were added.
TLocaleEntry LocaleDialog::Entry() const {
  TLocaleEntry e;
  e.Name = name_;
  e.CurrSt = S(currencyEdit->text());
  e.CurrFmt = currencyFormatCombo->currentIndex();
  e.NegCurrFmt = negativeFormatCombo->currentIndex();
  e.CurrDecs = decimalsSpin->value();
  e.ThousandSep = S(thousandEdit->text());
  e.DecimalSep = S(decimalEdit->text());
  return e;
}

void LocaleDialog::accept() {
  // Commits text typed into the spin box but not yet committed, so Entry reads the number the user
  // sees rather than the previous value.
  decimalsSpin->interpretText();
  const TLocaleEntry e = Entry();
  QString why;
  // The checks run in order and only the first failure is reported. The separator-clash message is
  // reached only after both separators have passed on their own.
  if (!LocaleTextValid(e.CurrSt))
    why = QStringLiteral("Moneda: escriba el símbolo de la moneda.");
  else if (!UsableSeparator(thousandEdit->text()))
    why = QStringLiteral("Thousand separator: un carácter que no sea una cifra, un signo ni \"e\".");
  else if (!UsableSeparator(decimalEdit->text()))
    why = QStringLiteral("Decimal separator: un carácter que no sea una cifra, un signo ni \"e\".");
  else if (!LocaleEntryValid(e))
    why = QStringLiteral("Decimal separator: debe ser distinto del Thousand separator.");
  // On any failure the message is shown and QDialog::accept is skipped, so the editor stays open
  // and the caller sees no result.
  if (!why.isEmpty()) {
    Ui().ShowMessage(this, why);
    return;
  }
  QDialog::accept();
}

// ---------------------------------------------------------------- options

OptionsDialog::OptionsDialog(TSettings& settings, const QString& settingsFolder, QWidget* parent)
    : QDialog(parent), settings_(settings) {
  setObjectName(QStringLiteral("TFOptions"));
  setWindowTitle(QStringLiteral("Opciones"));
  pages = new QTabWidget(this);

  // General
  auto* general = new QWidget(pages);
  languageCombo = new QComboBox(general);
  languageCombo->addItems({QStringLiteral("Arabic"), QStringLiteral("English"),
                           QStringLiteral("Français"), QStringLiteral("German"),
                           QStringLiteral("Nederlands")});
  // Fixed at "English" (index 1) and disabled, so the language cannot be changed here.
  languageCombo->setCurrentIndex(1);
  languageCombo->setEnabled(false);
  localeCombo = new QComboBox(general);
  localeCombo->setObjectName(QStringLiteral("CBLocals"));
  editButton = new QPushButton(QStringLiteral("Edición"), general);
  editButton->setObjectName(QStringLiteral("BtEdit"));
  connect(editButton, &QPushButton::clicked, this, &OptionsDialog::editLocale);
  // Shown checked and disabled; its state is not written to the settings.
  autoRecalcCheck = new QCheckBox(QStringLiteral("Auto-Recalc"), general);
  autoRecalcCheck->setChecked(true);
  autoRecalcCheck->setEnabled(false);
  auto* localeRow = new QHBoxLayout;
  localeRow->addWidget(localeCombo, 1);
  localeRow->addWidget(editButton);
  auto* generalForm = new QFormLayout(general);
  generalForm->addRow(QStringLiteral("Lengua:"), languageCombo);
  generalForm->addRow(QStringLiteral("Localización:"), localeRow);
  generalForm->addRow(autoRecalcCheck);
  pages->addTab(general, QStringLiteral("General"));

  // Layout
  auto* layoutPage = new QWidget(pages);
  autoSaveCheck = new QCheckBox(QStringLiteral("Auto-save"), layoutPage);
  autoSaveCheck->setToolTip(QStringLiteral("Guardar el layout actual"));
  autoSaveCheck->setEnabled(false);
  startUpGroup = new QButtonGroup(this);
  stickGroup = new QButtonGroup(this);
  auto* startUp = Radios(QStringLiteral("Empesar con"),
                         {QStringLiteral("Cars demo"), QStringLiteral("Nuevo problema"),
                          QStringLiteral("Ultimo problema")},
                         startUpGroup, layoutPage);
  startUp->setObjectName(QStringLiteral("RGStartUp"));
  auto* stick = Radios(QStringLiteral("GAIA Stick (default)"),
                       {QStringLiteral("No"), QStringLiteral("Arriba a la izquierda"),
                        QStringLiteral("Arriba a la derecha"), QStringLiteral("Abajo a la izquierda"),
                        QStringLiteral("Abajo a la derecha")},
                       stickGroup, layoutPage);
  stick->setObjectName(QStringLiteral("RGStick"));
  // Group id is StartUpMode + 1. A mode of -1 checks "Cars demo" (id 0), and 1 checks "Ultimo
  // problema" (id 2). A value with no matching id gives a null button, so no radio is checked.
  if (QAbstractButton* b = startUpGroup->button(settings_.StartUpMode + 1)) b->setChecked(true);
  if (QAbstractButton* b = stickGroup->button(settings_.StickCorner)) b->setChecked(true);
  // Picked, kept: "Cancelar" does not take them back.
  connect(startUpGroup, &QButtonGroup::idClicked, this,
          [this](int id) { settings_.StartUpMode = id - 1; });
  // Stick ids are the corner values themselves; 0 is "No".
  connect(stickGroup, &QButtonGroup::idClicked, this,
          [this](int id) { settings_.StickCorner = id; });
  auto* radios = new QHBoxLayout;
  radios->addWidget(startUp);
  radios->addWidget(stick);
  auto* layoutColumn = new QVBoxLayout(layoutPage);
  layoutColumn->addWidget(autoSaveCheck);
  layoutColumn->addLayout(radios);
  layoutColumn->addStretch(1);
  pages->addTab(layoutPage, QStringLiteral("Layout"));

  // Avanzado
  auto* advanced = new QWidget(pages);
  // Read-only and its Browse button is disabled, so the folder is only displayed.
  folderEdit = new QLineEdit(settingsFolder, advanced);
  folderEdit->setObjectName(QStringLiteral("EdIniFolder"));
  folderEdit->setReadOnly(true);
  browseButton = new QPushButton(QStringLiteral("Browse"), advanced);
  browseButton->setEnabled(false);
  auto* folderRow = new QHBoxLayout;
  folderRow->addWidget(folderEdit, 1);
  folderRow->addWidget(browseButton);
  auto* advancedForm = new QFormLayout(advanced);
  advancedForm->addRow(QStringLiteral("Ubicación del INI:"), folderRow);
  pages->addTab(advanced, QStringLiteral("Avanzado"));

  auto* column = new QVBoxLayout(this);
  column->addWidget(pages);
  column->addWidget(dlg::OkCancelButtons(this, QStringLiteral("Ok")));
  // Clamped to the table size so a bad stored CurrentLocale still selects a row. Filling happens
  // last, after the combo exists.
  fillLocales(std::clamp(settings_.CurrentLocale, 0, kNumLocales - 1));
}

void OptionsDialog::fillLocales(int current) {
  QStringList names;
  // Rows follow LocaleTable order, so row i names table entry i, which ChosenLocale and editLocale
  // rely on.
  for (const TLocaleEntry& e : settings_.LocaleTable) names << Q(e.Name);
  dlg::FillList(localeCombo, names, current);
}

// The clamp turns "no row selected" (-1) into 0, so the result can always index LocaleTable.
int OptionsDialog::ChosenLocale() const { return std::clamp(localeCombo->currentIndex(), 0, kNumLocales - 1); }

void OptionsDialog::editLocale() {
  const int i = ChosenLocale();
  // The editor keeps only the entry's name; the other fields go into its widgets, so LocaleTable
  // is untouched until acceptance.
  LocaleDialog editor(settings_.LocaleTable[static_cast<std::size_t>(i)], this);
  // If the editor is cancelled, nothing in the settings changes.
  if (Ui().Exec(editor) != QDialog::Accepted) return;
  SetLocaleEntry(settings_.LocaleTable, i, editor.Entry());
  // Refills the names and reselects the edited row.
  fillLocales(i);
}

}  // namespace orv
