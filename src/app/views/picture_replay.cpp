#include "views/picture_replay.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "views/paint_support.h"

namespace orv {

namespace {

// Odd pen widths sit on pixel centres so that antialiased lines stay sharp.
qreal PenOffset(int width) { return width % 2 ? 0.5 : 0.0; }

// Logical pixels are device pixels, so that filled boxes and copied images
// land exactly where the pen would have drawn.
bool WholePixels(const QPainter& p) {
  const QTransform t = p.deviceTransform();
  return t.type() <= QTransform::TxTranslate && t.dx() == std::floor(t.dx()) &&
         t.dy() == std::floor(t.dy()) &&
         p.compositionMode() == QPainter::CompositionMode_SourceOver;
}

// The pixels the pen of width 1 or 2 (round caps, no antialiasing) sets for
// a level or upright segment of nonzero length: the wide one reaches one
// pixel up and left of the points.
QRect LevelBox(PicPoint a, PicPoint b, int width) {
  int x1 = std::min(a.x, b.x), x2 = std::max(a.x, b.x);
  int y1 = std::min(a.y, b.y), y2 = std::max(a.y, b.y);
  int grow = width - 1;
  return QRect(x1 - grow, y1 - grow, x2 - x1 + 1 + grow, y2 - y1 + 1 + grow);
}

// A 1-pixel dot pattern: every other pixel, from the texture's corner on.
// A 2 by 2 texture placed at (x, y) sets the pixels whose x - y has the
// parity of x - y of its corner: two brushes per colour cover every place.
struct DotBrushes {
  QRgb colour = 0;
  QBrush brush[2];
  const QBrush& At(QColor c, int x, int y) {
    if (brush[0].style() == Qt::NoBrush || c.rgba() != colour) {
      colour = c.rgba();
      QImage tex(2, 2, QImage::Format_ARGB32_Premultiplied);
      tex.fill(Qt::transparent);
      tex.setPixelColor(0, 0, c);
      tex.setPixelColor(1, 1, c);
      for (int k : {0, 1}) {
        brush[k] = QBrush(tex);
        brush[k].setTransform(QTransform::fromTranslate(k, 0));
      }
    }
    return brush[(x - y) & 1];
  }
};

// The dots of a 1-pixel dotted level or upright segment a-b of nonzero
// length, as the dashed pen sets them: the pixel at the far end is left
// out, and a segment drawn leftwards (upwards) starts one pixel short.
void LevelDots(QPainter& p, PicPoint a, PicPoint b, QColor c, DotBrushes& dots) {
  bool level = a.y == b.y;
  int from = level ? a.x : a.y, to = level ? b.x : b.y;
  int lo = from < to ? from : to, len = std::abs(to - from);
  int on = from < to ? from : from - 1;
  if (level)
    p.fillRect(QRect(lo, a.y, len, 1), dots.At(c, on, a.y));
  else
    p.fillRect(QRect(a.x, lo, 1, len), dots.At(c, a.x, on));
}

// The segments of a polyline. Level and upright ones sit on whole pixels,
// where antialiasing changes nothing but the cost. A 2 or 3 pixel wide
// slanted one is drawn as parallel 1-pixel antialiased lines: the look of
// the wide pen at a seventh of its cost, which pictures with a thousand
// actions need.
// The 1-pixel pen of those parallel lines.
QPen ThinPen(const QPen& pen) {
  QPen thin = pen;
  thin.setWidth(1);
  thin.setCapStyle(Qt::SquareCap);
  return thin;
}

// Pens made again for every item were a tenth of a busy paint: consecutive
// items mostly share colour and width.
struct ItemPens {
  TColor colour = 0xFFFFFFFF;
  int width = -1;
  QPen pen, thin;
  DotBrushes dots;
  const ItemPens& For(TColor c, int w) {
    if (c != colour || w != width) {
      colour = c;
      width = w;
      pen = ItemPen(c, w);
      thin = ThinPen(pen);
    }
    return *this;
  }
  // The dotted pen of colour c (gaps left as they are).
  ItemPens& Dotted(TColor c, int w) {
    if (c != colour || w != width) {
      colour = c;
      width = w;
      pen = QPen(ToQColor(c), w, Qt::CustomDashLine, Qt::FlatCap);
      pen.setDashPattern({1, 1});
      thin = ThinPen(pen);
    }
    return *this;
  }
};

// The painter's antialiasing and pen as the replay last set them: each
// switch is a state change in the raster engine, and a busy picture made
// thousands of them.
struct LineState {
  QPainter& p;
  bool smooth = true;
  bool known = false;
  QPen pen;
  void Smooth(bool on) {
    if (on == smooth) return;
    p.setRenderHint(QPainter::Antialiasing, on);
    smooth = on;
  }
  void Pen(const QPen& q) {
    if (known && q == pen) return;  // shared pens compare by pointer first
    p.setPen(q);
    pen = q;
    known = true;
  }
  // Something else set the painter's pen.
  void Forget() { known = false; }
};

bool AllSlanted(const PicItem& it) {
  for (int i = 0; i + 1 < it.N; ++i)
    if (it.P[i].x == it.P[i + 1].x || it.P[i].y == it.P[i + 1].y) return false;
  return true;
}

constexpr int kMaxItemPoints = static_cast<int>(std::tuple_size_v<decltype(PicItem::P)>);

// The parallel 1-pixel strokes that stand for a slanted segment of pen 2 or
// 3, from and to on the pen's pixel grid.
int ParallelStrokes(QPointF from, QPointF to, int width, QLineF (&lines)[3]) {
  const QPointF d = to - from;
  const qreal len = std::hypot(d.x(), d.y());
  const QPointF normal(-d.y() / len, d.x() / len);
  for (int k = 0; k < width; ++k) {
    const QPointF off = normal * (k - (width - 1) / 2.0);
    lines[k] = QLineF(from + off, to + off);
  }
  return width;
}

void Segments(LineState& ls, const PicItem& it, const QPen& pen, const QPen& thin,
              bool wholePixels, bool crowded, DotBrushes* dots = nullptr) {
  QPainter& p = ls.p;
  const int w = it.PenWidth;
  const qreal o = PenOffset(w);
  const bool solid = pen.style() == Qt::SolidLine;
  if (w >= 4 && solid && it.N >= 2 && AllSlanted(it)) {
    // A wide pen is outlined once for the whole run: with round caps and
    // joins the same shape as segment by segment, at a fraction of the cost
    // (the web of ten thousand dimensions).
    QPointF pts[kMaxItemPoints];
    for (int i = 0; i < it.N; ++i) pts[i] = QPointF(it.P[i].x + o, it.P[i].y + o);
    ls.Smooth(!crowded);
    ls.Pen(pen);
    p.drawPolyline(pts, it.N);
    return;
  }
  for (int i = 0; i + 1 < it.N; ++i) {
    PicPoint a = it.P[i], b = it.P[i + 1];
    if (a.x == b.x || a.y == b.y) {
      if (wholePixels && a != b && w <= 2 && solid) {
        p.fillRect(LevelBox(a, b, w), pen.color());
      } else if (wholePixels && a != b && w == 1 && !solid && dots) {
        LevelDots(p, a, b, pen.color(), *dots);
      } else {
        ls.Smooth(false);
        ls.Pen(pen);
        p.drawLine(a.x, a.y, b.x, b.y);
      }
      continue;
    }
    QPointF from(a.x + o, a.y + o), to(b.x + o, b.y + o);
    ls.Smooth(!crowded);
    if (w == 2 || w == 3) {
      QLineF lines[3];
      ls.Pen(thin);
      p.drawLines(lines, ParallelStrokes(from, to, w, lines));
    } else {
      ls.Pen(pen);
      p.drawLine(from, to);
    }
  }
}

QRgb ToRgb(TColor c) { return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// A polyline written straight into the image: level and upright pieces of
// pen 1 or 2 as fills (dotted ones of pen 1 as their gap colour and the dots
// over it), slanted ones of pens 1 to 3 smoothed, or sharp when the picture
// is crowded; in a crowd, solid wide pens too. False, with nothing drawn,
// for anything else (the painter draws it).
bool DirectPolyline(DirectRaster& raster, const PicItem& it, bool crowded) {
  const int w = it.PenWidth;
  if (w >= 4 && crowded && !it.Dotted && it.N >= 2) {
    // In a crowd the painter's outline of a wide pen was most of the paint
    // (the web of ten thousand dimensions): round-ended pieces instead.
    const qreal o = PenOffset(w);
    for (int i = 0; i + 1 < it.N; ++i)
      raster.WideLine(QPointF(it.P[i].x + o, it.P[i].y + o),
                      QPointF(it.P[i + 1].x + o, it.P[i + 1].y + o), w / 2.0, ToRgb(it.Pen));
    return true;
  }
  if (w < 1 || w > 3 || it.N < 2) return false;
  for (int i = 0; i + 1 < it.N; ++i) {
    const PicPoint a = it.P[i], b = it.P[i + 1];
    if (a == b) return false;
    const bool level = a.x == b.x || a.y == b.y;
    if (level ? w == 3 || (it.Dotted && w != 1) : it.Dotted) return false;
  }
  const QRgb pen = ToRgb(it.Pen);
  const QRgb gap = ToRgb(it.Brush);
  const qreal o = PenOffset(w);
  for (int i = 0; i + 1 < it.N; ++i) {
    const PicPoint a = it.P[i], b = it.P[i + 1];
    if (a.x == b.x || a.y == b.y) {
      const QRect box = LevelBox(a, b, w);
      if (!it.Dotted) {
        raster.Fill(box, pen);
        continue;
      }
      // As LevelDots: the far end left out, a backward run one pixel short.
      raster.Fill(box, gap);
      const bool level = a.y == b.y;
      const int from = level ? a.x : a.y, to = level ? b.x : b.y;
      const int lo = std::min(from, to), len = std::abs(to - from);
      const int on = from < to ? from : from - 1;
      if (level)
        raster.Dots(QRect(lo, a.y, len, 1), pen, (on - a.y) & 1);
      else
        raster.Dots(QRect(a.x, lo, 1, len), pen, (a.x - on) & 1);
      continue;
    }
    const QPointF from(a.x + o, a.y + o), to(b.x + o, b.y + o);
    const auto line = [&raster, pen, crowded](QPointF p1, QPointF p2) {
      if (crowded)
        raster.Line(p1, p2, pen);
      else
        raster.SmoothLine(p1, p2, pen);
    };
    if (w == 1) {
      line(from, to);
      continue;
    }
    QLineF lines[3];
    for (int k = 0, n = ParallelStrokes(from, to, w, lines); k < n; ++k)
      line(lines[k].p1(), lines[k].p2());
  }
  return true;
}

// Past this many slanted segments, or when they would cover the painter's
// device more than once over, a picture is a thicket of crossing lines:
// smoothing their edges shows nothing there and doubles the cost of the
// paint (a comparison of a thousand actions over ten scenarios, the fans of
// a ranking or a Diamond of a thousand).
constexpr std::size_t kCrowdedSegments = 4000;

bool Crowded(const Picture& pic, const QPaintDevice* device) {
  PicLines lines = pic.Hidden;
  for (const PicItem& it : pic.Items) lines.Add(it);
  for (const auto& layer : pic.Layers)
    for (const PicItem& it : layer.Items) lines.Add(it);
  // The device, not the picture: a layer of lines has no size of its own.
  const double area = device ? static_cast<double>(device->width()) * device->height() : 0;
  return lines.Slanted > kCrowdedSegments || (area > 0 && lines.Steps > area);
}

// A box of pen width 1 or 2 as edge fills and the inside: exactly the
// pixels the stroked rectangle sets without antialiasing, at a fraction of
// its cost (a Rainbow of a thousand actions holds tens of thousands). The
// wide pen reaches one pixel up and left and one pixel in; a box of no width
// or no height draws the wide pen's miter spikes, four pixels past its ends.
void BoxFills(QPainter& p, DirectRaster* raster, const PicItem& it) {
  // As drawRect takes it, a negative size counted from the other corner.
  int x = it.P[0].x, y = it.P[0].y;
  int w = it.P[1].x - x - 1, h = it.P[1].y - y - 1;
  if (w < 0) {
    x += w;
    w = -w;
  }
  if (h < 0) {
    y += h;
    h = -h;
  }
  if (w == 0 && h == 0) return;
  const QColor pen = ToQColor(it.Pen);
  auto fill = [&p, raster](int left, int top, int width, int height, const QColor& c) {
    if (width <= 0 || height <= 0) return;
    if (raster)
      raster->Fill(QRect(left, top, width, height), c.rgb());
    else
      p.fillRect(QRect(left, top, width, height), c);
  };
  const int g = it.PenWidth - 1;  // 0 or 1
  if (g == 1 && w == 0) return fill(x - 1, y - 4, 2, h + 8, pen);
  if (g == 1 && h == 0) return fill(x - 4, y - 1, w + 8, 2, pen);
  if (it.Filled) fill(x + 1, y + 1, w - 1 - g, h - 1 - g, ToQColor(it.Brush));
  fill(x - g, y - g, w + 1 + g, 1 + g, pen);
  fill(x - g, y + h - g, w + 1 + g, 1 + g, pen);
  fill(x - g, y + 1, 1 + g, h - 1 - g, pen);
  fill(x + w - g, y + 1, 1 + g, h - 1 - g, pen);
}

// The background box is filled on whole pixels (the text's advance by one
// line), then the text drawn over it. Left to the painter's opaque mode, a
// smoothed painter gave the box a half-covered extra row, so no label was an
// opaque image that could be copied.
void DrawText(QPainter& p, const PicItem& it, const QString& text, const QFontMetrics& fm) {
  const int width = fm.horizontalAdvance(text);
  const int left = it.RightAligned ? it.P[0].x - width : it.P[0].x;
  p.fillRect(QRect(left, it.P[0].y, width, fm.height()), ToQColor(it.Brush));
  p.setPen(ToQColor(it.Pen));
  p.drawText(QPointF(left, it.P[0].y + fm.ascent()), text);
}

// The size is read once: QImage::width is a call into the library, which
// these loops made for every pixel of every new label.
bool Opaque(const QImage& img) {
  const int w = img.width(), h = img.height();
  for (int y = 0; y < h; ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
    for (int x = 0; x < w; ++x)
      if (qAlpha(line[x]) != 255) return false;
  }
  return true;
}

constexpr quint64 kStampText = 1, kStampEllipse = 2, kStampShape = 3;

// A level text's stamp key; its bytes are borrowed from the item.
PictureCache::Key TextKey(const PicItem& it) {
  const bool clipped = it.ClipWidth > 0 && !it.RightAligned;
  return {kStampText << 56 | quint64(it.RightAligned) << 25 | quint64(it.Bold) << 24 |
              (it.Brush & 0xFFFFFF),
          (clipped ? quint64(it.ClipWidth) : 0) | quint64(it.Pen & 0xFFFFFF) << 32, it.Text};
}

bool Stamped(const PicItem& it) {
  return it.Kind == PicKind::Text && !it.Upward && it.ClipWidth != 0;
}

}  // namespace

PictureCache::Key::Key(quint64 a_, quint64 b_, const std::string& s)
    : a(a_), b(b_), size(static_cast<int>(s.size())) {
  if (size <= kShort)
    std::memcpy(shortText.data(), s.data(), s.size());
  else
    text = QByteArray::fromRawData(s.data(), static_cast<qsizetype>(s.size()));
  hash = qHashMulti(qHashBits(Bytes(), static_cast<std::size_t>(size)), a, b);
}

void PictureCache::Key::Own() {
  if (size > kShort) text = QByteArray(text.constData(), text.size());
}

bool PictureCache::Key::operator==(const Key& o) const {
  return hash == o.hash && a == o.a && b == o.b && size == o.size &&
         std::memcmp(Bytes(), o.Bytes(), static_cast<std::size_t>(size)) == 0;
}

namespace {

constexpr quint64 kGone = ~quint64{0};

quint64 Tag(const PictureCache::Key& k) { return static_cast<quint64>(k.hash) >> 32 << 32; }

}  // namespace

std::size_t PictureCache::Slot(const Key& k) const {
  const std::size_t mask = slots_.size() - 1;
  const quint64 tag = Tag(k);
  for (std::size_t i = k.hash & mask;; i = (i + 1) & mask) {
    const quint64 s = slots_[i];
    if (s == 0) return i;
    if (s != kGone && (s & ~quint64{0xFFFFFFFF}) == tag &&
        entries_[static_cast<std::size_t>(s & 0xFFFFFFFF) - 1].key == k)
      return i;
  }
}

PictureCache::Stamp* PictureCache::Find(const Key& k) {
  // A picture asks in the order it asked before, and the entries keep the
  // order they were made in: the one after the last found is tried first,
  // read in sequence where the table's slots are read at random.
  std::size_t at = next_;
  if (at >= entries_.size() || !(entries_[at].key == k)) {
    if (slots_.empty()) return nullptr;
    const quint64 s = slots_[Slot(k)];
    if (s == 0) return nullptr;
    at = static_cast<std::size_t>(s & 0xFFFFFFFF) - 1;
  }
  next_ = at + 1;
  used_[at] = paint_;
  return &entries_[at].stamp;
}

PictureCache::Stamp& PictureCache::Insert(Key k, Stamp s) {
  // At most half the slots in use or removed.
  if (2 * (entries_.size() + gone_ + 1) > slots_.size())
    Rehash(std::max<std::size_t>(64, 4 * (entries_.size() + 1)));
  const std::size_t slot = Slot(k);
  slots_[slot] = Tag(k) | (entries_.size() + 1);
  entries_.push_back({std::move(k), std::move(s)});
  used_.push_back(paint_);
  next_ = entries_.size();
  return entries_.back().stamp;
}

void PictureCache::Clear() {
  entries_.clear();
  used_.clear();
  slots_.clear();
  gone_ = 0;
  next_ = 0;
}

void PictureCache::Rehash(std::size_t atLeast) {
  std::size_t size = 64;
  while (size < atLeast) size *= 2;
  slots_.assign(size, 0);
  gone_ = 0;
  for (std::size_t e = 0; e < entries_.size(); ++e)
    slots_[Slot(entries_[e].key)] = Tag(entries_[e].key) | (e + 1);
}

void PictureCache::Sweep() {
  // An entry that goes leaves its slot marked removed; the last entry takes
  // its place in the table.
  for (std::size_t e = 0; e < entries_.size();) {
    if (used_[e] == paint_) {
      ++e;
      continue;
    }
    slots_[Slot(entries_[e].key)] = kGone;
    ++gone_;
    const std::size_t last = entries_.size() - 1;
    if (e != last) {
      slots_[Slot(entries_[last].key)] = Tag(entries_[last].key) | (e + 1);
      entries_[e] = std::move(entries_[last]);
      used_[e] = used_[last];
    }
    entries_.pop_back();
    used_.pop_back();
  }
  if (4 * gone_ > slots_.size()) Rehash(4 * entries_.size());
  ++paint_;
}

// Draws items through the cache when the painter maps them to whole pixels.
struct StampPainter {
  QPainter& p;
  PictureCache* cache;
  DirectRaster* raster;  // opaque stamps are copied into its rows

  StampPainter(QPainter& painter, PictureCache* c, DirectRaster* r)
      : p(painter), cache(c && WholePixels(painter) ? c : nullptr), raster(r) {
    if (!cache) return;
    if (p.font() != cache->font_) {
      cache->Clear();
      cache->font_ = p.font();
    }
  }

  // The stamp of key when the cache holds one, marked used.
  const PictureCache::Stamp* Lookup(const PictureCache::Key& key) { return cache->Find(key); }

  // The image of what draw puts in box() (relative to the anchor, with
  // some room around it for antialiased edges), copied to anchor at. box
  // and draw are only called the first time.
  template <class Box, class Draw>
  void Stamp(const PictureCache::Key& key, QPoint at, Box box, Draw draw) {
    constexpr int kRoom = 8;
    PictureCache::Stamp* found = cache->Find(key);
    if (!found) {
      const QRect area = box();
      QImage img(area.size() + QSize(2 * kRoom, 2 * kRoom), QImage::Format_ARGB32_Premultiplied);
      img.fill(Qt::transparent);
      const QPoint anchor = QPoint(kRoom, kRoom) - area.topLeft();
      {
        QPainter ip(&img);
        ip.setRenderHints(p.renderHints());
        ip.setFont(p.font());
        draw(ip, anchor);
      }
      // Only the drawn part is kept.
      const int w = img.width(), h = img.height();
      int x1 = w, y1 = h, x2 = -1, y2 = -1;
      for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < w; ++x)
          if (qAlpha(line[x])) {
            x1 = std::min(x1, x);
            x2 = std::max(x2, x);
            y1 = std::min(y1, y);
            y2 = std::max(y2, y);
          }
      }
      PictureCache::Stamp s;
      if (x2 >= 0) {
        QRect part(x1, y1, x2 - x1 + 1, y2 - y1 + 1);
        s.image = img.copy(part);
        s.offset = part.topLeft() - anchor;
        // An opaque stamp (a label on its background) is copied, not blended.
        s.opaque = Opaque(s.image);
        if (s.opaque)
          s.image.convertTo(QImage::Format_RGB32);
        else
          s.spans = DirectRaster::BlendSpans(s.image);
        s.pixels = s.image.constBits();
        s.stride = s.image.bytesPerLine();
        s.size = s.image.size();
      }
      PictureCache::Key own = key;
      own.Own();
      found = &cache->Insert(std::move(own), std::move(s));
    }
    if (found->image.isNull()) return;
    if (raster && found->opaque)
      raster->Copy(at + found->offset, found->pixels, found->stride, found->size);
    else if (raster)  // stamps are drawn premultiplied
      raster->Blend(at + found->offset, found->pixels, found->stride, found->spans);
    else
      p.drawImage(at + found->offset, found->image);
  }
};

namespace {

// A label already stamped and opaque, where it goes, and whether a later one
// hides it entirely. The pixels stay where they are until the cache's sweep
// after the paint.
struct KnownLabel {
  const uchar* pixels = nullptr;  // null: not known
  qsizetype stride = 0;
  QSize size;
  QPoint at;  // its corner
  bool hidden = false;
};

struct RowEdge {
  int top, height, edge;
  bool operator==(const RowEdge&) const = default;
};
struct RowEdgeHash {
  std::size_t operator()(const RowEdge& k) const { return qHashMulti(0, k.top, k.height, k.edge); }
};

// In a ranking of ten thousand actions most labels lie under later ones of
// their row, and copying them all was a third of the paint. A label is
// hidden by a later drawn one of the same top and height that starts where
// it starts and reaches as far, or ends where it ends and starts as early;
// what is drawn between them is covered as well. Labels not stamped yet (a
// first paint) are drawn as usual and hide nothing.
std::vector<KnownLabel> KnownLabels(StampPainter& sp, const Picture& pic) {
  std::vector<KnownLabel> known;
  auto scan = [&](const std::vector<PicItem>& items) {
    for (const PicItem& it : items) {
      if (!Stamped(it)) continue;
      KnownLabel& k = known.emplace_back();
      const PictureCache::Stamp* stamp = sp.Lookup(TextKey(it));
      if (stamp && stamp->opaque) {
        k.pixels = stamp->pixels;
        k.stride = stamp->stride;
        k.size = stamp->size;
        k.at = QPoint(it.P[0].x, it.P[0].y) + stamp->offset;
      }
    }
  };
  scan(pic.Items);
  for (const PicLayer& l : pic.Layers) scan(l.Items);
  std::unordered_map<RowEdge, int, RowEdgeHash> reachRight, reachLeft;
  reachRight.reserve(known.size());
  reachLeft.reserve(known.size());
  for (auto k = known.rbegin(); k != known.rend(); ++k) {
    if (!k->pixels) continue;
    const QRect r(k->at, k->size);
    const RowEdge left{r.top(), r.height(), r.left()}, right{r.top(), r.height(), r.right()};
    auto l = reachRight.find(left);
    auto g = reachLeft.find(right);
    k->hidden = (l != reachRight.end() && l->second >= r.right()) ||
                (g != reachLeft.end() && g->second <= r.left());
    if (k->hidden) continue;  // drawn nowhere, so it hides nothing
    if (l == reachRight.end())
      reachRight.emplace(left, r.right());
    else
      l->second = std::max(l->second, r.right());
    if (g == reachLeft.end())
      reachLeft.emplace(right, r.left());
    else
      g->second = std::min(g->second, r.left());
  }
  return known;
}

}  // namespace

void ReplayPicture(QPainter& p, const Picture& pic, PictureCache* cache) {
  // With a rectangular clip of its own the raster engine writes the pixels
  // of antialiased thin lines straight into the image; without one it blends
  // them span by span, at three times the cost of a busy picture. The clip
  // is the whole device, so nothing drawn changes; a picture's own clip (the
  // GAIA square) or a caller's serves as well.
  p.fillRect(0, 0, pic.Width, pic.Height, Qt::white);
  if (pic.Clipped) {
    p.save();
    p.setClipRect(QRect(pic.ClipFrom.x, pic.ClipFrom.y, pic.ClipTo.x - pic.ClipFrom.x,
                        pic.ClipTo.y - pic.ClipFrom.y));
  }
  const bool ownClip = !p.hasClipping();
  if (ownClip) p.setClipRect(p.worldTransform().inverted().mapRect(p.window()));
  p.setRenderHint(QPainter::Antialiasing, true);
  QFont normal = p.font(), bold = normal;
  bold.setBold(true);
  QFontMetrics fmNormal(normal), fmBold(bold);
  const bool wholePixels = WholePixels(p);
  const bool crowded = Crowded(pic, p.device());
  DirectRaster direct(p);
  DirectRaster* raster = wholePixels && direct.Usable() ? &direct : nullptr;
  LineState ls{p, true, false, QPen()};
  StampPainter sp(p, cache, raster);
  std::vector<KnownLabel> known;
  if (sp.cache && raster) known = KnownLabels(sp, pic);
  std::size_t label = 0;  // the next text item of known
  ItemPens pens, dottedPens;
  bool boldSet = false;
  auto items = [&](const std::vector<PicItem>& list) {
  for (const PicItem& it : list) {
    if (it.Kind != PicKind::Polyline) {
      // Curves and turned text are smoothed; level text is not, whatever
      // came before it (lines written into the image leave the painter as
      // it was), so that a label and its stamp always look the same: it
      // sets that below, only when the painter draws it (switching back and
      // forth between points and copied labels cost more than the copies).
      // Boxes set their own.
      if (it.Kind == PicKind::Ellipse || it.Kind == PicKind::Bezier ||
          (it.Kind == PicKind::Text && it.Upward))
        ls.Smooth(true);
      ls.Forget();
    }
    switch (it.Kind) {
      case PicKind::Rect: {
        if (wholePixels && (it.PenWidth == 1 || it.PenWidth == 2)) {
          BoxFills(p, raster, it);
          break;
        }
        p.setPen(ItemPen(it.Pen, it.PenWidth, Qt::MiterJoin));
        p.setBrush(it.Filled ? QBrush(ToQColor(it.Brush)) : QBrush(Qt::NoBrush));
        ls.Smooth(false);
        p.drawRect(it.P[0].x, it.P[0].y, it.P[1].x - it.P[0].x - 1, it.P[1].y - it.P[0].y - 1);
        break;
      }
      case PicKind::Ellipse: {
        auto draw = [&it](QPainter& to, QPoint at) {
          QPen pen = ItemPen(it.Pen, it.PenWidth, Qt::MiterJoin);
          if (it.Dotted) pen.setStyle(Qt::DotLine);
          to.setPen(pen);
          to.setBrush(it.Filled ? QBrush(ToQColor(it.Brush)) : QBrush(Qt::NoBrush));
          QPoint size(it.P[1].x - it.P[0].x, it.P[1].y - it.P[0].y);
          to.drawEllipse(ItemBox({at.x(), at.y()}, {at.x() + size.x(), at.y() + size.y()},
                                   it.PenWidth));
        };
        int w = it.P[1].x - it.P[0].x, h = it.P[1].y - it.P[0].y;
        if (sp.cache && w > 0 && h > 0 && w <= 64 && h <= 64 && !it.Dotted) {
          const PictureCache::Key key(kStampEllipse << 56 | quint64(it.Filled) << 48 |
                                          quint64(it.Brush & 0xFFFFFF) << 24 |
                                          (it.Pen & 0xFFFFFF),
                                      quint64(it.PenWidth & 0xFF) << 32 | quint64(w) << 16 |
                                          quint64(h));
          sp.Stamp(key, {it.P[0].x, it.P[0].y}, [w, h] { return QRect(0, 0, w, h); }, draw);
        } else {
          draw(p, {it.P[0].x, it.P[0].y});
        }
        break;
      }
      case PicKind::Polyline: {
        if (raster && DirectPolyline(*raster, it, crowded)) break;
        if (it.Dotted) {
          // A dotted line shows its brush colour in the gaps.
          const ItemPens& gap = pens.For(it.Brush, it.PenWidth);
          Segments(ls, it, gap.pen, gap.thin, wholePixels, crowded);
          ItemPens& dots = dottedPens.Dotted(it.Pen, it.PenWidth);
          Segments(ls, it, dots.pen, dots.thin, wholePixels, crowded, &dots.dots);
        } else {
          const ItemPens& line = pens.For(it.Pen, it.PenWidth);
          Segments(ls, it, line.pen, line.thin, wholePixels, crowded);
        }
        break;
      }
      case PicKind::Bezier: {
        QPainterPath path(QPointF(it.P[0].x, it.P[0].y));
        path.cubicTo(it.P[1].x, it.P[1].y, it.P[2].x, it.P[2].y, it.P[3].x, it.P[3].y);
        p.setPen(ItemPen(it.Pen, it.PenWidth));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
        break;
      }
      case PicKind::Text: {
        if (!known.empty() && Stamped(it)) {
          const KnownLabel& k = known[label++];
          if (k.pixels) {
            if (!k.hidden) raster->Copy(k.at, k.pixels, k.stride, k.size);
            break;
          }
        }
        if (!it.Upward) ls.Smooth(false);
        auto text = [&it] {
          return QString::fromUtf8(it.Text.data(), static_cast<qsizetype>(it.Text.size()));
        };
        const QFontMetrics& fm = it.Bold ? fmBold : fmNormal;
        if (it.ClipWidth == 0) break;
        if (it.Bold != boldSet) {  // setting a font resolves it again
          p.setFont(it.Bold ? bold : normal);
          boldSet = it.Bold;
        }
        if (it.Upward) {
          // Its top towards the left, starting at P[0]: axis titles only,
          // never stamped.
          p.save();
          p.translate(it.P[0].x, it.P[0].y);
          p.rotate(-90);
          PicItem local = it;
          local.P[0] = {0, 0};
          DrawText(p, local, text(), fm);
          p.restore();
          break;
        }
        const bool clipped = it.ClipWidth > 0 && !it.RightAligned;
        auto draw = [&](QPainter& to, QPoint at) {
          PicItem local = it;
          local.P[0] = {at.x(), at.y()};
          if (!clipped) {
            DrawText(to, local, text(), fm);
            return;
          }
          to.save();
          to.setClipRect(QRect(at.x(), at.y(), it.ClipWidth, fm.height()), Qt::IntersectClip);
          DrawText(to, local, text(), fm);
          to.restore();
        };
        if (!sp.cache) {
          draw(p, {it.P[0].x, it.P[0].y});
          break;
        }
        auto box = [&] {
          int width = fm.horizontalAdvance(text());
          if (clipped) width = std::min(width, it.ClipWidth);
          return QRect(it.RightAligned ? -width : 0, 0, width, fm.height());
        };
        sp.Stamp(TextKey(it), {it.P[0].x, it.P[0].y}, box, draw);
        break;
      }
    }
  }
  };
  auto symbols = [&](const std::vector<PicSymbol>& list) {
    ls.Smooth(true);
    ls.Forget();
    for (const PicSymbol& s : list) {
      if (!sp.cache || s.r < 0 || s.r > 64) {
        CategoryShape(p, s.x, s.y, s.r, s.Shape, s.Outline, s.Fill);
        continue;
      }
      const PictureCache::Key key(
          kStampShape << 56 | quint64(s.Fill & 0xFFFFFF) << 24 | (s.Outline & 0xFFFFFF),
          quint64(p.renderHints()) << 32 | quint64(s.r) << 8 | quint64(s.Shape & 0xFF));
      sp.Stamp(key, {s.x, s.y}, [r = s.r] { return QRect(-r, -r, 2 * r + 1, 2 * r + 1); },
               [&s](QPainter& ip, QPoint o) {
                 CategoryShape(ip, o.x(), o.y(), s.r, s.Shape, s.Outline, s.Fill);
               });
    }
  };
  items(pic.Items);
  symbols(pic.Symbols);
  for (const PicLayer& l : pic.Layers) {
    items(l.Items);
    symbols(l.Symbols);
  }
  ls.Smooth(true);  // as the replay began
  if (ownClip) p.setClipping(false);
  if (pic.Clipped) p.restore();
}

}  // namespace orv
