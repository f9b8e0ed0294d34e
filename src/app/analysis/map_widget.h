// The world map both map windows draw on: sea, land and borders in Web
// Mercator, markers with a symbol image or the map's own pin. Dragging pans,
// the wheel zooms about the cursor; a marker may be draggable. The outlines
// are decoded once per process, at the first paint, and projected once per
// zoom: a pan only translates them.
#pragma once

#include <QImage>
#include <QPainterPath>
#include <QWidget>
#include <functional>
#include <vector>

#include "analysis/map_geometry.h"

namespace orv {

// Both outline sets, decoded from the resources at the first call.
const WorldOutlines& CoarseOutlines();
const WorldOutlines& FineOutlines();

// A tool tip that shows text as typed: Qt reads a tip that looks like markup
// as rich text.
QString PlainToolTip(const QString& text);

class MapWidget : public QWidget {
  Q_OBJECT
 public:
  explicit MapWidget(QWidget* parent = nullptr);

  struct Marker {
    GeoPoint At;
    QString Title;
    bool Draggable = false;
  };
  // The symbol of marker i, made when the marker first comes into view; a
  // null image draws the pin. Kept until the next setMarkers.
  using SymbolMaker = std::function<QImage(int index)>;
  void setMarkers(std::vector<Marker> markers, SymbolMaker symbol = {});
  const std::vector<Marker>& markers() const { return markers_; }
  void moveMarker(int index, const GeoPoint& at);
  // Symbols made since the last setMarkers (what the benchmarks and tests
  // watch).
  int symbolsMade() const { return symbolsMade_; }

  MapViewport& view() { return view_; }
  const MapViewport& view() const { return view_; }
  void centerOn(const GeoPoint& g);
  void setZoom(int zoom);

  // Boxes of the markers at the last paint; an empty box for a marker out
  // of view.
  const std::vector<MapBox>& markerBoxes() const { return boxes_; }
  // Index of the marker at (x, y) in widget pixels; -1 when none.
  int markerAt(const QPoint& at) const;

  // The whole map as shown, into painter p of the widget's size.
  void draw(QPainter& p);

 signals:
  // A left click on marker index, at the marker's place.
  void markerClicked(int index, const GeoPoint& at, const QPoint& globalPos);
  void markerDropped(int index, const GeoPoint& at);
  void mapDoubleClicked(const GeoPoint& at);
  void menuRequested(const QPoint& globalPos);

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  bool event(QEvent* e) override;

 private:
  struct Shape {
    QRectF Box;  // world pixels
    QPainterPath Path;
  };
  void project();
  const QImage& symbol(int index);

  MapViewport view_;
  std::vector<Marker> markers_;
  SymbolMaker maker_;
  std::vector<QImage> symbols_;
  std::vector<char> made_;
  int symbolsMade_ = 0;
  std::vector<MapBox> boxes_;

  int projectedZoom_ = -1;
  std::vector<Shape> land_, borders_;

  QPoint pressAt_, lastAt_;
  bool pressed_ = false, moved_ = false;
  int dragging_ = -1;
  int wheelRest_ = 0;
};

}  // namespace orv
