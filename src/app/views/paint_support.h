// What every painting part of the program shares: the store's colours as Qt
// colours, the pens and boxes of picture items, the one category symbol
// drawer, the picture font and text widths measured once and kept. Views and
// the grids include this header, never a shell header.
#pragma once

#include <QColor>
#include <QFont>
#include <QPen>
#include <QRectF>
#include <memory>

#include "views/picture_geometry.h"
#include "views/qt_convert.h"

class QPainter;

namespace orv {

// Lines of a picture end and join round; boxes keep square corners.
QPen ItemPen(TColor c, int width, Qt::PenJoinStyle join = Qt::RoundJoin);
// The box (x1, y1)-(x2, y2) of a picture covers x1..x2-1 and y1..y2-1; odd
// pen widths sit on pixel centres so that antialiased outlines stay sharp.
QRectF ItemBox(PicPoint a, PicPoint b, int penWidth);

// The one symbol drawer of the program: square (1), diamond (2) or circle (5)
// of half-size r around (x, y); any other shape draws nothing. Pictures draw
// their PicSymbols through it, the grids their shape cells.
void CategoryShape(QPainter& p, int x, int y, int r, TShapeType shape, TColor outline,
                   TColor fill);

// The application's family at 11 pixels: every picture's text.
QFont PictureFont();

// Text sizes of font for the geometry functions. Each width is measured once
// for the metrics' lifetime; the table starts over past 4,096 texts, since
// numbers that change with every step would make it grow without end.
TextMetrics PictureMetrics(const QFont& font);

// The metrics a view keeps between paints, made again when its font changes:
// shaping the same labels at every walk step was a tenth of the view's paint.
class KeptMetrics {
 public:
  const TextMetrics& For(const QFont& font);

 private:
  QFont font_;
  bool made_ = false;
  TextMetrics tm_;
};

// Kept metrics for pictures of thousands of labels: the widths of the last
// two pictures are kept, so a paint measures only what is new (a renamed
// action, a changed flow), and a table of ten thousand labels is neither
// measured again nor allowed to grow without end.
class LabelWidths {
 public:
  LabelWidths();
  // Metrics of font (made again when the font changes).
  const TextMetrics& For(const QFont& font);
  // After a picture: what it did not measure or reuse is dropped at the next.
  void EndPicture();

 private:
  struct Table;
  std::shared_ptr<Table> table_;
  TextMetrics tm_;
};

}  // namespace orv
