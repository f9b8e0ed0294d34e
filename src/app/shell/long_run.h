// Work that may take long, run on another thread under a window-modal
// progress dialog with "Cancelar" while the event loop goes on.
#pragma once

#include <QString>
#include <atomic>
#include <functional>

class QWidget;

namespace orv {

// What the work and the dialog share: the work sets percent (0..100) and
// stops soon after cancel is set ("Cancelar" sets it).
struct LongRun {
  std::atomic<bool> cancel{false};
  std::atomic<int> percent{0};
};

// Runs work on another thread; returns once it has ended. The dialog shows
// after half a second; objectName names it for the tests. work must not
// throw and must touch nothing the UI thread uses meanwhile.
void RunWithProgress(QWidget* parent, const QString& label, const QString& objectName, LongRun& run,
                     const std::function<void()>& work);

}  // namespace orv
