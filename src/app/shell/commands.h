// The main window's commands as one table: where each sits in the menus, its
// caption, keys, tool bar icon and hint, and what it does. The menus and the
// tool bars are built from these rows (BuildCommands) and nothing else; a new
// command is a new row.
#pragma once

#include <QString>
#include <vector>

#include "shell/analysis_windows.h"

class QAction;

namespace orv {

class MainWindow;

enum class CommandKind {
  Handler,    // runs a main window handler
  Window,     // shows or hides an analysis window (checkable)
  Notice,     // the "No disponible" notice
  Disabled,   // shown greyed: its dialog is not part of this build
  Separator,  // a line in the menu or tool bar
  Recent,     // the recent files submenu, kNumRecent items
  Url,        // opens a web page
  Examples,   // the worked examples submenu, one item per example file
};

using Handler = void (MainWindow::*)();
using ActionSlot = QAction* MainWindow::*;

// One menu item. path is "Menu/Caption" ("Menu/Submenu/Caption" inside a
// submenu; a bare caption goes on the menu bar itself), menus are made in
// the order they first appear. For a separator, path is the menu.
struct MenuCommand {
  QString path;
  QString keys;  // "Ctrl+N"; several "Ctrl+F; Ctrl+O", the first shown
  CommandKind kind = CommandKind::Handler;
  Handler handler = nullptr;     // Handler
  WinId window = WinId::Count;   // Window
  bool showOnly = false;         // Window: the command never hides it
  ActionSlot keep = nullptr;     // the main window member that keeps the action
  QString url;                   // Url
  // A key only shown beside the caption, bound elsewhere.
  QString shownKey;
};

enum class ToolBarId { Main, View };

// One tool bar button (or separator), in bar order. A button shares the
// action of the menu item kept in `shares` or of its window; otherwise it
// has an action of its own doing `kind`.
struct ToolCommand {
  ToolBarId bar = ToolBarId::Main;
  QString hint;       // the tool tip; empty for a separator
  const char* icon = nullptr;  // resources/icons/<icon>.svg
  CommandKind kind = CommandKind::Handler;
  Handler handler = nullptr;
  WinId window = WinId::Count;
  ActionSlot shares = nullptr;  // the menu item's action, when it has one
  ActionSlot keep = nullptr;    // an own action kept by the main window
};

const std::vector<MenuCommand>& MenuCommands();
const std::vector<ToolCommand>& ToolCommands();

// Builds the menu bar and the two tool bars of main from the tables.
void BuildCommands(MainWindow& main);

}  // namespace orv
