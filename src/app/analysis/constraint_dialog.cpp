#include "analysis/constraint_dialog.h"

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
  setWindowTitle(QStringLiteral("Restricción"));
  setModal(true);

  EdName = new QLineEdit(QString::fromStdString(k.Name), this);
  EdName->setObjectName(QStringLiteral("EdName"));
  EdShort = new QLineEdit(QString::fromStdString(k.Short), this);
  EdShort->setObjectName(QStringLiteral("EdShort"));
  MemDesc = new QPlainTextEdit(QString::fromStdString(k.Desc), this);
  MemDesc->setObjectName(QStringLiteral("MemDesc"));
  CBActive = new QCheckBox(QStringLiteral("Activo"), this);
  CBActive->setObjectName(QStringLiteral("CBActive"));
  CBActive->setChecked(k.Active);
  auto* close = new QPushButton(QStringLiteral("Cerrar"), this);
  close->setObjectName(QStringLiteral("BtClose"));
  close->setDefault(true);

  connect(EdName, &QLineEdit::textEdited, this, [this](const QString& t) {
    k_.Name = t.toStdString();
  });
  connect(EdShort, &QLineEdit::textEdited, this, [this](const QString& t) {
    k_.Short = t.toStdString();
  });
  connect(MemDesc, &QPlainTextEdit::textChanged, this, [this] {
    k_.Desc = MemDesc->toPlainText().toStdString();
  });
  connect(CBActive, &QCheckBox::toggled, this, [this](bool on) {
    k_.Active = on;
  });
  connect(close, &QPushButton::clicked, this, &QDialog::accept);

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Nombre"), EdName);
  form->addRow(QStringLiteral("Nombre corto"), EdShort);
  form->addRow(QStringLiteral("Descripción"), MemDesc);
  form->addRow(QString(), CBActive);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(close);
  auto* box = new QVBoxLayout(this);
  box->addLayout(form);
  box->addLayout(buttons);
  resize(360, 260);
}

}  // namespace orv
