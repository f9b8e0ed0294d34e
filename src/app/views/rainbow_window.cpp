/*
 * Wraps RainbowGeometry in a PictureWindow: the constructor swaps the inherited popup items for
 * three check items, ViewState reads their checks into a RainbowState, and each paint builds the
 * picture for the current scenario with label widths measured in the paint box's font.
 */
#include "views/rainbow_window.h"
#include "views/view_texts.h"

#include <QAction>
#include <QMenu>
#include <QVBoxLayout>

namespace orv {

RainbowWindow::RainbowWindow(const Store& st, QWidget* mainWindow)
    : PictureWindow(st, mainWindow, txt::kRainbowCaption, 543, 327) {
  setObjectName(QStringLiteral("TFRainbow"));
  // The later call replaces the earlier one, so the object name the window keeps is FRainbow.
  setObjectName(QStringLiteral("FRainbow"));
  paintBox->setObjectName(QStringLiteral("PBRainbow"));
  // No "Localizar" here, and short names for actions and criteria apart.
  popupMenu->removeAction(shortNamesAction);
  popupMenu->removeAction(locateMenu->menuAction());
  auto checkItem = [this](QMenu* menu, const QString& caption, const char* name, bool on) {
    QAction* item = menu->addAction(caption);
    item->setObjectName(QString::fromLatin1(name));
    item->setCheckable(true);
    item->setChecked(on);
    // Any click on a check item repaints, so the next Geometry call reads the new check state.
    connect(item, &QAction::triggered, paintBox, qOverload<>(&QWidget::update));
    return item;
  };
  showCriteriaAction = checkItem(popupMenu, QStringLiteral("Mostrar criterios"), "ShowCritMenu", true);
  shortNamesMenu = popupMenu->addMenu(QStringLiteral("Nombres cortos"));
  shortNamesMenu->setObjectName(QStringLiteral("ShortNamesMenu"));
  shortActionsAction = checkItem(shortNamesMenu, QStringLiteral("Alternativas"), "ShortActions", false);
  shortCriteriaAction = checkItem(shortNamesMenu, QStringLiteral("Criterios"), "ShortCriteria", false);
  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(0, 0, 0, 0);
  box->addWidget(paintBox);
}

RainbowState RainbowWindow::ViewState() const {
  return {showCriteriaAction->isChecked(), shortActionsAction->isChecked(), shortCriteriaAction->isChecked()};
}

void RainbowWindow::toggleCriteria() {
  // QAction::toggle changes the check without emitting triggered, so the repaint that the menu
  // connection would give has to be asked for here.
  showCriteriaAction->toggle();
  paintBox->update();
}

void RainbowWindow::toggleShortActionNames() {
  shortActionsAction->toggle();
  paintBox->update();
}

void RainbowWindow::toggleShortCriterionNames() {
  shortCriteriaAction->toggle();
  paintBox->update();
}

Picture RainbowWindow::Geometry(int width, int height) const {
  Picture pic = RainbowGeometry(St(), CurrentScenario(St()), ViewState(),
                                widths_.For(paintBox->font()), width, height);
  // EndPicture follows each picture built with the widths that For returned.
  widths_.EndPicture();
  return pic;
}

void RainbowWindow::Refresh() { paintBox->update(); }

}  // namespace orv
