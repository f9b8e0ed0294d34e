/*
 * Every close, whether by accept or reject, first calls storePending, which may keep the dialog
 * open. Boxes marked by commitOnLeave store their text through commitTexts when they lose the
 * focus.
 */
#include "dialogs/property_dialog.h"

#include <QEvent>

namespace orv {

PropertyDialog::PropertyDialog(const DialogContext& ctx, const char* objectName,
                               const QString& caption, QWidget* parent)
    : QDialog(parent), ctx_(ctx) {
  setObjectName(QString::fromLatin1(objectName));
  setWindowTitle(caption);
}

void PropertyDialog::accept() {
  if (storePending()) QDialog::accept();
}

void PropertyDialog::reject() {
  if (storePending()) QDialog::reject();
}

void PropertyDialog::commitOnLeave(QWidget* box) {
  box->setProperty("orvCommitOnLeave", true);
  box->installEventFilter(this);
}

bool PropertyDialog::eventFilter(QObject* watched, QEvent* event) {
  // The event is still passed on to QDialog, so the box gets its normal focus handling as well.
  if (event->type() == QEvent::FocusOut && watched->property("orvCommitOnLeave").toBool())
    commitTexts();
  return QDialog::eventFilter(watched, event);
}

}  // namespace orv
