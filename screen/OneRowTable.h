// The one-row table: a box from row 14 with a table of one data row at rows
// 16-21 and its help bar, shared by the result lists, the meter lists and
// the meter screen's list.
#pragma once

#include "screen/System.h"

namespace divan {

// The cells of the first line in the table's row (columns 16 to 52).
inline constexpr int kTableLineCells = 37;

// The box, the table's heading for the current form and resultListBar.
void drawTableHeader(System& system);

// The table's data row in 15 on 6: the number fields blanked first, so that
// a shorter number leaves no digits of a longer one, `poem` from column 56,
// `entry` from `entryColumn` (63 in the meter lists, 62 in the poem hit list),
// then the first line `line`, cut to its cells when it is longer.
void showTableRow(Console& console, int poem, int entry, int entryColumn, const Text& line);

}  // namespace divan
