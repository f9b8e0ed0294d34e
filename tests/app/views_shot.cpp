// Pictures of the ranking (both tabs) and Diamond windows on the sample
// problem, for looking at them under xvfb-run: views_shot OUTDIR.
#include <QApplication>
#include <QDir>
#include <QTest>

#include "model/editing.h"
#include "views/diamond_window.h"
#include "views/ranking_window.h"
#include "shot_support.h"

using namespace orv;

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  InstallProgramFont();
  const QDir out = shot::OutDir(argc, argv);
  Store st;
  LoadSampleProblem(st);
  const TLocaleEntry fmt = shot::CommaFormat();
  RankingWindow ranking(st, fmt, nullptr);
  DiamondWindow diamond(st, nullptr);
  ranking.CurrentTab = diamond.CurrentTab = [] { return 1; };
  std::vector<int> ranked = RankedActions(st, 1);
  // The third-ranked action is located in both windows only when at least three actions are
  // ranked.
  if (ranked.size() > 2) {
    ranking.locateAction(ranked[2]);
    diamond.locateAction(ranked[2]);
  }
  ranking.show();
  diamond.show();
  // Grabbing needs exposed windows, so the program exits with 1 when either window never shows.
  if (!QTest::qWaitForWindowExposed(&ranking) || !QTest::qWaitForWindowExposed(&diamond)) return 1;
  ranking.grab().save(out.filePath("ranking_I.png"));
  // Switching after the first grab gives the second tab its own picture.
  ranking.showRankingTab(1);
  ranking.grab().save(out.filePath("ranking_II.png"));
  diamond.grab().save(out.filePath("diamond.png"));
  // Diamond keeps itself square, so 600 by 520 should come out as 520 by 520; the short wait lets
  // the resize be handled before the grab.
  diamond.resize(600, 520);
  QTest::qWait(50);
  diamond.grab().save(out.filePath("diamond_resized.png"));
  return 0;
}
