// "PROMETHEE Network": the partial ranking of the selected tab's scenario as
// boxes joined by arrows. The arrows are kept until the flows change; above
// kArrowsInWorker ranked actions they are computed off the UI thread, the
// boxes showing at once and the arrows when ready.
#pragma once

#include <memory>
#include <thread>

#include "files/number_format.h"
#include "views/paint_support.h"
#include "views/network_geometry.h"
#include "views/picture_window.h"

namespace orv {

class NetworkWindow : public PictureWindow {
  Q_OBJECT
 public:
  static constexpr std::size_t kArrowsInWorker = 2000;

  // fmt is the program's number format, read at every paint.
  NetworkWindow(const Store& st, const TLocaleEntry& fmt, QWidget* mainWindow);
  ~NetworkWindow() override;

  Picture Geometry(int width, int height) const override;
  NetworkState ViewState() const;
  void toggleFlows();

  // The arrows of the current flows; null while a worker computes them.
  // With wait, a running worker is waited for (or the arrows computed here).
  const std::vector<NetworkArrow>* Arrows(bool wait) const;
  // How many times the arrows were computed (each change once).
  int ArrowRuns() const { return runs_; }

  QAction* showFlowsAction = nullptr;

 protected:
  void PrepareBitmap() override;

 private:
  struct Run;
  void StopWorker() const;

  const TLocaleEntry& fmt_;
  mutable LabelWidths widths_;
  mutable NetworkInputs inputs_;
  mutable std::vector<NetworkArrow> arrows_;
  mutable bool ready_ = false;
  mutable std::shared_ptr<Run> run_;
  mutable std::thread worker_;
  mutable int runs_ = 0;
};

}  // namespace orv
