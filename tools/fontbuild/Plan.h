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
    // The letter's dots, which the build draws itself so that each form keeps
    // their count and side, apart from the stroke and from each other.
    int dotsAbove = 0;
    int dotsBelow = 0;
    bool hamza = false;  // a hamza above, drawn the same way
};

// Empty columns on the left of a word-ending shape, and on the left of a
// letter that does not join the next.
inline constexpr int kWordGap = 4;
inline constexpr int kInWordGap = 1;
// The final jeem, tcheh, hah, khah and yeh: their bowl (and its dots) need
// more of the cell, their word gap is narrower.
inline constexpr int kBowlGap = 2;
// Joining strokes on the right of an alef, so that the alef stands near the
// letter it joins (the stroke it shares with that letter is the bridge);
// its cell's remaining columns stay empty on its left.
inline constexpr int kAlefBridge = 3;
// A joining letter's body (its ink off the joining stroke) starts within
// this many columns of its left edge, so that the stroke to the next letter
// stays short.
inline constexpr int kJoiningLead = 1;

// Codes 128-255 in order.
const std::vector<Entry>& letterPlan();

// The baseline: the row of the joining stroke (0 = top scan line).
inline constexpr int kBaselineRow = 11;

}  // namespace fontbuild
