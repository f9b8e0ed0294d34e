// The pictures of the preference function assistant, free of widgets: the
// threshold page's graph of the chosen function over the observed
// differences, and the small picture of each function type on its button.
#pragma once

#include "engine/pf_assistant.h"
#include "views/picture_geometry.h"

namespace orv {

// The graph in an area of width x height: 5-pixel margin, axes left and
// bottom; x from 0 to PfwGraphExtent, y from 0 (bottom) to 1 (top). With
// absolute thresholds the observed differences in blue and the way to the
// suggested thresholds in green; the chosen function in red, 3 pixels wide.
Picture PfwGraphGeometry(const PfwState& w, int width, int height);

// Function type fn (1..6) drawn small: its curve in red over the axes.
Picture PfwTypePicture(int fn, int width, int height);

}  // namespace orv
