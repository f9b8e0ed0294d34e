#include "shell/analysis_windows.h"

#include <QAction>
#include <QEvent>
#include <QWidget>

namespace orv {

AnalysisWindows::AnalysisWindows(QObject* parent) : QObject(parent) {}

void AnalysisWindows::SetAction(WinId id, QAction* action, bool showOnly) {
  Slot& s = slot(id);
  s.action = action;
  action->setCheckable(true);
  action->setChecked(s.open);
  action->setEnabled(!s.window.isNull());
  // triggered() has already flipped the check mark; the flag decides it.
  connect(action, &QAction::triggered, this, [this, id, showOnly] {
    if (showOnly && WindowOpen(id)) slot(id).window->raise();
    else Toggle(id);
    if (QAction* a = slot(id).action) a->setChecked(WindowOpen(id));
  });
}

void AnalysisWindows::Register(WinId id, QWidget* window, ViewHooks hooks) {
  Slot& s = slot(id);
  if (s.window && s.window != window) s.window->removeEventFilter(this);
  s.window = window;
  s.hooks = std::move(hooks);
  window->setProperty("orvWinId", static_cast<int>(id));
  window->installEventFilter(this);
  SetOpen(id, window->isVisible());
  if (s.action) s.action->setEnabled(true);
}

void AnalysisWindows::Toggle(WinId id) {
  if (WindowOpen(id)) Hide(id);
  else Show(id);
}

void AnalysisWindows::Show(WinId id) {
  Slot& s = slot(id);
  if (!s.window || (s.hooks.canOpen && !s.hooks.canOpen())) return;
  SetOpen(id, true);
  if (s.hooks.refresh) s.hooks.refresh();
  s.window->show();
  s.window->raise();
}

void AnalysisWindows::Hide(WinId id) {
  Slot& s = slot(id);
  // The flag goes first: the window's own close handler may look at it.
  SetOpen(id, false);
  if (s.window) s.window->close();
}

void AnalysisWindows::RedrawOpen() {
  for (Slot& s : slots_)
    if (s.open && s.window && s.hooks.refresh) s.hooks.refresh();
}

void AnalysisWindows::Redraw(WinId id) {
  Slot& s = slot(id);
  if (s.open && s.window && s.hooks.refresh) s.hooks.refresh();
}

void AnalysisWindows::RepaintOpen() {
  for (Slot& s : slots_) {
    if (!s.open || !s.window) continue;
    if (s.hooks.repaintAfterWalk) s.hooks.repaintAfterWalk();
    else if (s.hooks.refresh) s.hooks.refresh();
  }
}

void AnalysisWindows::SetOpen(WinId id, bool open) {
  Slot& s = slot(id);
  s.open = open;
  if (s.action && s.action->isChecked() != open) s.action->setChecked(open);
}

bool AnalysisWindows::eventFilter(QObject* watched, QEvent* e) {
  // Minimising sends spontaneous hide events; only a real close or hide
  // (frame button, code) clears the flag.
  if ((e->type() == QEvent::Hide || e->type() == QEvent::Show) && !e->spontaneous()) {
    QVariant v = watched->property("orvWinId");
    if (v.isValid()) SetOpen(static_cast<WinId>(v.toInt()), e->type() == QEvent::Show);
  }
  return QObject::eventFilter(watched, e);
}

}  // namespace orv
