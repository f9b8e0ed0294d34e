// The one place where the analysis windows are created at start-up, hidden,
// after the main window. Each view adds its line here and registers itself
// with main.Windows() (see analysis_windows.h).
#include "shell/analysis_windows.h"
#include "shell/main_form.h"
#include "views/diamond_window.h"
#include "views/gaia_view.h"
#include "views/ranking_window.h"
#include "views/walking_view.h"
#include "views/wsi_view.h"

namespace orv {

void CreateAnalysisWindows(TMyMainForm& main) {
  auto* ranking = new TFRanking(main.St(), main.NumberFormat(), &main);
  main.Windows().Register(WinId::Ranking, ranking, [ranking] { ranking->Redraw(); });
  auto* diamond = new TFDiamond(main.St(), &main);
  main.Windows().Register(WinId::Diamond, diamond, [diamond] { diamond->Redraw(); });
  // GAIA opens only with a plane to show: two actions and two dimensions.
  auto* gaia = new TFGAIA(main.St(), main.NumberFormat(), &main, &main.Settings().StickCorner);
  main.Windows().Register(WinId::Gaia, gaia, [gaia] { gaia->Redraw(); },
                          [&main] { return main.St().NaActive > 1 && main.St().NDims > 1; });
  auto* wsi = new TFWSI(main.St(), main.NumberFormat(), &main);
  main.Windows().Register(WinId::Stability, wsi, [wsi] { wsi->Refresh(); });
  // A walk moves only the working weights: every open view repaints, no Compute.
  auto* walk = new TFWWeights(main.St(), &main);
  walk->RedrawViews = [&main] { main.Windows().RedrawOpen(); };
  walk->RedrawTable = [&main] {
    main.DrawCriteria();
    main.UpdateStatus(main.St().IsSaved);
  };
  main.Windows().Register(WinId::WalkingWeights, walk, [walk] { walk->Refresh(); });
}

}  // namespace orv
