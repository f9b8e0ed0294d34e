// Drawing a Picture with QPainter, and the cache of drawn labels and symbols
// a window keeps between its paints.
#pragma once

#include <QByteArray>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QPoint>

#include "views/direct_raster.h"
#include "views/picture_geometry.h"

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
    std::vector<DirectRaster::Span> spans;  // of a translucent image
    // The image's pixels, size and opacity, read without reaching into the
    // image: ten thousand labels looked up per paint made each a cache miss.
    const uchar* pixels = nullptr;
    qsizetype stride = 0;
    QSize size;
    bool opaque = false;  // RGB32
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

// Draws a Picture in the painter's font: boxes without their right and bottom
// edges, texts opaque on their background, dotted lines over their gap
// colour, each layer's symbols over its items. With a cache, texts, ellipses
// and symbols come from it.
void ReplayPicture(QPainter& p, const Picture& pic, PictureCache* cache = nullptr);

}  // namespace orv
