// Starts the main window on the sample problem and saves a picture of the
// screen: orvanta_shot OUT.png (run under xvfb-run).
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include "shell/app_start.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  orv::InstallProgramFont();
  QTemporaryDir dir;
  orv::TMyMainForm form({dir.filePath("settings"), dir.filePath("docs")},
                        orv::SystemLocaleEntry());
  form.move(20, 20);
  form.resize(900, 640);
  form.show();
  QString out = argc > 1 ? argv[1] : "orvanta.png";
  QTimer::singleShot(1500, [&] {
    QGuiApplication::primaryScreen()->grabWindow(0).save(out);
    form.UpdateStatus(true);
    form.close();
  });
  return app.exec();
}
