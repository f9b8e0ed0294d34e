/*
 * Builds the GAIA Web window on OneActionWindow and turns its controls into a WebState for
 * WebGeometry. The constructor adds the Rounded check box and a Names submenu of three checkable
 * items, each wired to repaint the paint box. ViewState reads those controls again at every call,
 * and Geometry passes that state, the plane from the PlaneSource and the palette's button colour
 * to WebGeometry.
 */
#include "views/web_window.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QMenu>

#include "views/qt_convert.h"

namespace orv {

WebWindow::WebWindow(const Store& st, PlaneSource plane, QWidget* mainWindow, int slot)
    : OneActionWindow(st, mainWindow, QStringLiteral("GAIA Web"), slot, 471, 512,
                      QStringLiteral("Eje de decisión")),
      plane_(std::move(plane)) {
  setObjectName(QStringLiteral("TFGAIAWeb"));
  paintBox->setObjectName(QStringLiteral("PBWeb"));
  roundedCheck = new QCheckBox(QStringLiteral("Redondeadas"), this);
  roundedCheck->setObjectName(QStringLiteral("CBRounded"));
  panelLayout->insertWidget(2, roundedCheck);
  // A click only repaints; ViewState reads the box's state again at the next paint.
  connect(roundedCheck, &QCheckBox::clicked, paintBox, qOverload<>(&QWidget::update));

  QMenu* names = popupMenu->addMenu(QStringLiteral("Nombres"));
  // The group makes the three name items exclusive, so only one is checked at a time.
  auto* group = new QActionGroup(this);
  auto item = [&](const QString& caption, const char* name) {
    QAction* a = names->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    a->setCheckable(true);
    a->setActionGroup(group);
    connect(a, &QAction::triggered, paintBox, qOverload<>(&QWidget::update));
    return a;
  };
  fullNamesAction = item(QStringLiteral("Completo"), "FullNames");
  shortNamesItem = item(QStringLiteral("Corto"), "ShortNames");
  noNamesAction = item(QStringLiteral("Ninguno"), "NoNames");
  fullNamesAction->setChecked(true);
}

WebState WebWindow::ViewState() const {
  WebState v;
  v.Action = iAct();
  v.ShowStick = phiCheck->isChecked();
  v.Rounded = roundedCheck->isChecked();
  // Short is tested before None, and anything else means Full, so full names also result when
  // neither of the other two items is checked.
  v.Labels = shortNamesItem->isChecked() ? WebState::Names::Short
             : noNamesAction->isChecked() ? WebState::Names::None
                                          : WebState::Names::Full;
  return v;
}

Picture WebWindow::Geometry(int width, int height) const {
  // The web is drawn in the square of the smaller side.
  const int side = std::min(width, height);
  Picture pic = WebGeometry(St(), CurrentScenario(St()), plane_(), ViewState(),
                            FromQColor(QApplication::palette().color(QPalette::Button)), side,
                            side);
  // The web is laid out for a side by side square, e.g. 400 by 400 in a 600 by 400 box, but the
  // picture reports the whole box.
  pic.Width = width;
  pic.Height = height;
  return pic;
}

}  // namespace orv
