// The one place where the analysis windows are created at start-up, hidden,
// after the main window: one registration line per window (see
// analysis_windows.h), then the few windows that edit the problem get their
// way back to the shell.
#include "analysis/promsort_window.h"
#include "analysis/promv_window.h"
#include "shell/analysis_windows.h"
#include "shell/main_form.h"
#include "views/diamond_window.h"
#include "views/flow_grids.h"
#include "views/gaia_view.h"
#include "views/network_window.h"
#include "views/rainbow_window.h"
#include "views/ranking_window.h"
#include "views/walking_view.h"
#include "views/wsi_view.h"

namespace orv {

namespace {

// A picture window answers the shell through its base: Refresh after a
// change, RepaintAfterWalk after a walk step.
template <class W>
W* AddPicture(AnalysisWindows& windows, WinId id, W* w, std::function<bool()> canOpen = {}) {
  windows.Register(id, w, {[w] { w->Refresh(); }, [w] { w->RepaintAfterWalk(); },
                           std::move(canOpen)});
  return w;
}

// Any other window: refresh is all it has; a walk step refreshes it too.
template <class W, class F>
W* AddWindow(AnalysisWindows& windows, WinId id, W* w, F refresh) {
  windows.Register(id, w, {[w, refresh] { (w->*refresh)(); }, {}, {}});
  return w;
}

// How a window's own edit of the problem reaches the shell: the one change
// path (undo step, recomputation, not saved, windows redrawn).
auto ShellApply(TMyMainForm& main) {
  return [&main](const QString& caption, const EditOperation& op) {
    return main.Apply(caption, op);
  };
}

}  // namespace

void CreateAnalysisWindows(TMyMainForm& main) {
  AnalysisWindows& w = main.Windows();
  Store& st = main.St();
  const TLocaleEntry& fmt = main.NumberFormat();
  AddPicture(w, WinId::Ranking, new TFRanking(st, fmt, &main));
  AddPicture(w, WinId::Diamond, new TFDiamond(st, &main));
  AddPicture(w, WinId::Network, new TFNetwork(st, fmt, &main));
  AddPicture(w, WinId::Rainbow, new TFRainbow(st, &main));
  AddWindow(w, WinId::FlowTable, new TFPrTable(st, fmt, &main), &TFPrTable::FormShow);
  AddWindow(w, WinId::FlowMatrix, new TFFlowMatrix(st, fmt, &main), &TFFlowMatrix::FormShow);
  // GAIA opens only with a plane to show: two actions and two dimensions.
  AddPicture(w, WinId::Gaia, new TFGAIA(st, fmt, &main, &main.Settings().StickCorner),
             [&st] { return st.NaActive > 1 && st.NDims > 1; });
  AddPicture(w, WinId::Stability, new TFWSI(st, fmt, &main));
  auto* walk = AddPicture(w, WinId::WalkingWeights, new TFWWeights(st, &main));
  auto* sort = AddWindow(w, WinId::PromSort, new TFPromSort(st, fmt, &main),
                        &TFPromSort::RedrawFromMain);
  AddWindow(w, WinId::PromV, new PromVWindow(st, fmt, ShellApply(main), &main),
            &PromVWindow::FormShow);

  // A walk moves only the working weights: no Compute, and every open view
  // repaints (the intervals are worked out again, GAIA's plane stays and its
  // stick follows).
  walk->RedrawViews = [&w] { w.RepaintOpen(); };
  walk->RedrawTable = [&main] {
    main.DrawCriteria();
    main.UpdateStatus(main.Sess().IsSaved);
  };
  // "Actualizar" writes the walked weights into the criteria: a change.
  walk->ApplyChange = [&main](const QString& caption, const EditOperation& op) {
    return main.Apply(caption, op);
  };
  sort->ApplyChange = ShellApply(main);
}

}  // namespace orv
