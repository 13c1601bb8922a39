// One menu of the cascade: the menu of level L is drawn on page L, three rows
// lower and eight columns further left than its parent, with a shadow, and
// lets the user move a highlight and choose an item.
#pragma once

#include <vector>

#include "screen/System.h"

namespace divan {

inline constexpr int kMenuWidth = 32;

// Rows and columns of the menu of `level` with `items` items.
struct MenuGeometry {
    int top;     // the blank top row; the title is one below, the rule two
    int bottom;  // the blank bottom row
    int left;
    int right;
    int itemRow(int item) const { return top + 2 + item; }  // item 1..n
};
MenuGeometry menuGeometry(int level, int items);

// How a menu was left: the key that ended it (Enter, Esc or one of
// menuKeys) and the item highlighted then (from 0, as menuSelection).
struct MenuChoice {
    Text key;
    int item = 0;
    bool escaped() const { return key == keys::esc; }
};

// An item padded to the box: blanks so that the text ends in the box's 31st
// column, then one blank. Pre: item.size() <= 31.
Text menuItemLine(const Text& item);

// What the caller gives the menu: its title line, its item texts, the keys
// that leave it as Enter does but name no item (the caller tells them by the
// key the menu returns), and whether every move loads the font set of the
// item highlighted (the font menu).
struct MenuInput {
    Text menuTitle;
    std::vector<Text> items;
    std::vector<Text> menuKeys{};
    bool fontPreview = false;
    int menuItemCount() const { return int(items.size()); }
};

// Draws the menu of state.menu.menuLevel with its title and items, highlight
// on menuSelection[level], and waits for Enter or Esc. Up and Down move the
// highlight with wrap-around; with fontPreview every move loads the font set
// of the new item. After every move page L + 1 holds a copy of page L.
// Leaves menuSelection[level] on the item chosen and returns how the menu was
// left. Pre: menuLevel 0-2; 1 <= menuItemCount() <= 10.
MenuChoice runMenu(System& system, const MenuInput& menu);

}  // namespace divan
