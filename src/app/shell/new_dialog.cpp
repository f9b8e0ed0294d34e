/*
 * Asks for the number of alternatives, criteria and scenarios of a new problem, one spin box each,
 * laid out in a form with OK and Cancelar. Each box is bounded by its own limit, and the three
 * sizes start at the smallest problem. accept first takes any text still in the boxes, then keeps
 * the dialog open with a message while NewProblemSizeOk rejects the sizes taken together.
 */
#include "shell/new_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>

#include "model/store.h"
#include "shell/ui_seam.h"

namespace orv {

namespace {
// Builds a right-aligned spin box over [lo, hi], owned by parent; group separators are off so the
// text is a bare number.
QSpinBox* Box(int lo, int hi, QWidget* parent) {
  auto* b = new QSpinBox(parent);
  b->setRange(lo, hi);
  b->setAlignment(Qt::AlignRight);
  b->setGroupSeparatorShown(false);
  return b;
}
}  // namespace

TFNew::TFNew(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Crear un nuevo problema"));
  // Each box's range is its own limit, so only the combined size is left for accept to check.
  EdActions = Box(kMinActions, kMaxActions, this);
  EdCriteria = Box(1, kMaxCriteria, this);
  EdScenarios = Box(1, kMaxScenarios, this);
  auto* form = new QFormLayout(this);
  form->addRow(QStringLiteral("Número de alternativas:"), EdActions);
  form->addRow(QStringLiteral("Número de criterios:"), EdCriteria);
  form->addRow(QStringLiteral("Número de escenarios"), EdScenarios);
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  buttons->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &TFNew::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &TFNew::reject);
  form->addRow(buttons);
  // Must come after the boxes exist, since it sets their values.
  SetSizes(kMinActions, 1, 1);
  // Wide enough for the caption to be read, with room for the frame's buttons.
  setMinimumWidth(fontMetrics().horizontalAdvance(windowTitle()) + 160);
}

int TFNew::Actions() const { return EdActions->value(); }
int TFNew::Criteria() const { return EdCriteria->value(); }
int TFNew::Scenarios() const { return EdScenarios->value(); }

// QSpinBox clamps to each range: SetSizes(5, 0, 3) shows 1 criterion.
void TFNew::SetSizes(int na, int nc, int ns) {
  EdActions->setValue(na);
  EdCriteria->setValue(nc);
  EdScenarios->setValue(ns);
}

void TFNew::accept() {
  // Text still being typed counts too.
  EdActions->interpretText();
  EdCriteria->interpretText();
  EdScenarios->interpretText();
  // On refusal the message names kMaxProblemCells, and returning here leaves the dialog open with
  // the values as typed.
  if (!NewProblemSizeOk(Actions(), Criteria(), Scenarios())) {
    Ui().ShowMessage(this, QStringLiteral("El problema es demasiado grande: alternativas × "
                                          "criterios × escenarios no puede pasar de %1.")
                               .arg(kMaxProblemCells));
    return;
  }
  QDialog::accept();
}

}  // namespace orv
