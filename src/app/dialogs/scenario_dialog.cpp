/*
 * Edits a scenario's properties, addressed by its position pos_ in ScenOrder; position 0 is the
 * aggregate, and id() turns a position into the store index. Name and short name are stored when
 * editing ends, and the description when it loses the focus, each only if changed. The weight is
 * stored only by Save, which runs before another scenario is shown. Active and coalition are
 * applied at once, and the widget then shows the store's value. Deleting asks first, then moves
 * pos_ and ctx_.tab to the position that DeleteScenario leaves in pos.
 */
#include "dialogs/scenario_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include "files/number_format.h"
#include "model/editing.h"
#include "model/properties.h"
#include "shell/texts.h"
#include "shell/ui_seam.h"

namespace orv {

using dlg::Q;
using dlg::S;
using dlg::Named;

ScenarioDialog::ScenarioDialog(const DialogContext& ctx, QWidget* parent)
    : PropertyDialog(ctx, "TFScenario", QStringLiteral("Propriedades del escenario"), parent) {
  scenarioCombo = Named(new QComboBox(this), "CBList");
  nameEdit = Named(new QLineEdit(this), "EdName");
  shortNameEdit = Named(new QLineEdit(this), "EdShortname");
  descriptionEdit = Named(new QPlainTextEdit(this), "MemoDesc");
  commitOnLeave(descriptionEdit);
  activeCheck = Named(new QCheckBox(QStringLiteral("Activo"), this), "CBActive");
  weightEdit = Named(new QLineEdit(this), "EdWeight");
  weightEdit->setAlignment(Qt::AlignRight);
  // Digits and the decimal separator of the current format.
  const QString sep = QRegularExpression::escape(Q(ctx_.fmt.DecimalSep));
  weightEdit->setValidator(new QRegularExpressionValidator(
      QRegularExpression(QStringLiteral("[0-9]*(%1[0-9]*)?").arg(sep)), weightEdit));
  coalitionCombo = Named(new QComboBox(this), "CBCoal");
  // Scenarios are added from the tool bar.
  newButton = Named(new QPushButton(QStringLiteral("Nuevo"), this), "BtnNew");
  newButton->setEnabled(false);
  deleteButton = Named(new QPushButton(QStringLiteral("Eliminar"), this), "BtnDelete");
  closeButton = Named(new QPushButton(txt::kClose, this), "BClose");
  for (QPushButton* b : {newButton, deleteButton, closeButton}) b->setAutoDefault(false);

  auto* grid = new QGridLayout(this);
  int r = 0;
  // Adds a label in column 0 and its widget in column 1, then moves to the next row.
  auto row = [&](const QString& label, QWidget* w) {
    grid->addWidget(new QLabel(label, this), r, 0);
    grid->addWidget(w, r++, 1);
  };
  row(QStringLiteral("Seleccionar"), scenarioCombo);
  row(QStringLiteral("Nombre"), nameEdit);
  row(QStringLiteral("Nombre corto"), shortNameEdit);
  grid->addWidget(activeCheck, r++, 1);
  row(QStringLiteral("Peso"), weightEdit);
  row(QStringLiteral("Coalición"), coalitionCombo);
  grid->addWidget(new QLabel(QStringLiteral("Descripción"), this), r, 0, Qt::AlignTop);
  grid->addWidget(descriptionEdit, r++, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(newButton);
  buttons->addWidget(deleteButton);
  buttons->addStretch(1);
  buttons->addWidget(closeButton);
  grid->addLayout(buttons, r++, 0, 1, 2);
  grid->setColumnStretch(1, 1);

  const Store& st = ctx_.st;
  QStringList coalitions;
  // Combo position p stands for coalition CoalOrder[p], for p from 0 to LastCoalition;
  // chooseCoalition maps it back the same way.
  for (int p = 0; p <= st.LastCoalition; ++p)
    coalitions << Q(st.Coalitions[st.CoalOrder[p]].Name);
  dlg::FillList(coalitionCombo, coalitions,
                dlg::PositionOf(st.CoalOrder, st.LastCoalition, st.Scenarios[0].CoaID));
  fillScenarioCombo();

  connect(scenarioCombo, &QComboBox::activated, this, &ScenarioDialog::chooseScenario);
  connect(nameEdit, &QLineEdit::editingFinished, this, &ScenarioDialog::commitTexts);
  connect(shortNameEdit, &QLineEdit::editingFinished, this, &ScenarioDialog::commitTexts);
  connect(activeCheck, &QCheckBox::clicked, this, &ScenarioDialog::activeClicked);
  connect(coalitionCombo, &QComboBox::activated, this, &ScenarioDialog::chooseCoalition);
  connect(deleteButton, &QPushButton::clicked, this, &ScenarioDialog::deleteScenario);
  connect(closeButton, &QPushButton::clicked, this, &ScenarioDialog::accept);
}

int ScenarioDialog::id() const {
  const Store& st = ctx_.st;
  // Positions outside 0..Ns give scenario 0.
  return pos_ >= 0 && pos_ <= st.Ns ? st.ScenOrder[pos_] : 0;
}

void ScenarioDialog::fillScenarioCombo() {
  const Store& st = ctx_.st;
  QStringList names;
  for (int p = 0; p <= st.Ns; ++p) names << Q(st.Scenarios[st.ScenOrder[p]].Name);
  dlg::FillList(scenarioCombo, names, pos_);
}

void ScenarioDialog::LoadData(int pos) {
  const Store& st = ctx_.st;
  pos_ = std::clamp(pos, 0, st.Ns);
  dlg::SetEntry(scenarioCombo, pos_);
  // On the aggregate, name, short name, weight, active and delete are disabled; description and
  // coalition stay enabled.
  const bool all = pos_ == 0;
  for (QWidget* w : {static_cast<QWidget*>(nameEdit), static_cast<QWidget*>(shortNameEdit),
                     static_cast<QWidget*>(weightEdit), static_cast<QWidget*>(activeCheck),
                     static_cast<QWidget*>(deleteButton)})
    w->setEnabled(!all);
  const TScenario& sc = st.Scenarios[id()];
  QSignalBlocker b1(nameEdit), b2(shortNameEdit), b3(descriptionEdit), b4(activeCheck), b5(weightEdit);
  nameEdit->setText(Q(sc.Name));
  shortNameEdit->setText(Q(sc.Short));
  weightEdit->setText(Q(FormatG(sc.Weight, ctx_.fmt)));
  activeCheck->setChecked(sc.Active);
  descriptionEdit->setPlainText(Q(sc.Desc));
  dlg::SetEntry(coalitionCombo, dlg::PositionOf(st.CoalOrder, st.LastCoalition, sc.CoaID));
}

void ScenarioDialog::commitTexts() {
  const int s = id();
  const TScenario sc = ctx_.st.Scenarios[s];  // a copy: the tables may move
  auto store = [&](TextField f, const QString& text, const std::string& now,
                   const QString& caption) {
    const std::string t = S(text);
    // Unchanged text is skipped, so leaving a box without editing it applies no change.
    if (t == now) return;
    ctx_.apply(caption, [s, f, t](Store& st) {
      return SetItemText(st, ItemKind::Scenario, s, f, t);
    });
  };
  // The aggregate keeps its name: SetItemText refuses it.
  if (pos_ > 0) {
    store(TextField::Name, nameEdit->text(), sc.Name, QStringLiteral("nombre del escenario"));
    store(TextField::Short, shortNameEdit->text(), sc.Short,
          QStringLiteral("nombre corto del escenario"));
  }
  store(TextField::Desc, descriptionEdit->toPlainText(), sc.Desc,
        QStringLiteral("descripción del escenario"));
  // The name is read back from the store after the changes, so the combo shows what the store
  // actually kept.
  const QString name = Q(ctx_.st.Scenarios[s].Name);
  if (scenarioCombo->itemText(pos_) != name) scenarioCombo->setItemText(pos_, name);
}

void ScenarioDialog::Save() {
  commitTexts();
  if (pos_ < 1) return;  // the aggregate has no weight of its own
  const int s = id();
  // The weight goes to the store as text together with the number format, and SetScenarioWeight
  // reads the number from it.
  const std::string text = S(weightEdit->text());
  const TLocaleEntry fmt = ctx_.fmt;
  ctx_.apply(QStringLiteral("peso del escenario"),
             [s, text, fmt](Store& st) { return SetScenarioWeight(st, s, text, fmt); });
  // The box is then rewritten from the stored weight, so refused or reformatted input shows the
  // store's value.
  QSignalBlocker block(weightEdit);
  weightEdit->setText(Q(FormatG(ctx_.st.Scenarios[s].Weight, ctx_.fmt)));
}

void ScenarioDialog::chooseScenario(int index) {
  // Save runs before LoadData, so edits are stored against the scenario being left, not the one
  // just chosen.
  Save();
  LoadData(index);
}

void ScenarioDialog::activeClicked(bool on) {
  const int s = id();
  ctx_.apply(QStringLiteral("actividad del escenario"),
             [s, on](Store& st) { return SetActive(st, ItemKind::Scenario, s, on); });
  QSignalBlocker block(activeCheck);
  // The check box is reset from the store, so a refused change snaps back.
  activeCheck->setChecked(ctx_.st.Scenarios[s].Active);
}

void ScenarioDialog::chooseCoalition(int index) {
  const Store& st = ctx_.st;
  // Indexes outside 0..LastCoalition, such as -1 from an empty combo, are ignored.
  if (index < 0 || index > st.LastCoalition) return;
  const int s = id();
  const int coa = st.CoalOrder[index];
  ctx_.apply(QStringLiteral("coalición del escenario"),
             [s, coa](Store& x) { return SetScenarioCoalition(x, s, coa); });
  // The combo is reset from the store, so a refused change shows the coalition actually kept.
  dlg::SetEntry(coalitionCombo,
                dlg::PositionOf(st.CoalOrder, st.LastCoalition, st.Scenarios[s].CoaID));
}

void ScenarioDialog::deleteScenario() {
  const Store& st = ctx_.st;
  // Nothing happens on the aggregate or when fewer than two scenarios exist.
  if (st.Ns < 2 || pos_ < 1) return;
  const int t = id();
  if (!Ui().Confirm(this, txt::kConfirm,
                    QStringLiteral("Eliminar escenario ") + Q(st.Scenarios[t].Name) + " ?"))
    return;
  int pos = pos_;
  int& tab = ctx_.tab;
  // pos starts at the shown position and is handed to DeleteScenario. tab is written only when the
  // change succeeds, and pos then becomes the shown position below.
  if (!ctx_.apply(QStringLiteral("eliminar escenario"), [t, &pos, &tab](Store& x) {
        const Change c = orv::DeleteScenario(x, t, pos);
        if (c) tab = pos;
        return c;
      }))
    return;
  pos_ = pos;
  fillScenarioCombo();
  LoadData(pos_);
}




}  // namespace orv
