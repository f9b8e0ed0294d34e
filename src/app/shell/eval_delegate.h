// Paints the evaluation table's cells (check boxes, buttons, shapes, fold
// buttons, coloured text) and makes their editors. No widget lives in a cell.
// Every edit reaches the model through setData (typed text, a list entry, a
// check state); only button and fold clicks go to the handler.
#pragma once

#include <QStyledItemDelegate>

namespace orv {

class SheetHandler;

class EvalDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  EvalDelegate(SheetHandler& handler, QObject* parent = nullptr);

  void paint(QPainter* p, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override;
  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const override;

 protected:
  bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
  bool eventFilter(QObject* editor, QEvent* event) override;

 private:
  SheetHandler& handler_;
};

}  // namespace orv
