// "Problema Info": the description, author and the four words the problem
// uses for its items, with the dates it was created and last changed.
#pragma once

#include <QDialog>

#include "model/store.h"

class QLineEdit;
class QPlainTextEdit;

namespace orv {

// A date of the model (days since 1899-12-30) as the system's short date,
// " - ", its short time, in local time.
QString ShownDateTime(double days);

class InfoDialog : public QDialog {
  Q_OBJECT
 public:
  explicit InfoDialog(const TInfPro& info, QWidget* parent = nullptr);
  // The six texts as typed; the dates as given.
  TInfPro Info() const;

  QPlainTextEdit* descriptionEdit;  // MemoDesc
  QLineEdit* authorEdit;            // EdAuthor
  QLineEdit* actionEdit;            // EdAction
  QLineEdit* actionsEdit;           // EdActions
  QLineEdit* criterionEdit;         // EdCriterion
  QLineEdit* criteriaEdit;          // EdCriteria
  QLineEdit* createdEdit;           // EdCreated
  QLineEdit* savedEdit;             // EdSaved

 private:
  TInfPro info_;
};

}  // namespace orv
