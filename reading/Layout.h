// The arithmetic of the poem page, apart from drawing, so it can be checked.
#pragma once

#include <array>
#include <functional>

#include "console/Text.h"

namespace divan {

struct Columns {
    int left;   // A: the second line of a couplet starts at A - 1
    int right;  // B: the first line starts at B - 1
};

// Pre: 0 <= width <= 39.
Columns poemColumns(int width);

// The row of the first couplet for a poem of `lineCount` lines.
int topRow(int lineCount);

// Whether an elongation may go in front of position f (0-based) of the
// screen-order text `c`: the code there joins the next letter and that letter
// stands on its left, so the elongation stretches a join of one word. Never
// between a wide letter and its tail, after a word's last letter or at the
// line's end.
bool elongationAllowed(const Text& c, std::size_t f, const std::array<int, 256>& joinsNext);

// Widens `line` (a 37-byte record with leading blanks) to width + 1 cells:
// blanks in front of the codes of `blankBefore` in list order, then kashidas
// (131) at places chosen with `random` among those elongationAllowed takes.
// A line without such a place that is still short keeps what the blanks gave.
Text justifyText(const Text& line, int width, const std::array<int, 256>& joinsNext,
                 const std::array<Text, 11>& blankBefore, const std::function<double()>& random);

}  // namespace divan
