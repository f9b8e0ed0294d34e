/*
 * Draws the map's marker symbols as images in memory: a framed colour square, a picture scaled to
 * a given side, and a GAIA web. The web is built in two steps: GaiaWebAxes draws the disc and
 * coloured criteria axes once, and GaiaWebSymbol lays that shared image over a PrometheeSquare of
 * the same side and draws one action's web of dimension flows on top. Plane points in [-1, 1]
 * become pixels through one local helper, so the axes and every web line up.
 */
#include "analysis/map_symbols.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "views/qt_convert.h"
#include "views/web_geometry.h"

namespace orv {

QImage PrometheeSquare(int side, TColor fill) {
  // Below 3 pixels there would be no room for the white edge and a frame.
  side = std::max(side, 3);
  QImage img(side, side, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  p.setPen(Qt::black);
  p.setBrush(ToQColor(fill));
  // With the one-pixel pen the outline covers pixels 1 to side - 2, so a one-pixel white edge
  // stays. For side 10 the frame runs from 1 to 8, and 0 and 9 stay white.
  p.drawRect(1, 1, side - 3, side - 3);
  return img;
}

QImage PictureSymbol(const QImage& picture, int side) {
  if (picture.isNull()) return {};
  // Scales by the longer side. A 200×100 picture at side 40 gives f = 0.2, so 40×20.
  const double f = static_cast<double>(side) / std::max(picture.width(), picture.height());
  // A width or height is never below 1, so a very thin picture still gives an image.
  const int w = std::max(1, static_cast<int>(std::lround(picture.width() * f)));
  const int h = std::max(1, static_cast<int>(std::lround(picture.height() * f)));
  return picture.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

namespace {

// A plane point (x, y) in [-1, 1], y upward, to its pixel in a symbol.
QPoint WebPixel(int side, double x, double y) {
  // For side 40, centre 20: x = 1 gives pixel 39 and x = -1 gives 1. y = 1 gives row 1 (top) and y
  // = -1 gives row 39, since rows grow downward.
  const int cx = side / 2, cy = side / 2;
  return QPoint(cx + static_cast<int>((side - 1 - cx) * x), cy + static_cast<int>((1 - cy) * y));
}

}  // namespace

QImage GaiaWebAxes(const Store& st, const GaiaResult& plane, const WebDirections& dirs, int side) {
  side = std::max(side, 4);
  QImage img(side, side, QImage::Format_ARGB32_Premultiplied);
  // The corners outside the disc stay transparent, so the flow's square shows through when
  // GaiaWebSymbol draws this image over it.
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setPen(Qt::black);
  p.setBrush(Qt::white);
  p.drawEllipse(1, 1, side - 3, side - 3);
  const QPoint centre = WebPixel(side, 0, 0);
  const int m = dirs.m();
  // Directions are numbered from 1. A direction whose Has flag is off draws no axis.
  for (int j = 1; j <= m; ++j) {
    if (!dirs.Has[static_cast<std::size_t>(j)]) continue;
    const int d = plane.Vars[static_cast<std::size_t>(j)];
    // Each lookup falls back when its index is out of range: dimension to group 0, group to
    // cluster 0, and cluster to black.
    const int group = d >= 1 && d < static_cast<int>(st.DimGroup.size()) ? st.DimGroup[static_cast<std::size_t>(d)] : 0;
    const int cluster = group >= 0 && group <= kMaxCritCatId ? st.CritCats[static_cast<std::size_t>(group)].ClusterID : 0;
    const TColor colour = cluster >= 0 && cluster <= kMaxClusterId ? st.Clusters[static_cast<std::size_t>(cluster)].Fill : kClBlack;
    p.setPen(QPen(ToQColor(colour), 1));
    p.drawLine(centre, WebPixel(side, dirs.ex[static_cast<std::size_t>(j)],
                                dirs.ey[static_cast<std::size_t>(j)]));
  }
  return img;
}

QImage GaiaWebSymbol(const Store& st, const GaiaResult& plane, const WebDirections& dirs,
                     const QImage& axes, int a, int s, TColor fill) {
  // The side comes from the shared axes image, so every web symbol of one update has the axes'
  // size.
  const int side = axes.width();
  QImage img = PrometheeSquare(side, fill);  // the web on the flow's square
  QPainter p(&img);
  p.drawImage(0, 0, axes);
  const int m = dirs.m();
  // Entry 0 stays unused, matching the 1-based direction numbers.
  std::vector<double> radius(static_cast<std::size_t>(m) + 1, 0.0);
  for (int j = 1; j <= m; ++j) {
    const int d = plane.Vars[static_cast<std::size_t>(j)];
    // Maps a flow in [-1, 1] to a radius in [0, 1]. A flow of -0.5 gives 0.25, and 0 gives half
    // the disc.
    radius[static_cast<std::size_t>(j)] = (1 + st.DimPhi[FlatIndex(st, d, a, s)]) / 2;
  }
  QPolygon web;
  for (int j : WebVertexOrder(dirs, radius)) {
    const WebXY v = WebVertex(dirs, radius, j);
    web << WebPixel(side, v.x, v.y);
  }
  // Two pixels wide: each thin segment again one pixel across it (down for
  // a flat one, right for a steep one), one list of lines at a fraction of
  // the wide pen's outline (a thousand webs of 100 vertices).
  std::vector<QLine> lines;
  lines.reserve(2 * static_cast<std::size_t>(std::max<qsizetype>(web.size(), 1)));
  for (qsizetype i = 0; i + 1 < web.size(); ++i) {
    const QPoint from = web[i], to = web[i + 1];
    const QPoint across =
        std::abs(to.x() - from.x()) >= std::abs(to.y() - from.y()) ? QPoint(0, 1) : QPoint(1, 0);
    lines.emplace_back(from, to);
    lines.emplace_back(from + across, to + across);
  }
  p.setPen(QPen(Qt::black, 1));
  p.drawLines(lines.data(), static_cast<int>(lines.size()));
  return img;
}

}  // namespace orv
