/*
 * Brings a menu's checkable actions in line with the items by position: extra trailing actions are
 * removed and deleted later, missing ones are appended and connected once, and every kept one gets
 * the item's text, id and check.
 */
#include "views/locate_menu.h"

#include <QAction>
#include <QMenu>

namespace orv {

void FillLocateMenu(QMenu* menu, const std::vector<LocateItem>& items, int located,
                    const std::function<void(int)>& click) {
  QList<QAction*> have = menu->actions();
  // Starts at items.size(): 3 items over 5 actions removes have[3] and have[4].
  for (qsizetype i = static_cast<qsizetype>(items.size()); i < have.size(); ++i) {
    menu->removeAction(have[i]);
    have[i]->deleteLater();
  }
  for (std::size_t i = 0; i < items.size(); ++i) {
    QAction* item = nullptr;
    if (static_cast<qsizetype>(i) < have.size()) {
      item = have[static_cast<qsizetype>(i)];
    } else {
      item = menu->addAction(items[i].Name);
      item->setCheckable(true);
      // The action an item stands for is read at the click: items are reused.
      QObject::connect(item, &QAction::triggered, menu,
                       [item, click] { click(item->data().toInt()); });
    }
    item->setText(items[i].Name);
    item->setData(items[i].Action);
    item->setChecked(items[i].Action == located);
  }
}

}  // namespace orv
