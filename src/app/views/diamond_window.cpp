#include "views/diamond_window.h"

#include <QResizeEvent>
#include <QVBoxLayout>

namespace orv {

TFDiamond::TFDiamond(const Store& st, QWidget* mainWindow)
    : TFPicture(st, mainWindow, QStringLiteral("PROMETHEE Diamond"), 450, 450) {
  setObjectName(QStringLiteral("FDiamond"));
  PB->setObjectName(QStringLiteral("PBDiamond"));
  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(0, 0, 0, 0);
  box->addWidget(PB);
}

DiamondState TFDiamond::ViewState() const { return {Located(), ShortNames()}; }

Picture TFDiamond::Geometry(int width, int height) const {
  return DiamondGeometry(St(), ViewState(), width, height);
}

void TFDiamond::resizeEvent(QResizeEvent* e) {
  TFPicture::resizeEvent(e);
  int w = width(), h = height();
  if (h < w) w = h;
  if (w < h) h = w;
  if (QSize(w, h) != size()) resize(w, h);
}

}  // namespace orv
