#include "shell/long_run.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>
#include <algorithm>

namespace orv {

void RunWithProgress(QWidget* parent, const QString& label, const QString& objectName, LongRun& run,
                     const std::function<void()>& work) {
  QThread* worker = QThread::create(work);
  QProgressDialog progress(label, QStringLiteral("Cancelar"), 0, 100, parent);
  progress.setObjectName(objectName);
  progress.setWindowModality(Qt::WindowModal);
  progress.setMinimumDuration(500);
  progress.setAutoClose(false);
  progress.setAutoReset(false);
  // Connected first: a modal dialog's setValue runs the event loop, and a
  // cancel given then must reach the worker too.
  QObject::connect(&progress, &QProgressDialog::canceled, &progress, [&run] { run.cancel = true; });
  progress.setValue(0);
  QEventLoop loop;
  QObject::connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
  QTimer tick;
  QObject::connect(&tick, &QTimer::timeout, &progress,
                   [&] { progress.setValue(std::min(99, run.percent.load())); });
  tick.start(100);
  worker->start();
  loop.exec();
  worker->wait();
  delete worker;
  progress.close();
}

}  // namespace orv
