// The "No disponible" notice of the commands that are still to come.
#pragma once

#include <QDialog>

namespace orv {

class TFAvailLater : public QDialog {
  Q_OBJECT
 public:
  explicit TFAvailLater(QWidget* parent = nullptr);
};

}  // namespace orv
