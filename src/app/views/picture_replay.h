// Drawing a Picture with QPainter, and the cache of drawn labels and symbols
// a window keeps between its paints.
#pragma once

#include <QByteArray>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <array>
#include <string>
#include <vector>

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
  // What is looked up for every item at every paint sits in the table's
  // entry itself: with ten thousand labels, each reach into other memory (a
  // label's bytes, an image's header) was a cache miss.
  struct Key {
    // Of the rest, set by the constructor: the table compares whole keys
    // once a slot's half of the hash matches.
    size_t hash = 0;
    quint64 a = 0, b = 0;
    // The text (UTF-8, as the picture holds it): short ones in the key,
    // longer ones in text, borrowed from the item for a lookup
    // (QByteArray::fromRawData) and copied by Own() for an insert.
    static constexpr int kShort = 40;
    int size = 0;
    std::array<char, kShort> shortText{};
    QByteArray text;

    Key(quint64 a_, quint64 b_, const std::string& s = {});
    void Own();
    const char* Bytes() const { return size <= kShort ? shortText.data() : text.constData(); }
    bool operator==(const Key& o) const;
  };
  struct Stamp {
    QPoint offset;  // of the image's corner from the item's anchor
    bool opaque = false;  // RGB32
    // The image's pixels and size, kept apart from it.
    const uchar* pixels = nullptr;
    qsizetype stride = 0;
    QSize size;
    QImage image;
    std::vector<DirectRaster::Span> spans;  // of a translucent image
  };

  // After a whole paint: drops what it did not use (labels of actions gone
  // or renamed, symbols of changed categories).
  void Sweep();

 private:
  friend struct StampPainter;
  // An open table over the entries: each slot holds the upper half of a
  // key's hash beside its entry's index, so a lookup reads the slots (a
  // small array) and then only the entry that matches, and a sweep reads
  // only the marks of use.
  Stamp* Find(const Key& k);  // marked used; valid until the next Insert
  Stamp& Insert(Key k, Stamp s);
  void Clear();
  std::size_t Slot(const Key& k) const;  // of k's entry, or the empty slot ending its run
  void Rehash(std::size_t atLeast);  // slots, a power of two

  struct Entry {
    Key key;
    Stamp stamp;
  };
  std::vector<Entry> entries_;
  std::vector<quint32> used_;   // the paint that last used each entry
  std::vector<quint64> slots_;  // hash >> 32 << 32 | entry + 1; 0 empty, kGone removed
  std::size_t gone_ = 0;        // slots marked removed
  std::size_t next_ = 0;        // the entry after the last one found
  QFont font_;  // compared, not keyed: a font's key is costly to build
  quint32 paint_ = 1;
};

// Draws a Picture in the painter's font: boxes without their right and bottom
// edges, texts opaque on their background, dotted lines over their gap
// colour, each layer's symbols over its items. With a cache, texts, ellipses
// and symbols come from it.
void ReplayPicture(QPainter& p, const Picture& pic, PictureCache* cache = nullptr);

}  // namespace orv
