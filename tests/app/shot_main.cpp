// Starts the main window on the sample problem and saves a picture of the
// screen: orvanta_shot OUT.png [MENU.png [BOX.png]] (run under xvfb-run). The
// second picture shows the "PROMETHEE-GAIA" menu pulled down, the third the
// question asked before unsaved changes are lost. ORV_SHOT_NARROW and
// ORV_SHOT_FROZEN show the frozen panes (below); ORV_SHOT_DIALOG one of the
// property or grouping dialogs over the window (or the options, the locale
// editor, the problem information, the wizard, the layouts window),
// ORV_SHOT_TOOL a tool window, ORV_SHOT_EXAMPLES the examples submenu in
// place of the "PROMETHEE-GAIA" menu.
#include <QApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include "shell/app_start.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  orv::SetUpApplication();
  QTemporaryDir dir;
  orv::MainWindow form({dir.filePath("settings"), dir.filePath("docs")},
                        orv::SystemLocaleEntry());
  form.move(20, 20);
  form.resize(1000, 680);
  // ORV_SHOT_NARROW: a narrow window scrolled to the last criterion, to see
  // the frozen name columns.
  if (qEnvironmentVariableIsSet("ORV_SHOT_NARROW")) {
    form.resize(520, 680);
    QTimer::singleShot(700, [&] {
      form.mainGrid->horizontalScrollBar()->setValue(form.mainGrid->horizontalScrollBar()->maximum());
    });
  }
  // ORV_SHOT_FROZEN: thirty actions more, scrolled right and down, to see
  // the frozen head rows and their corner over the frozen columns.
  if (qEnvironmentVariableIsSet("ORV_SHOT_FROZEN")) {
    form.resize(640, 720);
    QTimer::singleShot(600, [&] {
      for (int i = 0; i < 30; ++i) form.addActionItem->trigger();
      QTimer::singleShot(300, [&] {
        QTableView* grid = form.mainGrid;
        grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
        grid->verticalScrollBar()->setValue(20);
      });
    });
  }
  // ORV_SHOT_DIALOG=action|criterion|scenario|scales: that dialog, opened as
  // the table's name buttons and the "Modelo" menu open it (modal: the
  // picture is taken while it runs).
  const QString dialog = qEnvironmentVariable("ORV_SHOT_DIALOG");
  if (!dialog.isEmpty())
    QTimer::singleShot(600, [&] {
      if (dialog == "action") form.buttonClicked(orv::sheet::kColName, orv::sheet::kFirstActionRow);
      if (dialog == "criterion") form.buttonClicked(orv::sheet::kFirstCritCol + 3, orv::sheet::kRowName);
      if (dialog == "scenario") form.buttonClicked(orv::sheet::kColName, orv::sheet::kRowName);
      if (dialog == "scales") form.showScalesDialog();
      if (dialog == "categories") form.showCategoriesDialog();
      if (dialog == "groups") form.showGroupsDialog();
      if (dialog == "clusters") form.showClustersDialog();
      if (dialog == "coalitions") form.showCoalitionsDialog();
      if (dialog == "classes") form.showClassesDialog();
      if (dialog == "sort") form.showSortDialog();
      if (dialog == "options" || dialog == "locale") form.showOptions();
      if (dialog == "info") form.showInfoDialog();
      if (dialog == "wizard") form.showWizard();
      if (dialog == "layouts") form.Windows().Action(orv::WinId::Layouts)->trigger();
    });
  // ORV_SHOT_PAGE=n: the modal dialog's page n; with ORV_SHOT_DIALOG=locale
  // the options' "Edición" opens the locale editor over them.
  if (!dialog.isEmpty())
    QTimer::singleShot(900, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal) return;
      if (auto* pages = modal->findChild<QTabWidget*>())
        pages->setCurrentIndex(qEnvironmentVariableIntValue("ORV_SHOT_PAGE"));
      if (dialog == "locale")
        for (QPushButton* b : modal->findChildren<QPushButton*>())
          if (b->text() == QStringLiteral("Edición")) QTimer::singleShot(0, b, &QPushButton::click);
    });
  // ORV_SHOT_TOOL=activation|grouping|filter: that tool window beside the
  // table, every row group unfolded.
  const QString tool = qEnvironmentVariable("ORV_SHOT_TOOL");
  if (!tool.isEmpty())
    QTimer::singleShot(600, [&] {
      const orv::WinId id = tool == "activation" ? orv::WinId::Activation
                            : tool == "grouping" ? orv::WinId::Grouping
                                                 : orv::WinId::Filter;
      form.Windows().Show(id);
      QWidget* w = form.Windows().Window(id);
      w->move(560, 120);
      for (QPushButton* b : w->findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("Expander")) b->click();
    });
  form.show();
  QString out = argc > 1 ? argv[1] : "orvanta.png";
  QString menuOut = argc > 2 ? argv[2] : QString();
  QString boxOut = argc > 3 ? argv[3] : QString();
  auto finish = [&] {
    if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    form.UpdateStatus(true);
    form.close();
  };
  QTimer::singleShot(1500, [&] {
    QGuiApplication::primaryScreen()->grabWindow(0).save(out);
    if (menuOut.isEmpty()) return finish();
    // ORV_SHOT_EXAMPLES: the "Ayuda / Ejemplos" submenu instead.
    if (qEnvironmentVariableIsSet("ORV_SHOT_EXAMPLES"))
      form.examplesMenu->popup(form.mapToGlobal(QPoint(600, 40)));
    else
      for (QAction* a : form.menuBar()->actions())
        if (a->text() == "PROMETHEE-GAIA") form.menuBar()->setActiveAction(a);
    QTimer::singleShot(800, [&] {
      QGuiApplication::primaryScreen()->grabWindow(0).save(menuOut);
      if (QMenu* m = qobject_cast<QMenu*>(QApplication::activePopupWidget())) m->close();
      if (boxOut.isEmpty()) return finish();
      auto* box = new QMessageBox(QMessageBox::Question, QStringLiteral("Orvanta"),
                                  QStringLiteral("Datos actuales no se guarda. ¿Estás seguro?"),
                                  QMessageBox::Yes | QMessageBox::No, &form);
      box->show();
      QTimer::singleShot(800, [&, box] {
        QGuiApplication::primaryScreen()->grabWindow(0).save(boxOut);
        box->close();
        finish();
      });
    });
  });
  return app.exec();
}
