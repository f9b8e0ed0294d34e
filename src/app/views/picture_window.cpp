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
  emit Paint(p);
}

TFPicture::TFPicture(const Store& st, QWidget* mainWindow, const QString& caption,
                     int clientWidth, int clientHeight)
    : QWidget(mainWindow, Qt::Window), st_(st), mainWindow_(mainWindow) {
  setWindowTitle(caption);
  setFont(PictureFont());
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);
  setAutoFillBackground(true);
  resize(clientWidth, clientHeight);

  PB = new PaintBox(this);
  PB->setAttribute(Qt::WA_OpaquePaintEvent);
  PB->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(PB, &PaintBox::Paint, this,
          [this](QPainter& p) { Draw(p, PB->width(), PB->height()); });

  PopupMenu = new QMenu(this);
  Copy1 = PopupMenu->addAction(QStringLiteral("Copiar"), this, &TFPicture::Copy1Click);
  // Ctrl+C in this window copies its picture (the popup alone holds no key).
  Copy1->setShortcut(QKeySequence(QStringLiteral("Ctrl+C")));
  Copy1->setShortcutContext(Qt::WindowShortcut);
  addAction(Copy1);
  Shortnames = PopupMenu->addAction(QStringLiteral("Nombres cortos"));
  Shortnames->setCheckable(true);
  // The item checks itself when clicked.
  connect(Shortnames, &QAction::triggered, PB, qOverload<>(&QWidget::update));
  Locate1 = PopupMenu->addMenu(QStringLiteral("Localizar"));
  connect(PopupMenu, &QMenu::aboutToShow, this, [this] { PopupAboutToShow(); });
  connect(PB, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PopupMenu->popup(PB->mapToGlobal(at)); });
}

bool TFPicture::ShortNames() const { return Shortnames->isChecked(); }

void TFPicture::RepaintAfterWalk() { PB->update(); }

std::vector<int> TFPicture::LocateChoices() const { return RankedActions(st_); }

void TFPicture::Draw(QPainter& p, int width, int height) const {
  ReplayPicture(p, Geometry(width, height), &cache_);
  cache_.Sweep();
}

void TFPicture::GetBitmap(QImage& bitmap) {
  // A window never shown has not laid out its drawing area yet.
  if (layout()) layout()->activate();
  PrepareBitmap();
  bitmap = QImage(PB->size(), QImage::Format_RGB32);
  QPainter p(&bitmap);
  p.setFont(PB->font());
  Draw(p, bitmap.width(), bitmap.height());
}

void TFPicture::Copy1Click() {
  QImage image;
  GetBitmap(image);
  QApplication::clipboard()->setImage(image);
}

void TFPicture::ShortnamesClick() {
  Shortnames->toggle();
  PB->update();
}

void TFPicture::Allactions1Click(int action) {
  located_ = action == located_ ? 0 : action;
  Redraw();
}

void TFPicture::Redraw() {
  RebuildLocateMenu();
  PB->update();
}

void TFPicture::RebuildLocateMenu() {
  std::vector<LocateItem> items;
  for (int a : LocateChoices())
    items.push_back({a, QString::fromStdString(st_.Actions[static_cast<std::size_t>(a)].Name)});
  FillLocateMenu(Locate1, items, located_, [this](int a) { Allactions1Click(a); });
}

void TFPicture::showEvent(QShowEvent* e) {
  if (!placed_ && !e->spontaneous()) {
    placed_ = true;
    if (mainWindow_) {
      QRect frame = frameGeometry();
      frame.moveCenter(mainWindow_->frameGeometry().center());
      move(frame.topLeft());
    }
    RebuildLocateMenu();
  }
  QWidget::showEvent(e);
}

}  // namespace orv
