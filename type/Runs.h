// Where a page holds Persian text that can be set in type: runs of Persian
// cells of one row that share a background. No typeface here: which cells
// a run covers and whether it may be set at all follow from the cells alone.
#pragma once

#include <vector>

#include "console/Console.h"

namespace divan::type {

struct Run {
    int row = 0;    // 0-based
    int first = 0;  // leftmost column, 0-based
    int last = 0;   // rightmost column
    // A poem's half-line: three runs or more of the page have this span, and
    // the cells show some of them widened to it (elongation cells, wider
    // word gaps).
    bool justified = false;
    // False when the run is cut: a word goes on past its edge (its end cell
    // joins on, or a letter of another background stands right beside it).
    // Such a run is drawn in its glyph cells.
    bool whole = true;
    // A title between "( " and " )" (a frame's name): its type is centred
    // in its cells, not set against one side.
    bool centred = false;
    bool operator==(const Run&) const = default;
};

// A cell that belongs to Persian text: letters, tails, elongation and the
// Persian punctuation (codes 128-175 and 224-253).
bool isPersianCell(int code);

// The runs of every row, top to bottom and left to right. A run starts and
// ends with a Persian cell; inside it may hold blanks (fewer than three in a
// row: three blanks part a poem's half-lines), digits and ASCII punctuation.
std::vector<Run> findRuns(const Page& cells);

// A run's text as type sets it: its cells decoded to logical Unicode (the
// reader's decoder: every word boundary a blank), digits as Persian digits,
// one blank between words, none at the ends; with each character the column
// of its cell (from the run's first).
struct RunText {
    std::vector<char32_t> text;
    std::vector<int> cells;
};
RunText runText(const Page& cells, const Run& run);

}  // namespace divan::type
