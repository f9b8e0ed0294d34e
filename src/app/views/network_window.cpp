#include "views/network_window.h"

#include <QAction>
#include <QMenu>
#include <QVBoxLayout>
#include <atomic>

namespace orv {

struct TFNetwork::Run {
  std::atomic<bool> cancel{false};
  std::atomic<bool> done{false};
  std::vector<NetworkArrow> arrows;  // read once done
};

TFNetwork::TFNetwork(const Store& st, const TLocaleEntry& fmt, QWidget* mainWindow)
    : TFPicture(st, mainWindow, QStringLiteral("PROMETHEE Network"), 450, 450), fmt_(fmt) {
  setObjectName(QStringLiteral("FNetwork"));
  PB->setObjectName(QStringLiteral("PBNetwork"));
  Showflows1 = new QAction(QStringLiteral("Mostrar flujos"), this);
  Showflows1->setObjectName(QStringLiteral("Showflows1"));
  Showflows1->setCheckable(true);
  Showflows1->setChecked(true);
  connect(Showflows1, &QAction::triggered, PB, qOverload<>(&QWidget::update));
  PopupMenu->insertAction(Locate1->menuAction(), Showflows1);
  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(0, 0, 0, 0);
  box->addWidget(PB);
}

TFNetwork::~TFNetwork() { StopWorker(); }

NetworkState TFNetwork::ViewState() const {
  return {Located(), ShortNames(), Showflows1->isChecked()};
}

void TFNetwork::Showflows1Click() {
  Showflows1->toggle();
  PB->update();
}

void TFNetwork::StopWorker() const {
  if (run_) run_->cancel = true;
  if (worker_.joinable()) worker_.join();
  run_.reset();
}

const std::vector<NetworkArrow>* TFNetwork::Arrows(bool wait) const {
  NetworkInputs now = MakeNetworkInputs(St());
  if (now == inputs_) {
    if (ready_) return &arrows_;
    if (run_ && (wait || run_->done.load(std::memory_order_acquire))) {
      worker_.join();
      arrows_ = std::move(run_->arrows);
      run_.reset();
      ready_ = true;
      return &arrows_;
    }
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
  worker_ = std::thread([run, plus = inputs_.Plus, minus = inputs_.Minus, pb = PB] {
    run->arrows = NetworkArrows(plus, minus, &run->cancel);
    if (run->cancel) return;
    run->done.store(true, std::memory_order_release);
    // The window joins this thread before it goes, so pb is still there.
    QMetaObject::invokeMethod(pb, [pb] { pb->update(); }, Qt::QueuedConnection);
  });
  return nullptr;
}

void TFNetwork::PrepareBitmap() { Arrows(true); }

Picture TFNetwork::Geometry(int width, int height) const {
  const TextMetrics& tm = widths_.For(PB->font());
  Picture pic = NetworkGeometry(St(), ViewState(), tm, fmt_, width, height, Arrows(false));
  widths_.EndPicture();
  return pic;
}

}  // namespace orv
