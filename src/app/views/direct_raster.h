// Writing sharp lines, solid fills and opaque copies straight into the rows of
// the image a QPainter draws on. A picture of ten thousand actions draws tens
// of thousands of each; through the painter every one pays its own setup and
// a blend per pixel, which was most of the cost of such a paint. The pixels
// are the ones the painter would set (tests compare both), but for the wide
// lines of WideLine.
#pragma once

#include <QImage>
#include <QPointF>
#include <QRect>
#include <cstdint>
#include <vector>

class QPainter;

namespace orv {

class DirectRaster {
 public:
  // Usable only when p draws on an RGB32 or premultiplied ARGB32 image,
  // moved by whole pixels, opaque, source over, clipped to one rectangle at
  // most. Read the painter's state once: build it after setting the clip.
  explicit DirectRaster(QPainter& p);
  bool Usable() const { return bits_ != nullptr; }

  // A 1-pixel line without smoothing, as QPainter draws it with a 1-pixel
  // pen with caps. Logical coordinates.
  void Line(QPointF a, QPointF b, QRgb colour);
  // The same line smoothed, as the painter draws it with antialiasing.
  void SmoothLine(QPointF a, QPointF b, QRgb colour);
  // A wide line with round ends: every pixel whose centre lies within
  // radius of the segment a-b (logical coordinates). Not the painter's own
  // outline of a wide pen, which differs by a pixel here and there on the
  // rounds, but a crowd of wide lines costs a fraction of it.
  void WideLine(QPointF a, QPointF b, qreal radius, QRgb colour);
  // The pixels of r (logical coordinates) in colour.
  void Fill(QRect r, QRgb colour);
  // Every other pixel of r: those whose logical x - y has the parity of
  // parity, as a 2 by 2 checker brush sets them.
  void Dots(QRect r, QRgb colour, int parity);
  // Pixels without transparency (RGB32 rows stride bytes apart) with their
  // corner at at.
  void Copy(QPoint at, const uchar* pixels, qsizetype stride, QSize size);
  // Premultiplied ARGB32 pixels over what is there, with the painter's
  // rounding, through their spans (see BlendSpans).
  struct Span {
    int y = 0, x = 0, length = 0;
    bool opaque = false;  // copied; otherwise blended pixel by pixel
  };
  void Blend(QPoint at, const uchar* pixels, qsizetype stride, const std::vector<Span>& spans);
  // The runs of an image's visible pixels, opaque and translucent apart:
  // most of a symbol is a solid inside, copied without a look at each pixel.
  static std::vector<Span> BlendSpans(const QImage& image);

 private:
  // A line's ends after the rough cut, in 26.6 fixed point along its long
  // (major, m) and short (minor, n) axes, m1 < m2, and the minor step per
  // major pixel in 16.16. Start is false when there is nothing to draw.
  struct Walk {
    bool steep = false;
    int m1 = 0, m2 = 0, n1 = 0;
    std::int64_t inc = 0;
    bool Start(const DirectRaster& r, QPointF a, QPointF b);
  };

  // The part of an image placed at at that lies inside the clip: its first
  // row and column in the image, and where that lands.
  QRect Visible(QPoint at, QSize size, QPoint& from) const;

  uchar* bits_ = nullptr;
  qsizetype stride_ = 0;
  QPoint shift_;  // logical to device
  QRect device_;  // the whole image
  QRect clip_;    // in device pixels, inside device_
};

}  // namespace orv
