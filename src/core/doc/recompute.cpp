#include "doc/recompute.h"

#include "engine/compute.h"

namespace orv {

Recomputation RecomputationFor(const Change& change) {
  switch (change.Kind) {
    case ChangeKind::None:
    case ChangeKind::Names:
      return {};
    case ChangeKind::Cell:
    case ChangeKind::Criterion:
      return {true, false, change.Crit, change.Scen};
    case ChangeKind::Weights:
    case ChangeKind::Activity:
      return {true, false, 0, -1};
    case ChangeKind::ActionActivity:
    case ChangeKind::Structure:
      return {true, true, -1, -1};
  }
  return {true, true, -1, -1};
}

void ComputeAfterChange(Store& st, const Change& change) {
  const Recomputation r = RecomputationFor(change);
  if (r.SizeFirst) SizeTables(st);
  if (r.Needed) Compute(st, r.WhichCrit, r.WhichSc);
}

}  // namespace orv
