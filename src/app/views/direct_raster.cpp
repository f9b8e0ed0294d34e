#include "views/direct_raster.h"

#include <QPaintEngine>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

namespace orv {

DirectRaster::DirectRaster(QPainter& p) {
  QPaintEngine* engine = p.paintEngine();
  QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
  if (!device || device->devType() != QInternal::Image) return;
  auto* image = static_cast<QImage*>(device);
  if (image->format() != QImage::Format_RGB32 &&
      image->format() != QImage::Format_ARGB32_Premultiplied)
    return;
  const QTransform t = p.deviceTransform();
  if (t.type() > QTransform::TxTranslate || t.dx() != static_cast<int>(t.dx()) ||
      t.dy() != static_cast<int>(t.dy()) || p.opacity() != 1.0 ||
      p.compositionMode() != QPainter::CompositionMode_SourceOver)
    return;
  shift_ = QPoint(static_cast<int>(t.dx()), static_cast<int>(t.dy()));
  device_ = image->rect();
  clip_ = device_;
  // The update region of a widget's paint, in device pixels.
  const QRegion system = engine->systemClip();
  if (!system.isEmpty()) {
    if (system.rectCount() != 1) return;
    clip_ &= system.boundingRect();
  }
  if (p.hasClipping()) {
    const QRegion own = p.clipRegion();
    if (own.rectCount() > 1) return;
    clip_ &= own.boundingRect().translated(shift_);
  }
  if (clip_.isEmpty()) return;
  stride_ = image->bytesPerLine();
  // The painter already holds this buffer: writing through constBits keeps
  // the image from detaching away from it.
  bits_ = const_cast<uchar*>(image->constBits());
}

namespace {

// One axis of the painter's rough cut: the ends of u1,v1 - u2,v2 moved along
// the line to lo..hi on u. False when the line lies wholly outside.
bool CutAxis(double& u1, double& v1, double& u2, double& v2, double lo, double hi) {
  if (u1 < lo) {
    if (u2 <= lo) return false;
    v1 += (v2 - v1) / (u2 - u1) * (lo - u1);
    u1 = lo;
  } else if (u1 > hi) {
    if (u2 >= hi) return false;
    v1 += (v2 - v1) / (u2 - u1) * (hi - u1);
    u1 = hi;
  }
  if (u2 < lo) {
    v2 += (v2 - v1) / (u2 - u1) * (lo - u2);
    u2 = lo;
  } else if (u2 > hi) {
    v2 += (v2 - v1) / (u2 - u1) * (hi - u2);
    u2 = hi;
  }
  return true;
}

// The painter's rough cut of a line to one pixel around the device, done in
// floating point before the fixed-point walk, x first; the walk starts from
// the cut ends, so this decides pixels near the border too. False: nothing
// left.
bool RoughCut(double& x1, double& y1, double& x2, double& y2, const QRect& device) {
  return CutAxis(x1, y1, x2, y2, device.left() - 1, device.right() + 2) &&
         CutAxis(y1, x1, y2, x2, device.top() - 1, device.bottom() + 2);
}

// 26.6 fixed point, cut towards zero.
int Fixed(double v) { return static_cast<int>(v * 64.); }

}  // namespace

bool DirectRaster::Walk::Start(const DirectRaster& r, QPointF a, QPointF b) {
  double x1 = a.x() + r.shift_.x(), y1 = a.y() + r.shift_.y();
  double x2 = b.x() + r.shift_.x(), y2 = b.y() + r.shift_.y();
  if (!RoughCut(x1, y1, x2, y2, r.device_)) return false;
  const int fx1 = Fixed(x1), fy1 = Fixed(y1), fx2 = Fixed(x2), fy2 = Fixed(y2);
  steep = std::abs(fx2 - fx1) < std::abs(fy2 - fy1);
  m1 = steep ? fy1 : fx1;
  m2 = steep ? fy2 : fx2;
  n1 = steep ? fx1 : fy1;
  int n2 = steep ? fx2 : fy2;
  if (m1 == m2) return false;
  if (m1 > m2) {
    std::swap(m1, m2);
    std::swap(n1, n2);
  }
  inc = (static_cast<std::int64_t>(n2 - n1) * 65536) / (m2 - m1);
  return true;
}

void DirectRaster::Line(QPointF a, QPointF b, QRgb colour) {
  // Walk the long axis (major) one pixel at a time, the other (minor) in
  // 16.16 steps, sampling at pixel centres; the caps reach half a pixel past
  // both ends.
  Walk w;
  if (!bits_ || !w.Start(*this, a, b)) return;
  const QRgb c = colour | 0xFF000000u;
  const bool steep = w.steep;
  const std::int64_t inc = w.inc;
  int m1 = w.m1, m2 = w.m2;
  std::int64_t n = static_cast<std::int64_t>(w.n1) * 1024;
  m1 -= 32;
  m2 += 32;
  n -= inc >> 1;
  int m = (m1 + 32) >> 6;
  const int mEnd = (m2 + 32) >> 6;
  if (m >= mEnd) return;
  // The first centre, rounded towards the line's side as the painter does.
  const int towards = inc > 0 ? 32 : 0;
  n += ((static_cast<std::int64_t>(m) * 64 + towards - m1) * inc) >> 6;
  // Only the steps inside the clip along the long axis.
  const int lo = steep ? clip_.top() : clip_.left();
  const int hi = std::min(mEnd - 1, steep ? clip_.bottom() : clip_.right());
  if (m < lo) {
    n += static_cast<std::int64_t>(lo - m) * inc;
    m = lo;
  }
  if (steep) {
    const int left = clip_.left(), right = clip_.right();
    uchar* row = bits_ + static_cast<qsizetype>(m) * stride_;
    for (; m <= hi; ++m, n += inc, row += stride_) {
      const int x = static_cast<int>(n >> 16);
      if (x >= left && x <= right) reinterpret_cast<QRgb*>(row)[x] = c;
    }
  } else {
    const int top = clip_.top(), bottom = clip_.bottom();
    for (; m <= hi; ++m, n += inc) {
      const int y = static_cast<int>(n >> 16);
      if (y >= top && y <= bottom)
        reinterpret_cast<QRgb*>(bits_ + static_cast<qsizetype>(y) * stride_)[m] = c;
    }
  }
}

void DirectRaster::Fill(QRect r, QRgb colour) {
  if (!bits_) return;
  r = r.translated(shift_) & clip_;
  if (r.isEmpty()) return;
  const QRgb c = colour | 0xFF000000u;
  for (int y = r.top(); y <= r.bottom(); ++y)
    std::fill_n(reinterpret_cast<QRgb*>(bits_ + static_cast<qsizetype>(y) * stride_) + r.left(),
                r.width(), c);
}

void DirectRaster::WideLine(QPointF a, QPointF b, qreal radius, QRgb colour) {
  if (!bits_ || !(radius > 0)) return;
  const QRgb c = colour | 0xFF000000u;
  const double ax = a.x() + shift_.x(), ay = a.y() + shift_.y();
  const double bx = b.x() + shift_.x(), by = b.y() + shift_.y();
  const double r = radius, dx = bx - ax, dy = by - ay, len = std::hypot(dx, dy);
  if (!std::isfinite(len)) return;
  // Rows whose centres the shape reaches, inside the clip.
  const int top = std::max(clip_.top(), static_cast<int>(std::ceil(std::min(ay, by) - r - 0.5)));
  const int bottom =
      std::min(clip_.bottom(), static_cast<int>(std::floor(std::max(ay, by) + r - 0.5)));
  // On a row at height yc the shape is the union of the two round ends and
  // the band within r of the line, between the perpendiculars at its ends;
  // the band's edges move linearly with yc.
  //   across: |dx (yc - ay) - dy (x - ax)| <= r len
  //   along:  0 <= dx (x - ax) + dy (yc - ay) <= len^2
  const bool band = len > 0;
  const double acrossSlope = dy != 0 ? dx / dy : 0, acrossHalf = dy != 0 ? r * len / std::abs(dy) : 0;
  const double alongSlope = dx != 0 ? -dy / dx : 0, alongSpan = dx != 0 ? len * len / dx : 0;
  const double alongLo = std::min(0.0, alongSpan), alongHi = std::max(0.0, alongSpan);
  const double yLo = std::min(ay, by), yHi = std::max(ay, by);
  auto* row = bits_ + static_cast<qsizetype>(top) * stride_;
  for (int y = top; y <= bottom; ++y, row += stride_) {
    const double yc = y + 0.5;
    double lo = INFINITY, hi = -INFINITY;
    if (band) {
      double l = -INFINITY, h = INFINITY;
      if (dy != 0) {
        const double mid = ax + acrossSlope * (yc - ay);
        l = mid - acrossHalf;
        h = mid + acrossHalf;
      } else if (std::abs(yc - ay) > r) {
        l = INFINITY;
      }
      if (dx != 0) {
        const double u = ax + alongSlope * (yc - ay);
        l = std::max(l, u + alongLo);
        h = std::min(h, u + alongHi);
      } else if (yc < yLo || yc > yHi) {
        l = INFINITY;
      }
      if (l <= h) {
        lo = l;
        hi = h;
      }
    }
    // The round ends, only on the rows they reach.
    for (const auto& [cx, cy] : {std::pair{ax, ay}, std::pair{bx, by}}) {
      const double e = r * r - (yc - cy) * (yc - cy);
      if (e < 0) continue;
      const double w = std::sqrt(e);
      lo = std::min(lo, cx - w);
      hi = std::max(hi, cx + w);
    }
    // Pixels whose centres x + 0.5 lie in lo..hi.
    const double first = std::max<double>(std::ceil(lo - 0.5), clip_.left());
    const double last = std::min<double>(std::floor(hi - 0.5), clip_.right());
    if (!(first <= last)) continue;
    const int x1 = static_cast<int>(first), x2 = static_cast<int>(last);
    std::fill_n(reinterpret_cast<QRgb*>(row) + x1, x2 - x1 + 1, c);
  }
}

void DirectRaster::Dots(QRect r, QRgb colour, int parity) {
  if (!bits_) return;
  const QRect d = r.translated(shift_) & clip_;
  if (d.isEmpty()) return;
  const QRgb c = colour | 0xFF000000u;
  for (int y = d.top(); y <= d.bottom(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(bits_ + static_cast<qsizetype>(y) * stride_);
    // The logical x - y of the first pixel, and one step on if it is off.
    const int first = d.left() + (((d.left() - shift_.x()) - (y - shift_.y()) - parity) & 1);
    for (int x = first; x <= d.right(); x += 2) row[x] = c;
  }
}

QRect DirectRaster::Visible(QPoint at, QSize size, QPoint& from) const {
  const QRect place(at + shift_, size);
  const QRect r = place & clip_;
  from = r.topLeft() - place.topLeft();
  return r;
}

void DirectRaster::Copy(QPoint at, const uchar* pixels, qsizetype stride, QSize size) {
  if (!bits_) return;
  QPoint from;
  const QRect r = Visible(at, size, from);
  if (r.isEmpty()) return;
  const auto bytes = static_cast<std::size_t>(r.width()) * 4;
  for (int y = 0; y < r.height(); ++y)
    std::memcpy(bits_ + static_cast<qsizetype>(r.top() + y) * stride_ + r.left() * 4,
                pixels + (from.y() + y) * stride + from.x() * 4, bytes);
}

namespace {

// x * a / 255 on each of the four channels, rounded as the painter does.
QRgb ChannelsTimes(QRgb x, unsigned a) {
  std::uint64_t t = ((static_cast<std::uint64_t>(x) | static_cast<std::uint64_t>(x) << 24) &
                     0x00ff00ff00ff00ffULL) * a;
  t = (t + ((t >> 8) & 0x00ff00ff00ff00ffULL) + 0x0080008000800080ULL) >> 8;
  t &= 0x00ff00ff00ff00ffULL;
  return static_cast<QRgb>(t) | static_cast<QRgb>(t >> 24);
}

}  // namespace

void DirectRaster::SmoothLine(QPointF a, QPointF b, QRgb colour) {
  // The same walk; the two pixels across the line share the coverage by the
  // fraction of the minor position.
  Walk w;
  if (!bits_ || !w.Start(*this, a, b)) return;
  const QRgb c = colour | 0xFF000000u;
  const bool steep = w.steep;
  const std::int64_t inc = w.inc;
  int m1 = w.m1, m2 = w.m2;
  std::int64_t n = static_cast<std::int64_t>(w.n1 - 32) * 1024;
  n -= ((static_cast<std::int64_t>(m1 & 63) - 32) * inc) >> 6;
  // The caps: half a pixel past both ends.
  m1 -= 32;
  n -= inc >> 1;
  m2 += 32;
  int m = m1 >> 6;
  const int mEnd = m2 >> 6;
  int startCover = 64 - (m1 & 63), endCover = m2 & 63;
  if (m == mEnd) {
    startCover = m2 - m1;
    endCover = 0;
  }
  // Steps along the major axis and across it, in bytes; the clip on both.
  const qsizetype majorStep = steep ? stride_ : 4, minorStep = steep ? 4 : stride_;
  const int majorLo = steep ? clip_.top() : clip_.left();
  const int majorHi = steep ? clip_.bottom() : clip_.right();
  const int minorLo = steep ? clip_.left() : clip_.top();
  const int minorHi = steep ? clip_.right() : clip_.bottom();
  const auto blend = [this, c](qsizetype at, unsigned cover) {
    QRgb& d = *reinterpret_cast<QRgb*>(bits_ + at);
    d = ChannelsTimes(c, cover) + ChannelsTimes(d, 255 - cover);
  };
  const auto pair = [&](int major, unsigned first, unsigned second) {
    const int minor = static_cast<int>(n >> 16);
    const qsizetype at = major * majorStep + minor * minorStep;
    if (minor >= minorLo && minor < minorHi) {
      blend(at, first);
      blend(at + minorStep, second);
      return;
    }
    if (minor >= minorLo && minor <= minorHi) blend(at, first);
    if (minor + 1 >= minorLo && minor + 1 <= minorHi) blend(at + minorStep, second);
  };
  const auto partial = [&](int major, unsigned scale) {
    if (major < majorLo || major > majorHi) return;
    const unsigned frac = static_cast<quint8>(n >> 8);
    pair(major, (255 - frac) * scale >> 6, frac * scale >> 6);
  };
  partial(m, static_cast<unsigned>(startCover));
  n += inc;
  ++m;
  // The whole steps, only those inside the clip along the major axis.
  const int last = std::min(mEnd - 1, majorHi);
  if (m < std::min(majorLo, mEnd)) {
    n += static_cast<std::int64_t>(std::min(majorLo, mEnd) - m) * inc;
    m = std::min(majorLo, mEnd);
  }
  for (; m <= last; ++m, n += inc) {
    const unsigned frac = static_cast<quint8>(n >> 8);
    pair(m, 255 - frac, frac);
  }
  if (m < mEnd) {
    n += static_cast<std::int64_t>(mEnd - m) * inc;
    m = mEnd;
  }
  if (endCover) partial(m, static_cast<unsigned>(endCover));
}

std::vector<DirectRaster::Span> DirectRaster::BlendSpans(const QImage& image) {
  std::vector<Span> spans;
  for (int y = 0; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width();) {
      if (line[x] == 0) {
        ++x;
        continue;
      }
      const bool opaque = line[x] >= 0xff000000u;
      int end = x + 1;
      while (end < image.width() && line[end] != 0 && (line[end] >= 0xff000000u) == opaque) ++end;
      spans.push_back({y, x, end - x, opaque});
      x = end;
    }
  }
  return spans;
}

void DirectRaster::Blend(QPoint at, const uchar* pixels, qsizetype stride,
                         const std::vector<Span>& spans) {
  if (!bits_) return;
  const QPoint corner = at + shift_;
  for (const Span& span : spans) {
    const int y = corner.y() + span.y;
    if (y < clip_.top() || y > clip_.bottom()) continue;
    const int x1 = std::max(corner.x() + span.x, clip_.left());
    const int x2 = std::min(corner.x() + span.x + span.length - 1, clip_.right());
    if (x1 > x2) continue;
    const auto* src = reinterpret_cast<const QRgb*>(pixels + span.y * stride) + (x1 - corner.x());
    auto* dst = reinterpret_cast<QRgb*>(bits_ + static_cast<qsizetype>(y) * stride_) + x1;
    if (span.opaque) {
      std::memcpy(dst, src, static_cast<std::size_t>(x2 - x1 + 1) * 4);
      continue;
    }
    for (int k = 0; k <= x2 - x1; ++k) dst[k] = src[k] + ChannelsTimes(dst[k], qAlpha(~src[k]));
  }
}

}  // namespace orv
