#include "analysis/map_symbols.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "views/qt_convert.h"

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

}  // namespace orv
