/*
 * Picks a screen for a stored window rectangle and clamps its size, and with canPlace its
 * position, into that screen. Overlap works in 64 bits so that edges near the int limits cannot
 * overflow.
 */
#include "files/window_fit.h"

#include <algorithm>
#include <cstdint>

namespace orv {

namespace {

std::int64_t Overlap(const ScreenRect& a, const ScreenRect& b) {
  const std::int64_t w = std::min<std::int64_t>(std::int64_t{a.Left} + a.Width,
                                                std::int64_t{b.Left} + b.Width) -
                         std::max(a.Left, b.Left);
  const std::int64_t h = std::min<std::int64_t>(std::int64_t{a.Top} + a.Height,
                                                std::int64_t{b.Top} + b.Height) -
                         std::max(a.Top, b.Top);
  // Rectangles that only touch or miss each other give 0.
  return w > 0 && h > 0 ? w * h : 0;
}

}  // namespace

ScreenRect FitToScreens(const ScreenRect& r, const std::vector<ScreenRect>& screens,
                        int mainScreen, bool canPlace) {
  if (screens.empty()) return r;
  const int count = static_cast<int>(screens.size());
  int at = std::clamp(mainScreen, 0, count - 1);
  if (canPlace) {
    std::int64_t best = 0;
    for (int i = 0; i < count; ++i)
      if (const std::int64_t o = Overlap(r, screens[static_cast<std::size_t>(i)]); o > best) {
        best = o;
        at = i;
      }
  }
  const ScreenRect& s = screens[static_cast<std::size_t>(at)];
  ScreenRect out = r;
  out.Width = std::clamp(r.Width, 1, std::max(s.Width, 1));
  out.Height = std::clamp(r.Height, 1, std::max(s.Height, 1));
  if (canPlace) {
    // The max(…, 0) and max(…, 1) bounds keep clamp's upper limit at or above its lower one.
    // Example: on a screen with Left 0 and Width 1920, a window of Width 800 at Left 2000 moves to
    // Left 1120.
    out.Left = std::clamp(r.Left, s.Left, s.Left + std::max(s.Width - out.Width, 0));
    out.Top = std::clamp(r.Top, s.Top, s.Top + std::max(s.Height - out.Height, 0));
  }
  return out;
}

}  // namespace orv
