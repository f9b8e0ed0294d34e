// Counts the paint events each watched widget receives: a benchmark of a
// change waits until every open view has painted once more.
#pragma once

#include <QEvent>
#include <QObject>
#include <map>

namespace orv::bench {

class Paints : public QObject {
 public:
  std::map<QObject*, int> count;
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++count[o];
    return false;
  }
};

}  // namespace orv::bench
