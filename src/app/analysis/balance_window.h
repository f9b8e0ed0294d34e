// "Balance of Power": the weights of the scenarios (the group's voices) as
// bars, one per active scenario of an active coalition. The track bar sets
// the selected scenario's share, the others keep their proportions in the
// rest; "Igualar" gives every one the same. Each change is written into the
// scenarios' Weight through the shell's change path.
#pragma once

#include <array>
#include <functional>

#include "analysis/scen_geometry.h"
#include "model/change.h"
#include "views/picture_window.h"

class QComboBox;
class QPushButton;
class QSlider;
class QToolButton;

namespace orv {

class BalanceOfPowerWindow : public PictureWindow {
  Q_OBJECT
 public:
  BalanceOfPowerWindow(const Store& st, QWidget* mainWindow);

  // The bars of the scenarios as the store holds them now.
  Picture Geometry(int width, int height) const override;
  // After every change (RedrawWins) and before showing: the list, the
  // selected position, the track bar and the buttons from the store, a
  // repaint.
  void Refresh() override;

  // Runs the write-back through the shell's change path, within the track
  // bar's gesture (one drag, one key held down: one undo step). Unset, the
  // window changes nothing.
  using EditFn = std::function<Change(Store&)>;
  std::function<bool(const QString& caption, const EditFn& op, long long gesture)> ApplyChange;

  // Handlers, public so that the tests do what a person does.
  void moveWeight(int position);
  void equalizeWeights();
  void chooseScenario(int index);
  // A left click released at (x, y) on the drawing area; doubleClick when it
  // ends a double click.
  void pictureClicked(int x, int y, bool doubleClick);

  int Selected() const { return selected_; }
  bool LockMark(int pos) const;

  QSlider* weightSlider = nullptr;
  class GestureTracker* sliderGesture = nullptr;
  QComboBox* scenarioCombo = nullptr;
  QToolButton* lockButton = nullptr;
  QPushButton* updateButton = nullptr;
  QPushButton* resetButton = nullptr;
  QPushButton* equalButton = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;
  std::vector<int> LocateChoices() const override { return {}; }
  void PopupAboutToShow() override {}

 private:
  // Writes the working weights back; the shell's refresh brings the widgets
  // up to date, or this window does when nothing changed.
  void writeBack(const BalanceList& list);
  // The track bar at the selected scenario's share, without a move.
  void showPosition(const BalanceList& list);
  void showPositionTip();

  int selected_ = 1;
  std::array<bool, kMaxScenarios + 1> locks_{};  // by list position 1..n
  bool doubleClick_ = false;
  mutable KeptMetrics metrics_;
};

}  // namespace orv
