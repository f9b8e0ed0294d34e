// The marker symbols of the map view, drawn into images in memory.
#pragma once

#include <QImage>

#include "model/store.h"

namespace orv {

// The PROMETHEE square: side by side, a white edge, then a black frame
// filled with the flow's colour.
QImage PrometheeSquare(int side, TColor fill);
// A picture scaled so that its longer side is side pixels; null when the
// picture is.
QImage PictureSymbol(const QImage& picture, int side);

}  // namespace orv
