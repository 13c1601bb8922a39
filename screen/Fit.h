// Lines and values shown in a slot of fewer cells than they have: a text in
// screen order begins at its right, so it is cut at its end, the left, and
// the cut is marked there.
#pragma once

#include "console/Text.h"

namespace divan {

// The mark of a cut line: the PC's left-pointing triangle.
inline constexpr char kCutMark = char(17);

// `line` (leading blanks allowed) in exactly `cells` cells: right-aligned
// when its text fits, else its first cells - 1 characters (its rightmost)
// after the mark. A line of exactly `cells` bytes comes back as it is.
// Pre: cells >= 1.
inline Text fitLine(const Text& line, int cells) {
    const std::size_t n = std::size_t(cells);
    if (line.size() == n) return line;
    const std::size_t start = line.find_first_not_of(' ');
    const Text text = start == Text::npos ? Text() : line.substr(start);
    if (text.size() <= n) return Text(n - text.size(), ' ') + text;
    return kCutMark + text.substr(text.size() - (n - 1));
}

// `text` cut with the mark to at most `cells` cells, unchanged when it fits.
inline Text cutText(const Text& text, int cells) {
    if (int(text.size()) <= cells) return text;
    return cells <= 0 ? Text() : fitLine(text, cells);
}

}  // namespace divan
