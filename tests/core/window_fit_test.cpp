/*
 * Checks FitToScreens, which takes a saved window rectangle, the screens' work areas, the index of
 * the main window's screen and whether positions may be set, and returns the rectangle to use.
 * Each case is named, and a mismatch prints that name together with the rectangle it got.
 */
#include "files/window_fit.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

// Worked cases: at left 1800 the width 487 ends at 2287, past 1920, so left becomes 1920 − 487 =
// 1433. A 600-wide window at 1500 lies 420 on the first screen and 180 on the second, so it stays
// on the first and ends at 1920 − 600 = 1320.
TEST(WindowFit, PlacesAreBroughtOntoTheScreens) {
  // A 1920 x 1040 work area (a panel below) and a second screen to its
  // right, 1280 x 1024, whose top lies 100 lower.
  const std::vector<ScreenRect> one = {{0, 0, 1920, 1040}};
  const std::vector<ScreenRect> two = {{0, 0, 1920, 1040}, {1920, 100, 1280, 1024}};
  struct Case {
    const char* what;
    std::vector<ScreenRect> screens;
    // Index into screens; 7 with only two screens falls back to the last one.
    int main;
    // When false, only the size is fitted and the position is kept.
    bool canPlace;
    ScreenRect in, want;
  } cases[] = {
      {"inside stays", one, 0, true, {100, 50, 487, 509}, {100, 50, 487, 509}},
      {"touching the corner stays", one, 0, true, {1433, 531, 487, 509}, {1433, 531, 487, 509}},
      {"over the right edge moves left", one, 0, true, {1800, 50, 487, 509}, {1433, 50, 487, 509}},
      {"above the top moves down", one, 0, true, {100, -200, 487, 509}, {100, 0, 487, 509}},
      {"far away goes to the main screen", one, 0, true, {50000, 50000, 487, 509},
       {1433, 531, 487, 509}},
      {"too wide takes the screen's width", one, 0, true, {100, 50, 30000, 509},
       {0, 50, 1920, 509}},
      {"too large takes the whole area", one, 0, true, {-10, -10, 4000, 3000},
       {0, 0, 1920, 1040}},
      {"mostly on the second screen stays there", two, 0, true, {1800, 200, 600, 400},
       {1920, 200, 600, 400}},
      {"mostly on the first moves inside it", two, 1, true, {1500, 200, 600, 400},
       {1320, 200, 600, 400}},
      {"under the second screen's top", two, 0, true, {2000, 0, 600, 400},
       {2000, 100, 600, 400}},
      {"lost goes to the main window's screen", two, 1, true, {-9000, 0, 600, 2000},
       {1920, 100, 600, 1024}},
      {"bad main index takes the last screen", two, 7, true, {-9000, 0, 600, 400},
       {1920, 100, 600, 400}},
      {"no screens: unchanged", {}, 0, true, {50000, 50000, 30000, 9}, {50000, 50000, 30000, 9}},
      // Positions are the compositor's: sizes fit the main window's screen,
      // the position is left as it was.
      {"positions ignored: size only", two, 1, false, {50000, 50000, 3000, 3000},
       {50000, 50000, 1280, 1024}},
      {"positions ignored: small stays", two, 0, false, {5, 5, 487, 509}, {5, 5, 487, 509}},
  };
  for (const Case& c : cases) {
    const ScreenRect got = FitToScreens(c.in, c.screens, c.main, c.canPlace);
    EXPECT_EQ(got, c.want) << c.what << ": " << got.Left << "," << got.Top << " " << got.Width
                           << "x" << got.Height;
  }
}

}  // namespace
}  // namespace orv
