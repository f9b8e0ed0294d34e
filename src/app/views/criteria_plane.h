// The criteria-mode GAIA plane of the current scenario, kept by the shell
// for the views that draw along the criteria axes (the GAIA webs, the map's
// symbols). It is the GAIA window's own plane when that window shows the
// criteria of the same scenario, else one ComputeGAIA after each change,
// made when first asked for. A walk of the weights moves only the stick.
// No Qt here.
#pragma once

#include <functional>

#include "engine/gaia.h"

namespace orv {

class CriteriaPlane {
 public:
  // The GAIA window's plane while it is open, or nullptr.
  using Source = std::function<const GaiaResult*()>;

  void SetSource(Source source) { source_ = std::move(source); }

  // After every change of the problem (RedrawWins, before the views).
  void Invalidate() { fresh_ = false; }

  // The plane of scenario index s, with its stick from the current working
  // weights. The GAIA window's plane serves when it is in criteria mode for
  // that scenario; otherwise the plane is computed once per change.
  const GaiaResult& Plane(const Store& st, int s);

  // How many planes were computed here, not taken from the GAIA window.
  long Computed() const { return computed_; }

 private:
  Source source_;
  GaiaResult plane_;
  bool fresh_ = false;
  long computed_ = 0;
};

}  // namespace orv
