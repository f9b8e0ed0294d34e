#include "shell/eval_delegate.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTableView>
#include <QPainter>

#include "shell/eval_model.h"

namespace orv {

namespace {
const QColor kFocusFill(0xB6, 0xCA, 0xEA);
const QColor kBorder(0x40, 0x40, 0x40);

CellKind KindOf(const QModelIndex& index) {
  return static_cast<CellKind>(index.data(KindRole).toInt());
}

// The view whose viewport holds an editor.
QAbstractItemView* ViewOf(QWidget* editor) {
  QWidget* viewport = editor ? editor->parentWidget() : nullptr;
  return qobject_cast<QAbstractItemView*>(viewport ? viewport->parentWidget() : nullptr);
}

// Whether the view still holds editor as an open editor (of its current
// cell, where the table opens them).
bool OwnedBy(QAbstractItemView* view, QWidget* editor) {
  return view && view->indexWidget(view->currentIndex()) == editor;
}

// Clipboard text that is more than one value: a tab, or a line after the
// first (one trailing line break is what a copied cell brings along).
bool IsBlock(QString text) {
  if (text.endsWith(QLatin1String("\r\n"))) text.chop(2);
  else if (text.endsWith('\n') || text.endsWith('\r')) text.chop(1);
  return text.contains('\t') || text.contains('\n') || text.contains('\r');
}
}  // namespace

EvalDelegate::EvalDelegate(SheetHandler& handler, QObject* parent)
    : QStyledItemDelegate(parent), handler_(handler) {}

void EvalDelegate::paint(QPainter* p, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
  const QWidget* w = option.widget;
  QStyle* style = w ? w->style() : QApplication::style();
  QRect r = option.rect;
  p->save();
  QVariant bg = index.data(Qt::BackgroundRole);
  bool focus = option.state & QStyle::State_HasFocus;
  if (focus) p->fillRect(r, kFocusFill);
  else if (option.state & QStyle::State_Selected)
    p->fillRect(r, option.palette.highlight().color().lighter(170));
  else if (bg.isValid()) p->fillRect(r, bg.value<QBrush>());

  switch (KindOf(index)) {
    case CellKind::Text: {
      QVariant f = index.data(Qt::FontRole);
      QFont font = f.isValid() ? f.value<QFont>() : option.font;
      if (focus) font.setBold(true);
      p->setFont(font);
      QVariant fg = index.data(Qt::ForegroundRole);
      p->setPen(fg.isValid() ? fg.value<QColor>() : option.palette.color(QPalette::Text));
      QRect tr = r.adjusted(3, 0, -3, 0);
      QString text = QFontMetrics(font).elidedText(index.data().toString(), Qt::ElideRight,
                                                   tr.width());
      p->drawText(tr, index.data(Qt::TextAlignmentRole).toInt(), text);
      break;
    }
    case CellKind::Check: {
      QStyleOptionButton o;
      int side = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, w);
      o.rect = QRect(r.center().x() - side / 2, r.center().y() - side / 2, side, side);
      o.state = QStyle::State_Enabled |
                (index.data(CheckedRole).toBool() ? QStyle::State_On : QStyle::State_Off);
      style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &o, p, w);
      break;
    }
    case CellKind::Button: {
      QStyleOptionButton o;
      o.rect = r.adjusted(2, 2, -3, -3);
      o.state = QStyle::State_Enabled | QStyle::State_Raised;
      o.palette = option.palette;
      style->drawControl(QStyle::CE_PushButtonBevel, &o, p, w);
      QVariant f = index.data(Qt::FontRole);
      p->setFont(f.isValid() ? f.value<QFont>() : option.font);
      p->setPen(option.palette.color(QPalette::ButtonText));
      // Other grids sharing the delegate give a button's alignment themselves.
      const bool evalTable = qobject_cast<const EvalTableModel*>(index.model()) != nullptr;
      QVariant given = index.data(Qt::TextAlignmentRole);
      bool actionName = evalTable && index.row() >= sheet::kFirstActionRow;
      int align = actionName ? Qt::AlignLeft | Qt::AlignTop
                             : (!evalTable && given.isValid() ? given.toInt() : Qt::AlignCenter);
      QRect tr = o.rect.adjusted(4, actionName ? 2 : 0, -4, 0);
      p->drawText(tr, align, p->fontMetrics().elidedText(index.data().toString(),
                                                           Qt::ElideRight, tr.width()));
      break;
    }
    case CellKind::Shape: {
      QVariant shape = index.data(ShapeRole);
      if (shape.isValid()) {
        p->setRenderHint(QPainter::Antialiasing);
        const QPoint c = r.center();
        CategoryShape(*p, c.x(), c.y(), 5, static_cast<TShapeType>(shape.toInt()),
                      FromQColor(index.data(ShapeLineRole).value<QColor>()),
                      FromQColor(index.data(ShapeFillRole).value<QColor>()));
      }
      break;
    }
    case CellKind::Fold: {
      QRect b(r.center().x() - 5, r.center().y() - 5, 10, 10);
      p->setPen(option.palette.color(QPalette::Dark));
      p->setBrush(option.palette.base());
      p->drawRect(b);
      p->setPen(option.palette.color(QPalette::Text));
      p->drawLine(b.left() + 2, b.center().y(), b.right() - 2, b.center().y());
      if (index.data(FoldedRole).toBool())
        p->drawLine(b.center().x(), b.top() + 2, b.center().x(), b.bottom() - 2);
      break;
    }
  }

  int borders = index.data(BorderRole).toInt();
  if (borders) {
    p->setPen(kBorder);
    if (borders & BorderLeft) p->drawLine(r.topLeft(), r.bottomLeft());
    if (borders & BorderRight) p->drawLine(r.topRight(), r.bottomRight());
    if (borders & BorderTop) p->drawLine(r.topLeft(), r.topRight());
    if (borders & BorderBottom) p->drawLine(r.bottomLeft(), r.bottomRight());
  }
  p->restore();
}

bool EvalDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                               const QStyleOptionViewItem& option, const QModelIndex& index) {
  CellKind kind = KindOf(index);
  if (kind != CellKind::Check && kind != CellKind::Button && kind != CellKind::Fold) return false;
  // Buttons and folds go where the table's edits go.
  auto* sheet = qobject_cast<EvalTableModel*>(model);
  SheetHandler& to = sheet && sheet->Handler() ? *sheet->Handler() : handler_;
  if (event->type() == QEvent::KeyPress) {
    // The keyboard does what a click does: Space on a box, a button or a
    // fold; Enter on a button too (the view turns Enter into activated()).
    const int key = static_cast<QKeyEvent*>(event)->key();
    const bool space = key == Qt::Key_Space || key == Qt::Key_Select;
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (!space && !(enter && kind == CellKind::Button)) return false;
    if (kind == CellKind::Check)
      model->setData(index, !index.data(CheckedRole).toBool(), Qt::CheckStateRole);
    else if (kind == CellKind::Button) to.buttonClicked(index.column(), index.row());
    else to.foldClicked(index.row());
    return true;
  }
  if (event->type() == QEvent::MouseButtonDblClick) return true;
  if (event->type() != QEvent::MouseButtonRelease) return false;
  auto* me = static_cast<QMouseEvent*>(event);
  if (me->button() != Qt::LeftButton || !option.rect.contains(me->position().toPoint()))
    return false;
  if (kind == CellKind::Check)
    model->setData(index, !index.data(CheckedRole).toBool(), Qt::CheckStateRole);
  else if (kind == CellKind::Button) to.buttonClicked(index.column(), index.row());
  else to.foldClicked(index.row());
  return true;
}

QWidget* EvalDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                    const QModelIndex& index) const {
  auto* model = qobject_cast<const EvalTableModel*>(index.model());
  // Other grids mark their drop-down cells by giving the list.
  const bool list = model ? model->IsListCell(index.column(), index.row())
                          : index.data(ListRole).isValid();
  if (list) {
    auto* combo = new QComboBox(parent);
    combo->setFrame(false);
    // A choice is committed as soon as it is made, as in the grid's lists.
    connect(combo, &QComboBox::activated, this, [this, combo] {
      auto* self = const_cast<EvalDelegate*>(this);
      emit self->commitData(combo);
      // Storing may have rebuilt the table and closed the editor already.
      if (OwnedBy(ViewOf(combo), combo)) emit self->closeEditor(combo);
    });
    return combo;
  }
  auto* edit = new QLineEdit(parent);
  edit->setFrame(false);
  edit->setAlignment(Qt::AlignRight);
  return edit;
}

void EvalDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  if (auto* combo = qobject_cast<QComboBox*>(editor)) {
    QSignalBlocker block(combo);
    combo->clear();
    combo->addItems(index.data(ListRole).toStringList());
    combo->setCurrentIndex(index.data(ListIndexRole).toInt());
  } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
    edit->setText(index.data(Qt::EditRole).toString());
    edit->selectAll();
  }
}

void EvalDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                const QModelIndex& index) const {
  if (auto* combo = qobject_cast<QComboBox*>(editor)) {
    if (combo->currentIndex() == index.data(ListIndexRole).toInt()) return;  // nothing chosen
    model->setData(index, combo->currentIndex(), ListIndexRole);
  } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
    if (edit->text() == index.data(Qt::EditRole).toString()) return;  // unchanged
    model->setData(index, edit->text(), Qt::EditRole);
  }
}

bool EvalDelegate::eventFilter(QObject* object, QEvent* event) {
  auto* edit = qobject_cast<QLineEdit*>(object);
  if (edit && event->type() == QEvent::KeyPress) {
    auto* ke = static_cast<QKeyEvent*>(event);
    const int key = ke->key();
    QAbstractItemView* view = ViewOf(edit);
    if (view && ke->matches(QKeySequence::Paste) && handler_.TakesBlocks() &&
        IsBlock(QApplication::clipboard()->text())) {
      // The editor takes one value; a block goes into the table as "Pegar"
      // puts it, from this cell. The editor closes unsaved first, so that
      // its old text never lands over the pasted one.
      emit closeEditor(edit, QAbstractItemDelegate::RevertModelCache);
      handler_.PasteBlock();
      return true;
    }
    if (view && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
      // Enter stores the value and moves down, as in a spreadsheet.
      const QModelIndex at = view->currentIndex();
      emit commitData(edit);
      // Storing may have rebuilt the table and closed the editor already.
      if (OwnedBy(view, edit)) emit closeEditor(edit, QAbstractItemDelegate::NoHint);
      auto* table = qobject_cast<QTableView*>(view);
      int row = at.row() + 1;
      while (table && row < view->model()->rowCount() && table->isRowHidden(row)) ++row;
      if (at.isValid() && row < view->model()->rowCount())
        view->setCurrentIndex(view->model()->index(row, at.column()));
      return true;
    }
  }
  return QStyledItemDelegate::eventFilter(object, event);
}

void EvalDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                        const QModelIndex&) const {
  editor->setGeometry(option.rect);
}

}  // namespace orv
