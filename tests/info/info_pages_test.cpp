// The information pages: leafing with Up and Down, and every text of every
// page at its row and column in its role's colour.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "info/Info.h"
#include "resources/Resources.h"
#include "tests/support/Fixture.h"

namespace divan {
namespace {

using testing::cellAt;
using testing::codesAt;
using testing::Outcome;
using testing::Session;

// The page number in the heading "--*( n ...", row 4 from column 31.
char pageShown(const Console& c) { return char(cellAt(c, 2, 4, 36).code); }

// Keys after which a page is shown.
std::string toPage(int page) {
    std::string keys;
    // Page 1 is up before any key is read, so page n takes n - 1 keys: toPage(3) gives "Down Down
    // " and toPage(1) an empty script.
    for (int p = 1; p < page; ++p) keys += "Down ";
    return keys;
}

TEST(InfoPages, ArrowKeysLeafThroughThePages) {
    struct Case {
        const char* keys;
        char page;
    };
    // Leafing stops at both ends and does not wrap: Up on page 1 stays there, and five Downs end
    // on page 4 just as three do. In "Down Up Up Down" the second Up is lost, so the last Down
    // leads to page 2.
    const Case cases[] = {
        {"", '1'},
        {"Up", '1'},
        {"Left Right PgDn PgUp Enter F5 F6 Home End", '1'},
        {"Down", '2'},
        {"Down Down", '3'},
        {"Down Down Down", '4'},
        {"Down Down Down Down Down", '4'},
        {"Down Down Down Up", '3'},
        {"Down Up", '1'},
        {"Down Up Up Down", '2'},
        {"Down Down Left Right Enter", '3'},
    };
    for (const Case& k : cases) {
        Session s(k.keys);
        // Without Esc the screen keeps asking for keys, so the run must end because the script is
        // used up, not because the screen returned.
        ASSERT_EQ(s.run(showInfoPages), Outcome::scriptEnded) << k.keys;
        EXPECT_EQ(s.console.shownPage(), 2) << k.keys;
        EXPECT_EQ(pageShown(s.console), k.page) << "'" << k.keys << "'";

        // A fresh session repeats the keys and adds Esc, which shows that the screen can be left
        // from whichever page the keys led to.
        Session leaving(std::string(k.keys) + " Esc");
        EXPECT_EQ(leaving.run(showInfoPages), Outcome::returned) << k.keys;
    }
}

TEST(InfoPages, PagesAreDrawnAnewInFull) {
    struct Case {
        const char* first;
        const char* second;
    };
    // Both scripts of a pair end on the same page, the second by a detour. "Down Down Up Down
    // Down" passes pages 2, 3, 2, 3 and 4, so text left over from another page would make the
    // pictures differ.
    const Case cases[] = {
        {"", "Down Up"},
        {"", "Down Down Down Up Up Up"},
        {"Down", "Down Down Up"},
        {"Down Down", "Down Down Down Up"},
        {"Down Down Down", "Down Down Up Down Down"},
    };
    for (const Case& k : cases) {
        Session a(k.first), b(k.second);
        a.run(showInfoPages);
        b.run(showInfoPages);
        EXPECT_TRUE(a.console.page(2) == b.console.page(2)) << k.first << " / " << k.second;
        EXPECT_EQ(a.console.cursor(), b.console.cursor()) << k.first << " / " << k.second;
    }
    // A second opening starts again at page 1.
    Session once("");
    once.run(showInfoPages);
    // The first run uses up all three keys and returns from page 3. The second finds the script
    // empty and stops with its opening picture, drawn on the same console over what page 3 left
    // there.
    Session twice("Down Down Esc");
    twice.run(showInfoPages);
    twice.run(showInfoPages);
    EXPECT_TRUE(once.console.page(2) == twice.console.page(2));
}

// The role settles a row's colour and also which extra checks expectRow makes: separators and
// margin labels have a fixed form, quoted rows a gap between their halves, and footnotes a number
// after each text.
enum class Role { prose, quoted, marginLabel, separator, footnotes };

int colourOf(Role role) {
    switch (role) {
        case Role::prose:
        case Role::marginLabel:
            return 11;
        case Role::quoted:
            return 15;
        case Role::separator:
            return 13;
        case Role::footnotes:
            return 14;
    }
    return -1;
}

// A marker is "(n)" with a single digit, so it covers three cells from `column` on. These cells
// have colour 14 whatever the role of the row.
struct Marker {
    int number, column;
};

// One written row: its text runs from at least `column` and ends at
// column + length - 1.
struct Row {
    // `column` is only a lower bound for the start, but the end is exact: a row with column 3 and
    // length 70 must have its last character in column 72.
    int page, row;
    Role role;
    int column, length;
    std::vector<Marker> markers = {};
    // Entry i belongs to piece i of the row's text, so a footnote row needs as many numbers here
    // as it has pieces.
    std::vector<int> notes = {};  // footnote numbers, left to right
};

using R = Role;

// clang-format off
const Row kRows[] = {
    {1, 5, R::prose, 3, 75, {{1, 21}}},   {1, 6, R::prose, 3, 75},  {1, 7, R::prose, 3, 75},
    {1, 8, R::prose, 3, 75},  {1, 9, R::prose, 3, 75},  {1, 10, R::prose, 3, 75},
    {1, 11, R::prose, 3, 75, {{2, 3}}},
    {1, 13, R::quoted, 3, 75},  {1, 14, R::quoted, 3, 74},
    {1, 16, R::prose, 3, 75},  {1, 17, R::prose, 3, 75},  {1, 18, R::prose, 3, 75},
    {1, 20, R::quoted, 3, 75, {{3, 4}}},  {1, 21, R::quoted, 3, 75},
    {1, 22, R::separator, 2, 78},
    {1, 23, R::footnotes, 3, 74, {}, {1}},  {1, 24, R::footnotes, 3, 74, {}, {3, 2}},

    {2, 5, R::marginLabel, 75, 3},
    {2, 6, R::quoted, 3, 75},  {2, 7, R::quoted, 3, 70, {{1, 4}}},
    {2, 9, R::prose, 3, 75},  {2, 10, R::prose, 3, 75},  {2, 11, R::prose, 3, 75},
    {2, 13, R::quoted, 3, 70, {{2, 4}}},  {2, 14, R::marginLabel, 75, 3},
    {2, 15, R::quoted, 3, 70, {{3, 4}}},
    {2, 17, R::prose, 3, 75},  {2, 18, R::prose, 3, 75},
    {2, 20, R::quoted, 3, 65, {{4, 4}}},  {2, 21, R::marginLabel, 75, 3},
    {2, 22, R::separator, 2, 78},
    {2, 23, R::footnotes, 3, 75, {}, {3, 2, 1}},  {2, 24, R::footnotes, 3, 75, {}, {4}},

    {3, 6, R::quoted, 3, 70, {{1, 4}}},
    {3, 8, R::prose, 3, 75},  {3, 9, R::prose, 3, 75},  {3, 10, R::prose, 3, 75},
    {3, 12, R::quoted, 3, 74, {{2, 4}}},
    {3, 14, R::prose, 3, 75},  {3, 15, R::prose, 3, 75},  {3, 16, R::prose, 3, 75},
    {3, 18, R::quoted, 3, 69, {{3, 4}}},
    {3, 20, R::prose, 3, 74},  {3, 21, R::prose, 3, 74},  {3, 22, R::prose, 3, 74},
    {3, 23, R::separator, 2, 78},
    {3, 24, R::footnotes, 3, 75, {}, {3, 2, 1}},

    {4, 6, R::quoted, 3, 69, {{1, 4}}},
    {4, 8, R::prose, 3, 74},  {4, 9, R::prose, 3, 74},  {4, 10, R::prose, 3, 69},
    {4, 11, R::prose, 3, 74},  {4, 12, R::prose, 3, 74},
    {4, 14, R::quoted, 3, 74, {{2, 3}}},
    {4, 16, R::prose, 3, 74},  {4, 17, R::prose, 3, 74},
    {4, 23, R::separator, 2, 78},
    {4, 24, R::footnotes, 3, 74, {}, {2, 1}},
};
// clang-format on

std::string where(const Row& r) {
    return "page " + std::to_string(r.page) + " row " + std::to_string(r.row);
}

std::vector<Text> piecesOf(const Row& r) {
    return letterTexts("showInfoPages.page" + std::to_string(r.page) + ".row" +
                       std::to_string(r.row));
}

// Checks the row's extent, colours, markers and the order of its pieces.
void expectRow(const Console& c, const Row& r) {
    // The index in `line` is the column less one. Both searches leave out the outermost columns of
    // the screen, so whatever stands there does not count as text. On an empty row they find
    // nothing, which turns into column 0 and fails the checks.
    const Text line = codesAt(c, 2, r.row, 1, kColumns);
    const int first = int(line.find_first_not_of(' ', 1)) + 1;
    const int last = int(line.find_last_not_of(' ', kColumns - 2)) + 1;
    EXPECT_GE(first, r.column) << where(r);
    EXPECT_EQ(last, r.column + r.length - 1) << where(r);
    // The background is checked on every cell, blanks included. The foreground counts only where a
    // character is visible.
    for (int column = 2; column <= 79; ++column) {
        Cell cell = cellAt(c, 2, r.row, column);
        EXPECT_EQ(cell.bg, 1) << where(r) << " column " << column;
        bool inMarker = false;
        for (Marker m : r.markers)
            inMarker = inMarker || (column >= m.column && column < m.column + 3);
        if (cell.code != ' ') {
            EXPECT_EQ(cell.fg, inMarker ? 14 : colourOf(r.role))
                << where(r) << " column " << column;
        }
    }
    for (Marker m : r.markers)
        EXPECT_EQ(line.substr(m.column - 1, 3), "(" + std::to_string(m.number) + ")") << where(r);
    // Separators have no text in the resources, so this branch must leave before piecesOf is
    // asked.
    if (r.role == Role::separator) {
        EXPECT_EQ(line.substr(1, 78), Text(78, '-')) << where(r);
        return;
    }
    // The label is a colon and a text of two characters, which together fill columns 75 to 77.
    if (r.role == Role::marginLabel) {
        EXPECT_EQ(line.substr(74, 3), ":" + piecesOf(r)[0]) << where(r);
        return;
    }
    // The pieces stand in order, left to right.
    std::size_t from = 0;
    const auto& pieces = piecesOf(r);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        // The search begins where the previous piece ended, so a text that also occurs further
        // left cannot match there. A piece that is not found ends the checks of this row only, and
        // the test goes on with the next row.
        std::size_t at = line.find(pieces[i], from);
        ASSERT_NE(at, Text::npos) << where(r) << " piece " << i;
        // For the second half `from` is still the end of the first, so the distance is the gap
        // itself. It must also consist of blanks alone. Quoted rows of one piece never get here.
        if (r.role == Role::quoted && i == 1) {
            // The halves are set apart by 4 to 7 blanks.
            const std::size_t gap = at - from;
            EXPECT_TRUE(gap >= 4 && gap <= 7 && line.substr(from, gap) == Text(gap, ' '))
                << where(r) << " gap " << gap;
        }
        from = at + pieces[i].size();
        if (r.role == Role::footnotes) {
            // Each footnote ends with its number.
            const Text number = "-" + std::to_string(r.notes[i]);
            // The number may follow its text directly or after one blank: both "text-3" and "text
            // -3" pass. Moving `from` past the number makes the next footnote start its search
            // behind it.
            const std::size_t n = line.find_first_not_of(' ', from);
            EXPECT_EQ(line.substr(n, number.size()), number) << where(r) << " footnote " << i;
            EXPECT_LE(n - from, 1u) << where(r) << " footnote " << i;
            from = n + number.size();
        }
    }
}

TEST(InfoPages, EveryTextStandsAtItsRowAndColumn) {
    for (int page = 1; page <= 4; ++page) {
        Session s(toPage(page));
        s.run(showInfoPages);
        const Console& c = s.console;
        ASSERT_EQ(pageShown(c), char('0' + page));
        EXPECT_EQ(codesAt(c, 2, 3, 30, 49), letterText("showInfoPages.title")) << page;
        EXPECT_EQ(cellAt(c, 2, 3, 30).fg, 15) << page;
        // The middle of the heading is left open; only its start with the page number and its
        // closing " )*--" are fixed.
        const Text heading = codesAt(c, 2, 4, 31, 48);
        const Text start = "--*( " + std::to_string(page) + " ";
        EXPECT_EQ(heading.substr(0, start.size()), start) << page;
        EXPECT_EQ(heading.substr(heading.size() - 5), " )*--") << page;
        EXPECT_EQ(cellAt(c, 2, 4, 48).fg, 14) << page;
        for (int row = 2; row <= 24; ++row) {
            const Row* listed = nullptr;
            for (const Row& r : kRows)
                if (r.page == page && r.row == row) listed = &r;
            if (row <= 4) continue;
            // Rows missing from kRows must be blank, so the table has to be complete: on page 4,
            // for example, any text on rows 18 to 22 fails.
            if (listed) {
                expectRow(c, *listed);
            } else {
                EXPECT_EQ(codesAt(c, 2, row, 2, 79), Text(78, ' '))
                    << "page " << page << " row " << row << " should be empty";
            }
        }
    }
}

TEST(InfoPages, KeyHelpBarsShowTheirArrows) {
    struct Case {
        int page;
        std::vector<std::pair<int, int>> glyphs;  // column, code
    };
    // The arrows offered match the moves that work: page 1 has only code 25, page 4 only code 24,
    // and the pages between them have both.
    const Case cases[] = {
        {1, {{66, 25}}},
        {2, {{34, 25}, {67, 24}}},
        {3, {{34, 25}, {67, 24}}},
        {4, {{66, 24}}},
    };
    for (const Case& k : cases) {
        Session s(toPage(k.page));
        s.run(showInfoPages);
        const Console& c = s.console;
        const Text bar = codesAt(c, 2, 25, 1, kColumns);
        EXPECT_EQ(bar.substr(2, 5), "<Esc>") << k.page;
        for (int column = 1; column <= kColumns; ++column) {
            Cell cell = cellAt(c, 2, 25, column);
            ASSERT_TRUE(cell.fg == 15 && cell.bg == 4) << k.page << " column " << column;
        }
        // The whole bar is counted, so an arrow left over from another page fails even if the
        // expected ones are in place.
        int arrows = 0;
        for (unsigned char code : bar) arrows += code == 24 || code == 25;
        EXPECT_EQ(arrows, int(k.glyphs.size())) << k.page;
        for (auto [column, code] : k.glyphs) {
            EXPECT_EQ(cellAt(c, 2, 25, column).code, code) << k.page << " column " << column;
            // Because the index is the column less one, these are the cells just before and just
            // after the arrow: columns 65 and 67 for an arrow in 66.
            EXPECT_EQ(bar.substr(column - 2, 1) + bar.substr(column, 1), "<>") << k.page;
        }
        EXPECT_FALSE(c.cursor().visible) << k.page;
    }
}

}  // namespace
}  // namespace divan
