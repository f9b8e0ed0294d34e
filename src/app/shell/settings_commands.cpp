// The main window's settings commands: the options and their locale editor,
// the window layouts, the problem's information and the creation wizard.
#include <QDir>

#include "dialogs/info_dialog.h"
#include "dialogs/options_dialog.h"
#include "dialogs/wizard_dialog.h"
#include "shell/main_window.h"
#include "shell/ui_seam.h"
#include "shell/window_slots.h"
#include "views/qt_convert.h"

namespace orv {

void MainWindow::showOptions() {
  OptionsDialog dlg(settings_, QDir::toNativeSeparators(folders_.Settings), this);
  if (Ui().Exec(dlg) != QDialog::Accepted) return;
  // One format in use, the problem's and the program's: choosing it is no
  // edit of the problem, so the saved flag stays as it was.
  settings_.CurrentLocale = dlg.ChosenLocale();
  KeepLocale();
  ApplyLocale();
  UpdateStatus(ses_.IsSaved);
  SaveIniFile();
  for (int j = 1; j <= st_.Nc; ++j) DrawCol(j);
}

void MainWindow::showInfoDialog() {
  InfoDialog dlg(st_.InfPro, this);
  if (Ui().Exec(dlg) != QDialog::Accepted) return;
  const TInfPro info = dlg.Info();
  Apply(QStringLiteral("información del problema"), [info](Store& st) {
    st.InfPro = info;
    st.InfPro.DateSaved = NowDateTime();
    return Change{ChangeKind::Names};
  });
}

void MainWindow::showWizard() { Ui().Exec(*wizard); }

void MainWindow::loadLayout(int n) {
  if (n < 0 || n >= kNumLayouts) return;
  LoadLayout(*windows_, settings_.Layouts[static_cast<std::size_t>(n)], CurrentScreens(this));
}

void MainWindow::storeLayout(int n) {
  if (n < 0 || n >= kNumLayouts) return;
  StoreLayout(*windows_, settings_.Layouts[static_cast<std::size_t>(n)]);
}

void MainWindow::resetLayout() { ResetLayout(*windows_, pos(), CurrentScreens(this)); }

}  // namespace orv
