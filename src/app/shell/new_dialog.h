// "Crear un nuevo problema": the size of a new problem. OK is refused (with
// the reason) while the sizes break the problem size rule.
#pragma once

#include <QDialog>

class QSpinBox;

namespace orv {

class TFNew : public QDialog {
  Q_OBJECT
 public:
  explicit TFNew(QWidget* parent = nullptr);

  int Actions() const;
  int Criteria() const;
  int Scenarios() const;
  void SetSizes(int na, int nc, int ns);

  QSpinBox* EdActions;
  QSpinBox* EdCriteria;
  QSpinBox* EdScenarios;

 public slots:
  void accept() override;
};

}  // namespace orv
