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

class WalkingWeightsWindow : public PictureWindow {
  Q_OBJECT
 public:
  WalkingWeightsWindow(Store& st, QWidget* mainWindow);

  Picture Geometry(int width, int height) const override;
  WalkViewState ViewState() const;
  int Dim() const { return state_.Dim; }

  // After every recomputation and every walk step: the selection clamped,
  // the controls set from the store, a repaint.
  void Refresh() override;
  void RepaintAfterWalk() override { Refresh(); }

  void moveWeight(int pos);
  void chooseDimension(int index);
  void toggleLock();
  // A left-button release at at in the drawing area.
  void pictureClicked(QPoint at, bool doubleClick);
  void equalizeWeights();
  void resetWeights();
  void sortCriteria();
  void updateWeights();
  void toggleShortActionNames();
  void toggleShortCriterionNames();

  // Set by the main window. RedrawViews repaints every open view (this one
  // included) after the working weights moved; RedrawTable redraws the
  // criteria columns and the status bar after the weights were written.
  std::function<void()> RedrawViews;
  std::function<void()> RedrawTable;
  // The main window's one entry of changes ("Actualizar" goes through it).
  std::function<bool(const QString&, const std::function<Change(Store&)>&)> ApplyChange;

  QSlider* weightSlider = nullptr;
  QComboBox* dimensionCombo = nullptr;
  QToolButton* lockButton = nullptr;
  QPushButton* updateButton = nullptr;
  QPushButton* sortButton = nullptr;
  QPushButton* equalButton = nullptr;
  QPushButton* resetButton = nullptr;
  QAction* shortActionsAction = nullptr;
  QAction* shortCriteriaAction = nullptr;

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
