// The colour picker of the grouping dialogs: the 16 named colours, each
// drawn as its English name followed, from 50 pixels on, by a swatch, and
// the small preview of a marker drawn with the views' symbol drawer.
#pragma once

#include <array>

#include <QComboBox>
#include <QWidget>

#include "model/store.h"

namespace orv {

struct NamedColour {
  const char* Name;
  TColor Color;  // $00BBGGRR
};
extern const std::array<NamedColour, 16> kNamedColours;

class ColourBox : public QComboBox {
  Q_OBJECT
 public:
  explicit ColourBox(QWidget* parent = nullptr);
  // Selects the entry of c; a colour that is not one of the 16 leaves the
  // entry shown as it was.
  void ShowColour(TColor c);
  // The chosen colour; false with no entry chosen ("none").
  bool Colour(TColor& c) const;

 protected:
  // The chosen entry as the list draws it: the name, then the swatch.
  void paintEvent(QPaintEvent*) override;
};

// The 40 x 40 preview of a marker: shape, outline and fill.
class ShapePreview : public QWidget {
 public:
  explicit ShapePreview(QWidget* parent = nullptr);
  void SetMarker(TShapeType shape, TColor outline, TColor fill);

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  TShapeType shape_ = kShapeSquare;
  TColor outline_ = 0, fill_ = 0;
};

}  // namespace orv
