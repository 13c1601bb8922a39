// What the script mode writes: a page of the console as JSON or as text.
#pragma once

#include <string>

#include "console/Console.h"

namespace divan {

// One JSON object: page, cursor, text, codes, fg, bg, palette, font, tones
// (the last ones kept), tonesDropped (how many older ones were not), ended. Array rows and columns
// start at index 0; the cursor is given as the console counts it, from row 1 and column 1, where
// the front ends show it (column 80 after a write that filled the row).
std::string dumpJson(const Console& console, int page, bool ended);

// The 25 rows of the page as Unicode lines.
std::string dumpText(const Console& console, int page);

// The Unicode of one row of a page.
std::string rowText(const Console& console, int page, int row);

}  // namespace divan
