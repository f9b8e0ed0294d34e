// "Comparación entre escenarios": the net flows of the actions on one scale
// per scenario, two chosen scenarios ("Par a Par") or every active one
// ("Todos escenarios").
#pragma once

#include <functional>

#include "analysis/scen_geometry.h"
#include "model/change.h"
#include "views/picture_window.h"

class QComboBox;
class QTabBar;

namespace orv {

class ScenarioComparisonWindow : public PictureWindow {
  Q_OBJECT
 public:
  ScenarioComparisonWindow(const Store& st, QWidget* mainWindow);

  Picture Geometry(int width, int height) const override;
  // After every change (RedrawWins) and before showing: both lists from the
  // scenarios, the stored pair selected, a repaint.
  void Refresh() override;

  // The pair picked in the lists goes into the problem through the shell's
  // change path (it travels with the problem). Unset, the store is not
  // touched and the picture keeps the stored pair.
  using EditFn = std::function<Change(Store&)>;
  std::function<bool(const QString& caption, const EditFn& op)> ApplyChange;

  // Handlers, public so that the tests do what a person does.
  void chooseLeft(int index);
  void chooseRight(int index);
  void showModeTab(int index);
  bool PairMode() const { return pairMode_; }

  QComboBox* leftCombo = nullptr;
  QComboBox* rightCombo = nullptr;
  QTabBar* modeTabs = nullptr;

 protected:
  void resizeEvent(QResizeEvent* e) override;
  std::vector<int> LocateChoices() const override { return {}; }
  void PopupAboutToShow() override {}

 private:
  void placeLists();
  void storePair(int left, int right);

  QWidget* top_ = nullptr;
  bool pairMode_ = true;
  mutable KeptMetrics metrics_;
};

}  // namespace orv
