// The real main window with some views open on a problem, offscreen, for
// the benchmarks that time a change until every open view has repainted.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "files/number_format.h"
#include "model/store.h"
#include "paint_counter.h"
#include "shell/main_window.h"

namespace orv::bench {

struct ViewSession {
  QTemporaryDir dir;
  std::unique_ptr<MainWindow> form;
  std::vector<WinId> open;         // the views that opened, in that order
  std::vector<QWidget*> surfaces;  // what repaints after a change
  Paints paints;

  // The problem on tab `tab`, then each of ids shown.
  ViewSession(Store problem, int tab, std::initializer_list<WinId> ids) {
    form = std::make_unique<MainWindow>(
        ShellFolders{dir.filePath("settings"), dir.filePath("docs")}, PlainFormat());
    form->St() = std::move(problem);
    form->GetReady(tab);
    form->Sess().IsSaved = true;
    form->show();
    for (WinId id : ids) Open(id);
    QApplication::processEvents();
  }
  ~ViewSession() { form->Sess().IsSaved = true; }

  // Shows view id and watches its visible drawing areas ("PB..."; a hidden
  // tab never paints); null when the view is not built or does not open.
  QWidget* Open(WinId id) {
    AnalysisWindows& w = form->Windows();
    if (!w.Window(id)) return nullptr;
    w.Show(id);
    if (!w.WindowOpen(id)) return nullptr;
    open.push_back(id);
    QWidget* win = w.Window(id);
    for (QWidget* box : win->findChildren<QWidget*>())
      if (box->isVisible() && box->objectName().startsWith(QLatin1String("PB"))) Watch(box);
    return win;
  }

  void Watch(QWidget* surface) {
    surfaces.push_back(surface);
    surface->installEventFilter(&paints);
  }

  // Runs the event loop until every watched surface has painted (1 s at
  // most), as the loop delivers the paints the change asked for.
  void UntilPainted() {
    QElapsedTimer limit;
    limit.start();
    while (paints.count.size() < surfaces.size() && limit.elapsed() < 1000)
      QApplication::processEvents(QEventLoop::AllEvents, 1);
    QApplication::processEvents();
  }

  // Every surface painted exactly once since the counts were cleared.
  bool AllPaintedOnce() const {
    if (paints.count.size() != surfaces.size()) return false;
    for (auto [o, n] : paints.count)
      if (n != 1) return false;
    return true;
  }
};

}  // namespace orv::bench
