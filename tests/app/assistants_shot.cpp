// Pictures of the assistants on the sample problem, for looking at them under
// xvfb-run: assistants_shot OUTDIR writes weights_percent.png (hierarchical,
// "%", the price locked), weights_stars.png, pf_types.png (the type page),
// pf_graph.png (the threshold page, Linear with the suggested thresholds),
// presets.png and hierarchy.png (the groups page).
#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "dialogs/hierarchy_dialog.h"
#include "dialogs/pf_wizard_dialog.h"
#include "dialogs/presets_window.h"
#include "dialogs/weights_dialog.h"
#include "model/weighing.h"
#include "shell/app_start.h"
#include "shell/main_window.h"

using namespace orv;

namespace {

// Shows the widget and runs the pending events so it is laid out and painted before the grab; the
// result is false when the PNG cannot be written, and main folds that into its exit code.
bool Save(QWidget& w, const QDir& out, const char* name) {
  w.show();
  QCoreApplication::processEvents();
  return w.grab().save(out.filePath(QString::fromLatin1(name)));
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  InstallProgramFont();
  // Pictures go to the folder given as the first argument, or to the current folder when none is
  // given.
  QDir out(argc > 1 ? argv[1] : ".");
  QTemporaryDir dir;
  // Settings and documents live under a temporary folder that is removed when dir goes out of
  // scope.
  MainWindow form({dir.filePath("settings"), dir.filePath("docs")}, PlainFormat());
  Store& st = form.St();
  // Scenario 1, because the aggregate tab 0 has no weights to show.
  form.selectScenarioTab(1);
  bool ok = true;

  WeighState ws;
  // The working state must be reset before the dialog is built, since the dialog reads ws from the
  // start.
  WeighReset(ws, st, 1);
  WeightsDialog weights(st, ws, form.NumberFormat());
  weights.model->setData(weights.model->index(5, weighgrid::kColLock), true, WeighLockRole);
  ok &= Save(weights, out, "weights_percent.png");
  // From "%" the mode button moves to stars and clears the lock set above, so row 5 is then rated
  // 4 stars.
  weights.model->cycleMode();
  weights.model->setStars(5, 4);
  ok &= Save(weights, out, "weights_stars.png");
  weights.hide();

  PfWizardDialog wizard(st, form.NumberFormat());
  wizard.LoadData(1, 1);
  wizard.pages->setCurrentIndex(1);
  ok &= Save(wizard, out, "pf_types.png");
  // The type buttons are indexed from 0, hence kPrefLinear - 1.
  wizard.typeButtons[kPrefLinear - 1]->click();
  wizard.suggestButtons[1]->click();
  wizard.suggestButtons[0]->click();
  wizard.pages->setCurrentIndex(3);
  ok &= Save(wizard, out, "pf_graph.png");
  wizard.hide();

  st.Presets[1].Name = "Precio primero";
  st.Presets[2].Name = "Equilibrado";
  // The apply callback returns false, so nothing the window offers changes the store.
  PresetsWindow presets(st, [](const QString&, const std::function<Change(Store&)>&) {
    return false;
  });
  presets.CurrentTab = [&form] { return form.Sess().CurrentTab; };
  ok &= Save(presets, out, "presets.png");

  HierarchyDialog hierarchy({st, form.NumberFormat(),
                             [](const QString&, const std::function<Change(Store&)>&) {
                               return false;
                             },
                             form.Sess().CurrentTab},
                            {});
  hierarchy.pages->setCurrentIndex(1);
  ok &= Save(hierarchy, out, "hierarchy.png");
  // Exit code 0 only when every picture was saved.
  return ok ? 0 : 1;
}
