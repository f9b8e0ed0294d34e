// The base of every analysis picture window: a white drawing area that
// replays the view's Picture, the popup menu ("Copiar", "Nombres cortos",
// "Localizar"), GetBitmap for the reports, first show centred on the main
// window, and closing that only hides. A view adds its geometry function,
// its controls and, where it needs them, its own popup items.
#pragma once

#include <QImage>
#include <QWidget>
#include <vector>

#include "model/store.h"
#include "views/paint_support.h"
#include "views/picture_geometry.h"
#include "views/picture_replay.h"
#include "views/shown_tab.h"

class QAction;
class QMenu;
class QPainter;

namespace orv {

class PaintBox : public QWidget {
  Q_OBJECT
 public:
  using QWidget::QWidget;
 signals:
  void Paint(QPainter& p);

 protected:
  void paintEvent(QPaintEvent*) override;
};

class PictureWindow : public QWidget, public ShownTab {
  Q_OBJECT
 public:
  // clientWidth by clientHeight is the size of the first show.
  PictureWindow(const Store& st, QWidget* mainWindow, const QString& caption, int clientWidth,
            int clientHeight);

  // What the view shows in a drawing area of that size.
  virtual Picture Geometry(int width, int height) const = 0;

  // What the shell calls on an open window after every change (RedrawWins):
  // by default a new "Localizar" list and a repaint.
  virtual void Refresh() { Redraw(); }
  // After a step of the walking weights: only the working weights moved, so
  // by default a repaint.
  virtual void RepaintAfterWalk();

  // The drawing area's size and picture, painted straight into bitmap:
  // nothing is shown and no event is processed.
  void GetBitmap(QImage& bitmap);
  void copyPicture();
  void toggleShortNames();
  // "Localizar": the action shown apart, a second click clears it.
  virtual void locateAction(int action);
  // A repaint; the "Localizar" list follows when the popup opens.
  void Redraw();

  int Located() const { return located_; }
  bool ShortNames() const;

  PaintBox* paintBox = nullptr;
  QMenu* popupMenu = nullptr;  // the drawing area's right-click menu
  QAction* copyAction = nullptr;
  QAction* shortNamesAction = nullptr;
  QMenu* locateMenu = nullptr;

 protected:
  // Called before a bitmap is drawn: a view whose picture is completed off
  // the UI thread finishes it here, since a report wants the whole picture.
  virtual void PrepareBitmap() {}
  // Called as the popup opens, to bring its lists up to date; by default the
  // "Localizar" list.
  virtual void PopupAboutToShow() { RebuildLocateMenu(); }
  // The actions "Localizar" offers, in its order.
  virtual std::vector<int> LocateChoices() const;
  void showEvent(QShowEvent* e) override;
  const Store& St() const { return st_; }
  void RebuildLocateMenu();
  void SetLocated(int action) { located_ = action; }

 private:
  void Draw(QPainter& p, int width, int height) const;

  const Store& st_;
  QWidget* mainWindow_;
  mutable PictureCache cache_;
  int located_ = 0;
  bool placed_ = false;
};

}  // namespace orv
