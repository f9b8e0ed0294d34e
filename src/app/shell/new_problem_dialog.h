// "Crear un nuevo problema": the size of a new problem. OK is refused (with
// the reason) while the sizes break the problem size rule.
#pragma once

#include <QDialog>

class QSpinBox;

namespace orv {

class NewProblemDialog : public QDialog {
  Q_OBJECT
 public:
  explicit NewProblemDialog(QWidget* parent = nullptr);

  int Actions() const;
  int Criteria() const;
  int Scenarios() const;
  void SetSizes(int na, int nc, int ns);

  QSpinBox* actionsSpin;
  QSpinBox* criteriaSpin;
  QSpinBox* scenariosSpin;

 public slots:
  void accept() override;
};

}  // namespace orv
