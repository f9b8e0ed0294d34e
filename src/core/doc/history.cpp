/*
 * Keeps undo and redo steps of a problem's inputs. The large tables are cut into fixed-size chunks
 * held by shared pointers. A mirror holds the store's current tables, Sync replaces only the
 * chunks whose contents changed, and snapshots share unchanged chunks with the mirror. The other
 * inputs are copied whole while the tables are moved aside. Undo and Redo swap a step's snapshot
 * with the store's state and move the step to the other deque. A byte total counts only the chunks
 * a step does not share with the mirror, and Trim drops the oldest undo steps while a limit is
 * exceeded.
 */
#include "doc/history.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <utility>

namespace orv {

namespace {

// Returned by reference when a list is empty, so it has static storage rather than being a
// temporary.
const std::string kNone;

// Elements per chunk: a typed evaluation copies one chunk of cells (32 KB),
// a renamed action one chunk of actions.
constexpr std::size_t kCellChunk = 2048;
constexpr std::size_t kActionChunk = 128;
constexpr std::size_t kCriterionChunk = 16;
constexpr std::size_t kRecordChunk = 1;  // constraints and presets: 80 KB each

// How an element of the store is kept and compared: by value, except a cell,
// whose flows are results.
template <typename T>
bool Same(const T& now, const T& kept) {
  return now == kept;
}
bool Same(const TEvalCell& now, const CellInput& kept) {
  // Bit for bit: -0 and 0 write differently, and a NaN equals itself here.
  return std::bit_cast<std::uint64_t>(now.Value) == std::bit_cast<std::uint64_t>(kept.Value) &&
         now.Missing == kept.Missing;
}

template <typename T>
const T& Kept(const T& now) {
  return now;
}
CellInput Kept(const TEvalCell& now) { return {now.Value, now.Missing}; }

template <typename T>
void Put(T& to, const T& kept) {
  to = kept;
}
void Put(TEvalCell& to, const CellInput& kept) {
  to.Value = kept.Value;
  to.Missing = kept.Missing;
}
void Put(TCriterion& to, const TCriterion& kept) {
  // The statistics are results of the store's cells, recomputed for the change.
  PerScen<TCritStat> stat = to.Stat;
  to = kept;
  to.Stat = stat;
}

// A text of capacity 15 or less counts as no heap bytes; a longer one counts its capacity plus the
// terminator, so capacity 40 counts 41.
std::size_t TextBytes(const std::string& s) { return s.capacity() > 15 ? s.capacity() + 1 : 0; }
std::size_t Bytes(const CellInput&) { return 0; }
std::size_t Bytes(const TAction& a) {
  return TextBytes(a.Name) + TextBytes(a.Desc) + TextBytes(a.Short) + TextBytes(a.Pic) +
         TextBytes(a.Address);
}
std::size_t Bytes(const TCriterion& c) {
  return TextBytes(c.Name) + TextBytes(c.Desc) + TextBytes(c.Short) + TextBytes(c.UnitCrit) +
         TextBytes(c.CurrSt);
}
std::size_t Bytes(const TConstraint& k) {
  return k.A.capacity() * sizeof(double) + TextBytes(k.Name) + TextBytes(k.Short) +
         TextBytes(k.Desc);
}
std::size_t Bytes(const TPreset& p) { return p.W.capacity() * sizeof(double) + TextBytes(p.Name); }

template <typename S>
std::size_t ChunkBytes(const std::vector<S>& chunk) {
  std::size_t n = sizeof(chunk) + chunk.capacity() * sizeof(S);
  for (const S& s : chunk) n += Bytes(s);
  return n;
}

// Makes table match data[0, n), copying only the chunks that differ.
template <typename T, typename S>
void SyncTable(SharedTable<S>& table, const T* data, std::size_t n, std::size_t per) {
  // Chunks round up: 5000 cells at 2048 a chunk give 3 chunks, the last holding 904. The resize
  // drops surplus chunks when the table shrank and adds null ones, which never count as the same.
  const std::size_t chunks = (n + per - 1) / per;
  table.Chunks.resize(chunks);
  table.Size = n;
  for (std::size_t c = 0; c < chunks; ++c) {
    const std::size_t lo = c * per, len = std::min(n, lo + per) - lo;
    auto& chunk = table.Chunks[c];
    // A chunk is kept only if it exists, has the same length and every element matches. Otherwise
    // a fresh vector replaces it and the old one is never edited in place, because snapshots may
    // still hold it.
    bool same = chunk && chunk->size() == len;
    for (std::size_t i = 0; same && i < len; ++i) same = Same(data[lo + i], (*chunk)[i]);
    if (same) continue;
    auto fresh = std::make_shared<std::vector<S>>();
    fresh->reserve(len);
    for (std::size_t i = 0; i < len; ++i) fresh->push_back(Kept(data[lo + i]));
    chunk = std::move(fresh);
  }
}

// Writes into data the chunks of from that the store (equal to mirror) lacks.
template <typename T, typename S>
void RestoreTable(T* data, const SharedTable<S>& from, const SharedTable<S>& mirror,
                  std::size_t per) {
  // Chunks whose pointer equals the mirror's already match the store and are skipped, so undoing
  // one typed cell writes one chunk. data must already hold from.Size elements.
  for (std::size_t c = 0; c < from.Chunks.size(); ++c) {
    if (c < mirror.Chunks.size() && mirror.Chunks[c] == from.Chunks[c]) continue;
    const std::vector<S>& chunk = *from.Chunks[c];
    for (std::size_t i = 0; i < chunk.size(); ++i) Put(data[c * per + i], chunk[i]);
  }
}

template <typename S>
std::size_t OwnTableBytes(const SharedTable<S>& table, const SharedTable<S>& mirror) {
  std::size_t n = table.Chunks.capacity() * sizeof(table.Chunks[0]);
  for (std::size_t c = 0; c < table.Chunks.size(); ++c)
    if (c >= mirror.Chunks.size() || mirror.Chunks[c] != table.Chunks[c])
      n += ChunkBytes(*table.Chunks[c]);
  return n;
}

// The big tables of in, moved aside while the rest is copied or replaced,
// and put back when this goes (whatever happens meanwhile).
class TablesAside {
 public:
  // The inputs are left with empty tables, so copying or replacing them touches no table data. The
  // destructor moves the tables back even when an exception leaves the scope.
  explicit TablesAside(ProblemInputs& in)
      : in_(in),
        cells_(std::move(in.Cells)),
        actions_(std::move(in.Actions)),
        criteria_(std::move(in.Criteria)),
        constraints_(std::move(in.Constraints)),
        presets_(std::move(in.Presets)) {
    // Moved-from containers are only valid, not empty, so they are cleared. A moved std::array
    // keeps its elements in a moved-from state, so each preset is reset instead.
    in.Cells.clear();
    in.Actions.clear();
    in.Criteria.clear();
    in.Constraints.clear();
    for (TPreset& p : in.Presets) p = TPreset{std::string(), VecA()};
  }
  ~TablesAside() {
    in_.Cells = std::move(cells_);
    in_.Actions = std::move(actions_);
    in_.Criteria = std::move(criteria_);
    in_.Constraints = std::move(constraints_);
    in_.Presets = std::move(presets_);
  }
  TablesAside(const TablesAside&) = delete;
  TablesAside& operator=(const TablesAside&) = delete;

 private:
  ProblemInputs& in_;
  std::vector<TEvalCell> cells_;
  std::vector<TAction> actions_;
  std::vector<TCriterion> criteria_;
  std::vector<TConstraint> constraints_;
  std::array<TPreset, kNumPresets + 1> presets_;
};

ProblemInputs RestOf(ProblemInputs& in) {
  TablesAside aside(in);
  return ProblemInputs(in);
}

}  // namespace

void History::Sync(const ProblemInputs& in) {
  SyncTable(mirror_.Cells, in.Cells.data(), in.Cells.size(), kCellChunk);
  SyncTable(mirror_.Actions, in.Actions.data(), in.Actions.size(), kActionChunk);
  SyncTable(mirror_.Criteria, in.Criteria.data(), in.Criteria.size(), kCriterionChunk);
  SyncTable(mirror_.Constraints, in.Constraints.data(), in.Constraints.size(), kRecordChunk);
  SyncTable(mirror_.Presets, in.Presets.data(), in.Presets.size(), kRecordChunk);
}

InputSnapshot History::Take(ProblemInputs& in) {
  Sync(in);
  // Built in place: a default ProblemInputs would allocate full-size presets.
  return InputSnapshot{RestOf(in), mirror_.Cells, mirror_.Actions, mirror_.Criteria,
                       mirror_.Constraints, mirror_.Presets};
}

std::size_t History::OwnBytes(const InputSnapshot& snap) const {
  return InputBytes(snap.Rest) + OwnTableBytes(snap.Cells, mirror_.Cells) +
         OwnTableBytes(snap.Actions, mirror_.Actions) +
         OwnTableBytes(snap.Criteria, mirror_.Criteria) +
         OwnTableBytes(snap.Constraints, mirror_.Constraints) +
         OwnTableBytes(snap.Presets, mirror_.Presets);
}

void History::Record(std::string caption, InputSnapshot&& before, const Change& what,
                     ProblemInputs& after) {
  for (const Step& s : redo_) bytes_ -= s.Bytes;
  redo_.clear();
  // Syncing to the changed inputs first leaves the chunks the change touched owned by before
  // alone, so the byte count below is what this step costs.
  Sync(after);
  undo_.push_back(Step{std::move(caption), std::move(before), what});
  Step& step = undo_.back();
  step.Bytes = OwnBytes(step.Inputs) + step.Caption.size();
  step.Before = version_;
  version_ = next_++;
  step.After = version_;
  bytes_ += step.Bytes;
  Trim();
}

bool History::Extend(const Change& what, ProblemInputs& after) {
  if (undo_.empty() || !redo_.empty()) return false;
  Step& step = undo_.back();
  // Merges only when nothing was undone, the last step left the store at the current version, and
  // the change has the same Kind, Crit, Scen and Action. The step keeps its first before snapshot,
  // so one undo reverts both edits.
  if (step.After != version_ || step.What.Kind != what.Kind || step.What.Crit != what.Crit ||
      step.What.Scen != what.Scen || step.What.Action != what.Action)
    return false;
  Sync(after);
  bytes_ -= step.Bytes;
  // The mirror moved on, so the snapshot may share fewer chunks with it, and its own bytes are
  // counted again.
  step.Bytes = OwnBytes(step.Inputs) + step.Caption.size();
  bytes_ += step.Bytes;
  version_ = next_++;
  step.After = version_;
  Trim();
  return true;
}

// Record and Extend call this with redo_ empty, so bytes_ then counts undo steps alone; the oldest
// steps go first.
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
  // Taken before the store changes: it syncs the mirror to the current tables, which RestoreTable
  // needs in order to skip shared chunks. It then becomes the step's snapshot.
  InputSnapshot now = Take(st.Inputs());  // the mirror is the store's tables now
  InputSnapshot& back = step.Inputs;
  // The adviser's choice is a view of the problem, never an undo step: it
  // stays as it is (on an action that still exists), so that the results
  // recomputed for the step's change kind stay those of that choice.
  const int advAction = st.AdvAction, advCategory = st.AdvCategory;
  {
    // back.Rest holds empty tables, so assigning it with the store's tables aside restores
    // everything else. The destructor then puts the tables back for RestoreTable.
    TablesAside aside(st.Inputs());
    st.Inputs() = std::move(back.Rest);
  }
  // An AdvAction outside 1..Na becomes 1, and an AdvCategory outside 0..LastActCat becomes 0.
  st.AdvAction = advAction >= 1 && advAction <= st.Na ? advAction : 1;
  st.AdvCategory = advCategory >= 0 && advCategory <= st.LastActCat ? advCategory : 0;
  // Sized first, since RestoreTable writes by index. Chunks holding a grown table's new elements
  // differ from the mirror's, so they get written. Presets is a fixed array and is not resized.
  st.Cells.resize(back.Cells.Size);
  st.Actions.resize(back.Actions.Size);
  st.Criteria.resize(back.Criteria.Size);
  st.Constraints.resize(back.Constraints.Size);
  RestoreTable(st.Cells.data(), back.Cells, mirror_.Cells, kCellChunk);
  RestoreTable(st.Actions.data(), back.Actions, mirror_.Actions, kActionChunk);
  RestoreTable(st.Criteria.data(), back.Criteria, mirror_.Criteria, kCriterionChunk);
  RestoreTable(st.Constraints.data(), back.Constraints, mirror_.Constraints, kRecordChunk);
  RestoreTable(st.Presets.data(), back.Presets, mirror_.Presets, kRecordChunk);
  mirror_.Cells = std::move(back.Cells);
  mirror_.Actions = std::move(back.Actions);
  mirror_.Criteria = std::move(back.Criteria);
  mirror_.Constraints = std::move(back.Constraints);
  mirror_.Presets = std::move(back.Presets);

  bytes_ -= step.Bytes;
  step.Inputs = std::move(now);
  step.Bytes = OwnBytes(step.Inputs) + step.Caption.size();
  bytes_ += step.Bytes;
  // Undo returns to the step's Before version and Redo to its After, so Extend only merges into a
  // step whose state is current.
  version_ = undo ? step.Before : step.After;
  Change what = step.What;
  to.push_back(std::move(step));
  return what;
}

Change History::Undo(Store& st) { return Swap(st, undo_, redo_, true); }

Change History::Redo(Store& st) { return Swap(st, redo_, undo_, false); }

void History::Clear(ProblemInputs& in) {
  undo_.clear();
  redo_.clear();
  bytes_ = 0;
  mirror_ = Mirror{};
  Sync(in);
}

}  // namespace orv
