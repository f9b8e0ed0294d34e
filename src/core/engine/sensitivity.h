// Weight sensitivity: the weight stability interval of one dimension
// (CalcIt) and the walking weights (a walk step over the working dimension
// weights, the fast recomputation WalkRecalc, "Igualar", "Reset",
// "Mejor al peor" and "Actualizar"). The windows keep only the small state
// structs below and draw what these functions return.
#pragma once

#include <climits>
#include <vector>

#include "model/store.h"

namespace orv {

// Below this the other dimensions hold nothing: the walk restores the
// reference weights, and the stability lines take the criterion flow as
// rest flow.
inline constexpr double kNoWeightLeft = 1e-8;

// Level meaning "every ranked action"; any level above n is cut to n.
inline constexpr int kAllLevels = INT_MAX;

// ---------------------------------------------------------------------------
// Visual stability intervals

// What the stability window remembers between paints.
struct StabilityState {
  int Dim = 1;                 // chosen dimension, 1..NDims
  int Level = kAllLevels;      // L: first positions whose order is checked
  bool ShowInterval = true;    // "Nivel de estab."
  int Located = 0;             // located action id, 0 = none
};

// One action's line: its net flow when the dimension weighs x is
// x * Crit + (1 - x) * Rest.
struct StabilityLine {
  int Action = 0;
  double Rest = 0;  // R(a): the dimension weighs 0, the others keep their proportions
  double Crit = 0;  // C(a): the dimension weighs 1, i.e. its own flow
};

struct StabilityResult {
  int Scenario = 0;  // scenario index used (0 = all scenarios)
  int Dim = 0;       // dimension used, 0 when the problem has none
  int Level = 0;     // L used, 0 when nothing is ranked
  double Weight = 0;  // the dimension's share of the working weights
  double Lo = 0, Hi = 1;  // the weight stability interval, within [0, 1]
  std::vector<StabilityLine> Lines;  // ranked actions in ranking order
};

// Scenario index, dimension and level are clamped to what exists
// (0..Ns, 1..NDims, 1..NaActive).
StabilityResult CalcIt(const Store& st, int s, int dim, int level = kAllLevels);

// The same for a window's state, whose Dim and Level are clamped in place.
StabilityResult CalcIt(const Store& st, int s, StabilityState& view);

// ---------------------------------------------------------------------------
// Walking weights

// What the walking-weights window remembers; the locks live in the store
// (DimLocked), since every full computation clears them.
struct WalkState {
  int Dim = 1;  // dimension moved by the track bar, 1..NDims
};

// Clamps a dimension number (clicked, stored or chosen) to 1..NDims; 0 when
// there are no dimensions.
int ClampDim(const Store& st, int k);

// Track-bar position of dimension k in scenario index s: round(100 w).
int WalkTrackPos(const Store& st, int s, int k);

// Flows of every scenario index rebuilt from the dimension flows and the
// working weights (a weighted mean, as the full computation), then the
// rankings. No preference degree is recomputed. A scenario index whose
// working weights sum to 0 keeps its flows.
void WalkRecalc(Store& st);

enum class WalkOutcome {
  Unchanged,  // nothing changed and nothing needs repainting
  Repaint,    // the dimension is locked: nothing changed, repaint anyway
  Walked,     // weights moved and the flows and rankings were recomputed
};

// The track bar of dimension k moved to position pos (0..100) in scenario
// index s. Other unlocked dimensions share what the locked ones and k leave,
// in their former proportions.
WalkOutcome WalkStep(Store& st, int s, int k, int pos);

// "Igualar": every dimension of scenario index s, locked or not, weighs
// 1/NDims; then WalkRecalc.
void WalkEqualize(Store& st, int s);

// "Reset": every working weight of every scenario index back to its
// reference weight; then WalkRecalc.
void WalkReset(Store& st);

// "Mejor al peor": the bars follow the current ranking from now on.
void WalkSortRef(Store& st);

// "Actualizar": writes the working weights of scenario s (1..Ns) into the
// criteria weights, so that the next full computation rebuilds them, and
// makes them the reference weights. Own-inactive criteria get weight 0; a
// criterion in no dimension keeps its weight. Refused (false, nothing
// changes) on the aggregate s = 0 and when the criteria in dimensions weigh
// nothing.
bool WalkUpdateCriteria(Store& st, int s);

}  // namespace orv
