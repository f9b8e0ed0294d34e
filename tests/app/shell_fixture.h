// What the window tests that drive the whole shell share: a main window in a
// settings folder of its own, over the fake UI, made afresh for each case.
#pragma once

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "fake_ui.h"
#include "files/number_format.h"
#include "shell/main_window.h"
#include "shell/texts.h"

namespace orv::test {

class ShellFixture {
 protected:
  QTemporaryDir dir_;
  FakeUi ui_;
  std::unique_ptr<MainWindow> form_;

  MainWindow& F() { return *form_; }
  Store& St() { return form_->St(); }
  QString Path(const QString& name) { return dir_.filePath(name); }
  bool Saved() { return F().windowTitle().endsWith(txt::kSaved); }

  // A fresh main window over ui_ (prepared by the case's init), shown.
  void StartShell() {
    QVERIFY(dir_.isValid());
    UiSeam::Install(&ui_);
    form_ = std::make_unique<MainWindow>(
        ShellFolders{dir_.filePath("settings"), dir_.filePath("docs")}, PlainFormat());
    form_->show();
  }

  // The menu item by its path ("Archivo/Importar..."), or nullptr.
  QAction* MenuItem(const QString& path) {
    const QStringList parts = path.split('/');
    QList<QAction*> actions = form_->menuBar()->actions();
    QAction* found = nullptr;
    for (const QString& p : parts) {
      found = nullptr;
      for (QAction* a : actions)
        if (a->text().remove('&').section('\t', 0, 0) == p) found = a;
      if (!found) return nullptr;
      if (found->menu()) actions = found->menu()->actions();
    }
    return found;
  }

  // Closes it without the save question and takes the fake UI away.
  void StopShell() {
    if (form_) form_->Sess().IsSaved = true;
    form_.reset();
    UiSeam::Install(nullptr);
  }
};

}  // namespace orv::test
