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

// The GAIA web of action a in scenario s, side by side: on the flow's
// colour, a white disc, the criteria axes of plane (directions dirs) in
// their clusters' colours and the web of the action's dimension flows, in
// the web's own vertex order.
QImage GaiaWebSymbol(const Store& st, const GaiaResult& plane, const WebDirections& dirs, int a,
                     int s, int side, TColor fill);

}  // namespace orv
