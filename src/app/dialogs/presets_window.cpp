/*
 * Builds the weight-presets tool window and the small dialog that renames a preset. The
 * constructor makes a row of two buttons per preset, and each button's lambda captures the
 * preset's 1-based number k. Refresh reads names and the shown tab from the store held by
 * reference. Both actions capture the current scenario and hand a change function to apply_, so
 * the store changes only through that callback. updatePreset runs the name dialog first and
 * applies only when it is accepted.
 */
#include "dialogs/presets_window.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "model/weighing.h"
#include "shell/ui_seam.h"

namespace orv {

PresetNameDialog::PresetNameDialog(const QString& name, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TFDialPreset"));
  setWindowTitle(QStringLiteral("Actualizar Preset"));
  nameEdit = new QLineEdit(name, this);
  nameEdit->setObjectName(QStringLiteral("EdName"));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* box = new QVBoxLayout(this);
  box->addWidget(nameEdit);
  box->addWidget(buttons);
}

PresetsWindow::PresetsWindow(const Store& st, ApplyChange apply, QWidget* parent)
    : QWidget(parent, Qt::Tool), st_(st), apply_(std::move(apply)) {
  setObjectName(QStringLiteral("TFPresets"));
  setWindowTitle(QStringLiteral("Preselección de pesos"));
  auto* grid = new QGridLayout(this);
  // Presets are numbered from 1 but the arrays are 0-based, so k - 1 gives both the grid row and
  // the slot: preset 1 sits in row 0 and presetButtons[0].
  for (int k = 1; k <= kNumPresets; ++k) {
    auto* use = new QPushButton(this);
    use->setObjectName(QStringLiteral("BtnPreset%1").arg(k));
    auto* update = new QPushButton(QStringLiteral("Actualizar"), this);
    update->setObjectName(QStringLiteral("BtnUpdate%1").arg(k));
    connect(use, &QPushButton::clicked, this, [this, k] { applyPreset(k); });
    connect(update, &QPushButton::clicked, this, [this, k] { updatePreset(k); });
    grid->addWidget(use, k - 1, 0);
    grid->addWidget(update, k - 1, 1);
    presetButtons[k - 1] = use;
    updateButtons[k - 1] = update;
  }
  grid->setColumnStretch(0, 1);
  resize(260, 190);
  // The preset buttons are created without text, so this first Refresh gives them their names and
  // enabled state.
  Refresh();
}

void PresetsWindow::Refresh() {
  // Both columns are enabled only when the shown tab is a scenario tab 1..Ns; tab 0 and any tab
  // above Ns disable them. Presets is indexed by k itself, so it holds slots 1..kNumPresets.
  const bool scenario = CurrentTab() >= 1 && CurrentTab() <= st_.Ns;
  for (int k = 1; k <= kNumPresets; ++k) {
    presetButtons[k - 1]->setText(QString::fromStdString(st_.Presets[k].Name));
    presetButtons[k - 1]->setEnabled(scenario);
    updateButtons[k - 1]->setEnabled(scenario);
  }
}

void PresetsWindow::applyPreset(int k) {
  // The scenario is read at the click and captured by value, so the change targets the scenario
  // shown when the button was pressed.
  const int t = CurrentScenario(st_);
  apply_(QStringLiteral("preselección de pesos"),
         [k, t](Store& st) { return ApplyPreset(st, k, t); });
}

void PresetsWindow::updatePreset(int k) {
  // The dialog starts from the preset's current name; Cancel returns before anything is applied.
  PresetNameDialog dlg(QString::fromStdString(st_.Presets[k].Name), this);
  if (Ui().Exec(dlg) != QDialog::Accepted) return;
  const int t = CurrentScenario(st_);
  // The name is copied out of the dialog before apply_, and the lambda holds its own copy.
  const std::string name = dlg.nameEdit->text().toStdString();
  apply_(QStringLiteral("actualizar preset"),
         [k, t, name](Store& st) { return UpdatePreset(st, k, t, name); });
  // Refresh runs after the change so the preset's button shows the name now in the store.
  Refresh();
}

}  // namespace orv
