/*
 * Implements the layouts tool window and the small dialog that names a layout. LayoutsWindow holds
 * the caller's layout array by reference and shows one load button and one update button per
 * entry. Loading, storing, resetting and closing windows are left to the Hooks. Updating first
 * asks for a name through LayoutNameDialog and writes it into the array before the store hook
 * runs.
 */
#include "dialogs/layouts_window.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

#include "shell/ui_seam.h"
#include "dialogs/dialog_support.h"

namespace orv {

LayoutNameDialog::LayoutNameDialog(const QString& name, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TFDLayout"));
  setWindowTitle(QStringLiteral("Actualizar Layout"));
  nameEdit = new QLineEdit(name, this);
  nameEdit->setObjectName(QStringLiteral("EdName"));
  auto* form = new QFormLayout(this);
  form->addRow(QStringLiteral("Nombre:"), nameEdit);
  form->addRow(dlg::OkCancelButtons(this, QStringLiteral("Actualizar")));
  setMinimumWidth(280);
}

QString LayoutNameDialog::Name() const { return nameEdit->text(); }

void LayoutNameDialog::accept() {
  const std::string name = S(Name());
  // A refused name keeps the dialog open: the message is shown and QDialog::accept is never
  // reached.
  if (!LocaleTextValid(name)) {
    Ui().ShowMessage(this, QStringLiteral("Nombre: escriba un nombre, sin tabuladores ni "
                                          "caracteres de control."));
    return;
  }
  QDialog::accept();
}

// Qt::Tool makes this a tool window owned by the main window. Every hook is called without a
// check, so all four must be set, since calling an empty std::function throws
// std::bad_function_call.
LayoutsWindow::LayoutsWindow(std::array<TLayoutInfo, kNumLayouts>& layouts, Hooks hooks,
                             QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Tool), layouts_(layouts), hooks_(std::move(hooks)) {
  setObjectName(QStringLiteral("TFLayouts"));
  setWindowTitle(QStringLiteral("Layouts"));
  auto* grid = new QGridLayout(this);
  grid->setColumnMinimumWidth(0, 198);
  // Row n holds layout n's load and update buttons. n is captured by value so each lambda keeps
  // its own index; object names count from 1.
  for (int n = 0; n < kNumLayouts; ++n) {
    layoutButtons[n] = new QPushButton(this);
    layoutButtons[n]->setObjectName(QStringLiteral("BtLayout%1").arg(n + 1));
    updateButtons[n] = new QPushButton(QStringLiteral("Actualizar"), this);
    updateButtons[n]->setObjectName(QStringLiteral("BtUpdate%1").arg(n + 1));
    grid->addWidget(layoutButtons[n], n, 0);
    grid->addWidget(updateButtons[n], n, 1);
    connect(layoutButtons[n], &QPushButton::clicked, this, [this, n] { loadLayout(n); });
    connect(updateButtons[n], &QPushButton::clicked, this, [this, n] { updateLayout(n); });
  }
  resetButton = new QPushButton(QStringLiteral("Reset layout"), this);
  resetButton->setObjectName(QStringLiteral("BtReset"));
  closeAllButton = new QPushButton(QStringLiteral("Cerrar todas las ventanas"), this);
  closeAllButton->setObjectName(QStringLiteral("BtCloseAll"));
  grid->addWidget(resetButton, kNumLayouts, 0, 1, 2);
  grid->addWidget(closeAllButton, kNumLayouts + 1, 0, 1, 2);
  connect(resetButton, &QPushButton::clicked, this, [this] { hooks_.reset(); });
  connect(closeAllButton, &QPushButton::clicked, this, [this] { hooks_.closeAll(); });
  refill();
}

void LayoutsWindow::refill() {
  for (int n = 0; n < kNumLayouts; ++n) layoutButtons[n]->setText(Q(layouts_[n].Name));
}

void LayoutsWindow::loadLayout(int n) { hooks_.load(n); }

void LayoutsWindow::updateLayout(int n) {
  // Cancelling leaves the name and the layout as they were. On acceptance the name goes into the
  // caller's array and onto the button before hooks_.store(n), so the store hook sees the new
  // name.
  LayoutNameDialog dlg(Q(layouts_[n].Name), this);
  if (Ui().Exec(dlg) != QDialog::Accepted) return;
  layouts_[n].Name = S(dlg.Name());
  layoutButtons[n]->setText(dlg.Name());
  hooks_.store(n);
}

}  // namespace orv
