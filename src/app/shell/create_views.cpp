// The one place where the analysis windows are created at start-up, hidden,
// after the main window. Each view adds its line here and registers itself
// with main.Windows() (see analysis_windows.h).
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
// How a window's own edit of the problem reaches the shell: the edit, then
// the problem marked not saved with the status bar refreshed.
PromVWindow::ApplyFn ShellApply(TMyMainForm& main) {
  return [&main](const QString&, const std::function<void()>& op) {
    op();
    main.UpdateStatus(false);
  };
}
}  // namespace

void CreateAnalysisWindows(TMyMainForm& main) {
  auto* ranking = new TFRanking(main.St(), main.NumberFormat(), &main);
  main.Windows().Register(WinId::Ranking, ranking, [ranking] { ranking->Redraw(); });
  auto* diamond = new TFDiamond(main.St(), &main);
  main.Windows().Register(WinId::Diamond, diamond, [diamond] { diamond->Redraw(); });
  auto* network = new TFNetwork(main.St(), main.NumberFormat(), &main);
  main.Windows().Register(WinId::Network, network, [network] { network->Redraw(); });
  // No "Localizar" to refill: a repaint.
  auto* rainbow = new TFRainbow(main.St(), &main);
  main.Windows().Register(WinId::Rainbow, rainbow, [rainbow] { rainbow->PB->update(); });
  auto* table = new TFPrTable(main.St(), main.NumberFormat(), &main);
  main.Windows().Register(WinId::FlowTable, table, [table] { table->FormShow(); });
  auto* matrix = new TFFlowMatrix(main.St(), main.NumberFormat(), &main);
  main.Windows().Register(WinId::FlowMatrix, matrix, [matrix] { matrix->FormShow(); });
  // GAIA opens only with a plane to show: two actions and two dimensions.
  auto* gaia = new TFGAIA(main.St(), main.NumberFormat(), &main, &main.Settings().StickCorner);
  main.Windows().Register(WinId::Gaia, gaia, [gaia] { gaia->Redraw(); },
                          [&main] { return main.St().NaActive > 1 && main.St().NDims > 1; });
  auto* wsi = new TFWSI(main.St(), main.NumberFormat(), &main);
  main.Windows().Register(WinId::Stability, wsi, [wsi] { wsi->Refresh(); });
  // A walk moves only the working weights: no Compute, and nothing to rebuild
  // but the intervals; the other open views read the flows and weights at
  // paint (GAIA's plane stays, its stick follows).
  auto* walk = new TFWWeights(main.St(), &main);
  walk->RedrawViews = [&main, wsi, walk, gaia] {
    AnalysisWindows& w = main.Windows();
    for (int i = 0; i < static_cast<int>(WinId::Count); ++i) {
      QWidget* win = w.WindowOpen(WinId(i)) ? w.Window(WinId(i)) : nullptr;
      if (!win) continue;
      if (win == wsi) wsi->AfterWalk();
      else if (win == walk) walk->Refresh();
      else if (win == gaia) gaia->Repaint();
      else if (auto* pic = qobject_cast<TFPicture*>(win)) pic->PB->update();
      else w.Redraw(WinId(i));
    }
  };
  walk->RedrawTable = [&main] {
    main.DrawCriteria();
    main.UpdateStatus(main.Sess().IsSaved);
  };
  // "Actualizar" writes the walked weights into the criteria: a change.
  walk->ApplyChange = [&main](const QString& caption, const EditOperation& op) {
    return main.Apply(caption, op);
  };
  main.Windows().Register(WinId::WalkingWeights, walk, [walk] { walk->Refresh(); });
  auto* sort = new TFPromSort(main.St(), main.NumberFormat(), &main);
  sort->OnChanged = [&main] { main.UpdateStatus(false); };
  main.Windows().Register(WinId::PromSort, sort, [sort] { sort->RedrawFromMain(); });
  auto* promv = new PromVWindow(main.St(), main.NumberFormat(), ShellApply(main), &main);
  main.Windows().Register(WinId::PromV, promv, [promv] { promv->FormShow(); });
}

}  // namespace orv
