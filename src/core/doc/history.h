// Undo and redo of the problem's inputs.
//
// A step keeps the caption of the change, what it changed and a copy of the
// inputs on its other side: before the change while it waits in the undo
// list, after it while it waits in the redo list. Undo and redo swap that
// copy with the store's inputs, so a step never holds more than one copy.
// Results are not kept: the caller recomputes with ComputeAfterChange.
#pragma once

#include <cstddef>
#include <deque>
#include <string>

#include "model/change.h"
#include "model/store.h"

namespace orv {

class History {
 public:
  static constexpr int kMaxSteps = 100;
  static constexpr std::size_t kMaxBytes = std::size_t{256} << 20;

  // Records a change made to the store; before holds its inputs from just
  // before the change. Drops the redo list, then the oldest steps while more
  // than kMaxSteps or kMaxBytes are kept.
  void Record(std::string caption, ProblemInputs&& before, const Change& what);

  bool CanUndo() const { return !undo_.empty(); }
  bool CanRedo() const { return !redo_.empty(); }
  const std::string& UndoCaption() const;  // empty when there is none
  const std::string& RedoCaption() const;
  int UndoCount() const { return static_cast<int>(undo_.size()); }
  int RedoCount() const { return static_cast<int>(redo_.size()); }
  std::size_t Bytes() const { return bytes_; }

  // Puts back the inputs before the last change (after the last undone
  // one); returns the change to recompute for, None when there is nothing.
  Change Undo(Store& st);
  Change Redo(Store& st);

  // Forgets every step (a problem opened or created).
  void Clear();

  // Identifies the inputs now in the store: the same number means the same
  // problem (the saved flag compares it with the one saved).
  long long Version() const { return version_; }

  // Steps added later than these limits are dropped; for the tests.
  void SetLimits(int maxSteps, std::size_t maxBytes) {
    maxSteps_ = maxSteps;
    maxBytes_ = maxBytes;
  }

 private:
  struct Step {
    std::string Caption;
    ProblemInputs Inputs;
    Change What;
    std::size_t Bytes = 0;
    long long Before = 0, After = 0;
  };
  Change Swap(Store& st, std::deque<Step>& from, std::deque<Step>& to, bool undo);
  void Trim();

  std::deque<Step> undo_, redo_;
  std::size_t bytes_ = 0;
  long long version_ = 0, next_ = 1;
  int maxSteps_ = kMaxSteps;
  std::size_t maxBytes_ = kMaxBytes;
};

}  // namespace orv
