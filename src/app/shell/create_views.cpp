// The one place where the analysis windows are created at start-up, hidden,
// after the main window: one registration line per window (see
// analysis_windows.h), then the few windows that edit the problem get their
// way back to the shell.
#include <QFileInfo>
#include <type_traits>

#include "analysis/adviser_window.h"
#include "dialogs/activation_window.h"
#include "dialogs/filter_window.h"
#include "analysis/dashboard_window.h"
#include "analysis/map_window.h"
#include "analysis/performance_window.h"
#include "analysis/balance_window.h"
#include "analysis/promsort_window.h"
#include "analysis/scen_comparison_window.h"
#include "analysis/promv_window.h"
#include "dialogs/presets_window.h"
#include "dialogs/layouts_window.h"
#include "shell/analysis_windows.h"
#include "shell/main_window.h"
#include "shell/ui_seam.h"
#include "views/diamond_window.h"
#include "views/flow_grids_window.h"
#include "views/gaia_window.h"
#include "views/network_window.h"
#include "views/profile_window.h"
#include "views/web_window.h"
#include "views/rainbow_window.h"
#include "views/shown_tab.h"
#include "views/ranking_window.h"
#include "views/walking_weights_window.h"
#include "views/stability_window.h"

namespace orv {

namespace {

// A view shows the tab of the shell's session.
template <class W>
W* FollowTab(MainWindow& main, W* w) {
  if constexpr (std::is_base_of_v<ShownTab, W>)
    w->CurrentTab = [&main] { return main.Sess().CurrentTab; };
  return w;
}

// A picture window answers the shell through its base: Refresh after a
// change, RepaintAfterWalk after a walk step.
template <class W>
W* AddPicture(MainWindow& main, WinId id, W* w, std::function<bool()> canOpen = {}) {
  main.Windows().Register(id, FollowTab(main, w),
                          {[w] { w->Refresh(); }, [w] { w->RepaintAfterWalk(); },
                           std::move(canOpen)});
  return w;
}

// Any other window: refresh is all it has; a walk step refreshes it too.
template <class W, class F>
W* AddWindow(MainWindow& main, WinId id, W* w, F refresh) {
  main.Windows().Register(id, FollowTab(main, w), {[w, refresh] { (w->*refresh)(); }, {}, {}});
  return w;
}

// How a window's own edit of the problem reaches the shell: the one change
// path (undo step, recomputation, not saved, windows redrawn).
auto ShellApply(MainWindow& main) {
  return [&main](const QString& caption, const EditOperation& op) {
    return main.Apply(caption, op);
  };
}

}  // namespace

void CreateAnalysisWindows(MainWindow& main) {
  AnalysisWindows& w = main.Windows();
  Store& st = main.St();
  const TLocaleEntry& fmt = main.NumberFormat();
  AddPicture(main, WinId::Ranking, new RankingWindow(st, fmt, &main));
  AddPicture(main, WinId::Diamond, new DiamondWindow(st, &main));
  AddPicture(main, WinId::Network, new NetworkWindow(st, fmt, &main));
  AddPicture(main, WinId::Rainbow, new RainbowWindow(st, &main));
  AddWindow(main, WinId::FlowTable, new FlowTableWindow(st, fmt, &main), &FlowTableWindow::refill);
  AddWindow(main, WinId::FlowMatrix, new FlowMatrixWindow(st, fmt, &main),
            &FlowMatrixWindow::refill);
  // GAIA opens only with a plane to show: two actions and two dimensions.
  auto* gaia = AddPicture(main, WinId::Gaia,
                          new GaiaWindow(st, fmt, &main, &main.Settings().StickCorner),
                          [&st] { return st.NaActive > 1 && st.NDims > 1; });
  gaia->Notify = [gaia](const QString& text) { Ui().ShowMessage(gaia, text); };
  // Spreads are no part of the problem: no change step, no recomputation.
  gaia->EditSpreads = [&main](const std::function<void(Store&)>& edit) { edit(main.St()); };
  // The webs and the map take GAIA's own plane when it shows the criteria.
  main.KeptPlane().SetSource([gaia, &w]() -> const GaiaResult* {
    return w.WindowOpen(WinId::Gaia) ? &gaia->Result() : nullptr;
  });
  const auto keptPlane = [&main]() -> const GaiaResult& {
    return main.KeptPlane().Plane(main.St(), main.CurrentScenario());
  };
  // Up to five profiles and five webs; a walk step repaints the webs only.
  const auto refreshOne = [](QWidget* one) { static_cast<OneActionWindow*>(one)->Refresh(); };
  w.RegisterMany(WinId::Profiles, 5,
                 {[&main, &st](int slot) {
                    return FollowTab(main, new ProfileWindow(st, &main, slot));
                  },
                  refreshOne, {}, {}});
  w.RegisterMany(WinId::Webs, 5,
                 {[&main, &st, keptPlane](int slot) {
                    return FollowTab(main, new WebWindow(st, keptPlane, &main, slot));
                  },
                  refreshOne,
                  [](QWidget* one) { static_cast<WebWindow*>(one)->RepaintAfterWalk(); }, {}});
  AddPicture(main, WinId::Stability, new StabilityWindow(st, fmt, &main));
  auto* walk = AddPicture(main, WinId::WalkingWeights, new WalkingWeightsWindow(st, &main));
  auto* sort = AddWindow(main, WinId::PromSort, new PromSortWindow(st, fmt, &main),
                         &PromSortWindow::RedrawFromMain);
  auto* promV = AddWindow(main, WinId::PromV, new PromVWindow(st, fmt, ShellApply(main), &main),
                          &PromVWindow::refill);
  promV->OpenAction = [&main](int pos) { main.showActionDialog(pos); };
  AddWindow(main, WinId::AggPerformance,
            new PerformanceScoreWindow(st, fmt, ShellApply(main), &main),
            &PerformanceScoreWindow::Refresh);
  AddPicture(main, WinId::IoEfficiency, new IoEfficiencyWindow(st, ShellApply(main), &main));
  // The adviser's choice is no change of the problem: no undo step.
  AddWindow(main, WinId::BankAdviser,
            new BankAdviserWindow(
                st, fmt, [&main](const EditOperation& op) { return main.ApplyChoice(op); },
                &main),
            &BankAdviserWindow::Refresh);
  // Shown by a layout only; nothing of the problem to redraw.
  w.Register(WinId::Dashboard, new DashboardWindow(&main), {});
  auto* comparison =
      AddPicture(main, WinId::ScenComparison, new ScenarioComparisonWindow(st, &main));
  auto* balance = AddPicture(main, WinId::BalanceOfPower, new BalanceOfPowerWindow(st, &main));
  AddWindow(main, WinId::Activation, new ActivationWindow(st, ShellApply(main), &main),
            &ActivationWindow::Refresh);
  AddWindow(main, WinId::Grouping, new GroupingWindow(st, ShellApply(main), &main),
            &GroupingWindow::Refresh);
  auto* filter =
      AddWindow(main, WinId::Filter,
                new FilterWindow({st, fmt, ShellApply(main), main.Sess().CurrentTab}, &main),
                &FilterWindow::Refresh);
  filter->OpenCriterion = [&main](int pos) { main.showCriterionDialog(pos); };
  // Its buttons follow the tab shown.
  AddWindow(main, WinId::WeightPresets, new PresetsWindow(st, ShellApply(main), &main),
            &PresetsWindow::Refresh);
  // Pictures named relative to the problem are looked for beside its file.
  auto pictureFolders = [&main] {
    const QString file = QString::fromStdString(main.Sess().CurrentFile);
    return PictureFolders{file.isEmpty() ? QString() : QFileInfo(file).absolutePath(),
                          main.Folders().Documents, main.Folders().Settings};
  };
  auto* map = AddWindow(main, WinId::Map, new MapWindow(st, fmt, pictureFolders, &main),
                        &MapWindow::Update);
  map->SetPlane(keptPlane);
  // A tool window: its buttons follow the names, nothing of the problem.
  AddWindow(main, WinId::Layouts,
            new LayoutsWindow(main.Settings().Layouts,
                              {[&main](int n) { main.loadLayout(n); },
                               [&main](int n) { main.storeLayout(n); },
                               [&main] { main.resetLayout(); },
                               [&main] { main.closeAllWindows(); }},
                              &main),
            &LayoutsWindow::refill);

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
  sort->SetDialogs([&main] { main.showClassesDialog(); }, [&main] { main.showCategoriesDialog(); });
  // The compared pair travels with the problem; the balance writes the
  // scenarios' weights.
  comparison->ApplyChange = ShellApply(main);
  balance->ApplyChange = [&main](const QString& caption, const EditOperation& op,
                                long long gesture) {
    return main.ApplyInGesture(caption, op, gesture);
  };
}

}  // namespace orv
