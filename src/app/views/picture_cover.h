// Items a picture draws under later opaque boxes: in a network of a thousand
// actions most boxes, their texts and points lie wholly under the boxes
// drawn after them, and drawing them (a new label image for every changed
// flow text) was most of the paint.
#pragma once

#include "views/picture_geometry.h"

namespace orv {

// Removes every item that lies wholly under filled boxes drawn after it
// (pens 1 and 2, at least two pixels each way), with room to spare: a
// text's extent reaches half a line past its advance (measured with tm),
// wide pens their joins, and everything one more pixel for a painter that
// scales and smooths the box edges. Symbols and turned texts always stay.
// The pixels drawn do not change: the slanted lines left out are counted in
// pic.Hidden for the replay's choice of sharp or smoothed lines.
void DropHidden(Picture& pic, const TextMetrics& tm);

}  // namespace orv
