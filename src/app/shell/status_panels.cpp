/*
 * Draws a row of bordered text panels from left to right and turns a click into a panel index.
 * SetTexts replaces the texts, then asks for new geometry and a repaint. sizeHint, paintEvent and
 * PanelAt all walk the panels with the same PanelWidth, so a click maps to the panel drawn under
 * it.
 */
#include "shell/status_panels.h"

#include <QMouseEvent>
#include <QPainter>

namespace orv {

StatusPanels::StatusPanels(QWidget* parent) : QWidget(parent) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void StatusPanels::SetTexts(const QStringList& texts) {
  texts_ = texts;
  updateGeometry();
  update();
}

int StatusPanels::PanelWidth(int i) const {
  // Measured in the font in use, so that no text is cut.
  return fontMetrics().horizontalAdvance(texts_.value(i) + QString(7, ' '));
}

int StatusPanels::PanelAt(int x) const {
  int right = 0;
  for (int i = 0; i < texts_.size(); ++i) {
    right += PanelWidth(i);
    // Example: widths 40 and 60 make x 0–39 panel 0 and 40–99 panel 1; x 100 or more gives -1.
    if (x < right) return i;
  }
  return -1;
}

QSize StatusPanels::sizeHint() const {
  int w = 0;
  for (int i = 0; i < texts_.size(); ++i) w += PanelWidth(i);
  return {w, fontMetrics().height() + 6};
}

void StatusPanels::paintEvent(QPaintEvent*) {
  QPainter p(this);
  int x = 0;
  for (int i = 0; i < texts_.size(); ++i) {
    int w = PanelWidth(i);
    QRect r(x, 0, w, height() - 1);
    p.setPen(palette().color(QPalette::Mid));
    p.drawRect(r.adjusted(0, 0, -2, 0));
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(r.adjusted(3, 0, -3, 0), Qt::AlignLeft | Qt::AlignVCenter, texts_[i]);
    x += w;
  }
}

void StatusPanels::mousePressEvent(QMouseEvent* e) {
  int panel = PanelAt(e->position().toPoint().x());
  if (panel >= 0) emit PanelClicked(panel);
}

}  // namespace orv
