#include <gtest/gtest.h>

#include "app/MenuEngine.h"
#include "app/MenuTree.h"
#include "data/Tables.h"
#include "resources/Resources.h"
#include "tests/support/Fixture.h"

namespace divan {
namespace {

using testing::cellAt;
using testing::codesAt;
using testing::Outcome;
using testing::ReaderRun;

using testing::repeat;

// The number written after the first line on a row of the first-line list.
int listNumber(const Console& c, int row) {
    int n = 0;
    for (int column = 68; column <= 72; ++column) {
        int code = cellAt(c, 3, row, column).code;
        if (code >= '0' && code <= '9') n = n * 10 + code - '0';
    }
    return n;
}

// The row of the list's bar (15 on 7 from column 31), 0 if none.
int barRow(const Console& c) {
    for (int row = 3; row <= 22; ++row)
        if (cellAt(c, 3, row, 31).bg == 7 && cellAt(c, 3, row, 72).bg == 7) return row;
    return 0;
}

bool menuShown(const Console& c, MenuId id) {
    const MenuSpec& menu = menuSpec(id);
    MenuGeometry g = menuGeometry(menu.level, int(menu.items.size()));
    return c.shownPage() == menu.level &&
           codesAt(c, menu.level, g.top + 1, g.left, g.right) == menuTitle(menu);
}

// The number loop of form 4: 3 opens the form's third poem (505 of the
// collection); leaving the poem page shows the dialog again on page 3, and
// Esc there the reading menu.
TEST(MenuTree, NumberLoop) {
    const std::string open = "Down Down Down Enter Enter Enter \"3\" Enter ";
    {
        ReaderRun run(open);
        ASSERT_EQ(run.console.shownPage(), 3);
        const Text& name = builtInTables().poemTypes[4].typeName;
        bool found = false;
        for (int row = 1; row <= 12 && !found; ++row)
            found = codesAt(run.console, 3, row, 1, 80).find(name) != Text::npos &&
                    codesAt(run.console, 3, row, 1, 80).find(" 3 ") != Text::npos;
        EXPECT_TRUE(found) << "the header names poem 3 of form 4";
    }
    {
        ReaderRun run(open + "Esc");
        EXPECT_EQ(run.console.shownPage(), 3);
        EXPECT_EQ(cellAt(run.console, 3, 17, 5).code, 220) << "the number dialog's box";
        EXPECT_EQ(cellAt(run.console, 3, 19, 23).code, '<');
    }
    {
        ReaderRun run(open + "Esc Esc");
        EXPECT_TRUE(menuShown(run.console, MenuId::formFourReading));
    }
}

// The first-line list keeps its place across the poem page; entered again
// from its menu it starts on poem 1.
TEST(MenuTree, FirstLineListLoop) {
    const std::string open = "Enter Enter Down Enter ";
    {
        ReaderRun run(open + repeat("Down", 29) + "Enter Esc");
        ASSERT_EQ(run.console.shownPage(), 3);
        EXPECT_EQ(codesAt(run.console, 3, 9, 6, 21), letterText("firstLineList.ghazalTitle"));
        EXPECT_EQ(codesAt(run.console, 3, 10, 6, 23), letterText("firstLineList.secondLine"));
        EXPECT_EQ(barRow(run.console), 22);
        EXPECT_EQ(listNumber(run.console, 22), 30);
        EXPECT_EQ(listNumber(run.console, 3), 11);
    }
    {
        ReaderRun run(open + repeat("Down", 29) + "Enter Esc Esc");
        EXPECT_TRUE(menuShown(run.console, MenuId::ghazalReading));
    }
    {
        ReaderRun run(open + repeat("Down", 29) + "Enter Esc Esc Enter");
        ASSERT_EQ(run.console.shownPage(), 3);
        EXPECT_EQ(barRow(run.console), 3);
        EXPECT_EQ(listNumber(run.console, 3), 1);
    }
}

TEST(MenuTree, ListHeadings) {
    struct Case {
        const char* script;
        const char* title;
        int column;
    };
    const Case cases[] = {
        {"Enter Enter Down Enter", "firstLineList.ghazalTitle", 6},
        {"Enter Down Enter Down Enter", "firstLineList.ghazalMeterTitle", 3},
        {"Down Down Down Enter Enter Down Enter", "firstLineList.formFourTitle", 8},
        {"Up Up Up Enter Enter Down Enter", "firstLineList.formFiveTitle", 8},
    };
    for (const Case& k : cases) {
        ReaderRun run(k.script);
        ASSERT_EQ(run.console.shownPage(), 3) << k.script;
        const Text& title = letterText(k.title);
        EXPECT_EQ(codesAt(run.console, 3, 9, k.column, k.column + int(title.size()) - 1), title)
            << k.script;
        EXPECT_EQ(barRow(run.console), 3) << k.script;
        EXPECT_TRUE(run.console.numLockCleared()) << k.script;
    }
}

// Screens and loops left with Esc show the menu they came from.
TEST(MenuTree, EscReturnsToTheMenu) {
    struct Case {
        const char* script;
        MenuId menu;
    };
    const Case cases[] = {
        {"Enter Enter Enter Esc", MenuId::ghazalReading},
        {"Enter Enter Down Enter Esc", MenuId::ghazalReading},
        {"Enter Down Enter Enter Esc", MenuId::ghazalMeter},
        {"Enter Down Enter Down Enter Esc", MenuId::ghazalMeter},
        {"Enter Down Down Enter Esc", MenuId::ghazal},
        {"Down Enter Enter Enter Esc", MenuId::formTwoReading},
        {"Down Enter Enter Down Enter Esc", MenuId::formTwoReading},
        {"Down Down Enter Enter Down Enter Esc", MenuId::formThreeReading},
        {"Up Up Up Enter Enter Enter Esc", MenuId::formFiveReading},
    };
    for (const Case& k : cases) {
        ReaderRun run(k.script);
        EXPECT_TRUE(menuShown(run.console, k.menu)) << k.script;
    }
}

}  // namespace
}  // namespace divan
