// Starts the main window on the sample problem and saves a picture of the
// screen: orvanta_shot OUT.png [MENU.png] (run under xvfb-run). The second
// picture shows the "PROMETHEE-GAIA" menu pulled down.
#include <QApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include "shell/app_start.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  orv::SetUpApplication();
  QTemporaryDir dir;
  orv::TMyMainForm form({dir.filePath("settings"), dir.filePath("docs")},
                        orv::SystemLocaleEntry());
  form.move(20, 20);
  form.resize(1000, 680);
  form.show();
  QString out = argc > 1 ? argv[1] : "orvanta.png";
  QString menuOut = argc > 2 ? argv[2] : QString();
  auto finish = [&] {
    form.UpdateStatus(true);
    form.close();
  };
  QTimer::singleShot(1500, [&] {
    QGuiApplication::primaryScreen()->grabWindow(0).save(out);
    if (menuOut.isEmpty()) return finish();
    for (QAction* a : form.menuBar()->actions())
      if (a->text() == "PROMETHEE-GAIA") form.menuBar()->setActiveAction(a);
    QTimer::singleShot(800, [&] {
      QGuiApplication::primaryScreen()->grabWindow(0).save(menuOut);
      if (QMenu* m = qobject_cast<QMenu*>(QApplication::activePopupWidget())) m->close();
      finish();
    });
  });
  return app.exec();
}
