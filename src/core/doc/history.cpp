#include "doc/history.h"

#include <utility>

namespace orv {

namespace {
const std::string kNone;
}

void History::Record(std::string caption, ProblemInputs&& before, const Change& what) {
  for (const Step& s : redo_) bytes_ -= s.Bytes;
  redo_.clear();
  Step step;
  step.Caption = std::move(caption);
  step.Inputs = std::move(before);
  step.What = what;
  step.Bytes = InputBytes(step.Inputs) + step.Caption.size();
  step.Before = version_;
  version_ = next_++;
  step.After = version_;
  bytes_ += step.Bytes;
  undo_.push_back(std::move(step));
  Trim();
}

void History::Trim() {
  while (!undo_.empty() &&
         (static_cast<int>(undo_.size()) > maxSteps_ || bytes_ > maxBytes_)) {
    bytes_ -= undo_.front().Bytes;
    undo_.pop_front();
  }
}

const std::string& History::UndoCaption() const {
  return undo_.empty() ? kNone : undo_.back().Caption;
}

const std::string& History::RedoCaption() const {
  return redo_.empty() ? kNone : redo_.back().Caption;
}

Change History::Swap(Store& st, std::deque<Step>& from, std::deque<Step>& to, bool undo) {
  if (from.empty()) return {};
  Step step = std::move(from.back());
  from.pop_back();
  std::swap(st.Inputs(), step.Inputs);
  bytes_ -= step.Bytes;
  step.Bytes = InputBytes(step.Inputs) + step.Caption.size();
  bytes_ += step.Bytes;
  version_ = undo ? step.Before : step.After;
  Change what = step.What;
  to.push_back(std::move(step));
  return what;
}

Change History::Undo(Store& st) { return Swap(st, undo_, redo_, true); }

Change History::Redo(Store& st) { return Swap(st, redo_, undo_, false); }

void History::Clear() {
  undo_.clear();
  redo_.clear();
  bytes_ = 0;
}

}  // namespace orv
