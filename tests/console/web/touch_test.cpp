// Taps on the reader's screens as keys: the help bar's items, and the rows
// of menus and lists (a move of the bar, then Enter on it).
#include "console/web/Touch.h"

#include <gtest/gtest.h>

#include "console/Script.h"
#include "tests/support/Fixture.h"

namespace divan {
namespace {

std::vector<Text> scriptKeys(std::string_view script) {
    std::vector<Text> out;
    for (const ScriptItem& item : parseScript(script))
        if (!item.key.empty()) out.push_back(item.key);
    return out;
}

TEST(Touch, TapsOnBarsMenusAndListsAreTheirKeys) {
    struct Case {
        const char* name;
        const char* reach;  // the keys to the screen tapped
        int row, column;
        const char* keys;  // what the tap stands for
    };
    const Case cases[] = {
        {"a main menu item below the bar", "", 9, 60, "Down Down"},
        {"a main menu item above the bar", "", 5, 60, "Up Up"},
        {"the main menu's bar", "", 7, 50, "Enter"},
        {"the backdrop below the menu", "", 20, 60, ""},
        {"a row of the first-line list", "Enter Enter Down Enter", 6, 50, "Down Down Down"},
        {"the list's bar", "Enter Enter Down Enter", 3, 40, "Enter"},
        {"the bar's Esc", "Enter Enter Down Enter", 25, 3, "Esc"},
        {"left of the bar's first item", "Enter Enter Down Enter", 25, 1, "Esc"},
        {"the label of the bar's up arrow", "Enter Enter Down Enter", 25, 37, "Up"},
        {"the bar's last item", "Enter Enter Down Enter", 25, 75, "PgDn"},
        {"the poem page's bar", "Enter Enter Enter \"12\" Enter", 24, 3, "Esc"},
        {"the poem itself", "Enter Enter Enter \"12\" Enter", 10, 40, ""},
    };
    for (const Case& k : cases) {
        testing::ReaderRun run(k.reach, 1.0);
        const Page& page = run.console.page(run.console.shownPage());
        EXPECT_EQ(tapKeys(page, k.row, k.column), scriptKeys(k.keys)) << k.name;
    }
}

// The keys of a tap on a list row, replayed, highlight that row.
TEST(Touch, ARowTappedIsTheRowHighlighted) {
    const char* reach = "Enter Enter Down Enter";
    testing::ReaderRun before(reach, 1.0);
    std::string script = reach;
    for (const Text& key : tapKeys(before.console.page(before.console.shownPage()), 9, 50))
        script += key == keys::down ? " Down" : " Up";
    testing::ReaderRun after(script, 1.0);
    const Page& page = after.console.page(after.console.shownPage());
    EXPECT_EQ(highlightRow(page, 9, 50), 9);
}

}  // namespace
}  // namespace divan
