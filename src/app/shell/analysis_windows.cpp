/*
 * Keeps one slot per WinId, holding its command, its single window or its several windows, their
 * hooks and an open flag. The flag follows the windows through an event filter on each of them.
 * Non-spontaneous show and hide events set or clear it, and a hiding window of a several-times
 * kind frees its slot. SetOpen keeps a single window's check mark equal to the flag, while
 * commands of several-times kinds stay uncheckable. SetAction and Register can run in either
 * order, since each enables the command when the other has already run.
 */
#include "shell/analysis_windows.h"

#include <QAction>
#include <QEvent>
#include <QWidget>
#include <algorithm>

namespace orv {

AnalysisWindows::AnalysisWindows(QObject* parent) : QObject(parent) {}

void AnalysisWindows::SetAction(WinId id, QAction* action, bool showOnly) {
  Slot& s = slot(id);
  s.action = action;
  // Reads the slot as it stands now; a later RegisterMany makes the command uncheckable again.
  action->setCheckable(s.many.empty());
  action->setChecked(s.open && s.many.empty());
  action->setEnabled(!s.window.isNull() || !s.many.empty());
  // triggered() has already flipped the check mark; the flag decides it.
  connect(action, &QAction::triggered, this, [this, id, showOnly] {
    // A kind opened several times: one more at each use, nothing checked.
    if (!slot(id).many.empty()) {
      OpenMany(id);
      return;
    }
    // With showOnly, an open window is only raised, never hidden.
    if (showOnly && WindowOpen(id)) slot(id).window->raise();
    else Toggle(id);
    // Resyncs the mark with the flag, which also covers a show that canOpen refused after the
    // click flipped the mark.
    if (QAction* a = slot(id).action) a->setChecked(WindowOpen(id));
  });
}

void AnalysisWindows::Register(WinId id, QWidget* window, ViewHooks hooks) {
  Slot& s = slot(id);
  // Re-registering a different widget stops filtering the old one.
  if (s.window && s.window != window) s.window->removeEventFilter(this);
  s.window = window;
  s.hooks = std::move(hooks);
  // The property lets eventFilter find this slot from the widget alone.
  window->setProperty("orvWinId", static_cast<int>(id));
  window->installEventFilter(this);
  // A window registered while already visible starts as open.
  SetOpen(id, window->isVisible());
  if (s.action) s.action->setEnabled(true);
}

void AnalysisWindows::RegisterMany(WinId id, int capacity, ManyHooks hooks) {
  Slot& s = slot(id);
  s.many.assign(static_cast<std::size_t>(capacity), nullptr);
  s.manyHooks = std::move(hooks);
  if (s.action) {
    s.action->setChecked(false);
    s.action->setCheckable(false);
    s.action->setEnabled(true);
  }
}

int AnalysisWindows::OpenMany(WinId id) {
  Slot& s = slot(id);
  // Returns 0 when there is no make hook, when canOpen refuses, or when every slot holds a live
  // window.
  if (!s.manyHooks.make || (s.manyHooks.canOpen && !s.manyHooks.canOpen())) return 0;
  auto free = std::find_if(s.many.begin(), s.many.end(),
                           [](const QPointer<QWidget>& w) { return w.isNull(); });
  if (free == s.many.end()) return 0;
  // Slot numbers are 1-based: slots [open, free, open] give 2.
  const int number = static_cast<int>(free - s.many.begin()) + 1;
  QWidget* w = s.manyHooks.make(number);
  // Closing deletes the window, and the QPointer in its slot then reads as null.
  w->setAttribute(Qt::WA_DeleteOnClose);
  w->setProperty("orvManyId", static_cast<int>(id));
  w->installEventFilter(this);
  *free = w;
  s.open = true;
  if (s.manyHooks.refresh) s.manyHooks.refresh(w);
  w->show();
  w->raise();
  return number;
}

std::vector<QWidget*> AnalysisWindows::ManyWindows(WinId id) const {
  std::vector<QWidget*> out;
  for (const QPointer<QWidget>& w : slot(id).many) out.push_back(w.data());
  return out;
}

int AnalysisWindows::OpenCount(WinId id) const {
  const auto& many = slot(id).many;
  return static_cast<int>(std::count_if(many.begin(), many.end(),
                                        [](const QPointer<QWidget>& w) { return !w.isNull(); }));
}

void AnalysisWindows::Toggle(WinId id) {
  if (WindowOpen(id)) Hide(id);
  else Show(id);
}

void AnalysisWindows::Show(WinId id) {
  Slot& s = slot(id);
  if (!s.many.empty()) {
    OpenMany(id);
    return;
  }
  if (!s.window || (s.hooks.canOpen && !s.hooks.canOpen())) return;
  SetOpen(id, true);
  if (s.hooks.refresh) s.hooks.refresh();
  s.window->show();
  s.window->raise();
}

void AnalysisWindows::Hide(WinId id) {
  Slot& s = slot(id);
  if (!s.many.empty()) {
    // Walks a copy, because each close's hide event clears that window's entry in many.
    for (QWidget* w : ManyWindows(id))
      if (w) w->close();
    return;
  }
  // The flag goes first: the window's own close handler may look at it.
  SetOpen(id, false);
  if (s.window) s.window->close();
}

void AnalysisWindows::RedrawOpen() {
  // Every WinId goes through Redraw, which does nothing for a closed window or one without a
  // refresh hook.
  for (int i = 0; i < static_cast<int>(WinId::Count); ++i) Redraw(static_cast<WinId>(i));
}

void AnalysisWindows::Redraw(WinId id) {
  Slot& s = slot(id);
  if (!s.many.empty()) {
    if (s.manyHooks.refresh)
      for (QWidget* w : ManyWindows(id))
        if (w) s.manyHooks.refresh(w);
    return;
  }
  if (s.open && s.window && s.hooks.refresh) s.hooks.refresh();
}

void AnalysisWindows::RepaintOpen() {
  for (Slot& s : slots_) {
    if (!s.many.empty()) {
      // Several-times kinds get only repaintAfterWalk, with no fallback to refresh, unlike single
      // windows below.
      if (s.manyHooks.repaintAfterWalk)
        for (const QPointer<QWidget>& w : s.many)
          if (w) s.manyHooks.repaintAfterWalk(w);
      continue;
    }
    if (!s.open || !s.window) continue;
    if (s.hooks.repaintAfterWalk) s.hooks.repaintAfterWalk();
    else if (s.hooks.refresh) s.hooks.refresh();
  }
}

void AnalysisWindows::SetOpen(WinId id, bool open) {
  Slot& s = slot(id);
  s.open = open;
  // Several-times kinds have an uncheckable command, so there is no mark to sync.
  if (!s.many.empty()) return;
  if (s.action && s.action->isChecked() != open) s.action->setChecked(open);
}

bool AnalysisWindows::eventFilter(QObject* watched, QEvent* e) {
  // Minimising sends spontaneous hide events; only a real close or hide
  // (frame button, code) clears the flag.
  // A window of a kind opened several times frees its slot as it closes.
  if (e->type() == QEvent::Hide && !e->spontaneous()) {
    QVariant many = watched->property("orvManyId");
    if (many.isValid()) {
      Slot& s = slot(static_cast<WinId>(many.toInt()));
      for (QPointer<QWidget>& w : s.many)
        if (w == watched) w = nullptr;
      // The kind stays open while any other window of it is live. Returning here skips the
      // orvWinId branch below.
      s.open = OpenCount(static_cast<WinId>(many.toInt())) > 0;
      return QObject::eventFilter(watched, e);
    }
  }
  if ((e->type() == QEvent::Hide || e->type() == QEvent::Show) && !e->spontaneous()) {
    QVariant v = watched->property("orvWinId");
    if (v.isValid()) SetOpen(static_cast<WinId>(v.toInt()), e->type() == QEvent::Show);
  }
  return QObject::eventFilter(watched, e);
}

}  // namespace orv
