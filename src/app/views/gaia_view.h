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
class QToolButton;

namespace orv {

class TFGAIA : public TFPicture {
  Q_OBJECT
 public:
  // stickCorner is the persistent corner of the stick inset (settings); the
  // window keeps its own when none is given.
  TFGAIA(const Store& st, const TLocaleEntry& fmt, QWidget* mainWindow,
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
  void TBZoomInClick();
  void TBZoomOutClick();
  void Reset1Click();
  void HScrollBarChange(int p);
  void VScrollBarChange(int p);
  void PlaneClick(GaiaPlane plane);
  void RBGCritsClick();
  void RBGScenClick();
  void RBGCritClick();
  void CBCritChange(int index);
  void Allcriteria1Click(int j);
  void Allactions1Click(int a) override;

  QScrollBar* HScrollBar = nullptr;
  QScrollBar* VScrollBar = nullptr;
  QToolButton *BtnAct = nullptr, *BtnCrit = nullptr, *BtnPI = nullptr, *TB3D = nullptr;
  QToolButton *TBZoomOut = nullptr, *TBZoomIn = nullptr;
  QComboBox *CBAxisU = nullptr, *CBAxisV = nullptr, *CBAxisW = nullptr;
  QRadioButton *RBUV = nullptr, *RBUW = nullptr, *RBVW = nullptr;
  QLabel *LblUV = nullptr, *LblUW = nullptr, *LblVW = nullptr, *Lbl3D = nullptr;
  std::array<QSpinBox*, 3> SpinRotate{};
  QPushButton* BtnRTZ = nullptr;
  QCheckBox* CBPr6 = nullptr;
  QPushButton* BtnPr6 = nullptr;
  QRadioButton *RBGCrits = nullptr, *RBGScen = nullptr, *RBGAct = nullptr, *RBGCrit = nullptr;
  QComboBox *CBAct = nullptr, *CBCrit = nullptr;
  QLabel* LblQuality = nullptr;
  QLabel* Balloon = nullptr;

  QAction *Actions1 = nullptr, *Criteria1 = nullptr;  // "Nombres cortos"
  QAction *Auto1 = nullptr, *ZoomIn1 = nullptr, *ZoomOut1 = nullptr, *Reset1 = nullptr;
  QMenu* StickMenu = nullptr;
  std::array<QAction*, 5> StickItems{};
  QMenu* ShowAxis1 = nullptr;

 protected:
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;
  void moveEvent(QMoveEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  void PopupAboutToShow() override;
  std::vector<int> LocateChoices() const override;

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
  int chosenCrit_ = 0;  // mode 3: criterion id
  GaiaPlane plane_ = GaiaPlane::UV;
  GaiaZoom zoom_;
  int shownAxis_ = 0;
  double quality_ = 0;
  QActionGroup* axisGroup_ = nullptr;
};

}  // namespace orv
