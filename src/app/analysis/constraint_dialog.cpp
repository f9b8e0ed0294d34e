#include "analysis/constraint_dialog.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orv {

ConstraintDialog::ConstraintDialog(TConstraint& k, std::function<void()> changed, QWidget* parent)
    : QDialog(parent), k_(k), changed_(std::move(changed)) {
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

  // Each change goes into the record at once, as the user makes it.
  auto after = [this] {
    if (changed_) changed_();
  };
  connect(EdName, &QLineEdit::textEdited, this, [this, after](const QString& t) {
    k_.Name = t.toStdString();
    after();
  });
  connect(EdShort, &QLineEdit::textEdited, this, [this, after](const QString& t) {
    k_.Short = t.toStdString();
    after();
  });
  connect(MemDesc, &QPlainTextEdit::textChanged, this, [this, after] {
    k_.Desc = MemDesc->toPlainText().toStdString();
    after();
  });
  connect(CBActive, &QCheckBox::toggled, this, [this, after](bool on) {
    k_.Active = on;
    after();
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
