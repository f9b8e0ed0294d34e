// The "Localizar" submenu of the pictures: one checkable item per action,
// refreshed in place. A redraw after every change would otherwise delete and
// create one QAction per action each time, which at ten thousand actions
// costs far more than the picture.
#pragma once

#include <QString>
#include <functional>
#include <vector>

class QMenu;

namespace orv {

struct LocateItem {
  int Action;
  QString Name;
};

// Makes menu hold items in order, the one of located checked and no other;
// click(a) runs when the item of action a is chosen. Items already there are
// renamed and re-targeted, only the missing ones are created and the extra
// ones deleted (later: one may be running its own click). No QActionGroup:
// it asks each changed item who it is, by a search through all of them, and a
// new ranking changes most items.
void FillLocateMenu(QMenu* menu, const std::vector<LocateItem>& items, int located,
                    const std::function<void(int)>& click);

}  // namespace orv
