#include "engine/network.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace orv {

namespace {

// Prefix maxima over ranks 1..size, as the position holding the largest
// value; only the cells an update touched are reset between rows, since a
// row inserts just its arrows' ends.
class MaxFenwick {
 public:
  explicit MaxFenwick(int size)
      : tree_(static_cast<std::size_t>(size) + 1, Cell{kEmpty, -1}) {}

  void Raise(int rank, int at, double v) {
    const int size = static_cast<int>(tree_.size()) - 1;
    for (int k = rank; k <= size; k += k & -k) {
      Cell& cell = tree_[static_cast<std::size_t>(k)];
      if (cell.value >= v) break;  // every larger span holds this one
      if (cell.at < 0) touched_.push_back(k);
      cell = {v, at};
    }
  }

  // The position of the largest value over ranks 1..rank; -1 for none.
  int Max(int rank) const {
    Cell m{kEmpty, -1};
    for (int k = rank; k > 0; k -= k & -k)
      if (const Cell& c = tree_[static_cast<std::size_t>(k)]; c.value > m.value) m = c;
    return m.at;
  }

  void Clear() {
    for (int k : touched_) tree_[static_cast<std::size_t>(k)] = {kEmpty, -1};
    touched_.clear();
  }

 private:
  static constexpr double kEmpty = -std::numeric_limits<double>::infinity();
  struct Cell {
    double value;
    int at;
  };
  std::vector<Cell> tree_;
  std::vector<int> touched_;
};

}  // namespace

std::vector<NetworkArrow> NetworkArrows(std::span<const double> plus,
                                        std::span<const double> minus,
                                        const std::atomic<bool>* cancel) {
  const int n = static_cast<int>(std::min(plus.size(), minus.size()));
  std::vector<NetworkArrow> arrows;
  if (n < 2) return arrows;

  // Equal phi- share a rank, so "at most as weak" is a prefix of ranks. A
  // value that is not a number outranks nothing and is never ranked.
  std::vector<double> levels;
  levels.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i)
    if (!std::isnan(minus[static_cast<std::size_t>(i)])) levels.push_back(minus[static_cast<std::size_t>(i)]);
  std::sort(levels.begin(), levels.end());
  levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
  std::vector<int> rank(static_cast<std::size_t>(n), 0);
  for (int i = 0; i < n; ++i) {
    double m = minus[static_cast<std::size_t>(i)];
    if (!std::isnan(m))
      rank[static_cast<std::size_t>(i)] =
          static_cast<int>(std::lower_bound(levels.begin(), levels.end(), m) - levels.begin()) + 1;
  }

  MaxFenwick seen(static_cast<int>(levels.size()));
  std::vector<int> outranked(static_cast<std::size_t>(n));
  for (int i = 0; i + 1 < n; ++i) {
    if (cancel && cancel->load(std::memory_order_relaxed)) break;
    const double pa = plus[static_cast<std::size_t>(i)], ma = minus[static_cast<std::size_t>(i)];
    // The arrow end that last left out an action: in a long run of actions
    // it outranks, testing it first spares most lookups. Its flows are kept
    // here rather than its position: read through the position, the spread
    // of a thousand took a sixth longer.
    double killerPlus = 0, killerMinus = 0;
    bool killer = false;
    // The later actions i outranks, gathered without a branch (about half
    // of them in a spread, unpredictably).
    int found = 0;
    for (int j = i + 1; j < n; ++j) {
      outranked[static_cast<std::size_t>(found)] = j;
      found += Outranks(pa, ma, plus[static_cast<std::size_t>(j)], minus[static_cast<std::size_t>(j)]);
    }
    for (int c = 0; c < found; ++c) {
      const int j = outranked[static_cast<std::size_t>(c)];
      const double pb = plus[static_cast<std::size_t>(j)], mb = minus[static_cast<std::size_t>(j)];
      if (killer && Outranks(killerPlus, killerMinus, pb, mb)) continue;
      const int r = rank[static_cast<std::size_t>(j)];
      // Some action in between, outranked by i, outranks j.
      if (const int k = seen.Max(r); k >= 0 && plus[static_cast<std::size_t>(k)] >= pb) {
        killer = true;
        killerPlus = plus[static_cast<std::size_t>(k)];
        killerMinus = minus[static_cast<std::size_t>(k)];
        continue;
      }
      arrows.push_back({i, j});
      // Only arrow ends are kept: an action left out is outranked by a kept
      // one, which then outranks whatever it outranks.
      seen.Raise(r, j, pb);
    }
    seen.Clear();
  }
  return arrows;
}

}  // namespace orv
