/*
 * Sets up the profile window on OneActionWindow with a "Phi" check box, and builds its picture
 * from the chosen action, that check box and the current scenario.
 */
#include "views/profile_window.h"

#include <QCheckBox>

namespace orv {

ProfileWindow::ProfileWindow(const Store& st, QWidget* mainWindow, int slot)
    : OneActionWindow(st, mainWindow, QStringLiteral("Perfil de  la alternativa"), slot, 554, 275,
                      QStringLiteral("Phi")) {
  setObjectName(QStringLiteral("TFProfile"));
  paintBox->setObjectName(QStringLiteral("PBProfile"));
}

ProfileState ProfileWindow::ViewState() const { return {iAct(), phiCheck->isChecked()}; }

Picture ProfileWindow::Geometry(int width, int height) const {
  Picture pic = ProfileGeometry(St(), CurrentScenario(St()), ViewState(),
                                widths_.For(paintBox->font()), width, height);
  // widths_ is told the picture is done after ProfileGeometry has measured its labels with it.
  widths_.EndPicture();
  return pic;
}

}  // namespace orv
