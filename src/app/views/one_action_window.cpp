/*
 * Builds the per-action window: the picture area over a panel with the action combo box and the
 * Phi check box, keeping the chosen action as a 1-based position among the active actions. Refresh
 * refills the list only when the names differ, then reapplies the position. chooseAction turns a
 * 0-based combo index into that position.
 */
#include "views/one_action_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QVBoxLayout>

#include "views/qt_convert.h"

namespace orv {

OneActionWindow::OneActionWindow(const Store& st, QWidget* mainWindow, const QString& caption,
                                 int slot, int clientWidth, int clientHeight,
                                 const QString& phiCaption)
    : PictureWindow(st, mainWindow, caption, clientWidth, clientHeight), slot_(slot) {
  // Neither has short names for the whole picture nor "Localizar".
  popupMenu->removeAction(shortNamesAction);
  popupMenu->removeAction(locateMenu->menuAction());

  auto* panel = new QWidget(this);
  panel->setPalette(QApplication::palette());
  panel->setAutoFillBackground(true);
  panelLayout = new QHBoxLayout(panel);
  panelLayout->setContentsMargins(6, 4, 6, 4);
  actionsCombo = new QComboBox(panel);
  actionsCombo->setObjectName(QStringLiteral("CBActions"));
  actionsCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  actionsCombo->setMinimumContentsLength(16);
  phiCheck = new QCheckBox(phiCaption, panel);
  phiCheck->setObjectName(QStringLiteral("CBPhi"));
  panelLayout->addWidget(actionsCombo);
  panelLayout->addWidget(phiCheck);
  panelLayout->addStretch();
  // activated is emitted only for a choice made by the user, not for setCurrentIndex from code.
  connect(actionsCombo, &QComboBox::activated, this, &OneActionWindow::chooseAction);
  connect(phiCheck, &QCheckBox::clicked, paintBox, qOverload<>(&QWidget::update));

  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(0);
  box->addWidget(paintBox, 1);
  box->addWidget(panel);
  Refresh();
}

void OneActionWindow::Refresh() {
  const std::vector<int>& acts = St().ActiveActs;
  // iSel is 1-based, so the combo index below is iSel - 1.
  chosen_ = ChooseByPosition(acts, chosen_.iSel);
  QStringList names;
  names.reserve(static_cast<qsizetype>(acts.size()));
  for (int a : acts) names << Q(St().Actions[static_cast<std::size_t>(a)].Name);
  {
    // Blocks the combo's signals while it is cleared, refilled and repositioned, so these
    // code-driven changes emit nothing.
    QSignalBlocker quiet(actionsCombo);
    // A change that leaves every name as it was costs no refill.
    if (names != names_) {
      actionsCombo->clear();
      actionsCombo->addItems(names);
      names_ = std::move(names);
    }
    actionsCombo->setCurrentIndex(chosen_.iSel - 1);
  }
  // Nothing to choose: the picture shows its frame and scales only.
  actionsCombo->setEnabled(chosen_.iAct != 0 && St().NDims > 0);
  paintBox->update();
}

void OneActionWindow::chooseAction(int index) {
  // Ignores indices outside the list, such as -1 from an empty combo.
  if (index < 0 || index >= actionsCombo->count()) return;
  // ChooseByPosition takes the 1-based position, hence index + 1.
  chosen_ = ChooseByPosition(St().ActiveActs, index + 1);
  // Brings the combo in line when this is called from code rather than by the combo.
  if (actionsCombo->currentIndex() != index) actionsCombo->setCurrentIndex(index);
  paintBox->update();
}

}  // namespace orv
