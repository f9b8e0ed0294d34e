/*
 * Asks for the sizes of a new problem in three spin boxes that take any typed number up to
 * kTypedMax, so every limit is enforced when OK is pressed. accept commits pending text, then
 * checks each size against its own limit in the order alternativas, criterios, escenarios, and
 * reports only the first one exceeded. Once each size passes, NewProblemSizeOk judges them
 * together; only when both checks pass does the dialog close as accepted. Actions, Criteria and
 * Scenarios read the boxes directly.
 */
#include "shell/new_problem_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>

#include "model/store.h"
#include "shell/ui_seam.h"

namespace orv {

namespace {
// The upper bound of every box; values up to it are kept as typed and compared with the real
// limits in accept.
constexpr int kTypedMax = 999999;
QSpinBox* Box(int lo, int hi, QWidget* parent) {
  auto* b = new QSpinBox(parent);
  b->setRange(lo, hi);
  b->setAlignment(Qt::AlignRight);
  b->setGroupSeparatorShown(false);
  return b;
}
}  // namespace

NewProblemDialog::NewProblemDialog(QWidget* parent) : QDialog(parent) {
  // The object name is what findChild and style sheet selectors match on.
  setObjectName(QStringLiteral("TFNew"));
  setWindowTitle(QStringLiteral("Crear un nuevo problema"));
  // The boxes take any number that can be typed: a box bounded by its limit
  // would swallow the keystroke that passes it ("12" scenarios become 1).
  // OK names the limit.
  actionsSpin = Box(kMinActions, kTypedMax, this);
  criteriaSpin = Box(1, kTypedMax, this);
  scenariosSpin = Box(1, kTypedMax, this);
  auto* form = new QFormLayout(this);
  form->addRow(QStringLiteral("Número de alternativas:"), actionsSpin);
  form->addRow(QStringLiteral("Número de criterios:"), criteriaSpin);
  form->addRow(QStringLiteral("Número de escenarios"), scenariosSpin);
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  buttons->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &NewProblemDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &NewProblemDialog::reject);
  form->addRow(buttons);
  // Starts at the smallest problem; needs the boxes made above.
  SetSizes(kMinActions, 1, 1);
  // Wide enough for the caption to be read, with room for the frame's buttons.
  setMinimumWidth(fontMetrics().horizontalAdvance(windowTitle()) + 160);
}

int NewProblemDialog::Actions() const { return actionsSpin->value(); }
int NewProblemDialog::Criteria() const { return criteriaSpin->value(); }
int NewProblemDialog::Scenarios() const { return scenariosSpin->value(); }

// Values are clamped to [lower bound, kTypedMax], so a size over its real limit can be set here
// and is refused only at OK.
void NewProblemDialog::SetSizes(int na, int nc, int ns) {
  actionsSpin->setValue(na);
  criteriaSpin->setValue(nc);
  scenariosSpin->setValue(ns);
}

void NewProblemDialog::accept() {
  // Text still being typed counts too.
  actionsSpin->interpretText();
  criteriaSpin->interpretText();
  scenariosSpin->interpretText();
  // One row per size: its value, its limit and the word put into the message. If both alternatives
  // and scenarios are over their limits, only the alternativas message appears.
  const struct {
    int value, max;
    const char* what;
  } limits[] = {{Actions(), kMaxActions, "alternativas"},
                {Criteria(), kMaxCriteria, "criterios"},
                {Scenarios(), kMaxScenarios, "escenarios"}};
  // Only upper limits are checked; the box ranges already keep each value at or above its minimum.
  for (const auto& l : limits)
    if (l.value > l.max) {
      Ui().ShowMessage(this, QStringLiteral("El número de %1 no puede pasar de %2.")
                                 .arg(QString::fromUtf8(l.what))
                                 .arg(l.max));
      return;
    }
  // Every size can be within its own limit while their product is not, so this check follows the
  // per-size ones.
  if (!NewProblemSizeOk(Actions(), Criteria(), Scenarios())) {
    Ui().ShowMessage(this, QStringLiteral("El problema es demasiado grande: alternativas × "
                                          "criterios × escenarios no puede pasar de %1.")
                               .arg(kMaxProblemCells));
    return;
  }
  QDialog::accept();
}

}  // namespace orv
