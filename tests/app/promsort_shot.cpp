// Pictures of the PROMETHEE Sort window on the three-class fixture, opened
// through its command, for looking at them under xvfb-run:
// promsort_shot OUTDIR writes promsort_1.png .. promsort_4.png, one per tab
// (the results in PROMETHEE I, "Delta" chosen in "Visual Sort").
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include "analysis/promsort_window.h"
#include "fake_ui.h"
#include "shot_support.h"

using namespace orv;

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  InstallProgramFont();
  const QDir out = shot::OutDir(argc, argv);
  test::FakeUi ui;
  ui.files = {QStringLiteral(ORV_FIXTURES "/sort_classes.qzg")};
  UiSeam::Install(&ui);
  shot::Session session;
  if (!session.Show()) return 1;
  session.form.openItem->trigger();
  auto* win = session.Open<PromSortWindow>(WinId::PromSort);
  if (!win) return 1;
  win->classTree->setCurrentItem(win->classTree->topLevelItem(1));
  QTest::qWait(100);
  win->grab().save(out.filePath("promsort_1.png"));
  win->pages->setCurrentIndex(1);
  win->outList->setCurrentRow(0);
  QTest::qWait(50);
  win->grab().save(out.filePath("promsort_2.png"));
  win->pages->setCurrentIndex(2);
  win->promethee1Radio->click();
  QTest::qWait(50);
  win->grab().save(out.filePath("promsort_3.png"));
  win->pages->setCurrentIndex(3);
  win->actionList->setCurrentRow(3);
  win->selectAction();
  QTest::qWait(50);
  win->grab().save(out.filePath("promsort_4.png"));
  UiSeam::Install(nullptr);
  return 0;
}
