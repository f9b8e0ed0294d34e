/*
 * Builds the wizard as one tab per page from a fixed table of titles, text lines and button
 * captions, and moves between tabs in clamped steps. Each caption decides what its button does
 * when the pages are built: "Siguiente >" and "< Precedente" step the tab, "Aplicar" accepts, and
 * any other caption rejects. A forward step from the first page first runs the caller's callback
 * and then moves on.
 */
#include "dialogs/wizard_dialog.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace orv {

namespace {

// Buttons are wired by comparing their captions with these constants, so a page's button list must
// use them for its button to step or accept.
const QString kNext = QStringLiteral("Siguiente >");
const QString kBack = QStringLiteral("< Precedente");
const QString kCancel = QStringLiteral("Cancelar");
const QString kApply = QStringLiteral("Aplicar");
const QString kWorkInProgress = QStringLiteral("Trabajo en curso... ;-)");

// One tab: its title, its read-only text lines (an empty entry becomes a blank line once the lines
// are joined with newlines) and its button captions from left to right.
struct Page {
  QString title;
  QStringList lines;
  QStringList buttons;
};

// Five pages in tab order; only the first lacks a back button and only the last has the accepting
// one, so no button ever needs enabling or disabling.
QList<Page> Pages() {
  return {
      {QStringLiteral("Empesar"),
       {QStringLiteral("¡Bienvenidos!"), {},
        QStringLiteral("My name is Ambrel and I am here to assist you in setting up your problem in the "),
        QStringLiteral("mejor posible camino. Estoy contento de compartir mi experiencia contigo."), {},
        QStringLiteral("We are going to proceed step by step."), {},
        QStringLiteral("Primero, capture información general acerca de su decisión o evaluación"),
        QStringLiteral("problem. That step is optional and you don't have to fill all the fields."), {},
        QStringLiteral("Puede capturar una descripción general del problema, identificar al autor"),
        QStringLiteral("and to set specific names for actions and criteria."), {},
        QStringLiteral("Oprimir \"%1\" para iniciar o \"%2\" para salir.").arg(kNext, kCancel)},
       {kCancel, kNext}},
      {QStringLiteral("Escenarios"),
       {QStringLiteral("Orvanta admite escenarios múltiples para un problema de decisión determinada."), {},
        QStringLiteral("The scenarios share in common the lists of actions and criteria but allow for"),
        QStringLiteral("evaluaciones y parámetros de preferencia diferentes."), {},
        QStringLiteral("Cada escenario puede representar así:"),
        QStringLiteral("- el punto de vista de un actor,"),
        QStringLiteral("- evaluación con una hipótesis diferente,"),
        QStringLiteral("- una estructura de preferencias diferente."), {},
        QStringLiteral("For simple problems involving one decision-maker a single scenario is"),
        QStringLiteral("appropriate. If you wish to define multiple scenarios you can do so later using"),
        QStringLiteral("the \"Model | Scenarios...\" menu item.")},
       {kBack, kCancel, kNext}},
      {QStringLiteral("Alternativas"),
       {kWorkInProgress, {}, QStringLiteral("Here I will help you to define the actions.")},
       {kBack, kCancel, kNext}},
      {QStringLiteral("Criterios"),
       {kWorkInProgress, {},
        QStringLiteral("Aqui te ayudo a definir los criterios y modelar sus preferencias."), {},
        QStringLiteral("Ya se puede usar el Asistente para las Funciones de Preferencia en Orvanta"),
        QStringLiteral("spreadsheet to choose the right preference function type for your criteria, and to "),
        QStringLiteral("estimar los valores de los umbrales.")},
       {kBack, kCancel, kNext}},
      {QStringLiteral("Fin"), {kWorkInProgress}, {kBack, kCancel, kApply}},
  };
}

}  // namespace

CreationWizardDialog::CreationWizardDialog(std::function<void()> askInfo, QWidget* parent)
    : QDialog(parent), askInfo_(std::move(askInfo)) {
  setObjectName(QStringLiteral("TDataWizard"));
  setWindowTitle(QStringLiteral("Ambrel es su guía!"));
  pages = new QTabWidget(this);
  pages->setObjectName(QStringLiteral("PageControl"));
  const QList<Page> all = Pages();
  for (int p = 0; p < all.size(); ++p) {
    auto* sheet = new QWidget(pages);
    auto* text = new QPlainTextEdit(all[p].lines.join('\n'), sheet);
    text->setObjectName(QStringLiteral("Text"));
    text->setReadOnly(true);
    // With wrapping off, each listed line stays exactly one line of text.
    text->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* row = new QHBoxLayout;
    // The stretch pushes the buttons to the right edge.
    row->addStretch(1);
    for (const QString& caption : all[p].buttons) {
      auto* b = new QPushButton(caption, sheet);
      row->addWidget(b);
      // Any caption other than the three matched here, such as "Cancelar", rejects the dialog.
      if (caption == kNext) connect(b, &QPushButton::clicked, this, &CreationWizardDialog::nextPage);
      else if (caption == kBack)
        connect(b, &QPushButton::clicked, this, &CreationWizardDialog::previousPage);
      else if (caption == kApply) connect(b, &QPushButton::clicked, this, &QDialog::accept);
      else connect(b, &QPushButton::clicked, this, &QDialog::reject);
    }
    auto* column = new QVBoxLayout(sheet);
    column->addWidget(text, 1);
    column->addLayout(row);
    pages->addTab(sheet, all[p].title);
  }
  auto* column = new QVBoxLayout(this);
  column->addWidget(pages);
  resize(620, 400);
}

int CreationWizardDialog::page() const { return pages->currentIndex(); }

// The callback runs on every forward step from page 0, not only the first one, and the step
// happens whatever the callback does.
void CreationWizardDialog::nextPage() {
  // The first step is the problem's information, whatever its answer.
  if (page() == 0 && askInfo_) askInfo_();
  // Clamped to the last tab, so a forward step there stays put.
  pages->setCurrentIndex(std::min(page() + 1, pages->count() - 1));
}

// Clamped to tab 0, so the back step on the first tab does nothing.
void CreationWizardDialog::previousPage() { pages->setCurrentIndex(std::max(page() - 1, 0)); }

QString CreationWizardDialog::PageText(int p) const {
  // Found by the object name given when the page was built; yields an empty string if there is no
  // such child.
  const auto* text = pages->widget(p)->findChild<QPlainTextEdit*>(QStringLiteral("Text"));
  return text ? text->toPlainText() : QString();
}

}  // namespace orv
