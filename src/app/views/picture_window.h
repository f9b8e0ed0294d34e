// The base of every analysis picture window: a white drawing area that
// replays the view's Picture, the popup menu ("Copiar", "Nombres cortos",
// "Localizar"), GetBitmap for the reports, first show centred on the main
// window, and closing that only hides.
#pragma once

#include <QFont>
#include <QHash>
#include <QImage>
#include <QWidget>

#include "model/store.h"
#include "views/picture_geometry.h"

class QAction;
class QActionGroup;
class QMenu;
class QPainter;

namespace orv {

// Labels and small symbols drawn once into images and then only copied, as
// long as a window keeps them: shaping a thousand labels again at every
// paint was a third of its cost. The images hold exactly what the direct
// drawing puts there, at whole-pixel offsets.
class PictureCache {
 public:
  struct Key {
    // UTF-8, as the picture holds it: a lookup borrows the item's bytes
    // (QByteArray::fromRawData), an insert keeps a copy of its own.
    QByteArray text;
    quint64 a = 0, b = 0;
    // Of the three above, set before a lookup: the table compares whole keys
    // as it probes, and reaching every label's bytes was a cache miss each.
    size_t hash = 0;
    bool operator==(const Key& o) const {
      return hash == o.hash && a == o.a && b == o.b && text == o.text;
    }
  };
  struct Stamp {
    QImage image;
    QPoint offset;  // of the image's corner from the item's anchor
    quint32 used = 0;
  };

  // After a whole paint: drops what it did not use (labels of actions gone
  // or renamed, symbols of changed categories).
  void Sweep();

 private:
  friend struct StampPainter;
  QHash<Key, Stamp> stamps_;
  QFont font_;  // compared, not keyed: a font's key is costly to build
  quint32 paint_ = 1;
};
size_t qHash(const PictureCache::Key& k, size_t seed = 0);

// The one symbol drawer of the views: square (1), diamond (2) or circle (5)
// of half-size r around (x, y); any other shape draws nothing.
void CategoryShape(QPainter& p, int x, int y, int r, TShapeType shape, TColor outline,
                   TColor fill, PictureCache* cache = nullptr);

// Draws a Picture as the canvas did: right and bottom edges of boxes left
// out, texts opaque on their background, dotted lines over their gap colour.
// With a cache, texts and ellipses come from it.
void ReplayPicture(QPainter& p, const Picture& pic, PictureCache* cache = nullptr);

// Tahoma 11 px (the application's family at 11 pixels).
QFont PictureFont();

class PaintBox : public QWidget {
  Q_OBJECT
 public:
  using QWidget::QWidget;
 signals:
  void Paint(QPainter& p);

 protected:
  void paintEvent(QPaintEvent*) override;
};

class TFPicture : public QWidget {
  Q_OBJECT
 public:
  // clientWidth by clientHeight is the size of the first show.
  TFPicture(const Store& st, QWidget* mainWindow, const QString& caption, int clientWidth,
            int clientHeight);

  // What the view shows in a drawing area of that size.
  virtual Picture Geometry(int width, int height) const = 0;

  // The drawing area's size and picture, painted straight into bitmap:
  // nothing is shown and no event is processed.
  void GetBitmap(QImage& bitmap);
  void Copy1Click();
  void ShortnamesClick();
  void Allactions1Click(int action);
  // After every change (RedrawWins): new "Localizar" list and a repaint.
  void Redraw();

  int Located() const { return located_; }
  bool ShortNames() const;

  PaintBox* PB = nullptr;
  QMenu* DiamMenu = nullptr;
  QAction* Copy1 = nullptr;
  QAction* Shortnames = nullptr;
  QMenu* Locate1 = nullptr;

 protected:
  // Called before a bitmap is drawn: a view whose picture is completed off
  // the UI thread finishes it here, since a report wants the whole picture.
  virtual void PrepareBitmap() {}
  void showEvent(QShowEvent* e) override;
  const Store& St() const { return st_; }
  void RebuildLocateMenu();

 private:
  void Draw(QPainter& p, int width, int height) const;

  const Store& st_;
  QWidget* mainWindow_;
  mutable PictureCache cache_;
  QActionGroup* locateGroup_ = nullptr;
  int located_ = 0;
  bool placed_ = false;
};

}  // namespace orv
