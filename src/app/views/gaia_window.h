// "GAIA": the GAIA plane of the selected tab's scenario, with the criteria
// (or, on "Todos", the scenarios) as axes and the decision stick; plane
// choice, zoom and scrolling, a chosen axis with the projections onto it and
// the located action in a balloon. The window owns the plane (GaiaResult):
// the shell's refresh recomputes it, and the GAIA webs and the map read it.
#pragma once

#include <array>
#include <vector>

#include "engine/gaia.h"
#include "files/number_format.h"
#include "views/brain_window.h"
#include "views/gaia_geometry.h"
#include "views/picture_window.h"

class QAction;
class QActionGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QPainter;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QSpinBox;
class QStringListModel;
class QToolButton;

namespace orv {

class GaiaWindow : public PictureWindow {
  Q_OBJECT
 public:
  // stickCorner is the persistent corner of the stick inset (settings); the
  // window keeps its own when none is given.
  GaiaWindow(const Store& st, const TLocaleEntry& fmt, QWidget* mainWindow,
         int* stickCorner = nullptr);

  // The shell's refresh after every change: lists, plane, repaint.
  void Refresh() override;
  // A walk step moves nothing but the stick: a repaint.
  void RepaintAfterWalk() override { Repaint(); }
  // Clears the located action and the shown axis, recomputes the plane,
  // selects the plane again and resets the zoom.
  void RecalcGAIA();
  // Mode availability, menus and lists; start also refills the criteria.
  void LoadData(bool start);
  void SelectPlane();
  void ResetZoom();

  const GaiaResult& Result() const { return gaia_; }
  int GaiaMode() const { return mode_; }
  GaiaViewState ViewState() const;
  double Quality() const { return quality_; }
  // What the drawing area of that size shows, stick recomputed first.
  GaiaPicture PlaneGeometry(int width, int height) const;
  Picture Geometry(int width, int height) const override { return PlaneGeometry(width, height); }
  // Repaint only: the walk of the weights moves nothing but the stick.
  void Repaint();

  // Handlers.
  void zoomIn();
  void zoomOut();
  void resetZoom();
  void scrollHorizontally(int p);
  void scrollVertically(int p);
  void showPlane(GaiaPlane plane);
  void showCriteriaMode();
  void showScenariosMode();
  void showOneCriterionMode();
  void chooseCriterion(int index);
  void locateCriterion(int j);
  void locateAction(int a) override;
  // The 3-D button, a spin's steps (axis 0 X, 1 Y, 2 Z; one degree each) and
  // "RTZ", which undoes the rotation as a plane change does.
  void toggle3D();
  void rotate(int axis, int steps);
  void resetRotation();
  // "Mostrar GAIA Stick": 0 none, 1..4 the corner of the inset.
  void setStickCorner(int corner);
  // "Mostrar el cerebro" and "Talla".
  void toggleBrain(bool on);
  void toggleBrainWindow();

  const GaiaRotation& Rotation() const { return rotation_; }
  // The brain's extremes when it is shown, else nullptr.
  const BrainSticks* Brain() const;
  long BrainRuns() const { return brain_.Runs(); }
  // How the brain window's spread edits reach the store (the shell sets it).
  BrainWindow::SpreadEdit EditSpreads;
  BrainWindow* brainWindow = nullptr;  // TGAIABrain, made at the first "Talla"
  // Shows a message to the user (the shell sets it).
  std::function<void(const QString&)> Notify;

  QScrollBar* hScrollBar = nullptr;
  QScrollBar* vScrollBar = nullptr;
  QToolButton *actionsButton = nullptr, *criteriaButton = nullptr, *decisionAxisButton = nullptr, *view3dButton = nullptr;
  QToolButton *zoomOutButton = nullptr, *zoomInButton = nullptr;
  QComboBox *axisUCombo = nullptr, *axisVCombo = nullptr, *axisWCombo = nullptr;
  QRadioButton *planeUVRadio = nullptr, *planeUWRadio = nullptr, *planeVWRadio = nullptr;
  QLabel *planeUVLabel = nullptr, *planeUWLabel = nullptr, *planeVWLabel = nullptr, *view3dLabel = nullptr;
  std::array<QSpinBox*, 3> rotateSpins{};
  QPushButton* resetRotationButton = nullptr;
  QCheckBox* promethee6Check = nullptr;
  QPushButton* promethee6Button = nullptr;
  QRadioButton *criteriaModeRadio = nullptr, *scenariosModeRadio = nullptr, *actionsModeRadio = nullptr, *oneCriterionModeRadio = nullptr;
  QComboBox *actionCombo = nullptr, *criterionCombo = nullptr;
  QLabel* qualityLabel = nullptr;
  QLabel* balloon = nullptr;

  QAction *shortActionsAction = nullptr, *shortCriteriaAction = nullptr;  // "Nombres cortos"
  QAction *autoZoomAction = nullptr, *zoomInAction = nullptr, *zoomOutAction = nullptr, *resetZoomAction = nullptr;
  QMenu* stickMenu = nullptr;
  std::array<QAction*, 5> stickItems{};
  QMenu* showAxisMenu = nullptr;

 protected:
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;
  void moveEvent(QMoveEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  void PopupAboutToShow() override;
  std::vector<int> LocateChoices() const override;
  // A closed window's plane is computed for the report as a show would.
  void PrepareBitmap() override;

 private:
  void BuildPanel();
  void BuildMenu();
  void UpdateZoomControls();
  void UpdateScrollBars();
  void PlaceScrollBars();
  void UpdateBalloon();
  int CurrentScenarioIndex() const;

  const TLocaleEntry& fmt_;
  int ownCorner_ = 0;
  int* stickCorner_;

  mutable GaiaResult gaia_;  // each paint refreshes the stick from the weights
  int mode_ = kGaiaCriteria;
  // Whether the decision stick was shown before "C:" took it away.
  bool stickBeforeOneCrit_ = false;
  void LeaveOneCritMode();
  void CloseBrainAboveCap();
  GaiaRotation rotation_ = kGaiaNoRotation;
  std::array<int, 3> spinAt_{};  // the spins' values, whose changes are the steps
  mutable BrainCache brain_;
  int chosenCrit_ = 0;  // mode 3: criterion id
  QStringListModel* actionModel_ = nullptr;  // what actionCombo holds
  GaiaPlane plane_ = GaiaPlane::UV;
  GaiaZoom zoom_;
  int shownAxis_ = 0;
  double quality_ = 0;
  QActionGroup* axisGroup_ = nullptr;
};

}  // namespace orv
