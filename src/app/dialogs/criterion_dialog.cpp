/*
 * Edits one criterion at a time, chosen by its display position pos_ (1..Nc), which is mapped to
 * an id through CritOrder. LoadData fills every field with signals blocked. Each field's handler
 * then sends one named change through ctx_.apply and re-reads the store, so the fields show what
 * was actually kept. commitTexts commits the text fields together, and it also runs before
 * switching criterion or adding one, so typed edits are stored first. Changes of scale kind or
 * scale first count the evaluations that would fall outside the scale's levels and ask before
 * going on.
 */
#include "dialogs/criterion_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

#include "files/number_format.h"
#include "model/editing.h"
#include "model/properties.h"
#include "shell/texts.h"
#include "shell/ui_seam.h"
#include "views/gesture.h"

namespace orv {

using dlg::Q;
using dlg::S;
using dlg::Named;

namespace {

// The design patterns with "$" standing for the criterion's currency.
QStringList Patterns(const std::string& currency, int count, std::string (*pattern)(int)) {
  QStringList out;
  // QString::replace swaps every '$' in the pattern for the currency text, not only the first one.
  for (int i = 0; i < count; ++i) out << Q(pattern(i)).replace('$', Q(currency));
  return out;
}

}  // namespace

CriterionDialog::CriterionDialog(const DialogContext& ctx, QWidget* parent)
    : PropertyDialog(ctx, "TFCriterion", QStringLiteral("Propriedades del criterio"), parent) {
  criterionCombo = Named(new QComboBox(this), "CBList");
  // Sized without measuring every name: there may be ten thousand.
  criterionCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  criterionCombo->setMinimumContentsLength(30);
  nameEdit = Named(new QLineEdit(this), "EdName");
  shortNameEdit = Named(new QLineEdit(this), "EdShortname");
  descriptionEdit = Named(new QPlainTextEdit(this), "MemoDesc");
  commitOnLeave(descriptionEdit);
  activeCheck = Named(new QCheckBox(QStringLiteral("Activa"), this), "CBActive");
  groupCombo = Named(new QComboBox(this), "CBCat");
  unitEdit = Named(new QLineEdit(this), "EdUnit");
  kindCombo = Named(new QComboBox(this), "CBScale");
  kindCombo->addItems({QStringLiteral("numérico"), QStringLiteral("moneda"),
                      QStringLiteral("cualitativo")});
  // Decimals by the arrows only.
  decimalsSpin = Named(new QSpinBox(this), "EdDecs");
  decimalsSpin->setRange(0, kMaxDecs);
  decimalsSpin->setAlignment(Qt::AlignRight);
  // Typing into the spin box's line edit is blocked, so values come only from stepping and stay
  // within 0..kMaxDecs.
  decimalsSpin->findChild<QLineEdit*>()->setReadOnly(true);
  scaleCombo = Named(new QComboBox(this), "CBQual");
  currencyCombo = Named(new QComboBox(this), "CBCurrSt");
  currencyCombo->setEditable(true);
  currencyCombo->addItems({QStringLiteral("€"), QStringLiteral("$"), QStringLiteral("£")});
  currencyCombo->setInsertPolicy(QComboBox::NoInsert);
  currencyFormatCombo = Named(new QComboBox(this), "CBCurrFmt");
  negativeFormatCombo = Named(new QComboBox(this), "CBNegCurrFmt");
  newButton = Named(new QPushButton(QStringLiteral("Nuevo"), this), "BAdd");
  closeButton = Named(new QPushButton(txt::kClose, this), "BClose");
  // With auto-default off, pressing Enter in a text field does not press New or Close.
  newButton->setAutoDefault(false);
  closeButton->setAutoDefault(false);

  auto* grid = new QGridLayout(this);
  int r = 0;
  // Puts the label in column 0 and the widget across columns 1 to 3, then advances to the next
  // row.
  auto row = [&](const QString& label, QWidget* w) {
    grid->addWidget(new QLabel(label, this), r, 0);
    grid->addWidget(w, r++, 1, 1, 3);
  };
  row(QStringLiteral("Seleccionar"), criterionCombo);
  row(QStringLiteral("Nombre"), nameEdit);
  row(QStringLiteral("Nombre corto"), shortNameEdit);
  grid->addWidget(activeCheck, r++, 1);
  row(QStringLiteral("Grupo"), groupCombo);
  row(QStringLiteral("Unidad"), unitEdit);
  grid->addWidget(new QLabel(QStringLiteral("Escala"), this), r, 0);
  grid->addWidget(kindCombo, r, 1);
  grid->addWidget(new QLabel(QStringLiteral("Decimales"), this), r, 2);
  grid->addWidget(decimalsSpin, r++, 3);
  grid->addWidget(scaleCombo, r++, 1, 1, 3);
  grid->addWidget(new QLabel(QStringLiteral("Moneda"), this), r, 0);
  grid->addWidget(currencyCombo, r, 1);
  grid->addWidget(currencyFormatCombo, r, 2);
  grid->addWidget(negativeFormatCombo, r++, 3);
  grid->addWidget(new QLabel(QStringLiteral("Descripción"), this), r, 0, Qt::AlignTop);
  grid->addWidget(descriptionEdit, r++, 1, 1, 3);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(newButton);
  buttons->addStretch(1);
  buttons->addWidget(closeButton);
  grid->addLayout(buttons, r++, 0, 1, 4);
  grid->setColumnStretch(1, 1);

  const Store& st = ctx_.st;
  QStringList groups;
  // Groups are listed in CritCatOrder from position 0 to LastCritCat, so an entry's index is its
  // display position; chooseGroup and PositionOf rely on this.
  for (int p = 0; p <= st.LastCritCat; ++p) groups << Q(st.CritCats[st.CritCatOrder[p]].Name);
  dlg::FillList(groupCombo, groups, 0);
  fillScaleCombo();
  // pos_ starts at 1, so the first entry is selected.
  fillCriterionCombo();

  connect(criterionCombo, &QComboBox::activated, this, &CriterionDialog::chooseCriterion);
  for (QLineEdit* e : {nameEdit, shortNameEdit, unitEdit})
    connect(e, &QLineEdit::editingFinished, this, &CriterionDialog::commitTexts);
  connect(activeCheck, &QCheckBox::clicked, this, &CriterionDialog::activeClicked);
  connect(groupCombo, &QComboBox::activated, this, &CriterionDialog::chooseGroup);
  connect(kindCombo, &QComboBox::activated, this, &CriterionDialog::chooseKind);
  connect(scaleCombo, &QComboBox::activated, this, &CriterionDialog::chooseScale);
  // valueChanged fires for each step. The tracker created next is what decimalsChanged hands to
  // applyInGesture to group those steps.
  connect(decimalsSpin, &QSpinBox::valueChanged, this, &CriterionDialog::decimalsChanged);
  decimalsGesture_ = new GestureTracker(decimalsSpin);
  connect(currencyCombo, &QComboBox::activated, this, &CriterionDialog::currencyChanged);
  // The editable currency text is also committed when typing ends, not only when an entry is
  // picked.
  connect(currencyCombo->lineEdit(), &QLineEdit::editingFinished, this,
          &CriterionDialog::currencyChanged);
  connect(currencyFormatCombo, &QComboBox::activated, this, &CriterionDialog::currencyChanged);
  connect(negativeFormatCombo, &QComboBox::activated, this, &CriterionDialog::currencyChanged);
  connect(newButton, &QPushButton::clicked, this, &CriterionDialog::newCriterion);
  connect(closeButton, &QPushButton::clicked, this, &CriterionDialog::accept);
}

int CriterionDialog::id() const {
  const Store& st = ctx_.st;
  // Returns id 0 when pos_ is out of range, for example with no criteria; commitTexts treats 0 as
  // no criterion.
  return pos_ >= 1 && pos_ <= st.Nc ? st.CritOrder[pos_] : 0;
}

void CriterionDialog::fillCriterionCombo() {
  const Store& st = ctx_.st;
  QStringList names;
  for (int p = 1; p <= st.Nc; ++p) names << Q(st.Criteria[st.CritOrder[p]].Name);
  // The selected entry is pos_ - 1, because positions are 1-based.
  dlg::FillList(criterionCombo, names, pos_ - 1);
}

void CriterionDialog::fillScaleCombo() {
  // The scale names alone, in id order: entry i is scale i + 1.
  const Store& st = ctx_.st;
  QStringList names;
  for (int i = 1; i <= st.NScales; ++i) names << Q(st.Scales[i].Name);
  dlg::FillList(scaleCombo, names, 0);
}

void CriterionDialog::LoadData(int pos) {
  const Store& st = ctx_.st;
  // An out-of-range request shows the nearest end of 1..Nc.
  pos_ = std::clamp(pos, 1, st.Nc);
  dlg::SetEntry(criterionCombo, pos_ - 1);
  const TCriterion& cr = st.Criteria[id()];
  // Signals are blocked so that loading is not taken for edits and sent back as changes. The
  // blockers are released when the method returns.
  QSignalBlocker b1(nameEdit), b2(shortNameEdit), b3(descriptionEdit), b4(activeCheck), b5(unitEdit),
      b6(decimalsSpin);
  nameEdit->setText(Q(cr.Name));
  shortNameEdit->setText(Q(cr.Short));
  descriptionEdit->setPlainText(Q(cr.Desc));
  activeCheck->setChecked(cr.Active);
  unitEdit->setText(Q(cr.UnitCrit));
  decimalsSpin->setValue(cr.Decs);
  // The group entry is the display position of the criterion's CatID, or 0 when that group is not
  // in the order.
  dlg::SetEntry(groupCombo, dlg::PositionOf(st.CritCatOrder, st.LastCritCat, cr.CatID));
  showKind();
  showCurrency();
}

void CriterionDialog::showKind() {
  const TCriterion& cr = ctx_.st.Criteria[id()];
  // The kind entry's index equals the ScaleType value; chooseKind casts the index back the same
  // way.
  dlg::SetEntry(kindCombo, cr.ScaleType);
  scaleCombo->setEnabled(cr.ScaleType == stQual);
  for (QComboBox* b : {currencyCombo, currencyFormatCombo, negativeFormatCombo})
    b->setEnabled(cr.ScaleType == stCurr);
  // The scale entry is the scale id from ScaleOfKind minus one, because entry i is scale i + 1.
  dlg::SetEntry(scaleCombo, ScaleOfKind(ctx_.st, id()) - 1);
  QSignalBlocker block(unitEdit);
  // The unit is re-read from the store, so it shows whatever the store holds after a kind change.
  unitEdit->setText(Q(cr.UnitCrit));
}

void CriterionDialog::showCurrency() {
  const TCriterion& cr = ctx_.st.Criteria[id()];
  {
    // This blocker is scoped to setting the text, so currencyChanged does not fire. The format
    // lists are filled by FillList, which blocks its own signals.
    QSignalBlocker block(currencyCombo);
    currencyCombo->setCurrentText(Q(cr.CurrSt));
  }
  // The patterns are rebuilt with the current currency, so every entry shows that currency's
  // symbol.
  dlg::FillList(currencyFormatCombo, Patterns(cr.CurrSt, 4, &CurrencyPattern), cr.CurrFmt);
  dlg::FillList(negativeFormatCombo, Patterns(cr.CurrSt, 16, &NegCurrencyPattern), cr.NegCurrFmt);
}

void CriterionDialog::commitTexts() {
  const int k = id();
  if (!k) return;
  const TCriterion cr = ctx_.st.Criteria[k];  // a copy: the tables may move
  // The converted text is compared with the stored value, and a change is sent only when they
  // differ, so leaving an unchanged field adds no undo step.
  auto store = [&](TextField f, const QString& text, const std::string& now,
                   const QString& caption) {
    const std::string t = S(text);
    if (t == now) return;
    // k, f and t are captured by value, so the op carries its own copies of them.
    ctx_.apply(caption, [k, f, t](Store& st) {
      return SetItemText(st, ItemKind::Criterion, k, f, t);
    });
  };
  store(TextField::Name, nameEdit->text(), cr.Name, QStringLiteral("nombre del criterio"));
  store(TextField::Short, shortNameEdit->text(), cr.Short,
        QStringLiteral("nombre corto del criterio"));
  store(TextField::Desc, descriptionEdit->toPlainText(), cr.Desc,
        QStringLiteral("descripción del criterio"));
  const std::string unit = S(unitEdit->text());
  if (unit != cr.UnitCrit)
    ctx_.apply(QStringLiteral("unidad"), [k, unit](Store& st) { return SetUnit(st, k, unit); });
  // The name is re-read from the store after applying. The list then shows the stored name,
  // including when the rename was refused.
  const QString name = Q(ctx_.st.Criteria[k].Name);
  if (criterionCombo->itemText(pos_ - 1) != name) criterionCombo->setItemText(pos_ - 1, name);
}

void CriterionDialog::chooseCriterion(int index) {
  // Edits to the criterion being left are committed before LoadData overwrites the fields.
  commitTexts();
  // The list index is 0-based, while positions start at 1.
  LoadData(index + 1);
}

void CriterionDialog::activeClicked(bool on) {
  const int k = id();
  // apply's result is not checked; the box is reset from the store, so a refused change shows the
  // previous state.
  ctx_.apply(QStringLiteral("actividad del criterio"),
             [k, on](Store& st) { return SetActive(st, ItemKind::Criterion, k, on); });
  QSignalBlocker block(activeCheck);
  activeCheck->setChecked(ctx_.st.Criteria[k].Active);
}

void CriterionDialog::chooseGroup(int index) {
  const int k = id();
  const Store& st = ctx_.st;
  if (index < 0 || index > st.LastCritCat) return;
  const int group = st.CritCatOrder[index];
  ctx_.apply(QStringLiteral("grupo del criterio"),
             [k, group](Store& s) { return SetCriterionGroup(s, k, group); });
  // The entry is reset from the store, so a refused move leaves the old group shown.
  dlg::SetEntry(groupCombo, dlg::PositionOf(st.CritCatOrder, st.LastCritCat, st.Criteria[k].CatID));
}

bool CriterionDialog::acceptMisses(int n, int scaleId) {
  // With no misses, the change goes ahead without asking.
  if (n == 0) return true;
  const Store& st = ctx_.st;
  return Ui().AskYesNo(
      this, QStringLiteral("%1 evaluaciones de %2 no corresponden a ningún nivel de la escala "
                           "%3 y quedarán sin valor (n/a), en todos los escenarios. ¿Continuar?")
                .arg(n)
                .arg(Q(st.Criteria[id()].Name), Q(st.Scales[scaleId].Name)));
}

void CriterionDialog::chooseKind(int index) {
  const int k = id();
  if (index < stNum || index > stQual) return;
  const auto kind = static_cast<TScaleType>(index);
  const int scale = ScaleOfKind(ctx_.st, k);
  // Only a switch to qualitative is checked. The count uses the scale from ScaleOfKind, which is
  // the scale the criterion would be judged on.
  if (kind == stQual && !acceptMisses(CountLevelMisses(ctx_.st, k, scale), scale)) {
    showKind();  // No: kind and scale stay
    return;
  }
  ctx_.apply(QStringLiteral("escala del criterio"),
             [k, kind](Store& st) { return SetScaleType(st, k, kind); });
  showKind();
}

void CriterionDialog::chooseScale(int index) {
  const int k = id();
  const int scale = index + 1;
  // Picking the current scale again does nothing.
  if (scale == ctx_.st.Criteria[k].ScaleID) return;
  if (!acceptMisses(CountLevelMisses(ctx_.st, k, scale), scale)) {
    // On No, showKind puts the scale list back on the criterion's stored scale.
    showKind();
    return;
  }
  ctx_.apply(QStringLiteral("escala del criterio"),
             [k, scale](Store& st) { return SetCriterionScale(st, k, scale); });
  showKind();
}

void CriterionDialog::decimalsChanged(int decs) {
  const int k = id();
  // An arrow held down passes several values: one undo step.
  const auto op = [k, decs](Store& st) { return SetDecimals(st, k, decs); };
  // When set, applyInGesture merges the changes made within the tracker's current gesture into one
  // undo step; otherwise each step is its own change.
  if (ctx_.applyInGesture) ctx_.applyInGesture(QStringLiteral("decimales"), op, decimalsGesture_->Current());
  else ctx_.apply(QStringLiteral("decimales"), op);
}

void CriterionDialog::currencyChanged() {
  const int k = id();
  // All three currency controls are read each time, so a change to any one of them stores all
  // three together.
  const std::string curr = S(currencyCombo->currentText());
  const int fmt = currencyFormatCombo->currentIndex();
  const int neg = negativeFormatCombo->currentIndex();
  ctx_.apply(QStringLiteral("moneda"),
             [=](Store& st) { return SetCurrency(st, k, curr, fmt, neg); });
  // The format lists are rebuilt so they show the new currency text.
  showCurrency();
}

void CriterionDialog::newCriterion() {
  commitTexts();
  // If the add is refused, the dialog stays on the current criterion.
  if (!ctx_.apply(QStringLiteral("adicionar un criterio"),
                  [](Store& st) { return AddCriterion(st, false); }))
    return;
  // The new criterion is taken to be at the last display position, Nc.
  pos_ = ctx_.st.Nc;
  // The list is rebuilt so it includes the new criterion before LoadData selects and shows it.
  fillCriterionCombo();
  LoadData(pos_);
}




}  // namespace orv
