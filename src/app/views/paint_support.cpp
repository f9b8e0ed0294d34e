/*
 * Helpers shared by the picture painters: pens and boxes for items, category markers, the picture
 * font and two ways of caching text widths. PictureMetrics keeps one width table shared by its
 * copies and empties it at 4096 entries. KeptMetrics rebuilds those metrics only when the font
 * changes. LabelWidths keeps the widths of the current and the previous picture, and EndPicture
 * shifts one generation into the other.
 */
#include "views/paint_support.h"

#include <QGuiApplication>
#include <QFontMetrics>
#include <QPainter>
#include <string_view>
#include <unordered_map>

namespace orv {


QPen ItemPen(TColor c, int width, Qt::PenJoinStyle join) {
  return QPen(ToQColor(c), width, Qt::SolidLine, Qt::RoundCap, join);
}

QRectF ItemBox(PicPoint a, PicPoint b, int penWidth) {
  // Odd pen widths sit on half-pixel coordinates so the outline covers whole pixels. a = (0,0), b
  // = (6,6) with pen 1 gives (0.5, 0.5, 5, 5), an outline over pixels 0 to 5.
  const qreal o = penWidth % 2 ? 0.5 : 0.0;
  return QRectF(a.x + o, a.y + o, b.x - a.x - 1, b.y - a.y - 1);
}

void CategoryShape(QPainter& p, int x, int y, int r, TShapeType shape, TColor outline,
                   TColor fill) {
  // save and restore keep the caller's pen, brush and render hints.
  p.save();
  p.setPen(ItemPen(outline, 1, Qt::MiterJoin));
  p.setBrush(ToQColor(fill));
  if (shape == kShapeSquare) {
    // Axis-aligned boxes gain nothing from antialiasing but soft corners.
    p.setRenderHint(QPainter::Antialiasing, false);
    // r = 3 covers x-3 to x+2, the same 6 px as the circle's ItemBox.
    p.drawRect(x - r, y - r, 2 * r - 1, 2 * r - 1);
  } else if (shape == kShapeCircle) {
    p.drawEllipse(ItemBox({x - r, y - r}, {x + r, y + r}, 1));
  } else if (shape == kShapeDiamond) {
    // The 0.5 offsets put the corners on pixel centres.
    QPointF pts[] = {{x + 0.5, y - r + 0.5},
                     {x + r + 0.5, y + 0.5},
                     {x + 0.5, y + r + 0.5},
                     {x - r + 0.5, y + 0.5}};
    p.drawPolygon(pts, 4);
  }
  p.restore();
}

QFont PictureFont() {
  QFont f = QGuiApplication::font();
  // A pixel size keeps labels the same size in device pixels whatever the font's point size.
  f.setPixelSize(11);
  return f;
}

// ---------------------------------------------------------------- metrics

TextMetrics PictureMetrics(const QFont& font) {
  QFont boldFont = font;
  boldFont.setBold(true);
  TextMetrics tm;
  // Copies of the metrics share the widths.
  auto known = std::make_shared<std::unordered_map<std::string, int>>();
  tm.Width = [normal = QFontMetrics(font), bold = QFontMetrics(boldFont), known](
                 const std::string& text, bool isBold) {
    std::string key = text;
    // The weight byte makes a text measured normal and bold two separate entries.
    key.push_back(isBold ? '\1' : '\0');
    auto found = known->find(key);
    if (found != known->end()) return found->second;
    // At 4096 entries the table is emptied wholesale before the new width goes in.
    if (known->size() >= 4096) known->clear();
    QString q = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    int w = (isBold ? bold : normal).horizontalAdvance(q);
    known->emplace(std::move(key), w);
    return w;
  };
  tm.Height = QFontMetrics(font).height();
  return tm;
}

const TextMetrics& KeptMetrics::For(const QFont& font) {
  // made_ keeps a first call with a default QFont from matching the default font_ while tm_ is
  // still empty.
  if (!made_ || font != font_) {
    font_ = font;
    tm_ = PictureMetrics(font);
    made_ = true;
  }
  return tm_;
}

namespace {

struct Hash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
using Widths = std::unordered_map<std::string, int, Hash, std::equal_to<>>;

}  // namespace

struct LabelWidths::Table {
  QFont font;
  bool made = false;
  QFontMetrics normal{QFont()}, bold{QFont()};
  Widths now[2], before[2];  // [bold]

  // Looks in this picture's widths, then the previous picture's, then measures, and copies the
  // result into now.
  int Width(const std::string& text, bool isBold) {
    Widths& current = now[isBold];
    auto found = current.find(std::string_view(text));
    if (found != current.end()) return found->second;
    Widths& old = before[isBold];
    auto kept = old.find(std::string_view(text));
    int w = kept != old.end()
                ? kept->second
                : (isBold ? bold : normal)
                      .horizontalAdvance(QString::fromUtf8(text.data(),
                                                           static_cast<qsizetype>(text.size())));
    current.emplace(text, w);
    return w;
  }
};

LabelWidths::LabelWidths() : table_(std::make_shared<Table>()) {
  tm_.Width = [t = table_](const std::string& text, bool bold) { return t->Width(text, bold); };
}

const TextMetrics& LabelWidths::For(const QFont& font) {
  Table& t = *table_;
  if (!t.made || !(font == t.font)) {
    t.made = true;
    t.font = font;
    QFont boldFont = font;
    boldFont.setBold(true);
    t.normal = QFontMetrics(font);
    t.bold = QFontMetrics(boldFont);
    for (int b : {0, 1}) {
      t.now[b].clear();
      t.before[b].clear();
    }
    tm_.Height = t.normal.height();
  }
  return tm_;
}

void LabelWidths::EndPicture() {
  for (int b : {0, 1}) {
    // Moving now into before drops the widths that only the older picture used.
    table_->before[b] = std::move(table_->now[b]);
    table_->now[b].clear();
  }
}

}  // namespace orv
