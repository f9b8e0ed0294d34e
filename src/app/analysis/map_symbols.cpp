#include "analysis/map_symbols.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "views/qt_convert.h"
#include "views/web_geometry.h"

namespace orv {

QImage PrometheeSquare(int side, TColor fill) {
  side = std::max(side, 3);
  QImage img(side, side, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  p.setPen(Qt::black);
  p.setBrush(ToQColor(fill));
  p.drawRect(1, 1, side - 3, side - 3);
  return img;
}

QImage PictureSymbol(const QImage& picture, int side) {
  if (picture.isNull()) return {};
  const double f = static_cast<double>(side) / std::max(picture.width(), picture.height());
  const int w = std::max(1, static_cast<int>(std::lround(picture.width() * f)));
  const int h = std::max(1, static_cast<int>(std::lround(picture.height() * f)));
  return picture.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage GaiaWebSymbol(const Store& st, const GaiaResult& plane, const WebDirections& dirs, int a,
                     int s, int side, TColor fill) {
  side = std::max(side, 4);
  QImage img(side, side, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  p.setPen(Qt::black);
  p.setBrush(ToQColor(fill));
  p.drawRect(1, 1, side - 3, side - 3);
  p.setBrush(Qt::white);
  p.drawEllipse(1, 1, side - 3, side - 3);
  // A plane point (x, y) in [-1, 1], y upward, to its pixel.
  const int cx = side / 2, cy = side / 2;
  const auto px = [&](double x, double y) {
    return QPoint(cx + static_cast<int>((side - 1 - cx) * x), cy + static_cast<int>((1 - cy) * y));
  };
  const int m = dirs.m();
  for (int j = 1; j <= m; ++j) {
    if (!dirs.Has[static_cast<std::size_t>(j)]) continue;
    const int d = plane.Vars[static_cast<std::size_t>(j)];
    const int group = d >= 1 && d < static_cast<int>(st.DimGroup.size()) ? st.DimGroup[static_cast<std::size_t>(d)] : 0;
    const int cluster = group >= 0 && group <= kMaxCritCatId ? st.CritCats[static_cast<std::size_t>(group)].ClusterID : 0;
    const TColor colour = cluster >= 0 && cluster <= kMaxClusterId ? st.Clusters[static_cast<std::size_t>(cluster)].Fill : kClBlack;
    p.setPen(QPen(ToQColor(colour), 1));
    p.drawLine(QPoint(cx, cy), px(dirs.ex[static_cast<std::size_t>(j)], dirs.ey[static_cast<std::size_t>(j)]));
  }
  std::vector<double> radius(static_cast<std::size_t>(m) + 1, 0.0);
  for (int j = 1; j <= m; ++j) {
    const int d = plane.Vars[static_cast<std::size_t>(j)];
    radius[static_cast<std::size_t>(j)] = (1 + st.DimPhi[FlatIndex(st, d, a, s)]) / 2;
  }
  QPolygon web;
  for (int j : WebVertexOrder(dirs, radius)) {
    const WebXY v = WebVertex(dirs, radius, j);
    web << px(v.x, v.y);
  }
  p.setPen(QPen(Qt::black, 2));
  p.setBrush(Qt::NoBrush);
  p.drawPolyline(web);
  return img;
}

}  // namespace orv
