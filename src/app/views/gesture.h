// One continuous gesture on a control (a drag of a slider, a key or an arrow
// held down) is one undo step: the tracker names the gesture in progress,
// and the shell folds the changes made under one name into one step.
#pragma once

#include <QEvent>
#include <QKeyEvent>
#include <QObject>
#include <QWidget>
#include <atomic>

namespace orv {

class GestureTracker : public QObject {
 public:
  // Watches control: a press (mouse or key) starts a gesture, its release
  // ends it; the repeats of a held key stay in it.
  explicit GestureTracker(QWidget* control) : QObject(control) {
    control->installEventFilter(this);
    // A spin box takes its keys in its line edit.
    for (QWidget* part : control->findChildren<QWidget*>()) part->installEventFilter(this);
  }

  // The gesture in progress, 0 outside one (a change made by the program,
  // a wheel step): every change outside a gesture is a step of its own.
  long long Current() const { return current_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    switch (e->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
        current_ = Next();
        break;
      case QEvent::MouseButtonRelease:
        current_ = 0;
        break;
      case QEvent::KeyPress:
        if (!static_cast<QKeyEvent*>(e)->isAutoRepeat() || current_ == 0) current_ = Next();
        break;
      case QEvent::KeyRelease:
        if (!static_cast<QKeyEvent*>(e)->isAutoRepeat()) current_ = 0;
        break;
      case QEvent::FocusOut:
        current_ = 0;
        break;
      default:
        break;
    }
    return QObject::eventFilter(watched, e);
  }

 private:
  static long long Next() {
    static std::atomic<long long> n{0};
    return ++n;
  }
  long long current_ = 0;
};

}  // namespace orv
