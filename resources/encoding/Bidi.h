// Screen order for one line: the embedding levels of the bidirectional
// algorithm and the reordering of resolved levels.
#pragma once

#include <cstdint>
#include <vector>

namespace divan::bidi {

struct Levels {
    std::vector<std::uint8_t> levels;  // one per character
    bool rightToLeft = false;          // the paragraph's base direction
};

inline constexpr char32_t kLeftToRightMark = U'\u200E';
inline constexpr char32_t kRightToLeftMark = U'\u200F';

// Levels of a logical-order line. The paragraph is right to left when the line
// holds any right-to-left letter, else left to right: a line of the reader's
// Persian screens reads from the right, a pure ASCII text stays as written.
// A leading left-to-right (right-to-left) mark sets the direction instead.
Levels resolve(const std::vector<char32_t>& line);

// The mirror image of `c` (brackets, guillemets), or `c` itself.
char32_t mirrored(char32_t c);

// The visual order of positions 0..n-1 with the given levels: runs at each
// level from the highest down to the lowest odd one are reversed.
std::vector<std::size_t> visualOrder(const std::vector<std::uint8_t>& levels);

}  // namespace divan::bidi
