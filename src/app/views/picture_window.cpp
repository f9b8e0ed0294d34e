/*
 * Implements the base picture window: a PaintBox forwards each paint through its Paint signal to
 * Draw, Draw replays the view's Geometry through the window's PictureCache and then sweeps it, and
 * GetBitmap runs the same Draw into an RGB32 image. The popup holds the copy and short-names
 * actions, and its "Localizar" list is rebuilt from LocateChoices and the located action only as
 * the popup opens.
 */
#include "views/picture_window.h"

#include <QApplication>
#include <QClipboard>
#include <QLayout>
#include <QMenu>
#include <QPainter>
#include <QShowEvent>

#include "views/locate_menu.h"

namespace orv {

void PaintBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setFont(font());
  // The painter exists only during this call, so every slot connected to Paint has to draw before
  // it returns.
  emit Paint(p);
}

PictureWindow::PictureWindow(const Store& st, QWidget* mainWindow, const QString& caption,
                     int clientWidth, int clientHeight)
    : QWidget(mainWindow, Qt::Window), st_(st), mainWindow_(mainWindow) {
  setWindowTitle(caption);
  setFont(PictureFont());
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);
  setAutoFillBackground(true);
  resize(clientWidth, clientHeight);

  paintBox = new PaintBox(this);
  // With this attribute Qt does not fill the area's background before paintEvent.
  paintBox->setAttribute(Qt::WA_OpaquePaintEvent);
  paintBox->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(paintBox, &PaintBox::Paint, this,
          [this](QPainter& p) { Draw(p, paintBox->width(), paintBox->height()); });

  popupMenu = new QMenu(this);
  copyAction = popupMenu->addAction(QStringLiteral("Copiar"), this, &PictureWindow::copyPicture);
  // Ctrl+C in this window copies its picture (the popup alone holds no key).
  copyAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+C")));
  copyAction->setShortcutContext(Qt::WindowShortcut);
  // The action is also added to the window itself, because a window-context shortcut only fires
  // for actions in a widget's action list.
  addAction(copyAction);
  shortNamesAction = popupMenu->addAction(QStringLiteral("Nombres cortos"));
  shortNamesAction->setCheckable(true);
  // The item checks itself when clicked.
  connect(shortNamesAction, &QAction::triggered, paintBox, qOverload<>(&QWidget::update));
  locateMenu = popupMenu->addMenu(QStringLiteral("Localizar"));
  connect(popupMenu, &QMenu::aboutToShow, this, [this] { PopupAboutToShow(); });
  connect(paintBox, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { popupMenu->popup(paintBox->mapToGlobal(at)); });
}

bool PictureWindow::ShortNames() const { return shortNamesAction->isChecked(); }

void PictureWindow::RepaintAfterWalk() { paintBox->update(); }

std::vector<int> PictureWindow::LocateChoices() const {
  return RankedActions(st_, CurrentScenario(st_));
}

void PictureWindow::Draw(QPainter& p, int width, int height) const {
  // Each full replay is followed by a sweep that drops stamps this paint did not use; GetBitmap
  // also comes through here, so a bitmap counts as a paint.
  ReplayPicture(p, Geometry(width, height), &cache_);
  cache_.Sweep();
}

void PictureWindow::GetBitmap(QImage& bitmap) {
  // A window never shown has not laid out its drawing area yet.
  if (layout()) layout()->activate();
  PrepareBitmap();
  // The image takes the drawing area's size after layout, so the bitmap has the size the window
  // would show.
  bitmap = QImage(paintBox->size(), QImage::Format_RGB32);
  QPainter p(&bitmap);
  p.setFont(paintBox->font());
  Draw(p, bitmap.width(), bitmap.height());
}

void PictureWindow::copyPicture() {
  QImage image;
  GetBitmap(image);
  QApplication::clipboard()->setImage(image);
}

void PictureWindow::toggleShortNames() {
  shortNamesAction->toggle();
  paintBox->update();
}

void PictureWindow::locateAction(int action) {
  // Choosing the located action again gives 0, none shown apart: with located_ 7, a click on 7
  // gives 0 and a click on 3 gives 3.
  located_ = action == located_ ? 0 : action;
  RebuildLocateMenu();
  Redraw();
}

// The "Localizar" list is filled as the popup opens: refilling ten thousand
// items at every change cost more than the computation.
void PictureWindow::Redraw() { paintBox->update(); }

void PictureWindow::RebuildLocateMenu() {
  std::vector<LocateItem> items;
  for (int a : LocateChoices())
    items.push_back({a, Q(st_.Actions[static_cast<std::size_t>(a)].Name)});
  FillLocateMenu(locateMenu, items, located_, [this](int a) { locateAction(a); });
}

void PictureWindow::showEvent(QShowEvent* e) {
  // Only the first show that does not come from the window system centres the window; later shows
  // leave it where it was moved.
  if (!placed_ && !e->spontaneous()) {
    placed_ = true;
    if (mainWindow_) {
      QRect frame = frameGeometry();
      // The whole frame, title bar included, is centred on the main window's frame.
      frame.moveCenter(mainWindow_->frameGeometry().center());
      move(frame.topLeft());
    }
  }
  QWidget::showEvent(e);
}

}  // namespace orv
