#include "views/picture_cover.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <utility>

namespace orv {

namespace {

struct Box {
  int x1, y1, x2, y2;  // right and bottom edge excluded
};

// The union of boxes as sorted, disjoint runs [from, to) per row.
class Cover {
 public:
  Cover(int top, int bottom) : top_(top), rows_(static_cast<std::size_t>(bottom - top)) {}

  bool Covers(const Box& b) const {
    if (b.y1 < top_ || b.y2 > top_ + static_cast<int>(rows_.size())) return false;
    for (int y = b.y1; y < b.y2; ++y) {
      const Runs& runs = rows_[static_cast<std::size_t>(y - top_)];
      // The last run starting at or before x1 must reach x2.
      auto it = std::upper_bound(runs.begin(), runs.end(), b.x1,
                                 [](int x, const Run& r) { return x < r.first; });
      if (it == runs.begin() || std::prev(it)->second < b.x2) return false;
    }
    return true;
  }

  void Add(const Box& b) {
    for (int y = std::max(b.y1, top_); y < std::min(b.y2, top_ + static_cast<int>(rows_.size()));
         ++y) {
      Runs& runs = rows_[static_cast<std::size_t>(y - top_)];
      // Runs touching [x1, x2) merge into one.
      auto first = std::lower_bound(runs.begin(), runs.end(), b.x1,
                                    [](const Run& r, int x) { return r.second < x; });
      auto last = first;
      int from = b.x1, to = b.x2;
      while (last != runs.end() && last->first <= to) {
        from = std::min(from, last->first);
        to = std::max(to, last->second);
        ++last;
      }
      if (first == last) {
        runs.insert(first, {from, to});
      } else {
        *first = {from, to};
        runs.erase(first + 1, last);
      }
    }
  }

 private:
  using Run = std::pair<int, int>;
  using Runs = std::vector<Run>;
  int top_;
  std::vector<Runs> rows_;
};

// What a filled box of pen 1 or 2 surely paints: its own area (the wide pen
// reaches further, which only adds).
std::optional<Box> Covering(const PicItem& it) {
  if (it.Kind != PicKind::Rect || !it.Filled || (it.PenWidth != 1 && it.PenWidth != 2))
    return std::nullopt;
  const Box b{it.P[0].x, it.P[0].y, it.P[1].x, it.P[1].y};
  if (b.x2 - b.x1 < 2 || b.y2 - b.y1 < 2) return std::nullopt;
  return b;
}

// Every pixel an item may touch, and one more all round; nothing for items
// that always stay.
std::optional<Box> Extent(const PicItem& it, const TextMetrics& tm) {
  if (it.N < 1 && it.Kind != PicKind::Text) return std::nullopt;
  const auto around = [&](int n, int room) {
    Box b{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (int i = 0; i < n; ++i) {
      b.x1 = std::min(b.x1, it.P[static_cast<std::size_t>(i)].x);
      b.y1 = std::min(b.y1, it.P[static_cast<std::size_t>(i)].y);
      b.x2 = std::max(b.x2, it.P[static_cast<std::size_t>(i)].x);
      b.y2 = std::max(b.y2, it.P[static_cast<std::size_t>(i)].y);
    }
    return Box{b.x1 - room, b.y1 - room, b.x2 + room + 1, b.y2 + room + 1};
  };
  const int pen = std::max(it.PenWidth, 1);
  switch (it.Kind) {
    case PicKind::Rect:  // the wide pen's spikes on a flat box reach 4 past
    case PicKind::Ellipse:
      return around(2, pen + 5);
    case PicKind::Polyline:  // mitre joins reach twice the pen
    case PicKind::Bezier:    // inside its control points
      return around(it.Kind == PicKind::Bezier ? 4 : std::min(it.N, 5), 2 * pen + 2);
    case PicKind::Text: {
      if (it.Upward || it.ClipWidth == 0) return std::nullopt;
      int w = tm.Width(it.Text, it.Bold);
      if (it.ClipWidth > 0 && !it.RightAligned) w = std::min(w, it.ClipWidth);
      const int x = it.RightAligned ? it.P[0].x - w : it.P[0].x;
      const int room = tm.Height / 2 + 1;
      return Box{x - room, it.P[0].y - room, x + w + room, it.P[0].y + tm.Height + room};
    }
  }
  return std::nullopt;
}

}  // namespace

void DropHidden(Picture& pic, const TextMetrics& tm) {
  std::vector<std::vector<PicItem>*> lists{&pic.Items};
  for (PicLayer& l : pic.Layers) lists.push_back(&l.Items);
  int top = INT_MAX, bottom = INT_MIN;
  for (const auto* list : lists)
    for (const PicItem& it : *list)
      if (auto b = Covering(it)) {
        top = std::min(top, b->y1);
        bottom = std::max(bottom, b->y2);
      }
  if (top >= bottom) return;
  Cover cover(top, bottom);
  // From the last drawn back: what an item hides lies under it.
  for (auto l = lists.rbegin(); l != lists.rend(); ++l) {
    std::vector<PicItem>& items = **l;
    std::vector<bool> hidden(items.size(), false);
    bool any = false;
    for (std::size_t k = items.size(); k-- > 0;) {
      const PicItem& it = items[k];
      if (auto e = Extent(it, tm); e && cover.Covers(*e)) {
        hidden[k] = any = true;
        pic.Hidden.Add(it);
        continue;
      }
      if (auto b = Covering(it)) cover.Add(*b);
    }
    if (!any) continue;
    std::size_t out = 0;
    for (std::size_t k = 0; k < items.size(); ++k)
      if (!hidden[k]) {
        if (out != k) items[out] = std::move(items[k]);
        ++out;
      }
    items.resize(out);
  }
}

}  // namespace orv
