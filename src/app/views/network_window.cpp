/*
 * Keeps the window's arrows in step with the current scenario's flows. Arrows compares fresh
 * inputs with the last ones and then returns the kept arrows, collects a finished worker or starts
 * over. Small networks, and calls with wait as in PrepareBitmap, compute on the calling thread.
 * Larger ones run on a thread sharing a Run, which queues a repaint when done so the next Geometry
 * collects the result.
 */
#include "views/network_window.h"

#include "views/picture_cover.h"
#include "views/view_texts.h"

#include <QAction>
#include <QMenu>
#include <QVBoxLayout>
#include <atomic>

namespace orv {

// The worker touches only this, never the window's members: NetworkArrows polls cancel, and done
// is stored with release after arrows is filled.
struct NetworkWindow::Run {
  std::atomic<bool> cancel{false};
  std::atomic<bool> done{false};
  std::vector<NetworkArrow> arrows;  // read once done
};

NetworkWindow::NetworkWindow(const Store& st, const TLocaleEntry& fmt, QWidget* mainWindow)
    : PictureWindow(st, mainWindow, txt::kNetworkCaption, 450, 450), fmt_(fmt) {
  setObjectName(QStringLiteral("TFNetwork"));
  setObjectName(QStringLiteral("FNetwork"));
  paintBox->setObjectName(QStringLiteral("PBNetwork"));
  showFlowsAction = new QAction(QStringLiteral("Mostrar flujos"), this);
  showFlowsAction->setObjectName(QStringLiteral("Showflows1"));
  showFlowsAction->setCheckable(true);
  showFlowsAction->setChecked(true);
  connect(showFlowsAction, &QAction::triggered, paintBox, qOverload<>(&QWidget::update));
  popupMenu->insertAction(locateMenu->menuAction(), showFlowsAction);
  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(0, 0, 0, 0);
  box->addWidget(paintBox);
}

// The join keeps the worker's queued update from reaching a deleted paintBox.
NetworkWindow::~NetworkWindow() { StopWorker(); }

NetworkState NetworkWindow::ViewState() const {
  return {Located(), ShortNames(), showFlowsAction->isChecked()};
}

void NetworkWindow::toggleFlows() {
  showFlowsAction->toggle();
  paintBox->update();
}

void NetworkWindow::StopWorker() const {
  if (run_) run_->cancel = true;
  if (worker_.joinable()) worker_.join();
  run_.reset();
}

const std::vector<NetworkArrow>* NetworkWindow::Arrows(bool wait) const {
  NetworkInputs now = MakeNetworkInputs(St(), CurrentScenario(St()));
  if (now == inputs_) {
    if (ready_) return &arrows_;
    // The acquire load pairs with the worker's release store, so arrows is complete once done is
    // seen; with wait, the join alone is enough.
    if (run_ && (wait || run_->done.load(std::memory_order_acquire))) {
      worker_.join();
      arrows_ = std::move(run_->arrows);
      run_.reset();
      ready_ = true;
      return &arrows_;
    }
    // Same inputs and the worker still running: keep it and draw the boxes only.
    if (run_) return nullptr;
  }
  // A newer change drops the run of an older one.
  StopWorker();
  inputs_ = std::move(now);
  ready_ = false;
  ++runs_;
  if (inputs_.Ranked.size() <= kArrowsInWorker || wait) {
    arrows_ = NetworkArrows(inputs_.Plus, inputs_.Minus);
    ready_ = true;
    return &arrows_;
  }
  auto run = std::make_shared<Run>();
  run_ = run;
  worker_ = std::thread([run, plus = inputs_.Plus, minus = inputs_.Minus, pb = paintBox] {
    run->arrows = NetworkArrows(plus, minus, &run->cancel);
    // A cancelled run neither publishes nor posts a repaint.
    if (run->cancel) return;
    run->done.store(true, std::memory_order_release);
    // The window joins this thread before it goes, so pb is still there.
    QMetaObject::invokeMethod(pb, [pb] { pb->update(); }, Qt::QueuedConnection);
  });
  return nullptr;
}

void NetworkWindow::PrepareBitmap() { Arrows(true); }

Picture NetworkWindow::Geometry(int width, int height) const {
  const TextMetrics& tm = widths_.For(paintBox->font());
  Picture pic = NetworkGeometry(St(), CurrentScenario(St()), ViewState(), tm, fmt_, width, height,
                                Arrows(false));
  // Most boxes of a large network, with their points and arrows, lie under
  // later boxes.
  DropHidden(pic, tm);
  // Called after the whole picture, so only the widths this paint used are kept for the next.
  widths_.EndPicture();
  return pic;
}

}  // namespace orv
