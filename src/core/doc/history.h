// Undo and redo of the problem's inputs.
//
// A step keeps the caption of the change, what it changed and the inputs on
// its other side: before the change while it waits in the undo list, after it
// while it waits in the redo list. Results are not kept: the caller
// recomputes with ComputeAfterChange.
//
// The big tables (cells, actions, criteria, constraints, weight presets) are
// kept in chunks shared between steps: a step owns only the chunks its change
// touched, so recording a typed evaluation copies one chunk of cells and not
// the whole problem. The history keeps a chunked copy of the store's tables
// (the mirror); each snapshot compares the store with it, so a change made
// outside the history is seen, never lost.
#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "model/change.h"
#include "model/store.h"

namespace orv {

// The inputs of one evaluation cell; the flows beside them are results.
struct CellInput {
  double Value = 0;
  bool Missing = true;
};

// A table as chunks of stored elements; equal chunk pointers, equal contents.
template <typename S>
struct SharedTable {
  std::vector<std::shared_ptr<const std::vector<S>>> Chunks;
  std::size_t Size = 0;
};

// The inputs at one moment: everything but the big tables by value, those
// tables by shared chunks.
struct InputSnapshot {
  ProblemInputs Rest;  // Cells, Actions, Criteria, Constraints, Presets left empty
  SharedTable<CellInput> Cells;
  SharedTable<TAction> Actions;
  SharedTable<TCriterion> Criteria;
  SharedTable<TConstraint> Constraints;
  SharedTable<TPreset> Presets;
};

class History {
 public:
  static constexpr int kMaxSteps = 100;
  static constexpr std::size_t kMaxBytes = std::size_t{256} << 20;

  // The store's inputs now, before an operation runs on them. The store is
  // left as it was (its tables are moved aside for a moment, not copied).
  InputSnapshot Take(ProblemInputs& in);
  // Records a change made to the store; before is what Take gave just before
  // it. Drops the redo list, then the oldest steps while more than kMaxSteps
  // or kMaxBytes are kept.
  void Record(std::string caption, InputSnapshot&& before, const Change& what,
              ProblemInputs& after);

  // Folds a change into the last step (the next change of one continuous
  // gesture): the step keeps the inputs from before its first change and
  // now leads to after. False, nothing done, when the inputs are no longer
  // those the last step led to (undone, or changed outside) or the change is
  // of another kind or place; the caller then records a step.
  bool Extend(const Change& what, ProblemInputs& after);

  bool CanUndo() const { return !undo_.empty(); }
  bool CanRedo() const { return !redo_.empty(); }
  const std::string& UndoCaption() const;  // empty when there is none
  const std::string& RedoCaption() const;
  int UndoCount() const { return static_cast<int>(undo_.size()); }
  int RedoCount() const { return static_cast<int>(redo_.size()); }
  // Bytes the steps hold alone: texts, the small tables, and the chunks not
  // shared with the inputs next to them.
  std::size_t Bytes() const { return bytes_; }

  // Puts back the inputs before the last change (after the last undone
  // one); returns the change to recompute for, None when there is nothing.
  Change Undo(Store& st);
  Change Redo(Store& st);

  // Forgets every step (a problem opened or created) and takes the store's
  // tables as they are now, so that the first change is as quick as the next.
  void Clear(ProblemInputs& in);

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
    InputSnapshot Inputs;
    Change What;
    std::size_t Bytes = 0;
    long long Before = 0, After = 0;
  };
  struct Mirror {
    SharedTable<CellInput> Cells;
    SharedTable<TAction> Actions;
    SharedTable<TCriterion> Criteria;
    SharedTable<TConstraint> Constraints;
    SharedTable<TPreset> Presets;
  };
  // Brings the mirror to the store's tables, copying the chunks that differ.
  void Sync(const ProblemInputs& in);
  // Bytes of snap not shared with the mirror.
  std::size_t OwnBytes(const InputSnapshot& snap) const;
  Change Swap(Store& st, std::deque<Step>& from, std::deque<Step>& to, bool undo);
  void Trim();

  Mirror mirror_;
  std::deque<Step> undo_, redo_;
  std::size_t bytes_ = 0;
  long long version_ = 0, next_ = 1;
  int maxSteps_ = kMaxSteps;
  std::size_t maxBytes_ = kMaxBytes;
};

}  // namespace orv
