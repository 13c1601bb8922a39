// The one-row table: a box from row 14 with a table of one data row at rows
// 16-21 and its help bar, shared by the result lists, the meter lists and
// the meter screen's list.
#pragma once

#include "screen/System.h"

namespace divan {

// The box, the table's heading for the current form and resultListBar.
void drawTableHeader(System& system);

}  // namespace divan
