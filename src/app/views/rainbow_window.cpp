#include "views/rainbow_window.h"

#include <QAction>
#include <QMenu>
#include <QVBoxLayout>

namespace orv {

TFRainbow::TFRainbow(const Store& st, QWidget* mainWindow)
    : TFPicture(st, mainWindow, QStringLiteral("PROMETHEE Rainbow"), 543, 327) {
  setObjectName(QStringLiteral("FRainbow"));
  PB->setObjectName(QStringLiteral("PBRainbow"));
  // No "Localizar" here, and short names for actions and criteria apart.
  PopupMenu->removeAction(Shortnames);
  PopupMenu->removeAction(Locate1->menuAction());
  auto checkItem = [this](QMenu* menu, const QString& caption, const char* name, bool on) {
    QAction* item = menu->addAction(caption);
    item->setObjectName(QString::fromLatin1(name));
    item->setCheckable(true);
    item->setChecked(on);
    connect(item, &QAction::triggered, PB, qOverload<>(&QWidget::update));
    return item;
  };
  ShowCritMenu = checkItem(PopupMenu, QStringLiteral("Mostrar criterios"), "ShowCritMenu", true);
  ShortNamesMenu = PopupMenu->addMenu(QStringLiteral("Nombres cortos"));
  ShortNamesMenu->setObjectName(QStringLiteral("ShortNamesMenu"));
  ShortActions = checkItem(ShortNamesMenu, QStringLiteral("Alternativas"), "ShortActions", false);
  ShortCriteria = checkItem(ShortNamesMenu, QStringLiteral("Criterios"), "ShortCriteria", false);
  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(0, 0, 0, 0);
  box->addWidget(PB);
}

RainbowState TFRainbow::ViewState() const {
  return {ShowCritMenu->isChecked(), ShortActions->isChecked(), ShortCriteria->isChecked()};
}

void TFRainbow::ShowCritMenuClick() {
  ShowCritMenu->toggle();
  PB->update();
}

void TFRainbow::ShortActionsClick() {
  ShortActions->toggle();
  PB->update();
}

void TFRainbow::ShortCriteriaClick() {
  ShortCriteria->toggle();
  PB->update();
}

Picture TFRainbow::Geometry(int width, int height) const {
  Picture pic = RainbowGeometry(St(), ViewState(), widths_.For(PB->font()), width, height);
  widths_.EndPicture();
  return pic;
}

void TFRainbow::Refresh() { PB->update(); }

}  // namespace orv
