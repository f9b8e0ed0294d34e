// What the assistants' pages share: a page with its bold title, and the move
// to another page with "< Precedente" and "Siguiente >" following it.
#pragma once

#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace orv::dlg {

// A new last page of pages, titled; its layout for the page's widgets.
inline QVBoxLayout* AddWizardPage(QStackedWidget* pages, const QString& title) {
  auto* w = new QWidget(pages);
  auto* box = new QVBoxLayout(w);
  auto* label = new QLabel(title, w);
  QFont f = label->font();
  f.setBold(true);
  label->setFont(f);
  box->addWidget(label);
  pages->addWidget(w);
  return box;
}

// Shows page (ignored outside the pages); false when ignored.
inline bool ShowWizardPage(QStackedWidget* pages, QPushButton* previous, QPushButton* next,
                           int page) {
  if (page < 0 || page >= pages->count()) return false;
  pages->setCurrentIndex(page);
  previous->setEnabled(page > 0);
  next->setEnabled(page + 1 < pages->count());
  return true;
}

}  // namespace orv::dlg
