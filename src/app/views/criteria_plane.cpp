#include "views/criteria_plane.h"

namespace orv {

const GaiaResult& CriteriaPlane::Plane(const Store& st, int s) {
  if (fresh_ && plane_.Scenario != s) fresh_ = false;  // the tab moved without a change
  if (!fresh_) {
    const GaiaResult* own = source_ ? source_() : nullptr;
    if (own && own->Mode == kGaiaCriteria && own->Scenario == s) {
      plane_ = *own;
    } else {
      GaiaRequest req;
      req.Scenario = s;
      req.Mode = kGaiaCriteria;
      plane_ = ComputeGAIA(st, req);
      ++computed_;
    }
    fresh_ = true;
  }
  // Cheap next to a paint: the working weights may have walked.
  if (plane_.Available) ComputeStick(st, plane_);
  return plane_;
}

}  // namespace orv
