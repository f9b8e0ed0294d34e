/*
 * Shows one chosen action against a reference category as two drawings, bars above and a strip
 * below, with one combo box for the action and one for the category. Both paint boxes rebuild
 * their picture at each paint from the store, the box size and ViewState, then replay it. A
 * person's choice never edits the store here: chooseAction and chooseReference hand an edit
 * calling SetAdviserChoice to choose_. Refresh then refills the lists and repaints. advIndex_, a
 * 1-based position among the active actions, is the window's own state; when it implies a choice
 * other than the store's, Refresh first asks for that choice through a queued call and holds back
 * its repaint until then.
 */
#include "analysis/adviser_window.h"
#include "analysis/analysis_texts.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

namespace orv {

// Giving mainWindow as parent together with Qt::Window makes this a separate top-level window that
// mainWindow still owns.
BankAdviserWindow::BankAdviserWindow(const Store& st, const TLocaleEntry& fmt, ChooseFn choose,
                                     QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Window),
      st_(st),
      fmt_(fmt),
      choose_(std::move(choose)),
      mainWindow_(mainWindow) {
  setObjectName(QStringLiteral("TFBankAdviser"));
  setWindowTitle(txt::kAdviserCaption);
  setFont(PictureFont());
  QPalette pal = palette();
  // The window's background takes the button colour, the same colour ViewState passes to the
  // drawings as Face.
  pal.setColor(QPalette::Window, pal.color(QPalette::Button));
  setPalette(pal);
  setAutoFillBackground(true);
  resize(560, 380);

  barsBox = new PaintBox(this);
  barsBox->setObjectName(QStringLiteral("PBBankAdv"));
  stripBox = new PaintBox(this);
  stripBox->setObjectName(QStringLiteral("PBStrip"));
  stripBox->setFixedHeight(60);
  // With WA_OpaquePaintEvent Qt does not clear a box before it paints, so each picture has to
  // cover its whole box.
  for (PaintBox* pb : {barsBox, stripBox}) pb->setAttribute(Qt::WA_OpaquePaintEvent);
  connect(barsBox, &PaintBox::Paint, this, [this](QPainter& p) {
    // The picture is built again at every paint from the box's current size, so a resize needs no
    // state of its own.
    ReplayPicture(p, BarsGeometry(barsBox->width(), barsBox->height()), &barsCache_);
    barsCache_.Sweep();
  });
  connect(stripBox, &PaintBox::Paint, this, [this](QPainter& p) {
    ReplayPicture(p, StripGeometry(stripBox->width(), stripBox->height()), &stripCache_);
    stripCache_.Sweep();
  });

  actionCombo = new QComboBox(this);
  actionCombo->setObjectName(QStringLiteral("CBAct"));
  referenceCombo = new QComboBox(this);
  referenceCombo->setObjectName(QStringLiteral("CBRef"));
  // Only a person's choice counts; the lists are filled with signals blocked.
  connect(actionCombo, &QComboBox::activated, this, &BankAdviserWindow::chooseAction);
  connect(referenceCombo, &QComboBox::activated, this, &BankAdviserWindow::chooseReference);
  auto* bottom = new QHBoxLayout;
  bottom->setContentsMargins(8, 4, 8, 6);
  bottom->addWidget(new QLabel(QStringLiteral("Alternativa:"), this));
  bottom->addWidget(actionCombo, 1);
  bottom->addSpacing(12);
  bottom->addWidget(new QLabel(QStringLiteral("Referencia:"), this));
  bottom->addWidget(referenceCombo, 1);

  popupMenu = new QMenu(this);
  shortNamesAction = popupMenu->addAction(QStringLiteral("Nombres cortos"));
  shortNamesAction->setObjectName(QStringLiteral("Shortnames1"));
  shortNamesAction->setCheckable(true);
  // A checkable action flips its check before it emits triggered. Only the bars are repainted, and
  // the mark is read back from the action in ViewState.
  connect(shortNamesAction, &QAction::triggered, barsBox, qOverload<>(&QWidget::update));
  barsBox->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(barsBox, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { popupMenu->popup(barsBox->mapToGlobal(at)); });

  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(0);
  box->addWidget(barsBox, 1);
  box->addWidget(stripBox);
  box->addLayout(bottom);
  FillLists();
}

AdviserPictureState BankAdviserWindow::ViewState() const {
  return {CurrentScenario(st_), shortNamesAction->isChecked(),
          FromQColor(palette().color(QPalette::Button))};
}

Picture BankAdviserWindow::BarsGeometry(int width, int height) const {
  return AdviserBarsGeometry(st_, ViewState(), metrics_.For(barsBox->font()), width, height);
}

Picture BankAdviserWindow::StripGeometry(int width, int height) const {
  return AdviserStripGeometry(st_, ViewState(), metrics_.For(stripBox->font()), fmt_, width,
                              height);
}

void BankAdviserWindow::FillLists() {
  // Ten thousand names are refilled only when they changed: every change
  // of the problem comes through here.
  std::vector<std::string> names;
  names.reserve(st_.ActiveActs.size());
  for (int a : st_.ActiveActs) names.push_back(st_.Actions[static_cast<std::size_t>(a)].Name);
  {
    const QSignalBlocker block(actionCombo);
    if (names != listed_) {
      QStringList items;
      items.reserve(static_cast<qsizetype>(names.size()));
      for (const std::string& n : names) items << QString::fromStdString(n);
      actionCombo->clear();
      actionCombo->addItems(items);
      listed_ = std::move(names);
    }
    // advIndex_ is 1-based and is left as it is. With 5 kept and 3 names, the combo shows index 2,
    // the last one; with no names it shows -1, no selection.
    actionCombo->setCurrentIndex(std::min(advIndex_, actionCombo->count()) - 1);
  }
  // Unlike the action names, the category list is rebuilt on every call. It holds LastActCat + 1
  // entries, capped at kMaxActCatId; a negative LastActCat still gives one entry.
  const QSignalBlocker block(referenceCombo);
  referenceCombo->clear();
  const int last = std::clamp(st_.LastActCat, 0, kMaxActCatId);
  for (int k = 0; k <= last; ++k)
    referenceCombo->addItem(QString::fromStdString(st_.ActCats[static_cast<std::size_t>(k)].Name));
  referenceCombo->setCurrentIndex(std::clamp(st_.AdvCategory, 0, last));
}

// Action 0 means there is no action at that position, and it never counts as moved. The category
// is clamped the same way the reference combo's selection is, so a stored AdvCategory of 7 with
// LastActCat 3 compares as 3.
bool BankAdviserWindow::ChoiceMoved(int& action, int& category) {
  action = AdviserActionAt(st_, advIndex_);
  category = std::clamp(st_.AdvCategory, 0, std::clamp(st_.LastActCat, 0, kMaxActCatId));
  return action != 0 && (action != st_.AdvAction || category != st_.AdvCategory);
}

void BankAdviserWindow::Refresh() {
  int action, category;
  // choicePosted_ lets only one queued recompute wait at a time. Inside the queued call the choice
  // is checked again, because the store may have changed in between; when it no longer differs, a
  // plain Refresh paints.
  if (ChoiceMoved(action, category) && !choicePosted_) {
    // The flows shown must be those of the choice shown: the new choice is
    // recomputed first, once this redraw is over, and its redraw paints.
    choicePosted_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
          choicePosted_ = false;
          int a, k;
          if (ChoiceMoved(a, k) && choose_)
            choose_([a, k](Store& st) { return SetAdviserChoice(st, a, k); });
          else
            Refresh();
        },
        Qt::QueuedConnection);
  }
  FillLists();
  // While a recompute waits, painting now would show the flows of the previous choice.
  if (choicePosted_) return;
  barsBox->update();
  stripBox->update();
}

void BankAdviserWindow::chooseAction(int index) {
  // The combo's index is 0-based and advIndex_ is 1-based. The position is kept even when the
  // choice it names is already the store's.
  advIndex_ = index + 1;
  int action, category;
  if (ChoiceMoved(action, category) && choose_)
    choose_([action, category](Store& st) { return SetAdviserChoice(st, action, category); });
}

void BankAdviserWindow::chooseReference(int index) {
  // The combo's index is the category number itself, because FillLists adds the categories in
  // order from 0.
  int action = AdviserActionAt(st_, advIndex_);
  if (action == 0 || !choose_) return;
  choose_([action, index](Store& st) { return SetAdviserChoice(st, action, index); });
}

void BankAdviserWindow::toggleShortNames() {
  // toggle() emits toggled but not triggered, so the connection made in the constructor does not
  // fire and the repaint has to be asked for here.
  shortNamesAction->toggle();
  barsBox->update();
}

void BankAdviserWindow::showEvent(QShowEvent* e) {
  // The window is centred on the main window only at its first show that the program asks for.
  // Spontaneous shows come from the window system, for example after a restore, and do not move
  // it.
  if (!placed_ && !e->spontaneous() && mainWindow_) {
    placed_ = true;
    QRect frame = frameGeometry();
    frame.moveCenter(mainWindow_->frameGeometry().center());
    move(frame.topLeft());
  }
  QWidget::showEvent(e);
}

}  // namespace orv
