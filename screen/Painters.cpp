#include "screen/Painters.h"

#include <string>

#include "screen/Cells.h"
#include "screen/Colours.h"

namespace divan {
namespace {

// One inner row of a box: the two sides with `inner` blanks between them on
// background 6, then a blank on black to the right as the shadow.
void boxRow(Console& c, int row, int left, int inner) {
    c.setColours(std::nullopt, colours::kBoxGround);
    c.moveCursor(row, left);
    c.writeText(run(1, kFullBlock) + Text(std::size_t(inner), ' ') + run(1, kFullBlock));
    c.setColours(std::nullopt, colours::kShadowGround);
    c.moveCursor(row, left + inner + 2);
    c.writeText(" ");
}

}  // namespace

void drawFrame(Console& c, int background, int foreground) {
    c.setColours(foreground, background);
    c.clearPage();
    c.setColours(std::nullopt, colours::kFrameGround);
    c.moveCursor(1, 1);
    c.writeText(run(kColumns, kLowerHalf));
    c.moveCursor(kRows, 1);
    c.writeText(run(kColumns, kUpperHalf));  // ends in column 80 of row 25: no scroll
    for (int row = 2; row <= kRows - 1; ++row) {
        c.moveCursor(row, 1);
        c.writeText(run(1, kFullBlock));
        c.moveCursor(row, kColumns);
        c.writeText(run(1, kFullBlock));
    }
}

void drawBox(Console& c, int height, int top) {
    const int bottom = top + height + 3;
    setColours(c, colours::kBoxFrame);
    c.moveCursor(top, 4);
    c.writeText(run(73, kLowerHalf));
    c.moveCursor(bottom, 4);
    c.writeText(run(73, kUpperHalf));
    for (int i = 0; i <= height + 1; ++i) boxRow(c, top + 1 + i, 4, 71);
    // The shadow under the box starts one column right of it; column 4 of the
    // bottom row keeps the frame's colours.
    setColours(c, colours::kShadow);
    c.moveCursor(bottom, 5);
    c.writeText(run(72, kUpperHalf));
    c.moveCursor(bottom, 77);
    c.writeText(" ");
}

void drawListBox(Console& c) {
    setColours(c, colours::kListBoxFrame);
    c.moveCursor(2, 30);
    c.writeLine(run(44, kLowerHalf));
    c.moveCursor(23, 30);
    c.writeText(run(44, kUpperHalf));
    for (int row = 3; row <= 22; ++row) boxRow(c, row, 30, 42);
    setColours(c, colours::kShadow);
    c.moveCursor(23, 31);
    c.writeText(run(43, kUpperHalf));
    c.moveCursor(23, 74);
    c.writeText(" ");
}

}  // namespace divan
