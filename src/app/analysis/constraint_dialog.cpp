/*
 * Modal dialog over one constraint's texts, held by reference in k_. The caller's object must
 * outlive the dialog. Each field writes into k_ as it changes, so whatever was edited is already
 * in k_ whether the dialog is closed with "Cerrar" or with Escape.
 */
#include "analysis/constraint_dialog.h"
#include "views/qt_convert.h"
#include "analysis/analysis_texts.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orv {

ConstraintDialog::ConstraintDialog(ConstraintTexts& k, QWidget* parent)
    : QDialog(parent), k_(k) {
  setObjectName(QStringLiteral("TFConstraint"));
  setWindowTitle(txt::kConstraintCaption);
  setModal(true);

  nameEdit = new QLineEdit(Q(k.Name), this);
  nameEdit->setObjectName(QStringLiteral("EdName"));
  shortNameEdit = new QLineEdit(Q(k.Short), this);
  shortNameEdit->setObjectName(QStringLiteral("EdShort"));
  descriptionEdit = new QPlainTextEdit(Q(k.Desc), this);
  descriptionEdit->setObjectName(QStringLiteral("MemDesc"));
  activeCheck = new QCheckBox(QStringLiteral("Activo"), this);
  activeCheck->setObjectName(QStringLiteral("CBActive"));
  activeCheck->setChecked(k.Active);
  auto* close = new QPushButton(QStringLiteral("Cerrar"), this);
  close->setObjectName(QStringLiteral("BtClose"));
  close->setDefault(true);

  // textEdited fires only for a person's typing, so filling the field in the constructor writes
  // nothing back.
  connect(nameEdit, &QLineEdit::textEdited, this, [this](const QString& t) {
    k_.Name = t.toStdString();
  });
  connect(shortNameEdit, &QLineEdit::textEdited, this, [this](const QString& t) {
    k_.Short = t.toStdString();
  });
  // QPlainTextEdit has no signal for user edits only, so every change of the text is copied whole.
  connect(descriptionEdit, &QPlainTextEdit::textChanged, this, [this] {
    k_.Desc = descriptionEdit->toPlainText().toStdString();
  });
  // The connection is made after the initial setChecked, so that setting is not written back.
  connect(activeCheck, &QCheckBox::toggled, this, [this](bool on) {
    k_.Active = on;
  });
  connect(close, &QPushButton::clicked, this, &QDialog::accept);

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Nombre"), nameEdit);
  form->addRow(QStringLiteral("Nombre corto"), shortNameEdit);
  form->addRow(QStringLiteral("Descripción"), descriptionEdit);
  // An empty label puts the check box under the fields, with no caption of its own.
  form->addRow(QString(), activeCheck);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(close);
  auto* box = new QVBoxLayout(this);
  box->addLayout(form);
  box->addLayout(buttons);
  resize(360, 260);
}

}  // namespace orv
