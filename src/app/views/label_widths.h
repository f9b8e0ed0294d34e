// Text widths for the geometry functions, measured with the window's font
// and kept for the labels of the last two pictures: a paint measures only
// what is new (a renamed action, a changed flow), and a table of ten
// thousand labels is neither measured again nor allowed to grow without end.
#pragma once

#include <QFont>
#include <memory>

#include "views/picture_geometry.h"

namespace orv {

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
