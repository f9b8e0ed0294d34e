/*
 * Shows a modal notice: an information icon top-left, a word-wrapped text beside it and a single
 * close button on the right that accepts the dialog. The close button is the default, so Enter
 * dismisses the notice.
 */
#include "shell/not_available_dialog.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/texts.h"

namespace orv {

NotAvailableDialog::NotAvailableDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TFAvailLater"));
  setObjectName(QStringLiteral("FAvailLater"));
  setWindowTitle(txt::kNotAvailable);
  setModal(true);
  auto* picture = new QLabel(this);
  picture->setObjectName(QStringLiteral("Picture"));
  // The icon comes from the resource file, rendered at 48×48.
  picture->setPixmap(QIcon(QStringLiteral(":/icons/dialog-information.svg")).pixmap(48, 48));
  auto* text = new QLabel(txt::kAvailLater, this);
  text->setObjectName(QStringLiteral("Text"));
  text->setWordWrap(true);
  auto* close = new QPushButton(txt::kClose, this);
  close->setObjectName(QStringLiteral("BtnClose"));
  close->setDefault(true);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);

  auto* row = new QHBoxLayout;
  row->addWidget(picture, 0, Qt::AlignTop);
  // Stretch factor 1 gives the text all extra width, so it wraps within the row rather than
  // widening it.
  row->addWidget(text, 1);
  auto* buttons = new QHBoxLayout;
  // The stretch pushes the button to the right edge.
  buttons->addStretch();
  buttons->addWidget(close);
  auto* box = new QVBoxLayout(this);
  box->addLayout(row);
  box->addLayout(buttons);
  setMinimumWidth(360);
}

}  // namespace orv
