// The Persian runs of the shown page for the web page, which sets them in
// type with the browser's own shaping: a JSON text the page's script reads.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "console/Console.h"
#include "type/Runs.h"

namespace divan::type {

// The runs of the shown page, row by row, each row's kept from one picture
// to the next while its codes and its runs stay: a moved highlight, which
// changes colours only, builds no row again. The page takes the runs'
// colours from the cells it shows.
class PageRuns {
public:
    // Brings the rows up to the shown page. A JSON text of what changed
    // since the last call, or "" when nothing did:
    // {"face": F, "alef": [TOP, BOTTOM], "rows": [[ROW, [RUN, ...]], ...]}:
    // F the typeface (1.., 0 for the glyph cells, when no run is listed),
    // the alef's first and last scan line in the glyph table, and each
    // changed row (0-based; every row when F or the alef changed) with all
    // its whole runs: {"row", "first", "last", "justified", "text", "cells"}
    // (columns 0-based; "centred": true for a frame's title), the text in
    // logical order and, for each of its characters, the column of its cell
    // counted from "first".
    std::string change(const Console& console);

private:
    std::string head_;
    std::array<std::array<std::uint8_t, kColumns>, kRows> codes_{};
    std::array<std::vector<Run>, kRows> runs_{};
    std::array<std::string, kRows> rows_{};
    static constexpr std::size_t kKeptTexts = 512;
    std::map<std::string, RunText> texts_;  // run texts by their codes
};

// The page's one set of rows: the change since its last call.
std::string pageRunsChange(const Console& console);

}  // namespace divan::type
