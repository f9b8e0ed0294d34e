/*
 * Builds a top-level window with a 4 by 2 grid of integer coordinates, a "Trazar" button and a 400
 * by 400 paint box. The button reads every cell; when all parse, it stores the curve from
 * DashboardBezier in curve_ and repaints the box. The paint handler clears the box to white and
 * strokes the stored curve, if any, as four cubic segments.
 */
#include "analysis/dashboard_window.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "shell/ui_seam.h"
#include "views/paint_support.h"
#include "views/picture_window.h"
#include "analysis/analysis_texts.h"

namespace orv {

DashboardWindow::DashboardWindow(QWidget* mainWindow) : QWidget(mainWindow, Qt::Window) {
  setObjectName(QStringLiteral("TFDashboard"));
  setWindowTitle(txt::kDashboardCaption);
  resize(633, 416);

  pointGrid = new QTableWidget(4, 2, this);
  pointGrid->setObjectName(QStringLiteral("PointGrid"));
  pointGrid->setHorizontalHeaderLabels({QStringLiteral("X"), QStringLiteral("Y")});
  pointGrid->setVerticalHeaderLabels(
      {QStringLiteral("P1"), QStringLiteral("P2"), QStringLiteral("P3"), QStringLiteral("P4")});
  pointGrid->horizontalHeader()->setDefaultSectionSize(64);
  pointGrid->setFixedWidth(180);
  drawButton = new QPushButton(QStringLiteral("Trazar"), this);
  drawButton->setObjectName(QStringLiteral("BtDraw"));
  connect(drawButton, &QPushButton::clicked, this, &DashboardWindow::drawCurve);

  pointBox = new PaintBox(this);
  pointBox->setObjectName(QStringLiteral("PBPoint"));
  pointBox->setFixedSize(400, 400);
  // The handler fills the whole box white before drawing, so Qt need not erase the background
  // first.
  pointBox->setAttribute(Qt::WA_OpaquePaintEvent);
  connect(pointBox, &PaintBox::Paint, this, [this](QPainter& p) {
    p.fillRect(0, 0, 400, 400, Qt::white);
    if (!curve_) return;
    const auto& pts = curve_->Points;
    auto at = [&](std::size_t k) { return QPointF(pts[k].x, pts[k].y); };
    QPainterPath path(at(0));
    // Segment k starts where the previous one ended, takes points 3k+1 and 3k+2 as controls and
    // ends at 3k+3; for k = 3 that is point 12, which is P1 again, so the path closes.
    for (std::size_t k = 0; k < 4; ++k) path.cubicTo(at(3 * k + 1), at(3 * k + 2), at(3 * k + 3));
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(Qt::black, 3));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
  });

  auto* left = new QVBoxLayout;
  left->addWidget(pointGrid, 1);
  left->addWidget(drawButton);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(8, 8, 8, 8);
  row->addLayout(left);
  row->addWidget(pointBox, 0, Qt::AlignTop);
}

void DashboardWindow::drawCurve() {
  std::array<PicPoint, 4> p{};
  for (int k = 0; k < 4; ++k)
    for (int col = 0; col < 2; ++col) {
      const QTableWidgetItem* item = pointGrid->item(k, col);
      const QString text = item ? item->text() : QString();
      bool ok = false;
      const int v = text.trimmed().toInt(&ok);
      // A missing item gives empty text, which toInt rejects. Returning at the first bad cell
      // leaves curve_ holding the previous curve, and the box is not repainted.
      if (!ok) {
        Ui().ShowError(this, QStringLiteral("\"%1\" no es un número entero válido.").arg(text));
        return;
      }
      (col == 0 ? p[static_cast<std::size_t>(k)].x : p[static_cast<std::size_t>(k)].y) = v;
    }
  curve_ = DashboardBezier(p);
  pointBox->update();
}

}  // namespace orv
