/*
 * Draws a world map in Web Mercator and its markers, and turns mouse input into panning, zooming,
 * marker drags and signals. Outlines are read from resources once through function-local statics.
 * project() turns them into painter paths in world pixels only when the zoom changes, and draw()
 * shifts them by the viewport origin and skips shapes out of view. Marker symbols come from a
 * caller's maker, made lazily in draw() and cached until setMarkers. The boxes recorded at each
 * paint are what markerAt, the tool tips and the mouse handlers test against, so hits follow the
 * last painted frame.
 */
#include "analysis/map_widget.h"

#include <QFile>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QWheelEvent>
#include <cmath>

namespace orv {

namespace {

// Quiet colours: pale blue sea, warm off-white land, grey-brown borders and
// a slightly darker coast.
const QColor kSea(0xD4, 0xE4, 0xEE);
const QColor kLand(0xF4, 0xF1, 0xEA);
const QColor kCoast(0xA8, 0xB8, 0xC4);
const QColor kBorder(0xB8, 0xAC, 0xA4);
const QColor kPinFill(0xD9, 0x4B, 0x3F);
const QColor kPinLine(0x8C, 0x2A, 0x22);

// A press that moves less than this is a click.
constexpr int kClickSlack = 4;

WorldOutlines Load(const char* resource) {
  QFile f(QString::fromLatin1(resource));
  // A missing resource gives empty outlines, so the map shows sea and markers only.
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QByteArray text = f.readAll();
  try {
    // Any exception from decoding is caught below and also gives empty outlines.
    return DecodeTopology(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
  } catch (const std::exception&) {
    return {};  // the sea alone: the markers still show
  }
}

QPainterPath LinePath(const GeoLine& line, int zoom) {
  QPainterPath path;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const MapPoint p = Project(line[i], zoom);
    // The first point starts the path. Each later point continues it with a straight segment.
    if (i == 0) path.moveTo(p.X, p.Y);
    else path.lineTo(p.X, p.Y);
  }
  return path;
}

// A shape whose unwrapped longitudes run past the edge of the world also
// shows on the other side, one world width away.
QPainterPath Wrapped(QPainterPath path, int zoom) {
  const double world = WorldSize(zoom);
  const QRectF box = path.boundingRect();
  // Only one copy is added: to the right when the shape starts left of 0, otherwise to the left
  // when it ends past the world's width.
  if (box.left() < 0) path.addPath(path.translated(world, 0));
  else if (box.right() > world) path.addPath(path.translated(-world, 0));
  return path;
}

void DrawPin(QPainter& p, const MapBox& b) {
  const double w = b.Width, h = b.Height;
  const double r = w / 2;
  QPainterPath pin;
  // A teardrop with its tip at the bottom centre of the box. The two curves meet a half-circle of
  // diameter Width at the top, and a dark dot of radius r/3 marks the head's centre.
  pin.moveTo(b.Left + r, b.Top + h);
  pin.cubicTo(b.Left + r - 2, b.Top + h - 8, b.Left, b.Top + r + 6, b.Left, b.Top + r);
  pin.arcTo(QRectF(b.Left, b.Top, w, w), 180, -180);
  pin.cubicTo(b.Left + w, b.Top + r + 6, b.Left + r + 2, b.Top + h - 8, b.Left + r, b.Top + h);
  p.setPen(QPen(kPinLine, 1));
  p.setBrush(kPinFill);
  p.drawPath(pin);
  p.setBrush(kPinLine);
  p.drawEllipse(QPointF(b.Left + r, b.Top + r), r / 3, r / 3);
}

}  // namespace

const WorldOutlines& CoarseOutlines() {
  // A function-local static, so the file is read and decoded once per process, at the first call,
  // and the result is shared by every map.
  static const WorldOutlines w = Load(":/map/countries-110m.json");
  return w;
}

const WorldOutlines& FineOutlines() {
  static const WorldOutlines w = Load(":/map/countries-50m.json");
  return w;
}

QString PlainToolTip(const QString& text) {
  // Escaping keeps markup in the text literal, and pre white-space keeps its spaces and line
  // breaks.
  return QStringLiteral("<p style='white-space:pre'>") + text.toHtmlEscaped() +
         QStringLiteral("</p>");
}

MapWidget::MapWidget(QWidget* parent) : QWidget(parent) {
  // draw() fills the whole widget with sea, so Qt need not clear the background first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  setMinimumSize(100, 80);
  // Viewport sizes are kept at 1 or more so a widget not yet laid out gives no zero-sized view.
  view_.Width = std::max(1, width());
  view_.Height = std::max(1, height());
}

void MapWidget::setMarkers(std::vector<Marker> markers, SymbolMaker symbol) {
  markers_ = std::move(markers);
  maker_ = std::move(symbol);
  // Every cache is reset to the new marker count. Boxes stay empty until the next paint, so no
  // marker can be hit before it has been drawn.
  symbols_.assign(markers_.size(), QImage());
  made_.assign(markers_.size(), 0);
  symbolsMade_ = 0;
  boxes_.assign(markers_.size(), MapBox{});
  update();
}

void MapWidget::moveMarker(int index, const GeoPoint& at) {
  if (index < 0 || index >= static_cast<int>(markers_.size())) return;
  // The cached symbol is kept; only the place changes.
  markers_[static_cast<std::size_t>(index)].At = at;
  update();
}

void MapWidget::centerOn(const GeoPoint& g) {
  view_.CenterOn(g);
  update();
}

void MapWidget::setZoom(int zoom) {
  view_.SetZoom(zoom);
  update();
}

int MapWidget::markerAt(const QPoint& at) const { return HitMarker(boxes_, at.x(), at.y()); }

// Precondition: index is within the current markers. made_ is set before the maker runs, so a null
// result is remembered and the marker keeps its pin without asking again. symbolsMade_ counts only
// real calls of the maker.
const QImage& MapWidget::symbol(int index) {
  const auto i = static_cast<std::size_t>(index);
  if (!made_[i]) {
    made_[i] = 1;
    if (maker_) {
      symbols_[i] = maker_(index);
      ++symbolsMade_;
    }
  }
  return symbols_[i];
}

void MapWidget::project() {
  // A pan keeps the projected paths and only draw()'s translation changes.
  if (projectedZoom_ == view_.Zoom) return;
  projectedZoom_ = view_.Zoom;
  // From kFineOutlinesZoom up, the finer outline set is used.
  const WorldOutlines& w = view_.Zoom >= kFineOutlinesZoom ? FineOutlines() : CoarseOutlines();
  land_.clear();
  borders_.clear();
  const auto shape = [&](const QPainterPath& path) {
    QPainterPath both = Wrapped(path, view_.Zoom);
    // The box is widened one pixel on each side so the pen's width still counts as in view.
    return Shape{both.boundingRect().adjusted(-1, -1, 1, 1), both};
  };
  land_.reserve(w.Land.size());
  for (const std::vector<GeoLine>& polygon : w.Land) {
    QPainterPath path;
    // Odd-even filling lets inner rings cut holes out of their polygon.
    path.setFillRule(Qt::OddEvenFill);
    // Each ring is copied, because UnwrapLongitudes changes it and the outlines are shared and
    // const.
    for (GeoLine ring : polygon) {
      UnwrapLongitudes(ring, true);
      path.addPath(LinePath(ring, view_.Zoom));
      path.closeSubpath();
    }
    land_.push_back(shape(path));
  }
  borders_.reserve(w.Borders.size());
  for (GeoLine line : w.Borders) {
    UnwrapLongitudes(line, false);
    borders_.push_back(shape(LinePath(line, view_.Zoom)));
  }
}

void MapWidget::draw(QPainter& p) {
  // The size is set here too, since draw() is also called outside a paint event, such as for a
  // bitmap.
  view_.Width = std::max(1, width());
  view_.Height = std::max(1, height());
  project();
  p.fillRect(QRect(0, 0, width(), height()), kSea);
  const MapPoint o = view_.Origin();
  // The visible area in world pixels, against which each shape's box is tested.
  const QRectF shown(o.X, o.Y, width(), height());
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  // The paths are in world pixels, so shifting by the origin puts them at their place on screen.
  p.translate(-o.X, -o.Y);
  p.setPen(QPen(kCoast, 0.8));
  p.setBrush(kLand);
  for (const Shape& s : land_)
    if (s.Box.intersects(shown)) p.drawPath(s.Path);
  p.setPen(QPen(kBorder, 0.8));
  p.setBrush(Qt::NoBrush);
  for (const Shape& s : borders_)
    if (s.Box.intersects(shown)) p.drawPath(s.Path);
  p.restore();

  // Markers in their order, each over the ones before it.
  p.setRenderHint(QPainter::Antialiasing, true);
  const QRect area(0, 0, width(), height());
  for (std::size_t i = 0; i < markers_.size(); ++i) {
    const MapPoint at = view_.ToScreen(markers_[i].At);
    // Off screen by more than the largest symbol: no symbol made for it.
    if (at.X < -130 || at.Y < -130 || at.X > width() + 130 || at.Y > height() + 130) {
      boxes_[i] = {};
      continue;
    }
    const QImage& img = symbol(static_cast<int>(i));
    if (img.isNull()) {
      // A null symbol, from no maker or a maker returning null, draws the pin at the pin's own
      // size.
      boxes_[i] = SymbolBox(at, kPinWidth, kPinHeight, true);
      DrawPin(p, boxes_[i]);
    } else {
      boxes_[i] = SymbolBox(at, img.width(), img.height(), false);
      p.drawImage(QPoint(boxes_[i].Left, boxes_[i].Top), img);
    }
    // A box drawn wholly outside the widget is cleared, so hit tests and markerBoxes ignore it.
    if (!area.intersects(QRect(boxes_[i].Left, boxes_[i].Top, boxes_[i].Width, boxes_[i].Height)))
      boxes_[i] = {};
  }
}

void MapWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  draw(p);
}

void MapWidget::resizeEvent(QResizeEvent* e) {
  // Keeps the viewport in step so Pan, ZoomAt and ToGeo between paints use the current size.
  view_.Width = std::max(1, width());
  view_.Height = std::max(1, height());
  QWidget::resizeEvent(e);
}

void MapWidget::mousePressEvent(QMouseEvent* e) {
  pressAt_ = lastAt_ = e->position().toPoint();
  pressed_ = true;
  moved_ = false;
  dragging_ = -1;
  if (e->button() == Qt::LeftButton) {
    const int hit = markerAt(pressAt_);
    // Only a left press on a draggable marker starts a drag. Any other press may pan.
    if (hit >= 0 && markers_[static_cast<std::size_t>(hit)].Draggable) dragging_ = hit;
  }
}

void MapWidget::mouseMoveEvent(QMouseEvent* e) {
  const QPoint at = e->position().toPoint();
  // Move events with no left button held, including plain hovering, do nothing.
  if (!pressed_ || !(e->buttons() & Qt::LeftButton)) return;
  // Once past the slack, moved_ stays true until the next press. Because lastAt_ is still the
  // press point, the first pan step includes the movement made inside the slack.
  if ((at - pressAt_).manhattanLength() > kClickSlack) moved_ = true;
  if (!moved_) return;
  if (dragging_ >= 0) {
    // The dragged marker follows the geographic point under the cursor. The signal waits for the
    // release.
    markers_[static_cast<std::size_t>(dragging_)].At = view_.ToGeo(at.x(), at.y());
  } else {
    view_.Pan(at.x() - lastAt_.x(), at.y() - lastAt_.y());
    setCursor(Qt::ClosedHandCursor);
  }
  lastAt_ = at;
  update();
}

void MapWidget::mouseReleaseEvent(QMouseEvent* e) {
  if (!pressed_) return;
  pressed_ = false;
  unsetCursor();
  const QPoint at = e->position().toPoint();
  // A real drag ends with markerDropped and nothing else.
  if (dragging_ >= 0 && moved_) {
    const int i = dragging_;
    dragging_ = -1;
    emit markerDropped(i, markers_[static_cast<std::size_t>(i)].At);
    return;
  }
  dragging_ = -1;
  // A pan ends here. A right-button drag never sets moved_, because moves count only with the left
  // button held, so its release still opens the menu.
  if (moved_) return;
  if (e->button() == Qt::RightButton) {
    emit menuRequested(e->globalPosition().toPoint());
  } else if (e->button() == Qt::LeftButton) {
    const int hit = markerAt(at);
    if (hit >= 0)
      emit markerClicked(hit, markers_[static_cast<std::size_t>(hit)].At,
                         e->globalPosition().toPoint());
  }
}

void MapWidget::mouseDoubleClickEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  const QPoint at = e->position().toPoint();
  // Press and release events also reach this widget around a double click.
  emit mapDoubleClicked(view_.ToGeo(at.x(), at.y()));
}

void MapWidget::wheelEvent(QWheelEvent* e) {
  wheelRest_ += e->angleDelta().y();
  // A notch is 120 units. Division truncates toward zero, so the remainder is kept for both
  // directions: +200 gives one step and leaves 80, and -50 gives no step yet.
  const int steps = wheelRest_ / 120;
  if (steps == 0) return;
  wheelRest_ -= steps * 120;
  const QPointF at = e->position();
  // The map repaints only when ZoomAt reports a change.
  if (view_.ZoomAt(steps, at.x(), at.y())) update();
}

bool MapWidget::event(QEvent* e) {
  if (e->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(e);
    const int hit = markerAt(help->pos());
    if (hit >= 0)
      QToolTip::showText(help->globalPos(),
                         PlainToolTip(markers_[static_cast<std::size_t>(hit)].Title), this);
    else
      QToolTip::hideText();
    // The event is taken whether or not a marker is hit, so Qt shows no tool tip of its own.
    return true;
  }
  return QWidget::event(e);
}

}  // namespace orv
