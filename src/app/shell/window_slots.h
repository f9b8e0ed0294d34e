// Window layouts: which analysis window each numbered slot of a layout
// stands for, and loading, storing and resetting a layout through the
// analysis-window registry.
//
// A window joins the layouts by its row in WindowSlotTable (window_slots.cpp),
// one row per window. A slot whose window is not registered yet is stored
// back as it was read and loading it does nothing.
#pragma once

#include <QPoint>
#include <vector>

#include "files/settings_file.h"
#include "files/window_fit.h"
#include "shell/analysis_windows.h"

class QWidget;

namespace orv {

struct WindowSlotRow {
  int slot;  // 1..kNumWindowSlots
  WinId window;
};

// Slots 1-21 and 23 in slot order; 22 and 24-30 hold no window.
const std::vector<WindowSlotRow>& WindowSlotTable();

// The screens' available areas, the index of the one holding `on` (the main
// window) and whether the platform lets a program place its windows (not
// under Wayland). Logical pixels, as QWidget geometry.
struct ScreenInfo {
  std::vector<ScreenRect> screens;
  int mainScreen = 0;
  bool canPlace = true;
};
ScreenInfo CurrentScreens(const QWidget* on);

// A slot's place fitted to the screens.
ScreenRect FitSlot(const TWindowSlot& w, const ScreenInfo& screens);

// Every slot of the table with a registered window: shown or hidden through
// the registry (a window that cannot open stays closed), then its
// maximized state and its fitted position and size.
void LoadLayout(AnalysisWindows& windows, const TLayoutInfo& layout, const ScreenInfo& screens);
// Every registered window of the table into its slot: visible, maximized,
// pos() and size(). Other slots keep what they hold.
void StoreLayout(const AnalysisWindows& windows, TLayoutInfo& layout);
// Every registered window of the table back to normal state at the main
// window's corner + 10 per slot, with its slot's default size; visibility
// stays.
void ResetLayout(AnalysisWindows& windows, QPoint mainCorner, const ScreenInfo& screens);

}  // namespace orv
