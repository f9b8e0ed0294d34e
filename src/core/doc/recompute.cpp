/*
 * Turns a change into the cheapest recomputation and runs it. RecomputationFor picks the flags,
 * and ComputeAfterChange acts on them: it marks the PROMETHEE V optimum stale, sizes the tables
 * when asked, then runs at most one of RefreshSort, ComputePerformance, ComputeAdviser,
 * RebuildActive or Compute.
 */
#include "doc/recompute.h"

#include "engine/compute.h"
#include "engine/sort.h"

namespace orv {

Recomputation RecomputationFor(const Change& change) {
  switch (change.Kind) {
    case ChangeKind::None:
    case ChangeKind::Names:
    case ChangeKind::Selection:
    case ChangeKind::Settings:
      return {};
    case ChangeKind::Sorting:
      return {true, false, true, 0, 0, false, false};
    case ChangeKind::Performance:
      return {true, false, false, 0, 0, true, false};
    case ChangeKind::Adviser:
      return {true, false, false, 0, 0, false, true};
    case ChangeKind::Orders:
      return {true, false, false, 0, 0, false, false, true};
    case ChangeKind::Cell:
    case ChangeKind::Criterion:
      return {true, false, false, change.Crit, change.Scen, false, false};
    case ChangeKind::Weights:
    case ChangeKind::Activity:
      return {true, false, false, 0, -1, false, false};
    case ChangeKind::ActionActivity:
    case ChangeKind::Structure:
      return {true, true, false, -1, -1, false, false};
  }
  // Reached only for a kind value that no case names; it falls back to the full recomputation with
  // the tables sized first.
  return {true, true, false, -1, -1, false, false};
}

void ComputeAfterChange(Store& st, const Change& change) {
  const Recomputation r = RecomputationFor(change);
  // Every change of the inputs may move the PROMETHEE V optimum.
  if (change) st.PromVDirty = true;
  // Sizing comes before any computation, so after a Structure change the tables are resized before
  // Compute(-1, -1) reads them.
  if (r.SizeFirst) SizeTables(st);
  // The Only flags are tested before Needed, which every kind that computes also sets, so exactly
  // one routine runs for them.
  if (r.SortOnly) RefreshSort(st);
  else if (r.PerformanceOnly) ComputePerformance(st);
  else if (r.AdviserOnly) ComputeAdviser(st);
  else if (r.ListsOnly) RebuildActive(st);
  else if (r.Needed) Compute(st, r.WhichCrit, r.WhichSc);
}

}  // namespace orv
