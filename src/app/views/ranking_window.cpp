/*
 * Hosts the ranking picture with a tab bar under it. Tab 0 selects the partial (PROMETHEE I) view
 * and tab 1 the complete one; the choice is held in partialMode_, which ViewState hands to
 * RankingGeometry together with the located action and the short-names choice.
 */
#include "views/ranking_window.h"
#include "views/view_texts.h"

#include <QTabBar>
#include <QVBoxLayout>

namespace orv {

RankingWindow::RankingWindow(const Store& st, const TLocaleEntry& fmt, QWidget* mainWindow)
    : PictureWindow(st, mainWindow, txt::kRankingCaption, 471, 471), fmt_(fmt) {
  setObjectName(QStringLiteral("TFRanking"));
  setObjectName(QStringLiteral("FRanking"));
  paintBox->setObjectName(QStringLiteral("PBRanking"));
  rankingTabs = new QTabBar(this);
  rankingTabs->setObjectName(QStringLiteral("TabRank"));
  rankingTabs->setShape(QTabBar::RoundedSouth);
  rankingTabs->setExpanding(false);
  rankingTabs->setDrawBase(false);
  rankingTabs->setStyleSheet(QStringLiteral(
      "QTabBar::tab { background: palette(button); padding: 3px 8px; border: 1px solid "
      "palette(mid); } QTabBar::tab:selected { background: white; }"));
  rankingTabs->addTab(QStringLiteral("Ordenamiento parcial PROMETHEE I"));
  rankingTabs->addTab(QStringLiteral("Ordenamiento total PROMETHEE II"));
  rankingTabs->setCurrentIndex(0);
  connect(rankingTabs, &QTabBar::currentChanged, this, &RankingWindow::showRankingTab);
  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(0);
  box->addWidget(paintBox, 1);
  box->addWidget(rankingTabs);
}

RankingState RankingWindow::ViewState() const { return {partialMode_, Located(), ShortNames()}; }

Picture RankingWindow::Geometry(int width, int height) const {
  return RankingGeometry(St(), CurrentScenario(St()), ViewState(), fmt_, width, height);
}

QImage RankingWindow::TabBitmap(bool partial) {
  const bool kept = partialMode_;
  // ViewState reads partialMode_, so GetBitmap draws the requested ranking; the tab bar is not
  // touched, and the earlier mode is put back afterwards.
  partialMode_ = partial;
  QImage image;
  GetBitmap(image);
  partialMode_ = kept;
  return image;
}

void RankingWindow::showRankingTab(int index) {
  // setCurrentIndex emits currentChanged, which re-enters this slot with the same index; the guard
  // stops any further round.
  if (rankingTabs->currentIndex() != index) rankingTabs->setCurrentIndex(index);  // signals back here
  partialMode_ = index == 0;
  paintBox->update();
}

}  // namespace orv
