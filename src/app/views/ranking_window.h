// "Ordenamiento PROMETHEE": the PROMETHEE I and II rankings of the scenario
// of the selected tab.
#pragma once

#include "files/number_format.h"
#include "views/picture_window.h"
#include "views/ranking_geometry.h"

class QTabBar;

namespace orv {

class RankingWindow : public PictureWindow {
  Q_OBJECT
 public:
  // fmt is the program's number format, read at every paint.
  RankingWindow(const Store& st, const TLocaleEntry& fmt, QWidget* mainWindow);

  Picture Geometry(int width, int height) const override;
  RankingState ViewState() const;
  void showRankingTab(int index);
  // The PROMETHEE I (partial) or II picture as GetBitmap gives it, whichever
  // tab is selected; the tab stays as it is.
  QImage TabBitmap(bool partial);

  QTabBar* rankingTabs = nullptr;

 private:
  const TLocaleEntry& fmt_;
  bool partialMode_ = true;
};

}  // namespace orv
