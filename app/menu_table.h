#pragma once

#include <span>
#include <string_view>

class QAction;
class QMenuBar;

namespace pko {

// One item of the menu "MENU_1", in menu order. Items of one top-level menu (and of one
// submenu in it) need not be adjacent: each lands at the end of its menu.
struct MenuItem {
    int command = 0;                 // 0: a separator
    std::string_view menu;           // the top-level menu's text (UTF-8, "&" before the mnemonic)
    std::string_view submenu;        // empty: directly in the menu
    std::string_view text;           // the item's text (UTF-8, "&" before the mnemonic)
    std::string_view shortcut = {};  // a key sequence in portable text, e.g. "Ctrl+P"
};

// The program's menu.
std::span<const MenuItem> MenuItems();

// The action of `bar` (or of its submenus) that carries `command`, or nullptr.
QAction* FindMenuAction(QMenuBar& bar, int command);

// Fills `bar` with `items`; every action carries its command number as its data, so the
// bar's triggered() signal is the one way into the window's commands.
void BuildMenu(QMenuBar& bar, std::span<const MenuItem> items);

}  // namespace pko
