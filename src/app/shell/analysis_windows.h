// The analysis windows as the shell sees them: one open flag per window
// (WindowOpen), its command (one checkable QAction shared by the menu item
// and the view tool bar button), show and hide, and the refresh RedrawWins
// runs for every open window.
//
// How a view joins:
//   1. It is created once, hidden, in CreateAnalysisWindows (create_views.cpp),
//      after the main window, with the main window as its owner.
//   2. It registers itself:
//        main.Windows().Register(WinId::Ranking, this, [this] { update(); });
//      Registering enables the command; until then it stays greyed.
//   3. Nothing else: the command shows or hides it, closing it (frame or
//      code) clears the flag and unchecks the command, and RedrawWins calls
//      the refresh while it is open, in the order of WinId.
// Views never touch the flag or the QAction themselves.
#pragma once

#include <QObject>
#include <QPointer>
#include <array>
#include <functional>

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
  Stability,       // "Visual Stability Intervals"
  Gaia,            // "Análisis Visual GAIA"
  AggPerformance,  // "Puntuación Agregada"
  IoEfficiency,    // "Eficiencia I-O"
  ScenComparison,  // "Comparación entre escenarios"
  Map,             // "ZIVAzo"
  PromV,           // "Selección de PROMETHEE V"
  PromSort,        // "PROMETHEE Sort"
  Activation,      // "Activar"
  Grouping,        // "Grupo"
  BankAdviser,     // "Bank Adviser"
  // Not refreshed by RedrawWins.
  Filter,          // "Filtrar"
  BalanceOfPower,  // "Balance of Power"
  WeightPresets,   // "Weight Presets"
  Layouts,         // "Layouts"
  Count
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

  // redraw may be empty. canOpen, when given, is asked before showing: a
  // window that has nothing to show (GAIA with one action) stays closed.
  void Register(WinId id, QWidget* window, std::function<void()> redraw,
                std::function<bool()> canOpen = {});
  QWidget* Window(WinId id) const { return slot(id).window; }

  bool WindowOpen(WinId id) const { return slot(id).open; }
  void Toggle(WinId id);  // the command: hide when open, else show
  void Show(WinId id);
  void Hide(WinId id);
  // Refreshes every open window in WinId order.
  void RedrawOpen();
  // Refreshes one window when it is open.
  void Redraw(WinId id);

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  struct Slot {
    QAction* action = nullptr;
    QPointer<QWidget> window;
    std::function<void()> redraw;
    std::function<bool()> canOpen;
    bool open = false;
  };
  const Slot& slot(WinId id) const { return slots_[static_cast<int>(id)]; }
  Slot& slot(WinId id) { return slots_[static_cast<int>(id)]; }
  void SetOpen(WinId id, bool open);

  std::array<Slot, static_cast<int>(WinId::Count)> slots_;
};

class TMyMainForm;
// Creates the analysis windows, hidden, and registers them (create_views.cpp).
void CreateAnalysisWindows(TMyMainForm& main);

}  // namespace orv
