/*
 * Runs a five-page assistant for choosing a preference function: statistics, function type,
 * threshold kind, threshold values with a graph, and a summary. All working values live in the
 * PfwState w_. LoadData replaces w_ from the store and writes the texts that depend only on the
 * criterion. Every user action goes through a Pfw* engine call or a direct assignment to w_, then
 * refresh() rewrites the widgets from w_. PfwGraph paints from a reference to the same w_, so
 * refresh only has to call update on it. LoadData must run before the dialog is shown, because the
 * constructor leaves the labels empty. On "Aplicar" the dialog accepts only if the thresholds are
 * not crossed, and the caller reads the result through State().
 */
#include "dialogs/pf_wizard_dialog.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "dialogs/pf_wizard_geometry.h"
#include "dialogs/wizard_pages.h"
#include "engine/compute.h"
#include "views/picture_replay.h"
#include "shell/texts.h"
#include "shell/ui_seam.h"
#include "views/qt_convert.h"

namespace orv {

namespace {

// Returns the same pointer, so a widget can be created, named and stored in one expression.
template <class W>
W* Named(W* w, const QString& name) {
  w->setObjectName(name);
  return w;
}

// Draws the schematic of function type fn on a white pixmap, using the geometry built in
// pf_wizard_geometry.
QPixmap TypePixmap(int fn, int width, int height) {
  QPixmap pm(width, height);
  pm.fill(Qt::white);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  ReplayPicture(p, PfwTypePicture(fn, width, height));
  return pm;
}

// Labels for longer texts wrap instead of widening the dialog.
QLabel* Text(const QString& text, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  l->setWordWrap(true);
  return l;
}

// One title per page, in the order the pages are added.
const char* const kPageTitles[] = {"Empesar", "Selección del tipo de función", "Tipo de umbral",
                                   "Estimación de los umbrales", "Finalizar"};
// Indexes 0, 1 and 2 are Q, P and S everywhere in this file, including the cast to PfwThreshold.
const char* const kThresholdTitles[] = {"Q: Umbral de indiferencia", "P: Umbral de preferencia",
                                        "S: Umbral Gausiano"};
const char* const kThresholdLines[] = {"Q - Umbral de indiferencia:", "P - Umbral de preferencia:",
                                       "S - Umbral Gausiano:"};
// The order is the caseGroup id, which answerCase casts to PfwCase.
const char* const kCaseAnswers[] = {"Mas importante en el caso 1", "Mas importante en el caso 2",
                                    "No tan diferente"};

bool Uses(int fn, int which) {
  // which is 0 for Q, 1 for P, and any other value for S.
  return which == 0 ? UsesQ(fn) : which == 1 ? UsesP(fn) : UsesS(fn);
}

}  // namespace

PfwGraph::PfwGraph(const PfwState& w, QWidget* parent) : QWidget(parent), w_(w) {
  setObjectName(QStringLiteral("PBGraph"));
  // The graph keeps a reference to the dialog's w_, so it shows whatever state the dialog holds at
  // paint time.
  setMinimumSize(240, 140);
}

void PfwGraph::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  // Geometry is rebuilt for the current size on every paint, so resizing rescales the curve.
  ReplayPicture(p, PfwGraphGeometry(w_, width(), height()));
}

QString PfWizardDialog::TypeName(int fn) {
  static const char* const names[] = {"Usual", "U-shape", "V-shape", "Nivel", "Lineal", "Gausiano"};
  // fn 1..6 maps to names[fn - 1]; for example, 4 gives "Nivel". Any other value gives an empty
  // string, so an unset type shows no name.
  return fn >= 1 && fn <= 6 ? QString::fromLatin1(names[fn - 1]) : QString();
}

PfWizardDialog::PfWizardDialog(const Store& st, const TLocaleEntry& fmt, QWidget* parent)
    : QDialog(parent), st_(st), fmt_(fmt) {
  setObjectName(QStringLiteral("TPFWizard"));
  setWindowTitle(QStringLiteral("Asistente para las Funciones de Preferencia"));
  pages = Named(new QStackedWidget(this), "Pages");
  // Appends page i with its title and returns that page's layout.
  auto page = [this](int i) {
    return dlg::AddWizardPage(pages, QString::fromUtf8(kPageTitles[i]));
  };

  // 1: the statistics.
  QVBoxLayout* p1 = page(0);
  statsLabel = Named(Text({}, this), "LStats");
  p1->addWidget(statsLabel);
  p1->addWidget(Text(QStringLiteral(
      "Este asistente propone un tipo de función de preferencia y sus umbrales a partir de las "
      "evaluaciones del criterio y de sus respuestas."), this));
  p1->addStretch(1);

  // 2: the function type.
  QVBoxLayout* p2 = page(1);
  questionLabel = Named(Text({}, this), "LQuestion");
  p2->addWidget(questionLabel);
  yesRadio = Named(new QRadioButton(QStringLiteral("Si"), this), "RBYes");
  noRadio = Named(new QRadioButton(QStringLiteral("No"), this), "RBNo");
  // "Si" starts checked. clicked is emitted only by user action, not by setChecked, so the
  // defaults here and in LoadData do not send an answer.
  yesRadio->setChecked(true);
  auto* answers = new QHBoxLayout;
  answers->addWidget(yesRadio);
  answers->addWidget(noRadio);
  answers->addStretch(1);
  p2->addLayout(answers);
  connect(yesRadio, &QRadioButton::clicked, this, [this] {
    PfwAnswer(w_, true);
    refresh();
  });
  connect(noRadio, &QRadioButton::clicked, this, [this] {
    PfwAnswer(w_, false);
    refresh();
  });
  suggestedButton = Named(new QToolButton(this), "BtnSuggested");
  suggestedButton->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  suggestedButton->setIconSize(QSize(64, 40));
  suggestedButton->setToolTip(QStringLiteral("Clic para validar selección."));
  // Reads PfwSuggType at click time, so the button always takes the current suggestion.
  connect(suggestedButton, &QToolButton::clicked, this, [this] { chooseType(w_.PfwSuggType); });
  p2->addWidget(suggestedButton);
  auto* types = new QHBoxLayout;
  // Function type fn is stored at typeButtons[fn - 1].
  for (int fn = 1; fn <= 6; ++fn) {
    auto* b = Named(new QToolButton(this), QStringLiteral("BtnType%1").arg(fn));
    b->setText(TypeName(fn));
    b->setIcon(QIcon(TypePixmap(fn, 48, 30)));
    b->setIconSize(QSize(48, 30));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    connect(b, &QToolButton::clicked, this, [this, fn] { chooseType(fn); });
    typeButtons[fn - 1] = b;
    types->addWidget(b);
  }
  p2->addLayout(types);
  p2->addWidget(new QLabel(QStringLiteral("Tipo de función selectionada"), this));
  chosenLabel = Named(new QLabel(this), "LChosen");
  QFont bold = chosenLabel->font();
  bold.setBold(true);
  chosenLabel->setFont(bold);
  p2->addWidget(chosenLabel);
  p2->addStretch(1);

  // 3: the threshold kind.
  QVBoxLayout* p3 = page(2);
  casesLabel = Named(Text({}, this), "LCases");
  p3->addWidget(casesLabel);
  // Ids 0..2 follow kCaseAnswers and are passed to answerCase as the PfwCase value.
  auto* caseGroup = new QButtonGroup(this);
  for (int i = 0; i < 3; ++i) {
    caseRadios[i] = Named(new QRadioButton(QString::fromLatin1(kCaseAnswers[i]), this),
                          QStringLiteral("RBCase%1").arg(i + 1));
    caseGroup->addButton(caseRadios[i], i);
    p3->addWidget(caseRadios[i]);
  }
  connect(caseGroup, &QButtonGroup::idClicked, this, &PfWizardDialog::answerCase);
  recommendLabel = Named(Text({}, this), "LRecommend");
  p3->addWidget(recommendLabel);
  auto* kind = new QHBoxLayout;
  kind->addWidget(new QLabel(QStringLiteral("Tipo de umbral"), this));
  thresholdCombo = Named(new QComboBox(this), "CBThreshold");
  thresholdCombo->addItems({QStringLiteral("Absoluto"), QStringLiteral("Porcentaje")});
  // activated fires only on user choice. Index 0 ("Absoluto") sets absolute thresholds, and index
  // 1 sets percentage.
  connect(thresholdCombo, &QComboBox::activated, this, [this](int i) {
    PfwSetAbsolute(w_, i == 0);
    refresh();
  });
  kind->addWidget(thresholdCombo);
  kind->addStretch(1);
  p3->addLayout(kind);
  p3->addStretch(1);

  // 4: the thresholds and the graph.
  QVBoxLayout* p4 = page(3);
  auto* boxes = new QHBoxLayout;
  // The letters give each threshold's widgets their names, such as GBQ, EdQ and BtnSuggQ.
  static const char* const letters[] = {"Q", "P", "S"};
  for (int i = 0; i < 3; ++i) {
    const QLatin1String letter(letters[i]);
    thresholdGroups[i] = Named(new QGroupBox(QString::fromLatin1(kThresholdTitles[i]), this),
                               QStringLiteral("GB%1").arg(letter));
    auto* g = new QGridLayout(thresholdGroups[i]);
    g->addWidget(new QLabel(QStringLiteral("Selección"), this), 0, 0);
    thresholdEdits[i] = Named(new QLineEdit(this), QStringLiteral("Ed%1").arg(letter));
    g->addWidget(thresholdEdits[i], 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Sugerido"), this), 1, 0);
    suggestButtons[i] = Named(new QPushButton(this), QStringLiteral("BtnSugg%1").arg(letter));
    // With autoDefault off, pressing Enter in a threshold box does not press a suggestion button.
    suggestButtons[i]->setAutoDefault(false);
    g->addWidget(suggestButtons[i], 1, 1);
    // Both the Enter key and a focus loss send the typed text to thresholdEdited.
    connect(thresholdEdits[i], &QLineEdit::editingFinished, this,
            [this, i] { thresholdEdited(i); });
    connect(suggestButtons[i], &QPushButton::clicked, this, [this, i] { takeSuggestion(i); });
    boxes->addWidget(thresholdGroups[i]);
  }
  p4->addLayout(boxes);
  graph = new PfwGraph(w_, this);
  p4->addWidget(graph, 1);

  // 5: the choice.
  QVBoxLayout* p5 = page(4);
  finalPicture = Named(new QLabel(this), "ImgFinal");
  finalLabel = Named(Text({}, this), "LFinal");
  p5->addWidget(finalPicture);
  p5->addWidget(finalLabel);
  p5->addStretch(1);

  previousButton = Named(new QPushButton(QStringLiteral("< Precedente"), this), "BtnPrevious");
  nextButton = Named(new QPushButton(QStringLiteral("Siguiente >"), this), "BtnNext");
  cancelButton = Named(new QPushButton(QStringLiteral("Cancelar"), this), "BtnCancel");
  applyButton = Named(new QPushButton(QStringLiteral("Aplicar"), this), "BtnApply");
  // No navigation button becomes the default on focus, so Enter neither changes page nor closes
  // the dialog.
  for (QPushButton* b : {previousButton, nextButton, cancelButton, applyButton})
    b->setAutoDefault(false);
  // showPage receives the neighbouring index.
  connect(previousButton, &QPushButton::clicked, this,
          [this] { showPage(pages->currentIndex() - 1); });
  connect(nextButton, &QPushButton::clicked, this, [this] { showPage(pages->currentIndex() + 1); });
  connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(applyButton, &QPushButton::clicked, this, &PfWizardDialog::apply);

  auto* box = new QVBoxLayout(this);
  box->addWidget(pages, 1);
  auto* nav = new QHBoxLayout;
  nav->addStretch(1);
  for (QPushButton* b : {previousButton, nextButton, cancelButton, applyButton}) nav->addWidget(b);
  box->addLayout(nav);
  resize(560, 420);
}

void PfWizardDialog::LoadData(int c, int t) {
  // Replaces the whole working state, discarding any choices from an earlier load.
  w_ = PfwLoad(st_, c, t);
  {
    // Resets "Si" for the new criterion without sending signals.
    QSignalBlocker a(yesRadio);
    yesRadio->setChecked(true);
  }
  // The case radio matching the loaded answer is checked.
  caseRadios[static_cast<int>(w_.Case)]->setChecked(true);
  // When there is no criterion, the statistics, question and case labels keep their previous text.
  if (w_.Crit) {
    auto num = [this](double v) { return Q(PfwFormatValue(w_, st_, v, fmt_)); };
    const char* scale = w_.Scale == stCurr   ? "Evaluado en moneda."
                        : w_.Scale == stQual ? "Evaluado en escala cualitativa."
                                             : "Evaluado en escala numerica.";
    QStringList lines{
        Q(w_.Name), QString::fromUtf8(scale),
        QStringLiteral("Mínimo: ") + num(w_.PfwMin), QStringLiteral("Máximo: ") + num(w_.PfwMax),
        QStringLiteral("Rango: ") + num(w_.PfwRange), QStringLiteral("Media: ") + num(w_.Mean),
        QStringLiteral("Desviación estándar: ") + num(w_.StdDev),
        w_.Minimise ? QStringLiteral("Este criterio es para minimizar.")
                    : QStringLiteral("Este criterio es para maximizar."),
        QStringLiteral("Diferencia mínima: ") + num(w_.PfwDmin),
        QStringLiteral("Diferencia media: ") + num(w_.PfwDave),
        QStringLiteral("Desviación de las diferencias: ") + num(w_.PfwDstd),
        QStringLiteral("Diferencia máxima: ") + num(w_.PfwRange),
        QStringLiteral("Diversidad: ") + Q(FormatFixed(w_.PfwDiversity, 1, fmt_)) + " %"};
    statsLabel->setText(lines.join('\n'));
    questionLabel->setText(
        QStringLiteral("Comparando dos alternativas en este criterio,\n") +
        (w_.PfwQualitative ? QStringLiteral("Una diferencia de un nivel es muy importante?\n")
                           : QStringLiteral("Esta diferencia es desprecialble?\n") +
                                 num(w_.PfwDmin)));
    // Both cases compare two alternatives one fifth of the range apart, once at the low end and
    // once at the high end, with A always the better value for the criterion's direction. With min
    // 0, max 100, range 100 and maximising, r is 20: case 1 is A = 20 against B = 0, and case 2 is
    // A = 100 against B = 80.
    const double r = w_.PfwRange / 5;
    const double a1 = w_.Minimise ? w_.PfwMin : w_.PfwMin + r;
    const double b1 = w_.Minimise ? w_.PfwMin + r : w_.PfwMin;
    const double a2 = w_.Minimise ? w_.PfwMax - r : w_.PfwMax;
    const double b2 = w_.Minimise ? w_.PfwMax : w_.PfwMax - r;
    casesLabel->setText(QStringLiteral("Caso1: A = ") + num(a1) + " - B = " + num(b1) + '\n' +
                        QStringLiteral("Caso2: A = ") + num(a2) + " - B = " + num(b2));
  }
  // Fills the state-dependent widgets before the first page is shown.
  refresh();
  showPage(0);
}

void PfWizardDialog::showPage(int page) {
  // Updates Aplicar only when ShowWizardPage returns true. Aplicar is visible just on the last
  // page, index 4 of 5.
  if (dlg::ShowWizardPage(pages, previousButton, nextButton, page))
    applyButton->setVisible(page + 1 == pages->count());
}

void PfWizardDialog::chooseType(int fn) {
  // Values outside the known types are ignored, so clicking a suggestion with no valid type
  // changes nothing.
  if (fn < kPrefUsual || fn > kPrefGaussian) return;
  w_.PfwType = fn;
  refresh();
}

void PfWizardDialog::answerCase(int answer) {
  PfwAnswerCase(w_, static_cast<PfwCase>(answer));
  refresh();
}

void PfWizardDialog::thresholdEdited(int which) {
  QLineEdit* e = thresholdEdits[which];
  // Only what the user typed: the box's own rounded text is not read back.
  if (!e->isModified()) return;
  // The text is parsed with the dialog's locale entry.
  PfwEditThreshold(w_, static_cast<PfwThreshold>(which), S(e->text()), fmt_);
  // Clearing the flag stops a later editingFinished with no new typing from applying the text
  // again.
  e->setModified(false);
  refresh();
}

void PfWizardDialog::apply() {
  // A Q kept from a function that did not read it may lie above P.
  if (ThresholdsCrossed(w_.PfwType, w_.PfwQ, w_.PfwP)) {
    auto num = [this](double v) { return Q(PfwFormatValue(w_, st_, v, fmt_)); };
    // The error shows Q and P in the criterion's format; the dialog stays open on page 5.
    Ui().ShowError(this, txt::ThresholdsCrossed(num(w_.PfwQ), num(w_.PfwP)));
    return;
  }
  accept();
}

void PfWizardDialog::takeSuggestion(int which) {
  // The widgets are redrawn only when PfwTakeSuggestion reports a change.
  if (PfwTakeSuggestion(w_, static_cast<PfwThreshold>(which))) refresh();
}

void PfWizardDialog::refresh() {
  auto num = [this](double v) { return Q(PfwFormatValue(w_, st_, v, fmt_)); };
  const double values[] = {w_.PfwQ, w_.PfwP, w_.PfwS};
  const double suggested[] = {w_.PfwSuggQ, w_.PfwSuggP, w_.PfwSuggS};
  QStringList summary{TypeName(w_.PfwType)};
  for (int i = 0; i < 3; ++i) {
    const bool used = Uses(w_.PfwType, i);
    thresholdGroups[i]->setVisible(used);
    // A box that has focus and holds unsent typing keeps its text. Every other box shows the
    // formatted state value, so a refresh from another control does not wipe input in progress.
    if (!thresholdEdits[i]->hasFocus() || !thresholdEdits[i]->isModified())
      thresholdEdits[i]->setText(num(values[i]));
    suggestButtons[i]->setText(num(suggested[i]));
    // The summary lists only the thresholds the chosen type uses; unused boxes are hidden above.
    if (used) summary << QString::fromUtf8(kThresholdLines[i]) + ' ' + num(values[i]);
  }
  suggestedButton->setText(TypeName(w_.PfwSuggType));
  suggestedButton->setIcon(QIcon(TypePixmap(w_.PfwSuggType, 64, 40)));
  chosenLabel->setText(TypeName(w_.PfwType));
  QPalette pal = chosenLabel->palette();
  // Green when the chosen type matches the suggestion, red otherwise.
  pal.setColor(QPalette::WindowText,
               w_.PfwType == w_.PfwSuggType ? QColor(0, 128, 0) : QColor(255, 0, 0));
  chosenLabel->setPalette(pal);
  {
    // Blocks the combo's signals while it is set from w_.
    QSignalBlocker b(thresholdCombo);
    thresholdCombo->setCurrentIndex(w_.PfwAbs ? 0 : 1);
  }
  // The recommendation follows the case answer: case 1 recommends percentage, and the other two
  // recommend absolute thresholds, with a "sure?" prefix for case 2.
  switch (w_.Case) {
    case PfwCase::MoreInCase1:
      recommendLabel->setText(
          QStringLiteral("Basado en su selección, se recomienda los umbrales en porcentaje."));
      break;
    case PfwCase::MoreInCase2:
      recommendLabel->setText(QStringLiteral(
          "Está seguro? Basado en su selección, se recomienda los umbrales absolutos."));
      break;
    case PfwCase::NotSoDifferent:
      recommendLabel->setText(
          QStringLiteral("Basado en su selección, se recomienda los umbrales absolutos."));
      break;
  }
  finalPicture->setPixmap(TypePixmap(w_.PfwType, 96, 60));
  finalLabel->setText(summary.join('\n'));
  // Schedules a repaint; the graph reads w_ when it paints.
  graph->update();
}

}  // namespace orv
