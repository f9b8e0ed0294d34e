/*
 * A picture window that draws the Diamond of the current scenario at its own size and keeps itself
 * square.
 */
#include "views/diamond_window.h"
#include "views/view_texts.h"

#include <QResizeEvent>
#include <QVBoxLayout>

namespace orv {

DiamondWindow::DiamondWindow(const Store& st, QWidget* mainWindow)
    : PictureWindow(st, mainWindow, txt::kDiamondCaption, 450, 450) {
  setObjectName(QStringLiteral("TFDiamond"));
  setObjectName(QStringLiteral("FDiamond"));
  paintBox->setObjectName(QStringLiteral("PBDiamond"));
  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(0, 0, 0, 0);
  box->addWidget(paintBox);
}

DiamondState DiamondWindow::ViewState() const { return {Located(), ShortNames()}; }

Picture DiamondWindow::Geometry(int width, int height) const {
  return DiamondGeometry(St(), CurrentScenario(St()), ViewState(), width, height);
}

void DiamondWindow::resizeEvent(QResizeEvent* e) {
  PictureWindow::resizeEvent(e);
  int w = width(), h = height();
  // The larger side shrinks to the smaller: 500 by 400 becomes 400 by 400, and the resize event
  // that follows finds a square and changes nothing.
  if (h < w) w = h;
  if (w < h) h = w;
  if (QSize(w, h) != size()) resize(w, h);
}

}  // namespace orv
