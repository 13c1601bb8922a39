// The frame, box and list-box painters that every screen is built from. They
// draw with the block shapes (219 full, 220 lower half, 223 upper half), so
// frame lines are half a cell thick at top and bottom and a cell at the sides,
// and shadows fall one cell right and half a cell below. They write to the
// active page only and read no keys.
#pragma once

#include "console/Console.h"
#include "screen/Colours.h"

namespace divan {

inline constexpr std::uint8_t kFullBlock = 219;
inline constexpr std::uint8_t kLowerHalf = 220;
inline constexpr std::uint8_t kUpperHalf = 223;

// Clears the page to `background` and frames it in `foreground` on black.
// Leaves the colours foreground on 0.
void drawFrame(Console& console, int background, int foreground);
inline void drawFrame(Console& console, ColourPair frame) {
    drawFrame(console, frame.background, frame.foreground);
}

// A box of height + 4 rows from row `top`, columns 4-76, inside blank on 6,
// framed in colours::kBoxFrame, with its shadow in column 77 and the lower
// half of the bottom row. Leaves the colours 8 on 0.
// Pre: top + height + 3 <= 25.
void drawBox(Console& console, int height, int top);
// The same box, leaving the colours `inside` for what is written in it.
inline void drawBox(Console& console, int height, int top, ColourPair inside) {
    drawBox(console, height, top);
    setColours(console, inside);
}

// The list box: rows 2-23, columns 30-73, inside 2 on 6 (rows 3-22, columns
// 31-72), with its shadow. Leaves the colours 8 on 0.
void drawListBox(Console& console);

}  // namespace divan
