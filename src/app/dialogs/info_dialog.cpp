/*
 * Formats model dates for display and edits a problem's descriptive texts. The constructor fills
 * one editor per text and two disabled date boxes from a TInfPro copy. Info returns that copy with
 * the six texts replaced by what was typed.
 */
#include "dialogs/info_dialog.h"

#include <QDateTime>
#include <QFormLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <cmath>

#include "dialogs/dialog_support.h"

namespace orv {

// The day count becomes milliseconds since the Unix epoch, rounded to the nearest millisecond, and
// fromMSecsSinceEpoch yields local time. Example: 25570.5 gives 1.5 × 86,400,000 = 129,600,000 ms,
// one and a half days after the epoch.
QString ShownDateTime(double days) {
  // Day 25569 is 1970-01-01.
  const QDateTime t =
      QDateTime::fromMSecsSinceEpoch(std::llround((days - 25569.0) * 86400000.0));
  // The program speaks Spanish whatever the system's language: "14 dic 2026".
  const QLocale es(QLocale::Spanish, QLocale::Spain);
  // Date and time are formatted separately and joined by " - ". The time is 24-hour with minutes.
  return es.toString(t.date(), QStringLiteral("d MMM yyyy")) + QStringLiteral(" - ") +
         t.time().toString(QStringLiteral("HH:mm"));
}

namespace {

QLineEdit* Line(const std::string& text, const char* name, QWidget* parent) {
  auto* e = new QLineEdit(Q(text), parent);
  e->setObjectName(QLatin1String(name));
  return e;
}

// Read-only and disabled, so the dates cannot be typed over; Info() passes them through from
// info_.
QLineEdit* DateBox(double days, const char* name, QWidget* parent) {
  auto* e = new QLineEdit(ShownDateTime(days), parent);
  e->setObjectName(QLatin1String(name));
  e->setReadOnly(true);
  e->setEnabled(false);
  return e;
}

}  // namespace

InfoDialog::InfoDialog(const TInfPro& info, QWidget* parent) : QDialog(parent), info_(info) {
  setObjectName(QStringLiteral("TFInfo"));
  setWindowTitle(QStringLiteral("Problema Info"));
  descriptionEdit = new QPlainTextEdit(Q(info.Desc), this);
  descriptionEdit->setObjectName(QStringLiteral("MemoDesc"));
  descriptionEdit->setToolTip(QStringLiteral("Descripción del problema"));
  authorEdit = Line(info.Author, "EdAuthor", this);
  actionEdit = Line(info.ActionSt, "EdAction", this);
  actionsEdit = Line(info.ActionsSt, "EdActions", this);
  criterionEdit = Line(info.CriterionSt, "EdCriterion", this);
  criteriaEdit = Line(info.CriteriaSt, "EdCriteria", this);
  createdEdit = DateBox(info.DateCreated, "EdCreated", this);
  savedEdit = DateBox(info.DateSaved, "EdSaved", this);
  auto* form = new QFormLayout(this);
  form->addRow(QStringLiteral("Descripción:"), descriptionEdit);
  form->addRow(QStringLiteral("Autor:"), authorEdit);
  form->addRow(QStringLiteral("Alternativa:"), actionEdit);
  form->addRow(QStringLiteral("Alternativas:"), actionsEdit);
  form->addRow(QStringLiteral("Criterio:"), criterionEdit);
  form->addRow(QStringLiteral("Criterios:"), criteriaEdit);
  form->addRow(QStringLiteral("Creado:"), createdEdit);
  form->addRow(QStringLiteral("Modificado:"), savedEdit);
  form->addRow(dlg::OkCancelButtons(this, QStringLiteral("Ok")));
  setMinimumWidth(420);
}

TInfPro InfoDialog::Info() const {
  // Starting from the stored copy keeps every field without an editor, the dates among them, as
  // given.
  TInfPro i = info_;
  i.Desc = S(descriptionEdit->toPlainText());
  i.Author = S(authorEdit->text());
  i.ActionSt = S(actionEdit->text());
  i.ActionsSt = S(actionsEdit->text());
  i.CriterionSt = S(criterionEdit->text());
  i.CriteriaSt = S(criteriaEdit->text());
  return i;
}

}  // namespace orv
