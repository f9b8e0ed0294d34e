// "Visual Stability Intervals": how every ranked action's net flow moves
// while one dimension's weight goes from 0 % to 100 %, and the range of that
// weight that keeps the first L positions of the ranking.
#pragma once

#include "engine/sensitivity.h"
#include "files/number_format.h"
#include "views/picture_window.h"
#include "views/sensitivity_geometry.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QSpinBox;

namespace orv {

class StabilityWindow : public PictureWindow {
  Q_OBJECT
 public:
  // fmt is the program's number format, read whenever the label is written.
  StabilityWindow(const Store& st, const TLocaleEntry& fmt, QWidget* mainWindow);

  Picture Geometry(int width, int height) const override;
  // R, C and the interval for the chosen dimension and level of the current
  // scenario; clamps both to what exists and writes the label.
  StabilityResult CalcIt();
  // After every recomputation and walk step: lists, level, label, repaint.
  void Refresh() override;
  // After a walk step: only the weights moved, so the lists stay.
  void AfterWalk();
  void RepaintAfterWalk() override { AfterWalk(); }

  void chooseCriteria(int index);
  void setStabilityLevel(int value);
  void toggleStabilityLevel(bool checked);

  const StabilityState& State() const { return state_; }
  WsiViewState ViewState() const;

  QComboBox* criteriaCombo = nullptr;
  QCheckBox* stabilityLevelCheck = nullptr;
  QSpinBox* stabilityLevelSpin = nullptr;
  QLabel* stabilityLabel = nullptr;

 protected:
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void FillDims();
  int Ranked() const;
  void PaintPB();

  const TLocaleEntry& fmt_;
  mutable KeptMetrics metrics_;
  StabilityState state_;
  // The action lines, replayed once into a transparent layer: a walk step
  // moves only the weight and the interval under them.
  QImage linesLayer_;
  std::vector<PicItem> linesItems_;
  // The labels and dots of the lines move with every walk step but look
  // the same: drawn once, then copied.
  PictureCache linesStamps_;
};

}  // namespace orv
