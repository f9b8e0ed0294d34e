#include "doc/recompute.h"

#include "engine/compute.h"

namespace orv {

void ComputeAfterChange(Store& st, const Change& change) {
  switch (change.Kind) {
    case ChangeKind::None:
    case ChangeKind::Names:
      return;
    case ChangeKind::Cell:
    case ChangeKind::Criterion:
      Compute(st, change.Crit, change.Scen);
      return;
    case ChangeKind::Weights:
    case ChangeKind::Activity:
      Compute(st, 0, -1);
      return;
    case ChangeKind::ActionActivity:
    case ChangeKind::Structure:
      SizeTables(st);
      Compute(st, -1, -1);
      return;
  }
}

}  // namespace orv
