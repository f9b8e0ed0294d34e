// The "No disponible" notice of the commands that are still to come.
#pragma once

#include <QDialog>

namespace orv {

class NotAvailableDialog : public QDialog {
  Q_OBJECT
 public:
  explicit NotAvailableDialog(QWidget* parent = nullptr);
};

}  // namespace orv
