// Crash recovery: while the problem is unsaved, a copy of it waits in the
// settings folder, written after a burst of changes has settled. A clean
// exit, a save or discarding the changes removes it; at start-up a copy whose
// program is gone is offered back.
//
// Files: "recovery-<pid>-<n>.qzg" (the problem file, written atomically) and
// "recovery-<pid>-<n>.name" (the original file name in UTF-8, empty when it
// had none). pid and n name the instance, so two running programs (or two
// main windows of one test) never write or take each other's copy.
#pragma once

#include <QDateTime>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <QTimer>
#include <functional>
#include <string>

#include "model/store.h"

namespace orv {

class RecoveryFile : public QObject {
  Q_OBJECT
 public:
  static constexpr int kQuietMs = 5000;     // after the last change of a burst
  static constexpr int kLongestMs = 60000;  // after the first one, at the latest
  // Problems up to this many cells are written on the UI thread: formatting
  // and writing them takes well under a few milliseconds.
  static constexpr long long kInlineCells = 20000;
  // The longest original file name the ".name" side file is read for.
  static constexpr std::size_t kMaxNameBytes = 64 * 1024;

  // What to write: a copy of the inputs and the original file name.
  using Source = std::function<std::pair<ProblemInputs, std::string>()>;

  RecoveryFile(const QString& folder, Source source, QObject* parent = nullptr);
  ~RecoveryFile() override;  // waits for a write in flight; keeps the copy

  // The problem changed and is not saved: schedule a write.
  void Changed();
  // The copy is not needed (saved, discarded, clean exit): remove it.
  void Discard();
  // The scheduled write, now (also the test seam for the timer).
  void WriteNow();
  bool Pending() const { return timer_.isActive(); }

  QString Path() const { return base_ + ".qzg"; }

  // A copy left by an instance that is gone.
  struct Orphan {
    QString path;      // the ".qzg" copy
    QString original;  // the file it was, empty for a problem without name
    QDateTime when;    // last written
  };
  static QList<Orphan> FindOrphans(const QString& folder);
  // Takes an orphan as this instance's own copy (atomically: of two
  // instances starting together only one gets it). False when it is gone.
  bool Adopt(const Orphan& orphan);
  static void Remove(const Orphan& orphan);

  // Whether the instance that wrote a copy still runs; tests replace it to
  // play a crash.
  static std::function<bool(qint64 pid, const QString& instance)> OwnerAlive;

 private:
  static bool DefaultOwnerAlive(qint64 pid, const QString& instance);

  QString folder_, base_, instance_;
  Source source_;
  QTimer timer_;
  QElapsedTimer burst_;
  QThreadPool pool_;
};

}  // namespace orv
