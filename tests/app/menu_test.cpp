#include <gtest/gtest.h>

#include <set>

#include "app/MenuEngine.h"
#include "app/MenuTree.h"
#include "resources/Resources.h"
#include "screen/HelpBars.h"
#include "screen/Painters.h"
#include "tests/support/Fixture.h"

namespace divan {
namespace {

using testing::cellAt;
using testing::codesAt;
using testing::Outcome;
using testing::ReaderRun;
using testing::Session;

struct Colours {
    int fg, bg;
};
const Colours kLevelColours[] = {{14, 2}, {11, 1}, {10, 2}};

// Which item row (0-based) of a menu shows the highlight, -1 if none or more.
int highlighted(const Console& c, int page, int top, int left, int items) {
    int found = -1;
    for (int i = 0; i < items; ++i) {
        bool all = true;
        for (int column = left; column < left + kMenuWidth; ++column) {
            Cell cell = cellAt(c, page, top + 3 + i, column);
            all = all && cell.fg == 15 && cell.bg == 7;
        }
        if (all) {
            if (found != -1) return -1;
            found = i;
        }
    }
    return found;
}

struct MenuAt {
    MenuId menu;
    int page, top, bottom, left, right;
    int selection;
};

// The box, its texts, its right shadow and its bottom shadow, cell by cell.
void expectMenu(const Console& c, const MenuAt& m) {
    const MenuSpec& spec = menuSpec(m.menu);
    const auto& items = letterTexts(spec.itemTexts);
    const Colours colours = kLevelColours[spec.level];
    const int n = int(spec.items.size());
    ASSERT_EQ(m.bottom - m.top + 1, n + 4);
    ASSERT_EQ(m.right - m.left + 1, kMenuWidth);
    const Text title = menuTitle(spec);
    for (int row = m.top; row <= m.bottom; ++row) {
        Text expected(kMenuWidth, ' ');
        Colours want = colours;
        if (row == m.top + 1) {
            expected = title;
            want.fg = 15;
        } else if (row == m.top + 2) {
            expected = Text(kMenuWidth, char(205));
        } else if (row > m.top + 2 && row < m.bottom) {
            int i = row - m.top - 3;
            expected = menuItemLine(items[i]);
            if (i == m.selection) want = {15, 7};
        }
        EXPECT_EQ(codesAt(c, m.page, row, m.left, m.right), expected) << "row " << row;
        for (int column = m.left; column <= m.right; ++column) {
            Cell cell = cellAt(c, m.page, row, column);
            ASSERT_EQ(cell.fg, want.fg) << "row " << row << ", column " << column;
            ASSERT_EQ(cell.bg, want.bg) << "row " << row << ", column " << column;
        }
    }
    for (int row = m.top + 1; row <= m.bottom + 1; ++row) {
        Cell first = cellAt(c, m.page, row, m.right + 1);
        Cell second = cellAt(c, m.page, row, m.right + 2);
        int fg = first.code == kFullBlock ? 0 : 8;
        EXPECT_EQ(first.fg, fg) << "right shadow, row " << row;
        EXPECT_EQ(second.fg, fg) << "right shadow, row " << row;
        EXPECT_EQ(first.bg, 0) << "right shadow, row " << row;
        EXPECT_EQ(second.bg, 0) << "right shadow, row " << row;
    }
    for (int column = m.left + 2; column <= m.right; ++column) {
        Cell cell = cellAt(c, m.page, m.bottom + 1, column);
        EXPECT_EQ(cell.code, kFullBlock) << "bottom shadow, column " << column;
        EXPECT_EQ(cell.fg, 0) << "bottom shadow, column " << column;
        EXPECT_EQ(cell.bg, colours.bg) << "bottom shadow, column " << column;
    }
}

bool insideMenu(const MenuAt& m, int row, int column) {
    bool box = row >= m.top && row <= m.bottom && column >= m.left && column <= m.right;
    bool right = row > m.top && row <= m.bottom + 1 && column > m.right && column <= m.right + 2;
    bool below = row == m.bottom + 1 && column >= m.left + 2 && column <= m.right;
    return box || right || below;
}

TEST(MenuTree, EveryMenuHasItsTitleAndItems) {
    ASSERT_EQ(menuSpecs().size(), 14u);
    for (const MenuSpec& menu : menuSpecs()) {
        SCOPED_TRACE(std::string(textKeyName(menu.nameText)));
        EXPECT_EQ(menuTitle(menu).size(), std::size_t(kMenuWidth));
        const auto& items = letterTexts(menu.itemTexts);
        EXPECT_EQ(items.size(), menu.items.size());
        for (LetterText item : items) EXPECT_LE(item.size(), 31u);
        EXPECT_GE(menu.items.size(), 2u);
        EXPECT_LE(menu.items.size(), 10u);
    }
}

TEST(MenuEngine, ItemLinesEndInTheBoxsThirtyFirstColumn) {
    struct Case {
        std::size_t length;
        std::size_t start;  // 0-based column of the text in the box
    };
    for (Case k : {Case{31, 0}, {7, 24}, {1, 30}}) {
        Text line = menuItemLine(Text(k.length, 'x'));
        EXPECT_EQ(line.size(), std::size_t(kMenuWidth)) << k.length;
        EXPECT_EQ(line.find('x'), k.start) << k.length;
        EXPECT_EQ(line.back(), ' ') << k.length;
    }
}

// The menus of the three levels at their places, each drawn over an exact
// copy of its parent: every cell outside the menu shows what the parent did.
TEST(MenuEngine, GeometryAtEachLevel) {
    struct Case {
        const char* script;
        MenuAt at;
    };
    const Case cases[] = {
        {"", {MenuId::main, 0, 4, 14, 45, 76, 0}},
        {"Enter", {MenuId::ghazal, 1, 7, 14, 37, 68, 0}},
        {"Enter Down Enter", {MenuId::ghazalMeter, 2, 10, 17, 29, 60, 0}},
        {"Up Enter", {MenuId::font, 1, 7, 20, 37, 68, 0}},
        {"Down Down Down Enter Enter", {MenuId::formFourReading, 2, 10, 15, 29, 60, 0}},
        {"Up Up Enter Down Down", {MenuId::information, 1, 7, 13, 37, 68, 2}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.script);
        ReaderRun run(k.script);
        ASSERT_EQ(run.outcome, Outcome::scriptEnded);
        ASSERT_EQ(run.console.shownPage(), k.at.page);
        expectMenu(run.console, k.at);
        EXPECT_EQ(highlighted(run.console, k.at.page, k.at.top, k.at.left,
                              int(menuSpec(k.at.menu).items.size())),
                  k.at.selection);
        if (k.at.page == 0) continue;
        for (int row = 1; row <= kRows; ++row) {
            for (int column = 1; column <= kColumns; ++column) {
                if (insideMenu(k.at, row, column)) continue;
                if (k.at.menu == MenuId::font && row == kRows) continue;  // its typesetting bar
                ASSERT_EQ(cellAt(run.console, k.at.page, row, column),
                          cellAt(run.console, k.at.page - 1, row, column))
                    << "row " << row << ", column " << column;
            }
        }
    }
}

// A shadow cell over a full block turns black with its neighbour; over
// anything else it shows the character in dark grey on black.
TEST(MenuEngine, ShadowRule) {
    struct Case {
        int row;
        Text under;  // the codes at columns 77 and 78 before the menu
        int fg;
    };
    const Case cases[] = {
        {5, {char(219), 'A'}, 0}, {6, {'B', char(219)}, 8},
        {7, {'o', 'o'}, 8},       {8, {char(219), char(219)}, 0},
        {9, {char(220), ' '}, 8}, {10, {char(219), ' '}, 0},  // the bottom shadow row
    };
    Session session("Enter");
    Console& c = session.console;
    c.setColours(1, 5);
    c.clearPage();
    for (const Case& k : cases) {
        c.moveCursor(k.row, 77);
        c.writeText(k.under);
    }
    c.moveCursor(11, 77);
    c.writeText("oo");
    session.state().menu.menuLevel = 0;
    const MenuInput menu{.menuTitle = Text(kMenuWidth, '-'), .items = {"one", "two"}};
    ASSERT_EQ(session.run([&](System& sys) { runMenu(sys, menu); }), Outcome::returned);
    for (const Case& k : cases) {
        for (int i = 0; i < 2; ++i) {
            Cell cell = cellAt(c, 0, k.row, 77 + i);
            EXPECT_EQ(cell.code, std::uint8_t(k.under[i])) << "row " << k.row << " cell " << i;
            EXPECT_EQ(cell.fg, k.fg) << "row " << k.row << " cell " << i;
            EXPECT_EQ(cell.bg, 0) << "row " << k.row << " cell " << i;
        }
    }
    EXPECT_EQ(cellAt(c, 0, 11, 77).code, 'o');  // below the shadow: untouched
}

// The menu returns the key that left it and the item highlighted then; a
// key of menuKeys leaves it as Enter does.
TEST(MenuEngine, ReturnsTheKeyAndTheItem) {
    struct Case {
        const char* script;
        Text key;
        int item;
    };
    const Case cases[] = {
        {"Enter", keys::enter, 0},
        {"Down Down Esc", keys::esc, 2},
        {"Up F2", keys::function(2), 2},
        {"F3 Down Enter", keys::enter, 1},
    };
    for (const Case& k : cases) {
        Session session(k.script);
        const SharedState& s = session.state();
        const MenuInput menu{.menuTitle = Text(kMenuWidth, '-'),
                             .items = {"one", "two", "three"},
                             .menuKeys = {keys::function(2)}};
        MenuChoice got;
        ASSERT_EQ(session.run([&](System& sys) { got = runMenu(sys, menu); }), Outcome::returned)
            << k.script;
        EXPECT_EQ(got.key, k.key) << k.script;
        EXPECT_EQ(got.item, k.item) << k.script;
        EXPECT_EQ(got.escaped(), k.key == keys::esc) << k.script;
        EXPECT_EQ(s.menu.menuSelection[0], k.item) << k.script;
    }
}

// Up on the first item reaches the last, Down on the last the first; other
// keys do nothing.
TEST(MenuEngine, WrapAround) {
    struct Case {
        const char* script;
        int selection;
    };
    const Case cases[] = {
        {"", 0},
        {"Up", 6},
        {"Up Up", 5},
        {"Down", 1},
        {"Down Down Down Down Down Down", 6},
        {"Down Down Down Down Down Down Down", 0},
        {"Up Down", 0},
        {"Left Right PgDn \"x\" F5 Space idle:3", 0},
    };
    for (const Case& k : cases) {
        ReaderRun run(k.script);
        EXPECT_EQ(run.console.shownPage(), 0) << k.script;
        EXPECT_EQ(highlighted(run.console, 0, 4, 45, 7), k.selection) << k.script;
        // Every other item keeps the level's colours.
        for (int i = 0; i < 7; ++i) {
            if (i == k.selection) continue;
            Cell cell = cellAt(run.console, 0, 7 + i, 60);
            EXPECT_EQ(cell.fg, 14) << k.script << " item " << i + 1;
            EXPECT_EQ(cell.bg, 2) << k.script << " item " << i + 1;
        }
    }
}

// A menu shows its highlight where the user left it while they stay below
// it; coming down from its parent again starts it on its first item.
TEST(MenuTree, SelectionKeptAndReset) {
    struct Case {
        const char* name;
        const char* script;
        int page, top, left, items, selection;
    };
    const Case cases[] = {
        {"Esc on the reading menu keeps the ghazal menu on item 1", "Enter Enter Esc", 1, 7, 37, 4,
         0},
        {"then item 2 opens the meter menu on its first item", "Enter Enter Esc Down Enter", 2, 10,
         29, 4, 0},
        {"a sub-menu's Esc keeps the ghazal menu on item 2", "Enter Down Enter Down Down Esc", 1, 7,
         37, 4, 1},
        {"reopened from the main menu it starts on item 1",
         "Enter Down Enter Down Down Esc Esc Enter", 1, 7, 37, 4, 0},
        {"and so does the meter menu below it",
         "Enter Down Enter Down Down Esc Esc Enter Down Enter", 2, 10, 29, 4, 0},
        {"the main menu keeps its item after the exit screen", "Down Down Esc Esc", 0, 4, 45, 7, 2},
        {"the main menu keeps its item after a sub-menu", "Down Down Down Enter Esc", 0, 4, 45, 7,
         3},
    };
    for (const Case& k : cases) {
        ReaderRun run(k.script);
        ASSERT_EQ(run.outcome, Outcome::scriptEnded) << k.name;
        EXPECT_EQ(run.console.shownPage(), k.page) << k.name;
        EXPECT_EQ(highlighted(run.console, k.page, k.top, k.left, k.items), k.selection) << k.name;
    }
}

// Every poll of a menu finds the page above it an exact copy, and the
// cursor hidden.
TEST(MenuEngine, PageAboveCopiesEveryMove) {
    ReaderRun run(
        "Down Up Up Enter Down Down Up Esc Enter Down Down Down Enter Down Enter Up Down Esc");
    ASSERT_EQ(run.outcome, Outcome::scriptEnded);
    ASSERT_GT(run.frontEnd.polls.size(), 15u);
    for (std::size_t i = 0; i < run.frontEnd.polls.size(); ++i) {
        EXPECT_TRUE(run.frontEnd.polls[i].copyAbove) << "poll " << i;
        EXPECT_FALSE(run.frontEnd.polls[i].cursorVisible) << "poll " << i;
    }
}

TEST(MenuTree, FontChooser) {
    struct Case {
        const char* name;
        const char* script;
        int page;
        int selection;  // in the font menu, or -1 when the main menu is shown
        const char* letter;
        const char* digit;
    };
    const Case cases[] = {
        {"opening loads nothing", "Up Enter", 1, 0, "BAH1", "NUM0"},
        {"Up from item 1 loads set 10", "Up Enter Up", 1, 9, "BAH10", "NUM9"},
        {"Down from item 10 loads set 1", "Up Enter Up Down", 1, 0, "BAH1", "NUM0"},
        {"Esc keeps the set", "Up Enter Up Esc", 0, -1, "BAH10", "NUM9"},
        {"reopening highlights it", "Up Enter Up Esc Enter", 1, 9, "BAH10", "NUM9"},
        {"item 4 and Esc", "Up Enter Down Down Down Esc Enter", 1, 3, "BAH4", "NUM3"},
        {"Enter keeps the set as well", "Up Enter Down Enter Enter", 1, 1, "BAH2", "NUM1"},
        {"other menus leave the choice", "Up Enter Down Esc Up Enter Esc Down Enter", 1, 1, "BAH2",
         "NUM1"},
    };
    for (const Case& k : cases) {
        ReaderRun run(k.script);
        ASSERT_EQ(run.outcome, Outcome::scriptEnded) << k.name;
        EXPECT_EQ(run.console.shownPage(), k.page) << k.name;
        if (k.selection >= 0) {
            EXPECT_EQ(highlighted(run.console, 1, 7, 37, 10), k.selection) << k.name;
        }
        EXPECT_EQ(run.console.letterFontName(), k.letter) << k.name;
        EXPECT_EQ(run.console.digitFontName(), k.digit) << k.name;
    }
}

// The font menu's bar shows the typesetting; Left and Right switch it, and
// the poem page sets its lines that way.
TEST(MenuTree, FontChooserSwitchesTheTypesetting) {
    // Columns 17-40 name the typeface (see below).
    auto barOf = [](const Console& c) {
        return codesAt(c, c.shownPage(), 25, 1, 16) + codesAt(c, c.shownPage(), 25, 41, 80);
    };
    auto drawn = [](Bar bar) {
        Console c;
        drawHelpBar(c, bar);
        return codesAt(c, c.shownPage(), 25, 1, 16) + codesAt(c, c.shownPage(), 25, 41, 80);
    };
    const Text book = drawn(Bar::fontBook), classic = drawn(Bar::fontClassic);
    struct Case {
        const char* script;
        const Text& bar;
    };
    for (const Case& k : {Case{"Up Enter", classic},
                          {"Up Enter Left", book},
                          {"Up Enter Left Right", classic},
                          {"Up Enter Right Down", book},
                          {"Up Enter Left Esc Enter", book}}) {
        ReaderRun run(k.script);
        EXPECT_EQ(barOf(run.console), k.bar) << k.script;
    }
    const std::string ghazal12 = R"( Down Enter Enter Enter "12" Enter)";
    ReaderRun kept("Up Enter Esc" + ghazal12, 5);
    ReaderRun switched("Up Enter Left Esc" + ghazal12, 5);
    ReaderRun again("Up Enter Left Esc" + ghazal12, 6);
    EXPECT_NE(kept.shown(), switched.shown());
    EXPECT_EQ(switched.shown(), again.shown()) << "book sets a poem the same way on every visit";
}

// F5 steps through the typefaces the window and the page set Persian text
// in, F6 switches between type and the glyph cells; the bar names the
// choice, and the console carries it to the front ends.
TEST(MenuTree, FontChooserChoosesTheTypeface) {
    const LetterTexts names = letterTexts(texts::fontMenuBar::typefaces);
    struct Case {
        const char* script;
        int typeface;
    };
    for (const Case& k : {Case{"Up Enter", 1},
                          {"Up Enter F5", 2},
                          {"Up Enter F5 F5", 3},
                          {"Up Enter F5 F5 F5", 1},
                          {"Up Enter F6", Console::kGlyphCells},
                          {"Up Enter F5 F6 F6", 1},
                          {"Up Enter F6 Down Esc Enter", 0}}) {
        SCOPED_TRACE(k.script);
        ReaderRun run(k.script);
        EXPECT_EQ(run.console.typeface(), k.typeface);
        const Text bar = codesAt(run.console, run.console.shownPage(), 25, 17, 40);
        const Text& name = names.at(std::size_t(k.typeface == 0 ? 4 : k.typeface));
        EXPECT_NE(bar.find(name + " " + names.at(0)), Text::npos);
        EXPECT_EQ(bar.substr(0, 10), "<F6> <F5> ");
    }
}

TEST(MenuTree, FontPreviewShowsTheNewShapes) {
    ReaderRun before("Up Enter");
    ReaderRun after("Up Enter Up");
    auto letters = [](const Console& c) {
        const auto& g = c.glyphs();
        return std::vector<std::uint8_t>(g.begin() + 128 * kGlyphBytes, g.end());
    };
    EXPECT_NE(letters(before.console), letters(after.console));
}

TEST(RandomGhazal, Screen) {
    ReaderRun run("Enter Down Down Enter");
    ASSERT_EQ(run.outcome, Outcome::scriptEnded);
    const Console& c = run.console;
    ASSERT_EQ(c.shownPage(), 2);
    EXPECT_EQ(cellAt(c, 2, 1, 1), (Cell{220, 2, 0}));
    EXPECT_EQ(codesAt(c, 2, 5, 34, 45), letterText("randomGhazal.heading"));
    EXPECT_EQ(cellAt(c, 2, 5, 34).fg, 15);
    EXPECT_EQ(cellAt(c, 2, 10, 4), (Cell{220, 8, 4}));
    EXPECT_EQ(cellAt(c, 2, 15, 5), (Cell{223, 8, 0}));
    Text prompt = codesAt(c, 2, 12, 21, 58);
    EXPECT_EQ(prompt, "." + letterText("randomGhazal.promptBefore") + " <Enter> " +
                          letterText("randomGhazal.promptAfter"));
    for (int column = 21; column <= 58; ++column) {
        EXPECT_EQ(cellAt(c, 2, 12, column).fg, 14) << column;
        EXPECT_EQ(cellAt(c, 2, 12, column).bg, 6) << column;
    }
    EXPECT_FALSE(c.cursor().visible);
}

TEST(RandomGhazal, EscShowsTheGhazalMenuAgain) {
    ReaderRun run("Enter Down Down Enter Left Esc");
    EXPECT_EQ(run.console.shownPage(), 1);
    EXPECT_EQ(highlighted(run.console, 1, 7, 37, 4), 2);
}

// Enter draws a ghazal from 1 to 495; different seeds draw different ones.
TEST(RandomGhazal, DrawsAGhazal) {
    std::set<int> drawn;
    for (int seed = 1; seed <= 40; ++seed) {
        Session session("Enter");
        session.console.seedRandom(seed * 1000.0);
        session.state().list.currentType = 1;
        session.run(randomGhazal);
        const int n = session.state().list.poemIndex;
        EXPECT_GE(n, 1) << "seed " << seed;
        EXPECT_LE(n, 495) << "seed " << seed;
        EXPECT_EQ(session.state().list.fromHitList, 0);
        drawn.insert(n);
    }
    EXPECT_GT(drawn.size(), 20u);
}

// The digit groups of the poem page's header (the only text in 14 on 1):
// the couplet count, then the poem's number.
std::vector<int> headerNumbers(const Console& c, int page) {
    std::vector<int> numbers;
    bool inNumber = false;
    for (int row = 1; row <= kRows; ++row)
        for (int column = 1; column <= kColumns; ++column) {
            Cell cell = cellAt(c, page, row, column);
            bool digit = cell.fg == 14 && cell.bg == 1 && cell.code >= '0' && cell.code <= '9';
            if (digit && !inNumber) numbers.push_back(0);
            if (digit) numbers.back() = numbers.back() * 10 + (cell.code - '0');
            inNumber = digit;
        }
    return numbers;
}

// Through the whole reader: the start-up seeds the sequence (here with
// --seed), so different seeds open different ghazals; leaving the poem page
// shows the random screen again.
TEST(RandomGhazal, SeedsOpenDifferentGhazals) {
    std::set<int> opened;
    for (double seed : {1.0, 2.0, 3.0, 40000.0, 86399.0}) {
        ReaderRun run("Enter Down Down Enter Enter", seed);
        ASSERT_EQ(run.outcome, Outcome::scriptEnded);
        std::vector<int> numbers = headerNumbers(run.console, run.console.shownPage());
        ASSERT_EQ(numbers.size(), 2u) << "seed " << seed;
        EXPECT_GE(numbers[1], 1) << "seed " << seed;
        EXPECT_LE(numbers[1], 495) << "seed " << seed;
        opened.insert(numbers[1]);

        ReaderRun again("Enter Down Down Enter Enter Esc", seed);
        EXPECT_EQ(again.console.shownPage(), 2) << "seed " << seed;
        EXPECT_EQ(codesAt(again.console, 2, 5, 34, 45), letterText("randomGhazal.heading"));
    }
    EXPECT_GT(opened.size(), 1u);
}

}  // namespace
}  // namespace divan
