#include "views/picture_window.h"

#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QShowEvent>
#include <QLayout>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <cmath>

#include "shell/eval_model.h"  // ToQColor

namespace orv {

namespace {

// Odd pen widths sit on pixel centres so that antialiased lines stay sharp.
constexpr int kTextRoom = 4000;  // wider than any label

qreal PenOffset(int width) { return width % 2 ? 0.5 : 0.0; }

// Lines end and join round as on the canvas; boxes keep square corners.
QPen CanvasPen(TColor c, int width, Qt::PenJoinStyle join = Qt::RoundJoin) {
  return QPen(ToQColor(c), width, Qt::SolidLine, Qt::RoundCap, join);
}

// The canvas box (x1, y1)-(x2, y2) covers x1..x2-1 and y1..y2-1.
QRectF CanvasBox(PicPoint a, PicPoint b, int penWidth) {
  qreal o = PenOffset(penWidth);
  return QRectF(a.x + o, a.y + o, b.x - a.x - 1, b.y - a.y - 1);
}

// The segments of a polyline. Level and upright ones sit on whole pixels,
// where antialiasing changes nothing but the cost. A 2 or 3 pixel wide
// slanted one is drawn as parallel 1-pixel antialiased lines: the look of
// the wide pen at a seventh of its cost, which pictures with a thousand
// actions need.
void Segments(QPainter& p, const PicItem& it, const QPen& pen) {
  const int w = it.PenWidth;
  const qreal o = PenOffset(w);
  for (int i = 0; i + 1 < it.N; ++i) {
    PicPoint a = it.P[i], b = it.P[i + 1];
    if (a.x == b.x || a.y == b.y) {
      p.setRenderHint(QPainter::Antialiasing, false);
      p.setPen(pen);
      p.drawLine(a.x, a.y, b.x, b.y);
      p.setRenderHint(QPainter::Antialiasing, true);
      continue;
    }
    QPointF from(a.x + o, a.y + o), to(b.x + o, b.y + o);
    if (w == 2 || w == 3) {
      QPointF d = to - from;
      qreal len = std::hypot(d.x(), d.y());
      QPointF normal(-d.y() / len, d.x() / len);
      QLineF lines[3];
      for (int k = 0; k < w; ++k) {
        QPointF off = normal * (k - (w - 1) / 2.0);
        lines[k] = QLineF(from + off, to + off);
      }
      QPen thin = pen;
      thin.setWidth(1);
      thin.setCapStyle(Qt::SquareCap);
      p.setPen(thin);
      p.drawLines(lines, w);
    } else {
      p.setPen(pen);
      p.drawLine(from, to);
    }
  }
}

}  // namespace

void CategoryShape(QPainter& p, int x, int y, int r, TShapeType shape, TColor outline,
                   TColor fill) {
  p.save();
  p.setPen(CanvasPen(outline, 1, Qt::MiterJoin));
  p.setBrush(ToQColor(fill));
  QRectF box = CanvasBox({x - r, y - r}, {x + r, y + r}, 1);
  if (shape == kShapeSquare) {
    // Axis-aligned boxes gain nothing from antialiasing but soft corners.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.drawRect(x - r, y - r, 2 * r - 1, 2 * r - 1);
  } else if (shape == kShapeCircle) {
    p.drawEllipse(box);
  } else if (shape == kShapeDiamond) {
    QPointF pts[] = {{x + 0.5, y - r + 0.5},
                     {x + r + 0.5, y + 0.5},
                     {x + 0.5, y + r + 0.5},
                     {x - r + 0.5, y + 0.5}};
    p.drawPolygon(pts, 4);
  }
  p.restore();
}

void ReplayPicture(QPainter& p, const Picture& pic) {
  p.setRenderHint(QPainter::Antialiasing, true);
  p.fillRect(0, 0, pic.Width, pic.Height, Qt::white);
  QFont normal = p.font(), bold = normal;
  bold.setBold(true);
  QFontMetrics fmNormal(normal), fmBold(bold);
  for (const PicItem& it : pic.Items) {
    switch (it.Kind) {
      case PicKind::Rect:
      case PicKind::Ellipse: {
        p.setPen(CanvasPen(it.Pen, it.PenWidth, Qt::MiterJoin));
        p.setBrush(it.Filled ? QBrush(ToQColor(it.Brush)) : QBrush(Qt::NoBrush));
        if (it.Kind == PicKind::Rect) {
          p.setRenderHint(QPainter::Antialiasing, false);
          p.drawRect(it.P[0].x, it.P[0].y, it.P[1].x - it.P[0].x - 1, it.P[1].y - it.P[0].y - 1);
          p.setRenderHint(QPainter::Antialiasing, true);
        } else {
          p.drawEllipse(CanvasBox(it.P[0], it.P[1], it.PenWidth));
        }
        break;
      }
      case PicKind::Polyline: {
        if (it.Dotted) {
          // The canvas showed the brush colour in the gaps of a dotted pen.
          Segments(p, it, CanvasPen(it.Brush, it.PenWidth));
          QPen dots(ToQColor(it.Pen), it.PenWidth, Qt::CustomDashLine, Qt::FlatCap);
          dots.setDashPattern({1, 1});
          Segments(p, it, dots);
        } else {
          Segments(p, it, CanvasPen(it.Pen, it.PenWidth));
        }
        break;
      }
      case PicKind::Text: {
        QString text = QString::fromUtf8(it.Text.data(), static_cast<qsizetype>(it.Text.size()));
        const QFontMetrics& fm = it.Bold ? fmBold : fmNormal;
        p.setFont(it.Bold ? bold : normal);
        p.setPen(Qt::black);
        p.setBackgroundMode(Qt::OpaqueMode);
        p.setBackground(ToQColor(it.Brush));
        if (it.RightAligned)  // one layout pass instead of measuring first
          p.drawText(QRectF(it.P[0].x - kTextRoom, it.P[0].y, kTextRoom, fm.height()),
                     Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip, text);
        else
          p.drawText(QPointF(it.P[0].x, it.P[0].y + fm.ascent()), text);
        p.setBackgroundMode(Qt::TransparentMode);
        break;
      }
    }
  }
  p.setFont(normal);
}

QFont PictureFont() {
  QFont f = QApplication::font();
  f.setPixelSize(11);
  return f;
}

void PaintBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setFont(font());
  emit Paint(p);
}

TFPicture::TFPicture(const Store& st, QWidget* mainWindow, const QString& caption,
                     int clientWidth, int clientHeight)
    : QWidget(mainWindow, Qt::Window), st_(st), mainWindow_(mainWindow) {
  setWindowTitle(caption);
  setFont(PictureFont());
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);
  setAutoFillBackground(true);
  resize(clientWidth, clientHeight);

  PB = new PaintBox(this);
  PB->setAttribute(Qt::WA_OpaquePaintEvent);
  PB->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(PB, &PaintBox::Paint, this,
          [this](QPainter& p) { Draw(p, PB->width(), PB->height()); });

  DiamMenu = new QMenu(this);
  Copy1 = DiamMenu->addAction(QStringLiteral("Copiar"), this, &TFPicture::Copy1Click);
  Shortnames = DiamMenu->addAction(QStringLiteral("Nombres cortos"));
  Shortnames->setCheckable(true);
  // The item checks itself when clicked.
  connect(Shortnames, &QAction::triggered, PB, qOverload<>(&QWidget::update));
  Locate1 = DiamMenu->addMenu(QStringLiteral("Localizar"));
  connect(DiamMenu, &QMenu::aboutToShow, this, &TFPicture::RebuildLocateMenu);
  connect(PB, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { DiamMenu->popup(PB->mapToGlobal(at)); });
}

bool TFPicture::ShortNames() const { return Shortnames->isChecked(); }

void TFPicture::Draw(QPainter& p, int width, int height) const {
  ReplayPicture(p, Geometry(width, height));
}

void TFPicture::GetBitmap(QImage& bitmap) {
  // A window never shown has not laid out its drawing area yet.
  if (layout()) layout()->activate();
  bitmap = QImage(PB->size(), QImage::Format_RGB32);
  QPainter p(&bitmap);
  p.setFont(PB->font());
  Draw(p, bitmap.width(), bitmap.height());
}

void TFPicture::Copy1Click() {
  QImage image;
  GetBitmap(image);
  QApplication::clipboard()->setImage(image);
}

void TFPicture::ShortnamesClick() {
  Shortnames->toggle();
  PB->update();
}

void TFPicture::Allactions1Click(int action) {
  located_ = action == located_ ? 0 : action;
  Redraw();
}

void TFPicture::Redraw() {
  RebuildLocateMenu();
  PB->update();
}

void TFPicture::RebuildLocateMenu() {
  // Called from an item's own click: the old items go once it returns.
  for (QAction* old : Locate1->actions()) {
    Locate1->removeAction(old);
    old->deleteLater();
  }
  if (locateGroup_) locateGroup_->deleteLater();
  locateGroup_ = new QActionGroup(this);
  locateGroup_->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
  for (int a : RankedActions(st_)) {
    const std::string& name = st_.Actions[static_cast<std::size_t>(a)].Name;
    QAction* item = Locate1->addAction(QString::fromStdString(name));
    item->setCheckable(true);
    item->setChecked(a == located_);
    item->setActionGroup(locateGroup_);
    connect(item, &QAction::triggered, this, [this, a] { Allactions1Click(a); });
  }
}

void TFPicture::showEvent(QShowEvent* e) {
  if (!placed_ && !e->spontaneous()) {
    placed_ = true;
    if (mainWindow_) {
      QRect frame = frameGeometry();
      frame.moveCenter(mainWindow_->frameGeometry().center());
      move(frame.topLeft());
    }
    RebuildLocateMenu();
  }
  QWidget::showEvent(e);
}

}  // namespace orv
