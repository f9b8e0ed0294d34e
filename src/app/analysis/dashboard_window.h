// "Dashboard": four points typed in a grid and, on "Trazar", the closed
// Bézier curve through them. It reads no problem data. The last curve is
// kept and drawn again at every paint.
#pragma once

#include <QWidget>
#include <array>
#include <optional>

#include "analysis/dashboard_geometry.h"

class QPushButton;
class QTableWidget;

namespace orv {

class PaintBox;

class DashboardWindow : public QWidget {
  Q_OBJECT
 public:
  explicit DashboardWindow(QWidget* mainWindow);

  // "Trazar": reads the four points; a cell that is no integer is reported
  // and nothing is drawn.
  void drawCurve();
  const std::optional<DashboardCurve>& Curve() const { return curve_; }

  QTableWidget* pointGrid = nullptr;
  QPushButton* drawButton = nullptr;
  PaintBox* pointBox = nullptr;

 private:
  std::optional<DashboardCurve> curve_;
};

}  // namespace orv
