// What the screenshot programs share: the folder the pictures go to, the
// main window in a settings folder of its own, and opening a window through
// its command. They run under xvfb-run: <program> OUTDIR.
#pragma once

#include <QAction>
#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

#include "files/number_format.h"
#include "shell/app_start.h"
#include "shell/main_window.h"

namespace orv::shot {

// The folder named by the first argument, else the working folder.
inline QDir OutDir(int argc, char** argv) {
  return QDir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));
}

// The plain format with a decimal comma and a thousands point, so that the
// pictures show which separators are in use.
inline TLocaleEntry CommaFormat() {
  TLocaleEntry fmt = PlainFormat();
  fmt.DecimalSep = ",";
  fmt.ThousandSep = ".";
  return fmt;
}

inline void Save(QWidget* w, const QDir& out, const char* file) {
  w->grab().save(out.filePath(QString::fromLatin1(file)));
}

// The main window on the sample problem, in a throw-away settings folder.
// A fake UI, when the program needs one, is installed before this is made.
struct Session {
  QTemporaryDir dir;
  MainWindow form{{dir.filePath("settings"), dir.filePath("docs")}, PlainFormat()};

  // Shows the main window at 900 x 600; false when it never appears.
  bool Show() {
    form.resize(900, 600);
    form.show();
    return QTest::qWaitForWindowExposed(&form);
  }

  // Runs window id's command and waits until the window is on the screen;
  // null when it does not come.
  template <class W = QWidget>
  W* Open(WinId id) {
    form.Windows().Action(id)->trigger();
    auto* w = qobject_cast<W*>(form.Windows().Window(id));
    if (!w || !QTest::qWaitForWindowExposed(w)) return nullptr;
    QTest::qWait(100);
    return w;
  }
};

}  // namespace orv::shot
