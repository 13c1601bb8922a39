#include <gtest/gtest.h>

#include "console/Rounding.h"
#include "console/Words.h"
#include "reading/Reading.h"
#include "tests/support/Fixture.h"

namespace divan {
namespace {

using testing::Session;

using testing::repeat;

void openList(Session& s, int form, int top, int row) {
    SharedState& st = s.state();
    st.list.currentType = form;
    st.menu.menuLevel = 3;
    st.list.listTop = top;
    st.list.listRow = row;
    st.list.poemIndex = top + row - 1;
    st.list.fromHitList = 0;
    s.console.selectPage(3);
}

TEST(PoemPageSteps, KeepTheListInStep) {
    struct Case {
        const char* name;
        int form;
        int top, row;
        std::string keys;
        int wantTop, wantRow, wantIndex;
    };
    const Case cases[] = {
        {"19 Downs from 476/1 end on row 20", 1, 476, 1, repeat("Down", 19), 476, 20, 495},
        {"Down on the last ghazal does nothing", 1, 476, 20, "Down", 476, 20, 495},
        {"Down from 5/3 scrolls the window", 1, 5, 3, "Down", 6, 3, 8},
        {"Up on the first ghazal does nothing", 1, 1, 1, "Up", 1, 1, 1},
        {"Up from 1/5 moves the bar", 1, 1, 5, "Up", 1, 4, 4},
        {"form 4 stops scrolling at 15", 4, 15, 1, "Down", 15, 2, 16},
        {"form 4 scrolls below 15", 4, 14, 1, "Down", 15, 1, 15},
    };
    for (const Case& k : cases) {
        Session s(k.keys + " Esc");
        openList(s, k.form, k.top, k.row);
        ASSERT_EQ(s.run(singlePage), testing::Outcome::returned) << k.name;
        EXPECT_EQ(s.state().list.listTop, k.wantTop) << k.name;
        EXPECT_EQ(s.state().list.listRow, k.wantRow) << k.name;
        EXPECT_EQ(s.state().list.poemIndex, k.wantIndex) << k.name;
    }
}

TEST(PoemPage, RestoresTheScreenBelow) {
    Session s("Down Down Esc");
    openList(s, 1, 1, 1);
    s.console.setColours(15, 4);
    s.console.clearPage();
    s.console.writeText("below");
    Page before = s.console.page(3);
    ASSERT_EQ(s.run(singlePage), testing::Outcome::returned);
    EXPECT_EQ(s.console.shownPage(), 3);
    EXPECT_EQ(s.console.page(3), before);
}

TEST(PoemPage, FromAHitListOnlyEscLeaves) {
    Session s("Down Up Left Esc");
    openList(s, 1, 7, 1);
    s.state().list.fromHitList = 1;
    ASSERT_EQ(s.run(singlePage), testing::Outcome::returned);
    EXPECT_EQ(s.state().list.poemIndex, 7);
}

// The first ghazal of the collection with `lines` lines, or 0.
int ghazalWithLines(Session& s, int lines) {
    for (int n = 1; n <= 495; ++n)
        if (s.files.readPoemIndex(n).lineCount == lines) return n;
    return 0;
}

TEST(PoemPage, GhazalLayout) {
    Session s("");
    int n = ghazalWithLines(s, 14);
    ASSERT_NE(n, 0) << "the collection has a ghazal of 14 lines";
    int width = s.files.readPoemIndex(n).lineWidth;
    openList(s, 1, n, 1);
    s.run(singlePage);
    // Header on row 7: the couplet count 7 first.
    EXPECT_EQ(s.codes(7, 24, 26), " 7 ");
    for (int k = 1; k <= 6; ++k) {
        std::string number = k < 10 ? " " + std::to_string(k) : std::to_string(k);
        EXPECT_EQ(s.codes(8 + k, 78, 79), number) << "couplet " << k;
    }
    EXPECT_EQ(s.codes(15, 2, 79), std::string(78, ' ')) << "row 15 stays empty";
    EXPECT_EQ(s.codes(16, 42 + width / 2, 43 + width / 2), " 7");
    // Both lines of the last couplet start at the centred column.
    int centred = nearest((80.0 - width) / 2 - 1);
    EXPECT_NE(s.console.readCell(16, centred), ' ');
    EXPECT_NE(s.console.readCell(17, centred), ' ');
    EXPECT_EQ(s.console.page(3)[(16 - 1) * 80 + centred - 1].fg, 15);
}

TEST(PoemPage, FirstAndLastNotices) {
    struct Case {
        const char* name;
        int form;
        int index;
        int fromHitList;
        int nameColumn;
    };
    const Case cases[] = {
        {"first ghazal", 1, 1, 0, 35},
        {"last ghazal", 1, 495, 0, 67},
        {"last of form 5", 5, 42, 0, 67},
        {"first of form 2, paged", 2, 1, 0, 41},
        {"last of form 2, paged", 2, 5, 0, 56},
        {"last of form 3, paged", 3, 2, 0, 56},
        {"no notice from a hit list", 1, 1, 1, 0},
        {"no notice from a hit list, paged", 2, 5, 1, 0},
    };
    for (const Case& k : cases) {
        Session s("");
        openList(s, k.form, k.index, 1);
        s.state().list.fromHitList = k.fromHitList;
        s.run(k.form == 2 || k.form == 3 ? pagedPage : singlePage);
        const Text& formName = s.tables.poemTypes[k.form].typeName;
        int noticeCells = 0;
        for (int col = 1; col <= kColumns; ++col)
            noticeCells += s.console.page(3)[23 * kColumns + col - 1].fg == 28;
        if (k.nameColumn == 0) {
            EXPECT_EQ(noticeCells, 0) << k.name;
            continue;
        }
        EXPECT_EQ(s.codes(24, k.nameColumn, k.nameColumn + 4), formName) << k.name;
        EXPECT_EQ(noticeCells, k.index == 1 ? 14 : 15) << k.name;
    }
}

TEST(PagedPage, ScreenPagesOfThirtyLines) {
    Session probe("");
    for (int poem = 1; poem <= 5; ++poem) {
        int lines = probe.files.readPoemIndex(495 + poem).lineCount;
        int pages = (lines + 29) / 30;
        Session s(repeat("Left", pages + 1));  // one more Left than there are pages
        openList(s, 2, poem, 1);
        s.run(pagedPage);
        EXPECT_EQ(s.state().list.poemIndex, poem);
        // On the last page, couplets past the end are blanked.
        int shown = lines - (pages - 1) * 30;
        int firstEmptyRow = (shown / 2) + 8;
        for (int row = firstEmptyRow; row <= 22; ++row)
            EXPECT_EQ(s.codes(row, 2, 79), std::string(78, ' '))
                << "poem " << poem << " row " << row;
        // The last page starts with the couplet after the 15 of each page before.
        std::string first = std::to_string(15 * (pages - 1) + 1);
        EXPECT_EQ(s.codes(8, 77, 78), std::string(2 - first.size(), ' ') + first)
            << "poem " << poem;
        // The counter names the last page.
        std::string counter = s.codes(5, 30, 50);
        EXPECT_NE(counter.find(" " + std::to_string(pages) + " "), std::string::npos) << counter;
    }
}

TEST(PagedPage, FromAHitListTurnsPagesButStays) {
    Session s("Down Up Esc");
    openList(s, 2, 2, 1);
    s.state().list.fromHitList = 1;
    ASSERT_EQ(s.run(pagedPage), testing::Outcome::returned);
    EXPECT_EQ(s.state().list.poemIndex, 2);
}

TEST(FirstLineList, KeysMoveWindowAndBar) {
    struct Case {
        const char* name;
        int form;
        int top, row;
        std::string keys;
        int wantTop, wantRow;
    };
    const Case cases[] = {
        {"19 Downs reach row 20", 1, 1, 1, repeat("Down", 19), 1, 20},
        {"the 20th Down scrolls", 1, 1, 1, repeat("Down", 20), 2, 20},
        {"Down on the last ghazal", 1, 476, 20, "Down", 476, 20},
        {"PgDn stops at 456", 1, 456, 3, "PgDn", 456, 3},
        {"PgDn below 456", 1, 455, 3, "PgDn", 475, 3},
        {"PgUp from 21", 1, 21, 4, "PgUp", 1, 4},
        {"PgUp from 20", 1, 20, 4, "PgUp", 20, 4},
        {"form 5 PgDn from 1", 5, 1, 1, "PgDn", 21, 1},
        {"form 5 PgDn from 3", 5, 3, 1, "PgDn", 3, 1},
        {"form 4 never pages", 4, 1, 1, "PgDn", 1, 1},
        {"Up at the top", 1, 1, 1, "Up", 1, 1},
        // Home, End and typed numbers (the last ghazal is 495).
        {"End shows the last window", 1, 1, 1, "End", 476, 20},
        {"Home from the end", 1, 476, 20, "Home", 1, 1},
        {"End within the last window", 1, 476, 3, "End", 476, 20},
        {"a number starts a window", 1, 1, 1, "\"323\"", 323, 1},
        {"a number in the window moves the bar", 1, 1, 1, "\"17\"", 1, 17},
        {"near the end the window ends with the form", 1, 1, 1, "\"490\"", 476, 15},
        {"a digit beyond the form starts anew", 1, 1, 1, "\"4956\"", 6, 1},
        {"a move between digits starts anew", 1, 1, 1, "\"3\" Down \"9\"", 1, 9},
        {"Persian digits", 1, 1, 1, "\"۴۰۰\"", 400, 1},
        {"form 4: End", 4, 1, 1, "End", 15, 20},
    };
    for (const Case& k : cases) {
        Session s(k.keys);
        openList(s, k.form, k.top, k.row);
        s.run(firstLineList);
        EXPECT_EQ(s.state().list.listTop, k.wantTop) << k.name;
        EXPECT_EQ(s.state().list.listRow, k.wantRow) << k.name;
        EXPECT_EQ(s.state().list.poemIndex, k.wantTop + k.wantRow - 1) << k.name;
        // The bar's row shows the highlighted poem's number in 15 on 7.
        int barRow = k.wantRow + 2;
        const Cell& cell = s.console.page(3)[(barRow - 1) * 80 + 31 - 1];
        EXPECT_EQ(cell.bg, 7) << k.name;
    }
}

TEST(FirstLineList, BackFromThePoemPageWhereReadingStopped) {
    Session s("Enter Down Down Down Esc");
    openList(s, 1, 18, 20);
    ListExit left = ListExit::esc;
    ASSERT_EQ(s.run([&](System& sys) { left = firstLineList(sys); }), testing::Outcome::returned);
    EXPECT_EQ(left, ListExit::opened);
    s.run(firstLineList);  // drawn again by the menu tree
    EXPECT_EQ(s.state().list.listTop, 21);
    EXPECT_EQ(s.state().list.listRow, 20);
    EXPECT_EQ(s.codes(22, 68, 71), " 40 ");
    EXPECT_EQ(s.codes(3, 68, 71), " 21 ");
}

TEST(SmallTypePicker, MovesWithinTheForm) {
    Session s("Down Down");
    s.state().list.currentType = 3;
    s.state().list.poemIndex = 1;
    s.run(smallTypePicker);
    EXPECT_EQ(s.state().list.poemIndex, 2) << "Down on the second poem does nothing";
    EXPECT_EQ(s.console.readCell(12, 55), '2');
    EXPECT_EQ(s.console.page(3)[11 * 80 + 19].bg, 7);
    // Home, End and a digit within the form; one beyond it moves nothing.
    for (auto [keys, want] :
         {std::pair{"End", 5}, {"End Home", 1}, {"\"4\"", 4}, {"\"4\" \"7\"", 4}}) {
        Session k(keys);
        k.state().list.currentType = 2;
        k.state().list.poemIndex = 2;
        k.run(smallTypePicker);
        EXPECT_EQ(k.state().list.poemIndex, want) << keys;
        EXPECT_EQ(k.console.page(3)[std::size_t((9 + want) * 80 + 19)].bg, 7) << keys;
    }
}

struct NumberCase {
    const char* name;
    int form;
    std::string keys;
    bool accepted;
    int poemIndex;
    std::size_t tones;
};

TEST(AskPoemNumber, AcceptsTheRangeOnly) {
    const NumberCase cases[] = {
        {"495 accepted", 1, "\"495\" Enter", true, 495, 0},
        {"leading zeros", 1, "\"007\" Enter", true, 7, 0},
        {"496 refused", 1, "\"496\" Enter Esc", false, 0, 22},
        {"Enter at once refused", 1, "Enter Esc", false, 0, 22},
        {"form 3: 2 accepted", 3, "\"2\" Enter", true, 2, 0},
        {"form 3: 3 refused", 3, "\"3\" Enter Esc", false, 0, 22},
        {"an arrow keeps the digits", 1, "\"4\" Up \"9\" Enter", true, 49, 22},
        {"a letter keeps the digits", 1, "\"1\" \"a\" \"2\" Enter", true, 12, 22},
        // The digits of a Persian layout, and the Arabic-Indic ones.
        {"persian digits", 1, "\"۱۲\" Enter", true, 12, 0},
        {"arabic-indic digits", 1, "\"٤٩٥\" Enter", true, 495, 0},
        {"a persian letter is refused", 1, "\"۱س۲\" Enter", true, 12, 22},
    };
    for (const NumberCase& k : cases) {
        Session s(k.keys);
        s.state().list.currentType = k.form;
        s.state().menu.menuLevel = 3;
        s.console.selectPage(3);
        bool accepted = !k.accepted;
        ASSERT_EQ(s.run([&](System& sys) { accepted = askPoemNumber(sys); }),
                  testing::Outcome::returned)
            << k.name;
        EXPECT_EQ(accepted, k.accepted) << k.name;
        if (k.accepted) {
            EXPECT_EQ(s.state().list.poemIndex, k.poemIndex) << k.name;
        }
        EXPECT_EQ(s.console.tones().size(), k.tones) << k.name;
    }
}

TEST(AskPoemNumber, ErrorToneFallsAndEscRestores) {
    Session s("\"9\" Up Esc");
    s.state().list.currentType = 1;
    s.state().menu.menuLevel = 3;
    s.console.selectPage(3);
    s.console.setColours(15, 4);
    s.console.clearPage();
    Page before = s.console.page(3);
    ASSERT_EQ(s.run(askPoemNumber), testing::Outcome::returned);
    const auto& tones = s.console.tones();
    ASSERT_EQ(tones.size(), 22u);
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(tones[2 * i], (ToneEvent{4000.0 - 200 * i, 0.1}));
        EXPECT_EQ(tones[2 * i + 1], (ToneEvent{25000, 3}));
    }
    EXPECT_EQ(s.console.page(3), before);
}

TEST(AskPoemNumber, AFullFieldRefusesDigits) {
    Session s(repeat("\"1\"", 36));
    s.state().list.currentType = 1;
    s.state().menu.menuLevel = 3;
    s.run(askPoemNumber);
    EXPECT_EQ(s.console.tones().size(), 22u) << "only the 36th digit is refused";
    EXPECT_EQ(s.console.readCell(20, 73), ' ') << "nothing beyond the field";
}

}  // namespace
}  // namespace divan

namespace divan {
namespace {

TEST(JustifyLine, EveryLineOfTheCollection) {
    testing::Session s("");
    int checked = 0;
    for (int poem = 1; poem <= kPoemCount; ++poem) {
        PoemIndexRecord r = s.files.readPoemIndex(poem);
        int width = r.lineWidth;
        s.state().list.lineWidth = width;
        for (int q = 0; q < r.lineCount; ++q) {
            Text line = s.files.readLineRecord(r.firstRecord + q);
            Text out = justifyLine(s.system, line);
            Text original = line.substr(line.find_first_not_of(' '));
            ASSERT_EQ(int(out.size()), width + 1) << "poem " << poem << " line " << q + 1;
            Text bare, bareOriginal;
            for (std::size_t i = 0; i < out.size(); ++i) {
                unsigned char c = out[i];
                if (c == 131) {
                    ASSERT_LT(i + 1, out.size());
                    unsigned char next = out[i + 1];
                    ASSERT_TRUE(next == 131 || s.tables.joinsNext[next] == 1)
                        << "poem " << poem << " line " << q + 1;
                    // Never after a word's end, beside a tail or at the line's end.
                    unsigned char left = i > 0 ? out[i - 1] : ' ';
                    ASSERT_TRUE(left == 131 || isLetterShape(left))
                        << "poem " << poem << " line " << q + 1;
                } else if (c != ' ') {
                    bare += char(c);
                }
            }
            for (char c : original)
                if (c != ' ') bareOriginal += c;
            ASSERT_EQ(bare, bareOriginal) << "poem " << poem << " line " << q + 1;
            ++checked;
        }
    }
    EXPECT_EQ(checked, 2 * (4175 + 162 + 87 + 137 + 84));
}

}  // namespace
}  // namespace divan
