// The scenario tab the user looks at is the shell's session's, not the
// problem's: a view reads it through CurrentTab, which the shell sets when it
// registers the view, so the store keeps no view state.
#pragma once

#include <functional>

#include "views/picture_geometry.h"

namespace orv {

class ShownTab {
 public:
  // The tab shown (0 = "Todos"); all scenarios until the shell sets it.
  std::function<int()> CurrentTab = [] { return 0; };

 protected:
  // Scenario index of that tab, clamped to the problem.
  int CurrentScenario(const Store& st) const { return ScenarioOfTab(st, CurrentTab()); }
};

}  // namespace orv
