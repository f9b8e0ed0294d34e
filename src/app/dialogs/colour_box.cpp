/*
 * Shows the 16 named colours in a combo box as a name followed by a swatch, both in the drop-down
 * list and in the closed field, and draws a fixed-size marker preview. The list's delegate and the
 * box's own paintEvent both call PaintEntry, so the open and closed looks match. An entry's row is
 * its index in kNamedColours, which ShowColour and Colour both rely on. A current index of -1
 * means no colour is chosen.
 */
#include "dialogs/colour_box.h"

#include <QPainter>
#include <QStylePainter>
#include <QStyledItemDelegate>

#include "views/paint_support.h"
#include "views/qt_convert.h"

namespace orv {

const std::array<NamedColour, 16> kNamedColours = {{
    {"Black", 0x000000}, {"Maroon", 0x000080}, {"Green", 0x008000}, {"Olive", 0x008080},
    {"Navy", 0x800000}, {"Purple", 0x800080}, {"Teal", 0x808000}, {"Gray", 0x808080},
    {"Silver", 0xC0C0C0}, {"Red", 0x0000FF}, {"Lime", 0x00FF00}, {"Yellow", 0x00FFFF},
    {"Blue", 0xFF0000}, {"Fuchsia", 0xFF00FF}, {"Aqua", 0xFFFF00}, {"White", 0xFFFFFF},
}};

namespace {

constexpr int kSwatchLeft = 50;

// The name, then the swatch from 50 pixels on.
void PaintEntry(QPainter& p, const QRect& r, const QString& name, TColor c, const QColor& text) {
  // The pen and brush set here are restored afterwards, so they do not leak into the style drawing
  // done by the caller.
  p.save();
  p.setPen(text);
  p.drawText(r.adjusted(2, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, name);
  // The swatch fills the rest of the entry, less 2 pixels top and bottom and 4 on the right. For
  // example, a 120 x 20 rect at x 0 gives a swatch from x 50 that is 66 wide and 16 high. It is
  // drawn after the name, so a long name is painted over.
  const QRect swatch(r.left() + kSwatchLeft, r.top() + 2, r.width() - kSwatchLeft - 4,
                     r.height() - 4);
  p.setPen(Qt::black);
  p.setBrush(ToQColor(c));
  p.drawRect(swatch);
  p.restore();
}

class ColourDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& i) const override {
    QStyleOptionViewItem o = opt;
    initStyleOption(&o, i);
    // The text is cleared so the style draws only the background and selection; PaintEntry writes
    // the name itself.
    o.text.clear();
    o.widget->style()->drawControl(QStyle::CE_ItemViewItem, &o, p, o.widget);
    const int k = i.row();
    if (k < 0 || k >= static_cast<int>(kNamedColours.size())) return;
    // The text colour follows the selection so the name stays readable on the highlight.
    PaintEntry(*p, opt.rect, QString::fromLatin1(kNamedColours[k].Name), kNamedColours[k].Color,
               opt.palette.color(opt.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                    : QPalette::Text));
  }
};

}  // namespace

ColourBox::ColourBox(QWidget* parent) : QComboBox(parent) {
  for (const NamedColour& c : kNamedColours) addItem(QString::fromLatin1(c.Name));
  setItemDelegate(new ColourDelegate(this));
  // The box starts with no entry, so Colour returns false until the user picks one or ShowColour
  // finds a match.
  setCurrentIndex(-1);
  setMinimumWidth(120);
}

void ColourBox::ShowColour(TColor c) {
  for (int k = 0; k < static_cast<int>(kNamedColours.size()); ++k)
    if (kNamedColours[k].Color == c) {
      // Blocked so that showing a stored colour is not reported as a user choice.
      QSignalBlocker block(this);
      setCurrentIndex(k);
      return;
    }
}

bool ColourBox::Colour(TColor& c) const {
  const int k = currentIndex();
  if (k < 0 || k >= static_cast<int>(kNamedColours.size())) return false;
  c = kNamedColours[k].Color;
  return true;
}

void ColourBox::paintEvent(QPaintEvent*) {
  QStylePainter p(this);
  QStyleOptionComboBox o;
  initStyleOption(&o);
  // Cleared for the same reason as in the delegate: the style must not draw the entry text under
  // the swatch.
  o.currentText.clear();
  p.drawComplexControl(QStyle::CC_ComboBox, o);
  const int k = currentIndex();
  if (k < 0 || k >= static_cast<int>(kNamedColours.size())) return;
  // The entry is painted only into the edit-field area, leaving the arrow that the style drew.
  const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxEditField, this);
  PaintEntry(p, field, QString::fromLatin1(kNamedColours[k].Name), kNamedColours[k].Color,
             palette().color(QPalette::Text));
}

ShapePreview::ShapePreview(QWidget* parent) : QWidget(parent) { setFixedSize(40, 40); }

void ShapePreview::SetMarker(TShapeType shape, TColor outline, TColor fill) {
  shape_ = shape;
  outline_ = outline;
  fill_ = fill;
  // Schedules a repaint with the new marker.
  update();
}

void ShapePreview::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  p.setPen(QPen(ToQColor(outline_), 2));
  // The marker is centred at (20, 20), the middle of the fixed 40 x 40 size.
  CategoryShape(p, 20, 20, 14, shape_, outline_, fill_);
}

}  // namespace orv
