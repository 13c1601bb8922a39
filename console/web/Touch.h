// What a tap on the shown page means as keys: a help bar's key, or, on a
// menu or list, a move of the highlight bar to the tapped row and Enter on
// the bar itself. Read from the page's cells alone, so every screen with a
// help bar or a highlight bar takes taps without knowing of them.
#pragma once

#include <vector>

#include "console/Console.h"

namespace divan {

// The keys a tap on cell (row, column), both from 1, of `page` stands for;
// none where the tap means nothing.
std::vector<Text> tapKeys(const Page& page, int row, int column);

// The row of the highlight bar (background 7) that the tapped cell's box
// holds, or 0: the first row above or below the tap, in the tapped column,
// reached through cells of the tapped cell's background.
int highlightRow(const Page& page, int row, int column);

}  // namespace divan
