// What the property dialogs share: where their changes go, the texts they
// convert, and the small helpers of their lists.
#pragma once

#include <functional>
#include <string>

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QSignalBlocker>
#include <QString>
#include <QStringList>

#include "files/number_format.h"
#include "model/change.h"
#include "model/store.h"
#include "views/qt_convert.h"

namespace orv {

// The main window's one entry: runs op as one undoable change named
// caption (recomputation, not saved, windows redrawn); false when refused.
using ApplyChange =
    std::function<bool(const QString& caption, const std::function<Change(Store&)>& op)>;

// What a property dialog reads and where it stores: the store (read only
// here; every change goes through apply), the current number format, and
// the session's shown tab (0 = "Todos"), which a dialog deleting the
// scenario shown moves.
struct DialogContext {
  const Store& st;
  const TLocaleEntry& fmt;
  ApplyChange apply;
  int& tab;
  // apply within a continuous gesture (GestureTracker): one undo step for
  // the gesture. Unset, every change is apply's.
  std::function<bool(const QString& caption, const std::function<Change(Store&)>& op,
                     long long gesture)>
      applyInGesture = nullptr;
};

namespace dlg {

using orv::Q;
using orv::S;

// A widget with the form-designer name the tests find it by.
template <class W>
W* Named(W* w, const char* name) {
  w->setObjectName(QString::fromLatin1(name));
  return w;
}

// Fills a list without telling anyone, keeping nothing of what it held.
inline void FillList(QComboBox* box, const QStringList& items, int current) {
  QSignalBlocker block(box);
  box->clear();
  box->addItems(items);
  box->setCurrentIndex(current);
}

// The two buttons along a dialog's bottom: ok accepts, cancel rejects.
inline QDialogButtonBox* OkCancelButtons(QDialog* d, const QString& ok,
                                         const QString& cancel = QStringLiteral("Cancelar")) {
  auto* buttons = new QDialogButtonBox(d);
  buttons->addButton(ok, QDialogButtonBox::AcceptRole);
  buttons->addButton(cancel, QDialogButtonBox::RejectRole);
  QObject::connect(buttons, &QDialogButtonBox::accepted, d, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, d, &QDialog::reject);
  return buttons;
}

// Sets a list's entry without telling anyone.
inline void SetEntry(QComboBox* box, int index) {
  QSignalBlocker block(box);
  box->setCurrentIndex(index);
}

// The position of id in a display order 0..last; 0 (the built-in entry)
// when it is not there.
template <class Order>
int PositionOf(const Order& order, int last, int id) {
  for (int p = 0; p <= last; ++p)
    if (order[p] == id) return p;
  return 0;
}

}  // namespace dlg
}  // namespace orv
