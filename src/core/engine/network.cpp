#include "engine/network.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace orv {

namespace {

// Prefix maxima over ranks 1..size; only the cells an update touched are
// reset between rows, since a row inserts just its arrows' ends.
class MaxFenwick {
 public:
  explicit MaxFenwick(int size)
      : tree_(static_cast<std::size_t>(size) + 1, kEmpty) {}

  void Raise(int rank, double v) {
    const int size = static_cast<int>(tree_.size()) - 1;
    for (int k = rank; k <= size; k += k & -k) {
      double& cell = tree_[static_cast<std::size_t>(k)];
      if (cell >= v) break;  // every larger span holds this one
      if (cell == kEmpty) touched_.push_back(k);
      cell = v;
    }
  }

  double Max(int rank) const {
    double m = kEmpty;
    for (int k = rank; k > 0; k -= k & -k) m = std::max(m, tree_[static_cast<std::size_t>(k)]);
    return m;
  }

  void Clear() {
    for (int k : touched_) tree_[static_cast<std::size_t>(k)] = kEmpty;
    touched_.clear();
  }

 private:
  static constexpr double kEmpty = -std::numeric_limits<double>::infinity();
  std::vector<double> tree_;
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
  for (int i = 0; i + 1 < n; ++i) {
    if (cancel && cancel->load(std::memory_order_relaxed)) break;
    const double pa = plus[static_cast<std::size_t>(i)], ma = minus[static_cast<std::size_t>(i)];
    for (int j = i + 1; j < n; ++j) {
      const double pb = plus[static_cast<std::size_t>(j)], mb = minus[static_cast<std::size_t>(j)];
      if (!Outranks(pa, ma, pb, mb)) continue;
      const int r = rank[static_cast<std::size_t>(j)];
      // Some action in between, outranked by i, outranks j.
      if (seen.Max(r) >= pb) continue;
      arrows.push_back({i, j});
      // Only arrow ends are kept: an action left out is outranked by a kept
      // one, which then outranks whatever it outranks.
      seen.Raise(r, pb);
    }
    seen.Clear();
  }
  return arrows;
}

}  // namespace orv
