// The small steps of writing cells that every screen takes.
#pragma once

#include <cstdint>
#include <string_view>

#include "console/Console.h"

namespace divan {

// `text` from (row, column) on, the colours as they are.
inline void writeAt(Console& console, int row, int column, std::string_view text) {
    console.moveCursor(row, column);
    console.writeText(text);
}

// `n` blanks; none for n <= 0.
inline Text blanks(int n) { return Text(std::size_t(n > 0 ? n : 0), ' '); }

// `count` cells of `code`.
inline Text run(int count, std::uint8_t code) {
    return Text(std::size_t(count > 0 ? count : 0), char(code));
}

// Where the odd blank goes when a text is centred in an even gap.
enum class OddBlank { before, after };

// `text` centred in `width` cells. Pre: text.size() <= width.
inline Text centred(const Text& text, int width, OddBlank odd = OddBlank::before) {
    const int free = width - int(text.size());
    const int small = free / 2;
    return odd == OddBlank::before ? blanks(free - small) + text + blanks(small)
                                   : blanks(small) + text + blanks(free - small);
}

}  // namespace divan
