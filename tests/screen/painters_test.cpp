#include "screen/Painters.h"

#include <gtest/gtest.h>

#include "console/Console.h"

namespace divan {
namespace {

struct Expect {
    int row, column, code, fg, bg;
};

Cell cellAt(const Console& c, int row, int column) {
    return c.page(c.shownPage())[(row - 1) * kColumns + column - 1];
}

void expectCells(const Console& c, const std::vector<Expect>& cells, const char* painter) {
    for (const Expect& e : cells) {
        Cell got = cellAt(c, e.row, e.column);
        EXPECT_EQ(got.code, e.code) << painter << " code at (" << e.row << ", " << e.column << ")";
        if (e.fg >= 0) {
            EXPECT_EQ(got.fg, e.fg) << painter << " fg at (" << e.row << ", " << e.column << ")";
        }
        EXPECT_EQ(got.bg, e.bg) << painter << " bg at (" << e.row << ", " << e.column << ")";
    }
}

// Fills the page with 'o' in 1 on 5 so that untouched cells are visible.
void fillMarker(Console& c) {
    c.setColours(1, 5);
    c.clearPage();
    for (int row = 1; row <= kRows; ++row) {
        c.moveCursor(row, 1);
        c.writeText(Text(kColumns, 'o'));
    }
}

TEST(Painters, FrameFramesAClearedPage) {
    Console c;
    fillMarker(c);
    drawFrame(c, 4, 2);
    expectCells(c,
                {{1, 1, 220, 2, 0},
                 {1, 80, 220, 2, 0},
                 {25, 1, 223, 2, 0},
                 {25, 80, 223, 2, 0},
                 {2, 1, 219, 2, 0},
                 {2, 80, 219, 2, 0},
                 {24, 1, 219, 2, 0},
                 {24, 80, 219, 2, 0},
                 {13, 40, 32, 2, 4},
                 {2, 2, 32, 2, 4},
                 {24, 79, 32, 2, 4}},
                "drawFrame(4, 2)");
    EXPECT_EQ(c.foreground(), 2);
    EXPECT_EQ(c.background(), 0);
    // Every inner cell is blank: the frame clears what was there.
    for (int row = 2; row <= 24; ++row)
        for (int column = 2; column <= 79; ++column)
            ASSERT_EQ(cellAt(c, row, column).code, 32) << row << ", " << column;
}

TEST(Painters, BoxWithItsShadow) {
    Console c;
    fillMarker(c);
    c.setColours(8, 4);
    drawBox(c, 2, 10);
    expectCells(c,
                {{10, 4, 220, 8, 4},
                 {10, 76, 220, 8, 4},
                 {10, 77, 'o', 1, 5},
                 {10, 3, 'o', 1, 5},
                 {11, 4, 219, 8, 6},
                 {11, 5, 32, 8, 6},
                 {11, 75, 32, 8, 6},
                 {11, 76, 219, 8, 6},
                 {11, 77, 32, 8, 0},
                 {14, 77, 32, 8, 0},
                 {15, 4, 223, 8, 4},
                 {15, 5, 223, 8, 0},
                 {15, 76, 223, 8, 0},
                 {15, 77, 32, 8, 0},
                 {15, 78, 'o', 1, 5},
                 {16, 4, 'o', 1, 5},
                 {9, 40, 'o', 1, 5}},
                "drawBox(2, 10)");
    EXPECT_EQ(c.foreground(), 8);
    EXPECT_EQ(c.background(), 0);
}

// The box brings its own frame colours whatever the caller had set, and the
// four-argument form hands the caller the colours to write inside with.
TEST(Painters, BoxFramesItselfAndLeavesTheColoursAsked) {
    Console c;
    fillMarker(c);
    c.setColours(3, 1);
    drawBox(c, 2, 10, colours::kBoxText);
    expectCells(c, {{10, 4, 220, 8, 4}, {11, 4, 219, 8, 6}, {15, 4, 223, 8, 4}},
                "drawBox(2, 10, kBoxText)");
    EXPECT_EQ(c.foreground(), colours::kBoxText.foreground);
    EXPECT_EQ(c.background(), colours::kBoxText.background);
}

TEST(Painters, BoxReachingTheLastRowDoesNotScroll) {
    Console c;
    fillMarker(c);
    c.setColours(8, 4);
    drawBox(c, 6, 15);  // rows 15-24
    expectCells(c, {{24, 5, 223, 8, 0}, {25, 5, 'o', 1, 5}, {1, 1, 'o', 1, 5}, {14, 4, 'o', 1, 5}},
                "drawBox(6, 15)");
}

TEST(Painters, ListBox) {
    Console c;
    fillMarker(c);
    drawListBox(c);
    expectCells(c,
                {{2, 30, 220, 2, 4},
                 {2, 73, 220, 2, 4},
                 {2, 74, 'o', 1, 5},
                 {3, 30, 219, 2, 6},
                 {3, 31, 32, 2, 6},
                 {22, 72, 32, 2, 6},
                 {22, 73, 219, 2, 6},
                 {3, 74, 32, 2, 0},
                 {22, 74, 32, 2, 0},
                 {23, 30, 223, 2, 4},
                 {23, 31, 223, 8, 0},
                 {23, 73, 223, 8, 0},
                 {23, 74, 32, 8, 0},
                 {24, 30, 'o', 1, 5},
                 {3, 29, 'o', 1, 5}},
                "drawListBox");
    int inner = 0;
    for (int row = 1; row <= kRows; ++row)
        for (int column = 1; column <= kColumns; ++column) {
            Cell cell = cellAt(c, row, column);
            inner += cell.code == 32 && cell.bg == 6;
        }
    EXPECT_EQ(inner, 20 * 42);
}

}  // namespace
}  // namespace divan
