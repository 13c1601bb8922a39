// The Persian runs of the shown page for the web page, which sets them in
// type with the browser's own shaping: a JSON text the page's script reads.
#pragma once

#include <string>

#include "console/Console.h"

namespace divan::type {

// {"face": F, "alef": [TOP, BOTTOM], "runs": [{"row", "first", "last",
// "justified", "bg", "parts": [{"fg", "blink", "text"}]}]}: F the typeface
// (1.., 0 for the glyph cells, when no run is listed), the alef's first and
// last scan line in the glyph table, and each whole run of the page (rows
// and columns 0-based, colours "#rrggbb") with its text in logical order cut
// into parts of one colour.
std::string pageRunsJson(const Console& console);

}  // namespace divan::type
