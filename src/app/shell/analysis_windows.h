// The analysis windows as the shell sees them: one open flag per window
// (WindowOpen), its command (one checkable QAction shared by the menu item
// and the view tool bar button), show and hide, the refresh RedrawWins runs
// for every open window and the repaint after a step of the walking weights.
//
// How a view joins:
//   1. It is created once, hidden, in CreateAnalysisWindows (create_views.cpp),
//      after the main window, with the main window as its owner, and
//      registered there with its hooks in one line. Registering enables the
//      command; until then it stays greyed.
//   2. Nothing else: the command shows or hides it, closing it (frame or
//      code) clears the flag and unchecks the command, RedrawWins calls the
//      refresh while it is open, in the order of WinId, and a walk step its
//      repaint.
// Views never touch the flag or the QAction themselves.
#pragma once

#include <QObject>
#include <QPointer>
#include <array>
#include <functional>
#include <vector>

class QAction;
class QWidget;

namespace orv {

// In the order RedrawWins refreshes the open windows.
enum class WinId {
  FlowMatrix,      // "Flujos de Preferencia"
  Ranking,         // "Ordenamiento PROMETHEE"
  Diamond,         // "PROMETHEE Diamond"
  Network,         // "PROMETHEE Network"
  Rainbow,         // "PROMETHEE Rainbow"
  FlowTable,       // "Tabla de PROMETHEE"
  WalkingWeights,  // "Walking Weights"
  Profiles,        // "Perfil de  la alternativa", up to five (OpenMany)
  Stability,       // "Visual Stability Intervals"
  Gaia,            // "Análisis Visual GAIA"
  Webs,            // "GAIA Web", up to five; after GAIA, whose plane they read
  AggPerformance,  // "Puntuación Agregada"
  IoEfficiency,    // "Eficiencia I-O"
  ScenComparison,  // "Comparación entre escenarios"
  Map,             // "ZIVAzo"
  PromV,           // "Selección de PROMETHEE V"
  PromSort,        // "PROMETHEE Sort"
  Activation,      // "Activar"
  Grouping,        // "Grupo"
  BankAdviser,     // "Bank Adviser"
  // Its list and track bar follow the weights changed anywhere else.
  BalanceOfPower,  // "Balance of Power"
  // Not refreshed by RedrawWins.
  Filter,          // "Filtrar"
  WeightPresets,   // "Weight Presets"
  Layouts,         // "Layouts"
  Dashboard,       // "Dashboard", shown by a layout only
  Count
};

// What the shell asks of a registered window.
struct ViewHooks {
  // After every change, while open (RedrawWins). May be empty.
  std::function<void()> refresh;
  // After a step of the walking weights, while open: only the working
  // weights moved, so most views just repaint. Empty: the refresh.
  std::function<void()> repaintAfterWalk;
  // Asked before showing: a window that has nothing to show (GAIA with one
  // action) stays closed. Empty: always.
  std::function<bool()> canOpen;
};

// What the shell asks of a kind of window opened once per command, up to a
// few at a time (the action profiles, the GAIA webs).
struct ManyHooks {
  // Creates the window of slot 1..capacity; it is deleted when closed.
  std::function<QWidget*(int slot)> make;
  // The same as ViewHooks, for one open window.
  std::function<void(QWidget*)> refresh;
  std::function<void(QWidget*)> repaintAfterWalk;  // empty: nothing
  std::function<bool()> canOpen;
};

class AnalysisWindows : public QObject {
  Q_OBJECT
 public:
  explicit AnalysisWindows(QObject* parent = nullptr);

  // The command of a window; the shell puts it in the menu and tool bar.
  // Checked while the window is open, disabled until a window registers.
  QAction* Action(WinId id) const { return slot(id).action; }
  // showOnly: the command shows the window and never hides it.
  void SetAction(WinId id, QAction* action, bool showOnly = false);

  void Register(WinId id, QWidget* window, ViewHooks hooks);
  // A kind opened several times: the command opens one more in the first
  // free slot (nothing when all are taken); closing frees the slot.
  void RegisterMany(WinId id, int capacity, ManyHooks hooks);
  // The slot 1..capacity of the new window, 0 when none was opened.
  int OpenMany(WinId id);
  // The open windows of a kind, by slot (nullptr for a free slot).
  std::vector<QWidget*> ManyWindows(WinId id) const;
  int OpenCount(WinId id) const;
  bool IsMany(WinId id) const { return !slot(id).many.empty(); }
  QWidget* Window(WinId id) const { return slot(id).window; }

  // For a kind opened several times: whether any is open.
  bool WindowOpen(WinId id) const { return slot(id).open; }
  void Toggle(WinId id);  // the command: hide when open, else show
  void Show(WinId id);
  void Hide(WinId id);
  // Refreshes every open window in WinId order.
  void RedrawOpen();
  // Refreshes one window when it is open.
  void Redraw(WinId id);
  // The walk step: every open window's repaint, in WinId order.
  void RepaintOpen();

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  struct Slot {
    QAction* action = nullptr;
    QPointer<QWidget> window;
    ViewHooks hooks;
    bool open = false;
    // Kinds opened several times.
    std::vector<QPointer<QWidget>> many;
    ManyHooks manyHooks;
  };
  const Slot& slot(WinId id) const { return slots_[static_cast<int>(id)]; }
  Slot& slot(WinId id) { return slots_[static_cast<int>(id)]; }
  void SetOpen(WinId id, bool open);

  std::array<Slot, static_cast<int>(WinId::Count)> slots_;
};

class MainWindow;
// Creates the analysis windows, hidden, and registers them (create_views.cpp).
void CreateAnalysisWindows(MainWindow& main);

}  // namespace orv
