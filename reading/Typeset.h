// The book way of setting a poem line: one blank at every word boundary,
// the rest of the line's width shared between the word spaces, and only
// what they cannot take in a few bounded elongations. Deterministic: the
// same line and width always give the same cells.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "console/Text.h"
#include "console/Words.h"

namespace divan {

// The widest a word space grows before elongations take the rest of a line:
// two cells more than the one blank every boundary has.
inline constexpr int kWidestWordSpace = 3;
// The most elongation cells one word takes, at one place.
inline constexpr int kLongestElongation = 3;

// `line` (a record with leading blanks) set to width + 1 cells: spaceWords,
// then the remaining cells shared as evenly as whole cells allow between the
// word spaces up to kWidestWordSpace each, then elongations (at most one
// place per word of three letters or more, where elongationAllowed takes
// one, at most kLongestElongation cells, the last words of the line first,
// a round of one cell per word at a time), then the word spaces again
// beyond that width. A line without word spaces that is still short is
// centred with blanks. A line longer than width + 1 keeps what fits.
Text setBookLine(const Text& line, int width, const std::array<int, 256>& joinsNext);

// The width W of a poem the book way: its widest line once spaceWords gave
// it a blank at every boundary, less one, but at most `widest` (the limit of
// the poem's view) and at least the poem's own `width`.
int bookPoemWidth(const std::vector<Text>& lines, int width, int widest);

// Where setBookLine would elongate the word `first`..`last` of `c` (the
// position an elongation goes in front of), or npos: the join into the
// word's last letter first, then one after a seen, sheen, sad or dad, the
// one nearest the word's end among equals.
std::size_t elongationPlace(const Text& c, std::size_t first, std::size_t last,
                            const std::array<int, 256>& joinsNext);

}  // namespace divan
