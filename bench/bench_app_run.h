// What the benchmarks that start the application share: the offscreen
// application around the run, a folder for settings and documents, and a
// seam that answers every question without a window.
#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <functional>

#include "shell/main_window.h"
#include "shell/ui_seam.h"

namespace orv::bench {

inline QTemporaryDir& Dir() {
  static QTemporaryDir dir;
  return dir;
}
inline ShellFolders Folders() { return {Dir().filePath("settings"), Dir().filePath("docs")}; }

// Yes to every question; an error becomes a warning on stderr; "Abrir"
// picks file.
class QuietUi : public UiSeam {
 public:
  QString file;
  bool AskYesNo(QWidget*, const QString&) override { return true; }
  bool Confirm(QWidget*, const QString&, const QString&) override { return true; }
  void ShowError(QWidget*, const QString& text) override { qWarning("%s", qPrintable(text)); }
  QString OpenFileName(QWidget*, const QString&, const QString&, const QString&) override {
    return file;
  }
};

// Runs the registered benchmarks inside an application on the offscreen
// platform (or the one QT_QPA_PLATFORM names), with ui as the seam when one
// is given. atEnd runs while the application still stands: sessions that
// hold windows go there.
inline int RunInApplication(int argc, char** argv, UiSeam* ui = nullptr,
                            const std::function<void()>& atEnd = {}) {
  if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (ui) UiSeam::Install(ui);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (atEnd) atEnd();
  if (ui) UiSeam::Install(nullptr);
  return 0;
}

}  // namespace orv::bench
