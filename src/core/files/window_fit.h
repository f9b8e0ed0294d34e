// Bringing a stored window place back onto the screens in use: a settings
// file written on another desk (a second monitor gone, another resolution)
// must not open windows where nobody can reach them.
#pragma once

#include <vector>

namespace orv {

struct ScreenRect {
  int Left = 0, Top = 0, Width = 0, Height = 0;
  bool operator==(const ScreenRect&) const = default;
};

// The rectangle to give a window stored at r: no larger than the available
// area of its screen and moved inside it, that screen being the one holding
// most of r, or the main window's (mainScreen) when r is on none. With
// canPlace false (the platform ignores positions a program sets) only the
// size is fitted, to the main window's screen, and the position is r's.
// No screens: r as it is.
ScreenRect FitToScreens(const ScreenRect& r, const std::vector<ScreenRect>& screens,
                        int mainScreen, bool canPlace = true);

}  // namespace orv
