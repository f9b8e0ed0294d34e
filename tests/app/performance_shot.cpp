// Pictures of the performance windows, the bank adviser and the dashboard on
// the sample problem, opened through their commands, for looking at them
// under xvfb-run: performance_shot OUTDIR writes perf_score.png, perf_io.png,
// adviser.png and dashboard.png.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "analysis/adviser_window.h"
#include "analysis/dashboard_window.h"
#include "analysis/performance_window.h"
#include "fake_ui.h"
#include "shot_support.h"

using namespace orv;

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  InstallProgramFont();
  const QDir out = shot::OutDir(argc, argv);
  test::FakeUi ui;
  // The fake stays installed for the whole run and is replaced by nullptr again just before the
  // normal return.
  UiSeam::Install(&ui);
  shot::Session session;
  MainWindow& form = session.form;
  if (!session.Show()) return 1;
  // The scenario tab at index 1 is chosen before any window opens, so each picture is taken on
  // that tab rather than the first.
  form.scenarioTabs->setCurrentIndex(1);
  // Returns false when the session gives no window for id; main then exits with 1 and takes no
  // later pictures.
  auto shot = [&](WinId id, const char* file) {
    QWidget* w = session.Open(id);
    if (!w) return false;
    shot::Save(w, out, file);
    return true;
  };
  if (!shot(WinId::AggPerformance, "perf_score.png")) return 1;
  if (!shot(WinId::IoEfficiency, "perf_io.png")) return 1;
  auto* adv = session.Open<BankAdviserWindow>(WinId::BankAdviser);
  if (!adv) return 1;
  adv->actionCombo->setCurrentIndex(2);
  // Setting the index does not emit activated in Qt, so the signal is sent by hand to run the
  // window's handling of that choice.
  emit adv->actionCombo->activated(2);
  adv->referenceCombo->setCurrentIndex(2);
  emit adv->referenceCombo->activated(2);
  QTest::qWait(100);
  adv->grab().save(out.filePath("adviser.png"));
  // The dashboard is taken from the window list, not opened through the session, so it is shown
  // and awaited here by hand.
  auto* dash = qobject_cast<DashboardWindow*>(form.Windows().Window(WinId::Dashboard));
  if (!dash) return 1;
  // Four points at the corners of a 200-wide square, from (100,100) to (300,300); row r gets
  // p[r][0] in column 0 and p[r][1] in column 1.
  const int p[4][2] = {{100, 100}, {300, 100}, {300, 300}, {100, 300}};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 2; ++c)
      dash->pointGrid->setItem(r, c, new QTableWidgetItem(QString::number(p[r][c])));
  dash->show();
  if (!QTest::qWaitForWindowExposed(dash)) return 1;
  dash->drawButton->click();
  QTest::qWait(100);
  dash->grab().save(out.filePath("dashboard.png"));
  form.Sess().IsSaved = true;
  UiSeam::Install(nullptr);
  return 0;
}
