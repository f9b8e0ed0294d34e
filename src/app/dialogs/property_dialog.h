// The base of the property dialogs: what the user typed is kept however the
// dialog closes ("Cerrar", Escape, the frame's button), and a long text box
// stores when the user leaves it, so each edit is one undo step.
#pragma once

#include <QDialog>

#include "dialogs/dialog_support.h"

namespace orv {

class PropertyDialog : public QDialog {
  Q_OBJECT
 public:
  PropertyDialog(const DialogContext& ctx, const char* objectName, const QString& caption,
                 QWidget* parent);

 public slots:
  void accept() override;
  void reject() override;

 protected:
  // Stores the text boxes that differ from the store.
  virtual void commitTexts() = 0;
  // Stores everything pending before closing; false keeps the dialog open
  // on the entry to mend (the message has been shown).
  virtual bool storePending() {
    commitTexts();
    return true;
  }
  // box stores its text when it loses the focus.
  void commitOnLeave(QWidget* box);
  bool eventFilter(QObject* watched, QEvent* event) override;

  DialogContext ctx_;
};

}  // namespace orv
