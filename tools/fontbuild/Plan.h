// What each code of a letter font shows: the letter and its form, the sides
// on which it joins, and how it is fitted into its cell.
#pragma once

#include <string>
#include <vector>

#include "tools/fontbuild/Sources.h"

namespace fontbuild {

enum class Kind {
    letter,      // one cell
    wideLetter,  // the right-hand part of a final whose tail stands left of it
    tail,        // the left-hand part of the wide finals (codes 144 and 160)
    kashida,     // the joining stroke alone
    sign,        // punctuation, centred on the baseline
    pc,          // the PC's own shape (box drawing, blocks)
};

struct Entry {
    int code;
    Kind kind;
    Want want;
    bool joinsLeft;   // touches the left edge: joins the next letter (or its tail)
    bool joinsRight;  // touches the right edge: joined to the letter before
    // The shape alone marks the end of its word (no blank is stored after
    // it), so its left edge keeps the gap to the next word: kWordGap columns
    // free of ink.
    bool endsWord = false;
};

// Empty columns on the left of a word-ending shape, and at least on the left
// of a letter that does not join the next inside a word.
inline constexpr int kWordGap = 4;
inline constexpr int kInWordGap = 1;
// The fewest columns a letter standing alone spans (the alef with its head).
inline constexpr int kNarrowest = 3;

// Codes 128-255 in order.
const std::vector<Entry>& letterPlan();

// The baseline: the row of the joining stroke (0 = top scan line).
inline constexpr int kBaselineRow = 11;

}  // namespace fontbuild
