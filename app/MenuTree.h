// The menu tree: the system's main loop from the main menu down to every
// screen. Each menu is shown through runMenu; Esc climbs one level, and Esc
// on the main menu opens the exit screen, the only way out.
#pragma once

#include <string_view>
#include <vector>

#include "resources/Resources.h"
#include "screen/System.h"

namespace divan {

enum class MenuId {
    main,
    ghazal,
    ghazalReading,
    ghazalMeter,
    formTwo,
    formTwoReading,
    formThree,
    formThreeReading,
    formFour,
    formFourReading,
    formFive,
    formFiveReading,
    information,
    font,
};

using MenuAction = void (*)(System&);

// Where an item (or Esc) leads: `action` runs first when given, then `next`
// is shown.
struct MenuStep {
    MenuAction action = nullptr;
    MenuId next = MenuId::main;
};

struct MenuSpec {
    MenuId id;
    TextKey nameText;   // the letter text of its title
    TextKey itemTexts;  // the letter texts of its items, in menu order
    int level;
    int dashesBefore;
    int dashesAfter;
    int setsType;            // 1-5: currentType set each time it is shown; 0: none
    bool clearsFromHitList;  // fromHitList set to 0 each time it is shown
    std::vector<MenuStep> items;
    MenuStep esc;
};

// The fourteen menus, in the order of MenuId.
const std::vector<MenuSpec>& menuSpecs();
const MenuSpec& menuSpec(MenuId id);

// "-" x before, "*( ", the menu's name, " )*", "-" x after: 32 bytes.
Text menuTitle(const MenuSpec& menu);

// Shows `id` once (settings, runMenu, then the item's or Esc's action) and
// returns the menu to show next.
MenuId showMenu(System& system, MenuId id);

// Runs the tree from the main menu. Never returns: the exit screen ends the
// system by throwing SystemEnd.
[[noreturn]] void runMenuTree(System& system);

// The random ghazal screen: Enter opens a ghazal drawn at random, Esc leaves.
void randomGhazal(System& system);

}  // namespace divan
