#include "views/ranking_window.h"

#include <QTabBar>
#include <QVBoxLayout>

namespace orv {

TFRanking::TFRanking(const Store& st, const TLocaleEntry& fmt, QWidget* mainWindow)
    : TFPicture(st, mainWindow, QStringLiteral("Ordenamiento PROMETHEE"), 471, 471), fmt_(fmt) {
  setObjectName(QStringLiteral("FRanking"));
  PB->setObjectName(QStringLiteral("PBRanking"));
  TabRank = new QTabBar(this);
  TabRank->setObjectName(QStringLiteral("TabRank"));
  TabRank->setShape(QTabBar::RoundedSouth);
  TabRank->setExpanding(false);
  TabRank->setDrawBase(false);
  TabRank->setStyleSheet(QStringLiteral(
      "QTabBar::tab { background: palette(button); padding: 3px 8px; border: 1px solid "
      "palette(mid); } QTabBar::tab:selected { background: white; }"));
  TabRank->addTab(QStringLiteral("Ordenamiento parcial PROMETHEE I"));
  TabRank->addTab(QStringLiteral("Ordenamiento total PROMETHEE II"));
  TabRank->setCurrentIndex(0);
  connect(TabRank, &QTabBar::currentChanged, this, &TFRanking::TabRankClick);
  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(0);
  box->addWidget(PB, 1);
  box->addWidget(TabRank);
}

RankingState TFRanking::ViewState() const { return {partialMode_, Located(), ShortNames()}; }

Picture TFRanking::Geometry(int width, int height) const {
  return RankingGeometry(St(), ViewState(), fmt_, width, height);
}

void TFRanking::TabRankClick(int index) {
  if (TabRank->currentIndex() != index) TabRank->setCurrentIndex(index);  // signals back here
  partialMode_ = index == 0;
  PB->update();
}

}  // namespace orv
