// Which cells of a page a run of Persian type covers, and whether it may be
// set: rows written through the console, the runs found in them.
#include "type/Runs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resources/Encoder.h"

namespace divan::type {

static std::ostream& operator<<(std::ostream& out, const Run& r) {
    return out << "{row " << r.row << " " << r.first << "-" << r.last
               << (r.justified ? " justified" : "") << (r.whole ? "" : " cut")
               << (r.centred ? " centred" : "") << "}";
}

namespace {

struct Piece {
    int row, column;  // 1-based, where the text starts
    Text text;        // display bytes in screen order
    int bg = 1;
};

Page write(const std::vector<Piece>& pieces) {
    Console c;
    c.setColours(15, 1);
    c.clearPage();
    for (const Piece& p : pieces) {
        c.setColours(15, p.bg);
        c.moveCursor(p.row, p.column);
        c.writeText(p.text);
    }
    return c.page(0);
}

Text persian(const char* utf8) { return encodeText(utf8); }

TEST(Runs, RowsSplitIntoRunsOfOneBackgroundAndTheirWholeness) {
    const Text word = persian("دل");          // 2 cells: lam final, dal
    const Text line = persian("در دام جام");  // words with blanks between
    struct Case {
        const char* what;
        std::vector<Piece> pieces;
        std::vector<type::Run> want;
    };
    const std::vector<Case> cases = {
        {"one line", {{3, 10, line}}, {{2, 9, 9 + int(line.size()) - 1, false, true}}},
        {"three blanks part two half-lines",
         {{3, 10, word + "   " + word}},
         {{2, 9, 10, false, true}, {2, 14, 15, false, true}}},
        {"two blanks keep one run, widened but alone: not justified",
         {{3, 10, word + "  " + word}},
         {{2, 9, 14, false, true}}},
        {"an elongation cell widens; three lines of one span justify",
         {{3, 10, Text("\xF4\x83\xF3")},
          {4, 10, Text("\xF4\xF3\xF3")},
          {5, 10, Text("\xF4\xF3\xF3")}},
         {{2, 9, 11, true, true}, {3, 9, 11, true, true}, {4, 9, 11, true, true}}},
        {"digits inside belong to the run, at its ends not",
         {{3, 10, "12 " + word + " 3 " + word + " 4"}},
         {{2, 12, 18, false, true}}},
        {"a background change parts runs",
         {{3, 10, word}, {3, 12, word, 3}},
         {{2, 9, 10, false, false}, {2, 11, 12, false, false}}},
        {"a joining shape at the left end: the word goes on",
         {{3, 10, Text("\xF3\xF4")}},  // meem joining, noon final: cut on the left
         {{2, 9, 10, false, false}}},
        {"a shape joined on its right at the right end",
         {{3, 10, Text("\xF4\x8C")}},  // alef joined to a letter before it
         {{2, 9, 10, false, false}}},
        {"box shapes and ASCII letters end runs without cutting them",
         {{3, 9, "\xB3" + word + "\xB3" + " <Esc>" + word}},
         {{2, 9, 10, false, true}, {2, 18, 19, false, true}}},
        {"a title between \"( \" and \" )\" is centred",
         {{3, 10, "----*( " + line + " )*----"}},
         {{2, 16, 16 + int(line.size()) - 1, false, true, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(findRuns(write(c.pieces)), c.want);
    }
}

// A poem's two columns set two cells apart part at their gutter; the lines
// of a column one of which is widened are justified, the right column's
// lines, none widened, are not.
TEST(Runs, TwoBlankGuttersOfAColumnLayoutPartAndColumnsJustifyTogether) {
    const Text half = persian("در دام جام");
    const int w = int(half.size());
    std::vector<Piece> pieces;
    for (int row = 3; row <= 5; ++row) {
        Text left = half;
        if (row == 4) {  // a blank more in one word gap, a cell less on the left
            left = half.substr(1);
            left.insert(left.find(' '), " ");
        }
        pieces.push_back({row, 2, left + "  " + half});
    }
    const std::vector<type::Run> runs = findRuns(write(pieces));
    ASSERT_EQ(runs.size(), 6u);
    for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(runs[std::size_t(2 * r)].last, w);  // 0-based: columns 1..w
        EXPECT_EQ(runs[std::size_t(2 * r + 1)].first, w + 3);
        EXPECT_TRUE(runs[std::size_t(2 * r)].justified) << runs[std::size_t(2 * r)];
        EXPECT_FALSE(runs[std::size_t(2 * r + 1)].justified) << runs[std::size_t(2 * r + 1)];
    }
    // On one row alone two blanks do not part.
    EXPECT_EQ(findRuns(write({pieces[0]})).size(), 1u);
}

// A justified line's word gaps may be three blanks or wider: its words stay
// in one run when the line takes its column's span. The gutter between the
// two columns still parts them.
TEST(Runs, WideWordGapsOfAColumnLineKeepOneRunAndTheGutterParts) {
    const Text half = persian("در دام جام");
    const int w = int(half.size());
    Text wide = persian("در جام");  // widened to the span by one gap alone
    wide.insert(wide.find(' '), std::size_t(w) - wide.size(), ' ');
    const Text gutter(8, ' ');
    std::vector<Piece> pieces;
    for (int row = 5; row <= 8; ++row)
        pieces.push_back({row, 2, (row == 6 ? wide : half) + gutter + (row == 7 ? wide : half)});
    const std::vector<type::Run> runs = findRuns(write(pieces));
    ASSERT_EQ(runs.size(), 8u);
    for (int r = 0; r < 4; ++r) {
        SCOPED_TRACE(r);
        const type::Run& left = runs[std::size_t(2 * r)];
        const type::Run& right = runs[std::size_t(2 * r + 1)];
        EXPECT_EQ(left.first, 1) << left;
        EXPECT_EQ(left.last, w) << left;
        EXPECT_EQ(right.first, w + 9) << right;
        EXPECT_EQ(right.last, 2 * w + 8) << right;
        EXPECT_TRUE(left.justified) << left;
        EXPECT_TRUE(right.justified) << right;
    }
    // A row alone: its wide gap parts it.
    EXPECT_EQ(findRuns(write({pieces[1]})).size(), 3u);
}

}  // namespace
}  // namespace divan::type
