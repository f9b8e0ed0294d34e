/*
 * Edits the store's qualitative scales one at a time; the shown scale is id_, counted from 1.
 * Name, unit and orientation go to the store through ctx_.apply as soon as they are edited. The
 * levels are held in levels_ as text and changed through the grid, and saveScale alone parses and
 * stores them; it runs before another scale is shown, before a new one is made and on close,
 * through storePending. LoadData copies a scale into levels_ and the widgets with their signals
 * blocked. showLevels copies levels_ into the grid while filling_ is set, so cellEdited ignores
 * those writes.
 */
#include "dialogs/scales_dialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>

#include "files/number_format.h"
#include "shell/texts.h"
#include "shell/ui_seam.h"

namespace orv {

using dlg::Q;
using dlg::S;
using dlg::Named;

namespace {

// Grid column indexes: the level number, its label and its value.
constexpr int kColLevel = 0, kColLabel = 1, kColValue = 2;

}  // namespace

ScalesDialog::ScalesDialog(const DialogContext& ctx, QWidget* parent)
    : PropertyDialog(ctx, "TFScales", QStringLiteral("Escalas cualitativas"), parent) {
  scaleCombo = Named(new QComboBox(this), "CBList");
  nameEdit = Named(new QLineEdit(this), "EdName");
  unitEdit = Named(new QLineEdit(this), "EdUnitScal");
  auto* orientation = new QGroupBox(QStringLiteral("Orientación"), this);
  minRadio = Named(new QRadioButton(QStringLiteral("Min"), orientation), "RBMin");
  maxRadio = Named(new QRadioButton(QStringLiteral("Max"), orientation), "RBMax");
  auto* ob = new QHBoxLayout(orientation);
  ob->addWidget(minRadio);
  ob->addWidget(maxRadio);
  // The level count by the arrows only.
  levelCountSpin = Named(new QSpinBox(this), "EdNLevel");
  levelCountSpin->setRange(2, kMaxLevels);
  levelCountSpin->setAlignment(Qt::AlignRight);
  levelCountSpin->findChild<QLineEdit*>()->setReadOnly(true);
  // The grid always has kMaxLevels rows; rows beyond the level count are shown empty and cannot be
  // edited.
  levelGrid = Named(new QTableWidget(kMaxLevels, 3, this), "LevGrid");
  levelGrid->setHorizontalHeaderLabels(
      {QStringLiteral("Nivel"), QStringLiteral("Etiqueta"), QStringLiteral("Valor")});
  levelGrid->verticalHeader()->hide();
  levelGrid->setColumnWidth(kColLevel, 60);
  levelGrid->setColumnWidth(kColLabel, 95);
  levelGrid->setColumnWidth(kColValue, 60);
  levelGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  for (int r = 0; r < kMaxLevels; ++r)
    for (int c = 0; c < 3; ++c) {
      auto* item = new QTableWidgetItem;
      item->setTextAlignment(Qt::AlignCenter);
      // The level column is numbered 1..kMaxLevels once here; cellEdited stores only label and
      // value edits, so edits to this column are never stored.
      if (c == kColLevel) item->setText(QString::number(r + 1));
      levelGrid->setItem(r, c, item);
    }
  // All ten rows in view, no scrolling.
  levelGrid->verticalHeader()->setDefaultSectionSize(22);
  // The size is fixed to the three column widths plus the frame, and the height to the header plus
  // kMaxLevels rows of 22 pixels each.
  levelGrid->setFixedSize(60 + 95 + 60 + 2 * levelGrid->frameWidth(),
                          levelGrid->horizontalHeader()->sizeHint().height() + kMaxLevels * 22 +
                              2 * levelGrid->frameWidth());
  levelGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  levelGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  newButton = Named(new QPushButton(QStringLiteral("Nuevo"), this), "BtnNew");
  deleteButton = Named(new QPushButton(QStringLiteral("Eliminar"), this), "BtnDel");
  closeButton = Named(new QPushButton(txt::kClose, this), "BtnClose");
  builderButton = Named(new QPushButton(QStringLiteral("Scale Builder"), this), "BtnBuilder");
  builderButton->setEnabled(false);
  for (QPushButton* b : {newButton, deleteButton, closeButton, builderButton})
    b->setAutoDefault(false);

  auto* grid = new QGridLayout(this);
  int r = 0;
  grid->addWidget(new QLabel(QStringLiteral("Seleccionar"), this), r, 0);
  grid->addWidget(scaleCombo, r++, 1);
  grid->addWidget(new QLabel(QStringLiteral("Nombre"), this), r, 0);
  grid->addWidget(nameEdit, r++, 1);
  grid->addWidget(new QLabel(QStringLiteral("Unidad"), this), r, 0);
  grid->addWidget(unitEdit, r++, 1);
  grid->addWidget(orientation, r++, 0, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("Número de niveles (max 10)"), this), r, 0);
  grid->addWidget(levelCountSpin, r++, 1);
  // The grid spans every row of the left-hand fields in column 2.
  grid->addWidget(levelGrid, 0, 2, r + 1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(newButton);
  buttons->addWidget(deleteButton);
  buttons->addWidget(builderButton);
  buttons->addStretch(1);
  buttons->addWidget(closeButton);
  grid->addLayout(buttons, r + 1, 0, 1, 3);

  fillScaleCombo();
  connect(scaleCombo, &QComboBox::activated, this, &ScalesDialog::chooseShownScale);
  connect(nameEdit, &QLineEdit::editingFinished, this, &ScalesDialog::commitTexts);
  connect(unitEdit, &QLineEdit::editingFinished, this, &ScalesDialog::commitTexts);
  connect(minRadio, &QRadioButton::clicked, this, &ScalesDialog::orientationClicked);
  connect(maxRadio, &QRadioButton::clicked, this, &ScalesDialog::orientationClicked);
  connect(levelCountSpin, &QSpinBox::valueChanged, this, &ScalesDialog::levelCountChanged);
  connect(levelGrid, &QTableWidget::cellChanged, this, &ScalesDialog::cellEdited);
  connect(newButton, &QPushButton::clicked, this, &ScalesDialog::newScale);
  connect(deleteButton, &QPushButton::clicked, this, &ScalesDialog::deleteScale);
  connect(closeButton, &QPushButton::clicked, this, &ScalesDialog::accept);
  // With no scales nothing is loaded, and id_ keeps its initial 1.
  if (ctx_.st.NScales >= 1) LoadData(1);
}

void ScalesDialog::fillScaleCombo() {
  const Store& st = ctx_.st;
  QStringList names;
  for (int i = 1; i <= st.NScales; ++i) names << Q(st.Scales[i].Name);
  // The combo is refilled from the store with the entry at id_ - 1 selected.
  dlg::FillList(scaleCombo, names, id_ - 1);
}

void ScalesDialog::LoadData(int id) {
  const Store& st = ctx_.st;
  // Ids outside 1..NScales are ignored and the shown scale stays as it was.
  if (id < 1 || id > st.NScales) return;
  id_ = id;
  dlg::SetEntry(scaleCombo, id_ - 1);
  const TScale& sc = st.Scales[id_];
  // The blockers keep the handlers quiet while the widgets are filled, above all
  // levelCountChanged, which setValue would otherwise trigger.
  QSignalBlocker b1(nameEdit), b2(unitEdit), b3(minRadio), b4(maxRadio), b5(levelCountSpin);
  nameEdit->setText(Q(sc.Name));
  unitEdit->setText(Q(sc.UnitScal));
  minRadio->setChecked(sc.Min);
  maxRadio->setChecked(!sc.Min);
  levelCountSpin->setValue(sc.Nlevels);
  // levels_ is reset so no label or value from the scale shown before is left behind.
  levels_ = ScaleLevelsInput{};
  levels_.Nlevels = sc.Nlevels;
  filled_ = sc.Nlevels;
  for (int l = 1; l <= kMaxLevels; ++l) {
    levels_.Labels[l] = sc.LevelStr[l];
    // Values are held as text in the current number format, so the grid shows and edits them as
    // the user writes numbers.
    levels_.Values[l] = S(Q(FormatG(sc.LevelVal[l], ctx_.fmt)));
    // Levels the problem keeps beyond the count, hidden by an earlier save.
    if (l > sc.Nlevels && !sc.LevelStr[l].empty()) filled_ = l;
  }
  showLevels();
}

void ScalesDialog::showLevels() {
  // setText on a grid item emits cellChanged; filling_ makes cellEdited ignore these writes.
  filling_ = true;
  for (int l = 1; l <= kMaxLevels; ++l) {
    const bool on = l <= levels_.Nlevels;
    for (int c : {kColLabel, kColValue}) {
      QTableWidgetItem* item = levelGrid->item(l - 1, c);
      // Hidden rows show empty text, but levels_ keeps their labels and values.
      item->setText(on ? Q(c == kColLabel ? levels_.Labels[l] : levels_.Values[l]) : QString());
      item->setFlags(on ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable
                        : Qt::ItemIsEnabled);
    }
  }
  filling_ = false;
}

void ScalesDialog::cellEdited(int row, int column) {
  // Edits in hidden rows are dropped. Grid rows count from 0 and levels from 1, so row 2 is level
  // 3.
  if (filling_ || row < 0 || row >= levels_.Nlevels) return;
  const std::string text = S(levelGrid->item(row, column)->text());
  if (column == kColLabel) levels_.Labels[row + 1] = text;
  if (column == kColValue) levels_.Values[row + 1] = text;
}

void ScalesDialog::levelCountChanged(int n) {
  n = std::clamp(n, 2, kMaxLevels);
  // Only levels never held get defaults. For example, with filled_ = 5, raising the count to 7
  // fills levels 6 and 7 as "nivel6"/"6" and "nivel7"/"7" and sets filled_ to 7; lowering to 3 and
  // raising to 6 later shows levels 4..6 as they were.
  for (int l = filled_ + 1; l <= n; ++l) {
    levels_.Labels[l] = "nivel" + std::to_string(l);
    levels_.Values[l] = std::to_string(l);
  }
  filled_ = std::max(filled_, n);
  levels_.Nlevels = n;
  showLevels();
}

void ScalesDialog::commitTexts() {
  // Name and unit are both sent on every call. The combo entry is then re-read from the store, so
  // it shows the name as the store holds it.
  const int id = id_;
  const std::string name = S(nameEdit->text()), unit = S(unitEdit->text());
  ctx_.apply(QStringLiteral("nombre de la escala"),
             [id, name](Store& st) { return SetScaleName(st, id, name); });
  ctx_.apply(QStringLiteral("unidad de la escala"),
             [id, unit](Store& st) { return SetScaleUnit(st, id, unit); });
  const QString shown = Q(ctx_.st.Scales[id].Name);
  if (scaleCombo->itemText(id - 1) != shown) scaleCombo->setItemText(id - 1, shown);
}

void ScalesDialog::orientationClicked() {
  const int id = id_;
  const bool min = minRadio->isChecked();
  ctx_.apply(QStringLiteral("orientación de la escala"),
             [id, min](Store& st) { return SetScaleMin(st, id, min); });
}

bool ScalesDialog::saveScale() {
  // The text fields are stored first, so they are kept even when the levels fail to parse.
  commitTexts();
  const Store& st = ctx_.st;
  // With no valid scale shown there are no levels to store, and true lets the dialog close or move
  // on.
  if (id_ < 1 || id_ > st.NScales) return true;
  // A cell still being typed in counts: leaving it commits it.
  levelGrid->setCurrentIndex(QModelIndex());
  TScale next;
  std::string error;
  // The held levels are parsed against the stored scale into next; on failure the message is
  // shown, nothing is applied and the caller keeps this scale shown.
  if (!ParseScaleLevels(levels_, st.Scales[id_], ctx_.fmt, next, error)) {
    Ui().ShowError(this, Q(error));
    return false;
  }
  bool follow = true;
  // Only when some evaluations sit on levels whose value changes is the user asked. Yes makes them
  // take the new values; No leaves them without a value.
  if (const int moved = CountMovedLevels(st, id_, next))
    follow = Ui().AskYesNo(
        this, QStringLiteral("%1 evaluaciones están en niveles de %2 cuyo valor cambia. ¿Toman "
                             "el nuevo valor? (No: quedan sin valor, n/a)")
                  .arg(moved)
                  .arg(Q(st.Scales[id_].Name)));
  const int id = id_;
  ctx_.apply(QStringLiteral("niveles de la escala"),
             [id, next, follow](Store& s) { return orv::SaveScale(s, id, next, follow); });
  return true;
}

void ScalesDialog::chooseShownScale(int index) {
  if (!saveScale()) {
    // activated has already moved the combo to the new entry, so on failure it is set back to the
    // scale still shown.
    dlg::SetEntry(scaleCombo, id_ - 1);
    return;
  }
  LoadData(index + 1);
}

void ScalesDialog::newScale() {
  // At kMaxScales nothing happens and no message is shown.
  if (ctx_.st.NScales >= kMaxScales) return;
  if (!saveScale()) return;
  // If the store refuses the new scale, the dialog stays on the current one, whose levels are
  // already saved.
  if (!ctx_.apply(QStringLiteral("nueva escala"), [](Store& st) { return AddScale(st); })) return;
  // The new scale is the last one, so its id is NScales.
  id_ = ctx_.st.NScales;
  fillScaleCombo();
  LoadData(id_);
}

void ScalesDialog::deleteScale() {
  // A standard scale or one in use is refused with a message; NotFound returns silently.
  switch (CanDeleteScale(ctx_.st, id_)) {
    case ScaleDeleteRefusal::Standard:
      Ui().ShowMessage(this, QStringLiteral(
                                 "Esta es una escala estandar de Orvanta. No puede ser eliminada."));
      return;
    case ScaleDeleteRefusal::InUse:
      Ui().ShowMessage(this, QStringLiteral("Esta escala está en uso. No puede ser eliminada."));
      return;
    case ScaleDeleteRefusal::NotFound:
      return;
    case ScaleDeleteRefusal::None:
      break;
  }
  const int id = id_;
  if (!ctx_.apply(QStringLiteral("eliminar escala"),
                  [id](Store& st) { return orv::DeleteScale(st, id); }))
    return;
  // id_ is clamped to the new count: deleting scale 5 of 5 shows scale 4, and deleting a lower
  // scale keeps the same number.
  id_ = std::min(id_, ctx_.st.NScales);
  fillScaleCombo();
  LoadData(id_);
}



}  // namespace orv
