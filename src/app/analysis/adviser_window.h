// "Bank Adviser": one chosen action against the actions of a reference
// category, on the flows computed within that subset. The choice travels with
// the problem in memory only: the shell recomputes the adviser flows and
// redraws, without an undo step and without touching the saved flag.
#pragma once

#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "analysis/adviser_geometry.h"
#include "files/number_format.h"
#include "shell/eval_model.h"
#include "views/paint_support.h"
#include "views/picture_replay.h"
#include "views/picture_window.h"

class QAction;
class QComboBox;
class QMenu;

namespace orv {

class BankAdviserWindow : public QWidget, public ShownTab {
  Q_OBJECT
 public:
  using ChooseFn = std::function<bool(const EditOperation& op)>;
  BankAdviserWindow(const Store& st, const TLocaleEntry& fmt, ChooseFn choose,
                    QWidget* mainWindow);

  // After every change, a walk step and at show: the lists again, the
  // choice kept by its position among the active actions (a moved choice is
  // recomputed first), both drawings repainted.
  void Refresh();
  // The 1-based position of the chosen action in ActiveActs.
  int AdvIndex() const { return advIndex_; }
  AdviserPictureState ViewState() const;
  Picture BarsGeometry(int width, int height) const;
  Picture StripGeometry(int width, int height) const;
  void chooseAction(int index);
  void chooseReference(int index);
  void toggleShortNames();

  PaintBox* barsBox = nullptr;
  PaintBox* stripBox = nullptr;
  QComboBox* actionCombo = nullptr;
  QComboBox* referenceCombo = nullptr;
  QMenu* popupMenu = nullptr;
  QAction* shortNamesAction = nullptr;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void FillLists();
  // The choice the position and the category table allow; true when it
  // differs from the store's.
  bool ChoiceMoved(int& action, int& category);

  const Store& st_;
  const TLocaleEntry& fmt_;
  ChooseFn choose_;
  QWidget* mainWindow_;
  int advIndex_ = 1;
  std::vector<std::string> listed_;  // the names actionCombo holds
  bool placed_ = false;
  bool choicePosted_ = false;
  mutable KeptMetrics metrics_;
  mutable PictureCache barsCache_, stripCache_;
};

}  // namespace orv
