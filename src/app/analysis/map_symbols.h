// The marker symbols of the map view, drawn into images in memory.
#pragma once

#include <QImage>

#include "model/store.h"

namespace orv {

struct GaiaResult;
struct WebDirections;

// The PROMETHEE square: side by side, a white edge, then a black frame
// filled with the flow's colour.
QImage PrometheeSquare(int side, TColor fill);
// A picture scaled so that its longer side is side pixels; null when the
// picture is.
QImage PictureSymbol(const QImage& picture, int side);

// What every GAIA web symbol of one side shares, drawn once per update: a
// white disc and the criteria axes of plane (directions dirs) in their
// clusters' colours, transparent around the disc.
QImage GaiaWebAxes(const Store& st, const GaiaResult& plane, const WebDirections& dirs, int side);
// The GAIA web of action a in scenario s, the size of axes: on the flow's
// colour, the axes and the web of the action's dimension flows, in the
// web's own vertex order.
QImage GaiaWebSymbol(const Store& st, const GaiaResult& plane, const WebDirections& dirs,
                     const QImage& axes, int a, int s, TColor fill);

}  // namespace orv
