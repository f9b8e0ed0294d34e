/*
 * Maps layout slot numbers to analysis windows and applies, records or resets a layout for each
 * registered window in that table. CurrentScreens captures the screens' available areas, and
 * FitSlot passes a slot's stored rectangle through FitToScreens before Place applies it. Place
 * clears the maximized state before moving and resizing, so the geometry lands on the normal
 * state. LoadLayout maximizes again afterwards when the slot says so, and StoreLayout reads back
 * the normal rectangle.
 */
#include "shell/window_slots.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace orv {

const std::vector<WindowSlotRow>& WindowSlotTable() {
  // Slot numbers index TLayoutInfo::WId directly, so each must lie within that array. Slot 22 is
  // missing, so a row cannot be found from its position in the vector.
  static const std::vector<WindowSlotRow> rows = {
      {1, WinId::Ranking},
      {2, WinId::Diamond},
      {3, WinId::Rainbow},
      {4, WinId::FlowTable},
      {5, WinId::Gaia},
      {6, WinId::WalkingWeights},
      {7, WinId::Stability},
      {8, WinId::PromV},
      {9, WinId::AggPerformance},
      {10, WinId::IoEfficiency},
      {11, WinId::FlowMatrix},
      {12, WinId::ScenComparison},
      {13, WinId::Map},
      {14, WinId::PromSort},
      {15, WinId::BankAdviser},
      {16, WinId::Dashboard},
      {17, WinId::BalanceOfPower},
      {18, WinId::Activation},
      {19, WinId::Grouping},
      {20, WinId::Filter},
      {21, WinId::WeightPresets},
      {23, WinId::Network},
  };
  return rows;
}

ScreenInfo CurrentScreens(const QWidget* on) {
  ScreenInfo info;
  const QList<QScreen*> screens = QGuiApplication::screens();
  // With no widget the primary screen counts as the main one; if that screen is not in the list,
  // mainScreen stays 0.
  const QScreen* mine = on ? on->screen() : QGuiApplication::primaryScreen();
  for (int i = 0; i < screens.size(); ++i) {
    const QRect a = screens[i]->availableGeometry();
    info.screens.push_back({a.left(), a.top(), a.width(), a.height()});
    if (screens[i] == mine) info.mainScreen = i;
  }
  // When this is false, Place only resizes and leaves the position to the platform.
  info.canPlace = !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
  return info;
}

ScreenRect FitSlot(const TWindowSlot& w, const ScreenInfo& screens) {
  return FitToScreens({w.Left, w.Top, w.Width, w.Height}, screens.screens, screens.mainScreen,
                      screens.canPlace);
}

namespace {

// Normal geometry first, so that a maximized window comes back to it.
void Place(QWidget* w, const ScreenRect& r, bool maximized, const ScreenInfo& screens) {
  w->setWindowState(w->windowState() & ~Qt::WindowMaximized);
  if (screens.canPlace) w->move(r.Left, r.Top);
  w->resize(r.Width, r.Height);
  if (maximized) w->setWindowState(w->windowState() | Qt::WindowMaximized);
}

}  // namespace

void LoadLayout(AnalysisWindows& windows, const TLayoutInfo& layout, const ScreenInfo& screens) {
  for (const WindowSlotRow& row : WindowSlotTable()) {
    QWidget* w = windows.Window(row.window);
    if (!w) continue;
    const TWindowSlot& slot = layout.WId[static_cast<std::size_t>(row.slot)];
    if (slot.Visible && !windows.WindowOpen(row.window)) windows.Show(row.window);
    else if (!slot.Visible && windows.WindowOpen(row.window)) windows.Hide(row.window);
    // Runs after the show or hide step, and on hidden windows too, so a window shown later already
    // has its slot's size.
    Place(w, FitSlot(slot, screens), slot.Maximized, screens);
  }
}

void StoreLayout(const AnalysisWindows& windows, TLayoutInfo& layout) {
  for (const WindowSlotRow& row : WindowSlotTable()) {
    const QWidget* w = windows.Window(row.window);
    if (!w) continue;
    TWindowSlot& slot = layout.WId[static_cast<std::size_t>(row.slot)];
    slot.Visible = w->isVisible();
    slot.Maximized = w->isMaximized();
    // A maximized window keeps the place it comes back to.
    const QRect normal = w->isMaximized() ? w->normalGeometry() : QRect(w->pos(), w->size());
    slot.Top = normal.top();
    slot.Left = normal.left();
    slot.Height = normal.height();
    slot.Width = normal.width();
  }
}

void ResetLayout(AnalysisWindows& windows, QPoint mainCorner, const ScreenInfo& screens) {
  for (const WindowSlotRow& row : WindowSlotTable()) {
    QWidget* w = windows.Window(row.window);
    if (!w) continue;
    TWindowSlot slot;
    // Example: slot 3 with the main window's corner at (100, 50) gives left 130 and top 80, so the
    // windows cascade 10 pixels per slot.
    slot.Top = mainCorner.y() + 10 * row.slot;
    slot.Left = mainCorner.x() + 10 * row.slot;
    slot.Height = DefaultSlotHeight(row.slot);
    slot.Width = DefaultSlotWidth(row.slot);
    // Passing false leaves every window unmaximized.
    Place(w, FitSlot(slot, screens), false, screens);
  }
}

}  // namespace orv
