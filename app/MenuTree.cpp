/*
 * Drives the whole program from a table of menus: each step gives an optional action and the id of
 * the menu to show next. runMenuTree keeps calling showMenu, which looks up the row, builds the
 * visible items, lets runMenu wait for a choice, runs the chosen action to its end and returns the
 * next id. Climbing and descending are therefore just returned ids, not nested calls. Menus and
 * actions pass values through system.state, so a menu's settings must be in place before its
 * action runs.
 */
#include "app/MenuTree.h"

#include <stdexcept>
#include <string>

#include "app/ExitScreen.h"
#include "app/Library.h"
#include "app/MenuEngine.h"
#include "console/Rounding.h"
#include "info/Info.h"
#include "prosody/Prosody.h"
#include "reading/Reading.h"
#include "resources/Resources.h"
#include "screen/Colours.h"
#include "screen/KeyLoop.h"
#include "screen/Pages.h"
#include "screen/Painters.h"
#include "search/Search.h"

namespace divan {
namespace {

// The number loop: ask for a number, open the screen for it, ask again,
// until Esc in the dialog.
enum class NumberTarget { singlePage, pagedPage, meterScreen };

// ghazalReading makes the loop clear fromHitList itself, because the ghazal reading row of the
// table does not. The reading menus of forms two to five pass false, as showMenu has already
// cleared it for them.
void numberLoop(System& system, NumberTarget target, bool ghazalReading) {
    SharedState& s = system.state;
    while (true) {
        usePage(system, pages::kSecondMenuScreen);
        if (target == NumberTarget::meterScreen) {
            // Set again before every question, so that each meter screen starts from these values
            // whatever the previous one left behind.
            s.list.fromHitList = true;
            s.list.hitIndex = 0;
        }
        if (!askPoemNumber(system)) return;
        switch (target) {
            case NumberTarget::meterScreen:
                showMeterScreen(system);
                break;
            case NumberTarget::singlePage:
            case NumberTarget::pagedPage:
                // Puts the chosen poem on the first row of the list, keeping poemIndex equal to
                // listTop + listRow - 1: number 37 gives listTop 37 and listRow 1.
                s.list.listTop = s.list.poemIndex;
                s.list.listRow = 1;
                if (ghazalReading) s.list.fromHitList = false;
                if (target == NumberTarget::singlePage) {
                    singlePage(system);
                } else {
                    pagedPage(system);
                }
                break;
        }
    }
}

// The first-line list with its two heading lines, shown again after every
// poem (or meter screen) opened from it, until Esc in the list.
void firstLineListLoop(System& system, TextKey title, int titleColumn, bool opensMeter) {
    Console& c = system.console;
    SharedState& s = system.state;
    c.clearNumLock();
    s.list.listOpensMeter = opensMeter;
    // The position is reset once, before the loop. Inside it, the list would jump back to the
    // first poem after every poem opened.
    s.list.poemIndex = 1;
    s.list.listRow = 1;
    s.list.listTop = 1;
    if (opensMeter) {
        s.list.fromHitList = true;
        s.list.hitIndex = 0;
    }
    ListExit left;
    do {
        usePage(system, pages::kSecondMenuScreen);
        setColours(c, colours::kScreenText);
        c.clearPage();
        c.moveCursor(9, titleColumn);
        c.writeLine(letterText(title));
        c.moveCursor(10, 6);
        c.writeLine(letterText(texts::firstLineList::secondLine));
        left = firstLineList(system);
    } while (left == ListExit::opened);
}

// The picker of a small form; a form of more than nine poems (in a
// described collection) gets the scrolling list instead.
void picker(System& system) {
    // The form comes from the parent menu: formTwo sets 2 and formThree sets 3, while their
    // reading menus set nothing. A form of 9 poems still gets the picker, one of 10 gets the list.
    const int form = system.state.list.currentType;
    if (system.tables.poemTypes[std::size_t(form)].poemCount > 9) {
        firstLineListLoop(system,
                          form == 2 ? texts::smallTypePicker::formTwoTitle
                                    : texts::smallTypePicker::formThreeTitle,
                          6, false);
        return;
    }
    system.state.list.poemIndex = 1;
    smallTypePicker(system);
}

// If the exit screen returns, the Esc step of the main menu names the main menu as next, so it is
// shown again.
void exitScreen(System& system) { showExitScreen(system); }

// The rows must stand in the order of MenuId, since menuSpec uses the id as an index.
std::vector<MenuSpec> makeMenus() {
    using M = MenuId;
    auto open = [](MenuId next) { return MenuStep{nullptr, next}; };
    auto run = [](MenuAction action, MenuId back) { return MenuStep{action, back}; };
    // A MenuAction is a plain function pointer, so these lambdas fix the arguments of the loops in
    // their bodies; one with a capture would not convert.
    MenuAction ghazalNumbers = [](System& s) { numberLoop(s, NumberTarget::singlePage, true); };
    MenuAction singleNumbers = [](System& s) { numberLoop(s, NumberTarget::singlePage, false); };
    MenuAction pagedNumbers = [](System& s) { numberLoop(s, NumberTarget::pagedPage, false); };
    MenuAction meterNumbers = [](System& s) { numberLoop(s, NumberTarget::meterScreen, false); };
    MenuAction ghazalList = [](System& s) {
        firstLineListLoop(s, texts::firstLineList::ghazalTitle, 6, false);
    };
    MenuAction meterList = [](System& s) {
        firstLineListLoop(s, texts::firstLineList::ghazalMeterTitle, 3, true);
    };
    MenuAction formFourList = [](System& s) {
        firstLineListLoop(s, texts::firstLineList::formFourTitle, 8, false);
    };
    MenuAction formFiveList = [](System& s) {
        firstLineListLoop(s, texts::firstLineList::formFiveTitle, 8, false);
    };
    MenuAction byTable = [](System& s) { meterBrowser(s, false); };
    MenuAction byOrder = [](System& s) { meterBrowser(s, true); };

    namespace T = texts;
    // Menu, its name and items, level, dashes before and after the name, form it sets,
    // fromHitList cleared, items, Esc.
    // clang-format off
    return {
        {M::main, T::mainMenu::name, T::mainMenu::items, 0, 8, 8, 0, false,
         {open(M::ghazal), open(M::formTwo), open(M::formThree), open(M::formFour),
          open(M::formFive), open(M::information), open(M::font)},
         run(exitScreen, M::main)},
        {M::ghazal, T::ghazalMenu::name, T::ghazalMenu::items, 1, 6, 6, 1, false,
         {open(M::ghazalReading), open(M::ghazalMeter), run(randomGhazal, M::ghazal),
          run(wordSearch, M::ghazal)},
         open(M::main)},
        {M::ghazalReading, T::ghazalReadingMenu::name, T::ghazalReadingMenu::items, 2, 5, 5, 0, false,
         {run(ghazalNumbers, M::ghazalReading), run(ghazalList, M::ghazalReading)},
         open(M::ghazal)},
        {M::ghazalMeter, T::ghazalMeterMenu::name, T::ghazalMeterMenu::items, 2, 2, 2, 0, false,
         {run(meterNumbers, M::ghazalMeter), run(meterList, M::ghazalMeter),
          run(byTable, M::ghazalMeter), run(byOrder, M::ghazalMeter)},
         open(M::ghazal)},
        {M::formTwo, T::formTwoMenu::name, T::formTwoMenu::items, 1, 5, 5, 2, false,
         {open(M::formTwoReading), run(wordSearch, M::formTwo)},
         open(M::main)},
        {M::formTwoReading, T::formTwoReadingMenu::name, T::formTwoReadingMenu::items, 2, 4, 4, 0, true,
         {run(pagedNumbers, M::formTwoReading), run(picker, M::formTwoReading)},
         open(M::formTwo)},
        {M::formThree, T::formThreeMenu::name, T::formThreeMenu::items, 1, 6, 6, 3, false,
         {open(M::formThreeReading), run(wordSearch, M::formThree)},
         open(M::main)},
        {M::formThreeReading, T::formThreeReadingMenu::name, T::formThreeReadingMenu::items, 2, 5, 5, 0, true,
         {run(pagedNumbers, M::formThreeReading), run(picker, M::formThreeReading)},
         open(M::formThree)},
        {M::formFour, T::formFourMenu::name, T::formFourMenu::items, 1, 6, 6, 4, false,
         {open(M::formFourReading), run(wordSearch, M::formFour)},
         open(M::main)},
        {M::formFourReading, T::formFourReadingMenu::name, T::formFourReadingMenu::items, 2, 5, 5, 0, true,
         {run(singleNumbers, M::formFourReading), run(formFourList, M::formFourReading)},
         open(M::formFour)},
        {M::formFive, T::formFiveMenu::name, T::formFiveMenu::items, 1, 6, 6, 5, false,
         {open(M::formFiveReading), run(wordSearch, M::formFive)},
         open(M::main)},
        {M::formFiveReading, T::formFiveReadingMenu::name, T::formFiveReadingMenu::items, 2, 5, 5, 0, true,
         {run(singleNumbers, M::formFiveReading), run(formFiveList, M::formFiveReading)},
         open(M::formFive)},
        {M::information, T::informationMenu::name, T::informationMenu::items, 1, 5, 6, 0, false,
         {run(showMtdText, M::information), run(showInfoPages, M::information),
          run(showMeterTables, M::information)},
         open(M::main)},
        // The font chooser: every item, and Esc, returns to the main menu.
        {M::font, T::fontMenu::name, T::fontMenu::items, 1, 7, 8, 0, false,
         std::vector<MenuStep>(10, open(M::main)),
         open(M::main)},
    };
    // clang-format on
}

}  // namespace

const std::vector<MenuSpec>& menuSpecs() {
    // Built on the first call and kept until the program ends, so the references and MenuStep
    // pointers taken from it stay valid.
    static const std::vector<MenuSpec> menus = makeMenus();
    return menus;
}

const MenuSpec& menuSpec(MenuId id) {
    const MenuSpec& menu = menuSpecs().at(std::size_t(id));
    // at() rejects an id beyond the table; this check catches rows that were added or moved out of
    // order.
    if (menu.id != id) throw std::logic_error("menu table out of order");
    return menu;
}

// The two brackets take 6 bytes, so the dashes must fit the name: the main menu's 8 + 8 leave 10
// bytes for its name to reach 32.
Text menuTitle(const MenuSpec& menu) {
    return Text(std::size_t(menu.dashesBefore), '-') + "*( " + letterText(menu.nameText) + " )*" +
           Text(std::size_t(menu.dashesAfter), '-');
}

MenuId showMenu(System& system, MenuId id) {
    const MenuSpec& menu = menuSpec(id);
    SharedState& s = system.state;
    const bool fontChooser = id == MenuId::font;
    // The main menu leaves out the forms without poems (items 1 to 5).
    MenuInput input{menuTitle(menu), {}, {}, fontChooser};
    // Runs parallel to input.items, because choice.item counts the items shown, not those of the
    // table. If only form two is empty, choice 1 is menu.items[2], form three.
    std::vector<const MenuStep*> steps;
    const LetterTexts texts = letterTexts(menu.itemTexts);
    for (std::size_t i = 0; i < menu.items.size(); ++i) {
        // Item i opens form i + 1. Items 5 and 6, information and font, stay in any case, so
        // runMenu gets at least one item.
        if (id == MenuId::main && i < 5 && system.tables.poemTypes[i + 1].poemCount == 0) continue;
        input.items.push_back(texts.at(i));
        steps.push_back(&menu.items[i]);
    }
    if (fontChooser) {
        s.menu.menuSelection[menu.level] = s.font.fontChoice;
    } else {
        // Resets the level below, not this one: coming back to a menu finds its highlight where it
        // was. A menu of level 2 writes entry 3, so the array needs that entry too.
        s.menu.menuSelection[menu.level + 1] = 0;  // a sub-menu starts on its first item
    }
    // 0 keeps the form set further up: the ghazal reading menu works with the 1 set by the ghazal
    // menu.
    if (menu.setsType != 0) s.list.currentType = menu.setsType;
    if (menu.clearsFromHitList) s.list.fromHitList = false;
    s.menu.menuLevel = menu.level;
    // The main menu also opens the library and the bookmarks.
    const Text library = keys::function(2), bookmarks = keys::function(3);
    if (id == MenuId::main) input.menuKeys = {library, bookmarks};
    const MenuChoice choice = runMenu(system, input);
    // These keys name no item, so they are handled before choice.item is used. Other menus pass no
    // menuKeys and are not left by them.
    if (choice.key == library || choice.key == bookmarks) {
        if (choice.key == library) {
            showLibrary(system);
        } else {
            showBookmarks(system);
        }
        return MenuId::main;
    }
    if (fontChooser) {
        // Esc also keeps the highlighted item, which is the set the preview loaded with the last
        // move.
        s.font.fontChoice = choice.item;
        if (system.store)
            system.store->setSetting("fontSet", std::to_string(s.font.fontChoice + 1));
    }

    // Esc comes first, since choice.item still holds the highlighted item then.
    const MenuStep& step = choice.escaped() ? menu.esc : *steps.at(std::size_t(choice.item));
    if (step.action) step.action(system);
    return step.next;
}

void runMenuTree(System& system) {
    // A loop rather than a call from menu to menu, so the stack does not grow however long the
    // reader moves about.
    MenuId menu = MenuId::main;
    while (true) menu = showMenu(system, menu);
}

void randomGhazal(System& system) {
    Console& c = system.console;
    SharedState& s = system.state;
    const Text prompt = "." + letterText(texts::randomGhazal::promptBefore) + " <Enter> " +
                        letterText(texts::randomGhazal::promptAfter);
    while (true) {
        usePage(system, pages::kFirstMenuScreen);
        drawFrame(c, colours::kScreenFrame);
        setColours(c, colours::kScreenText);
        c.moveCursor(5, 34);
        c.writeLine(letterText(texts::randomGhazal::heading));
        drawBox(c, 2, 10, colours::kBoxText);
        c.moveCursor(12, 21, 0);
        c.writeLine(prompt);
        if (waitForEscOrEnter(system) == keys::esc) return;
        // With 200 poems a draw of 0.25 gives 50, hence poem 51; a draw of 0 gives poem 1. The
        // result stays within the count as long as the draw is below 1.
        s.list.poemIndex = integerPart(c.randomUnit() * system.tables.poemTypes[1].poemCount) + 1;
        // An earlier visit to the meter screens may have left this set, and the ghazal menu does
        // not clear it.
        s.list.fromHitList = false;
        s.list.currentType = 1;
        singlePage(system);
    }
}

}  // namespace divan
