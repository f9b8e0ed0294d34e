// "Walking Weights": the working weights of the dimensions of the current
// scenario moved with a track bar; the net flows and every open view follow
// at once. The criteria weights change only with "Actualizar".
#pragma once

#include <functional>

#include "engine/sensitivity.h"
#include "model/change.h"
#include "views/picture_window.h"
#include "views/sensitivity_geometry.h"

class QComboBox;
class QPushButton;
class QSlider;
class QToolButton;

namespace orv {

class TFWWeights : public TFPicture {
  Q_OBJECT
 public:
  TFWWeights(Store& st, QWidget* mainWindow);

  Picture Geometry(int width, int height) const override;
  WalkViewState ViewState() const;
  int Dim() const { return state_.Dim; }

  // After every recomputation and every walk step: the selection clamped,
  // the controls set from the store, a repaint.
  void Refresh() override;
  void RepaintAfterWalk() override { Refresh(); }

  void TrackWWChange(int pos);
  void CBDimsChange(int index);
  void SBLockClick();
  // A left-button release at at in the drawing area.
  void PBWWMouseUp(QPoint at, bool doubleClick);
  void BtnEqualClick();
  void BtnResetClick();
  void BtnSortClick();
  void BtnUpdateClick();
  void Actions1Click();
  void Criteria1Click();

  // Set by the main window. RedrawViews repaints every open view (this one
  // included) after the working weights moved; RedrawTable redraws the
  // criteria columns and the status bar after the weights were written.
  std::function<void()> RedrawViews;
  std::function<void()> RedrawTable;
  // The main window's one entry of changes ("Actualizar" goes through it).
  std::function<bool(const QString&, const std::function<Change(Store&)>&)> ApplyChange;

  QSlider* TrackWW = nullptr;
  QComboBox* CBDims = nullptr;
  QToolButton* SBLock = nullptr;
  QPushButton* BtnUpdate = nullptr;
  QPushButton* BtnSort = nullptr;
  QPushButton* BtnEqual = nullptr;
  QPushButton* BtnReset = nullptr;
  QAction* Actions1 = nullptr;
  QAction* Criteria1 = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void Sync();
  void WeightsMoved();

  Store& st_;
  mutable KeptMetrics metrics_;
  WalkState state_;
  bool doubleClick_ = false;
};

}  // namespace orv
