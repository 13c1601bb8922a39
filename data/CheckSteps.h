// The steps the start-up checks of both kinds of collection share: how a
// fault is told, the tests of a field and a line, and the walk over the
// meter lists of AROOZ.DAT.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

namespace divan::checks {

// "FILE, record N: WHAT" (no record part when record is 0).
[[noreturn]] void fault(const char* file, long record, const std::string& what);

// A field that is to hold a number: blanks and ASCII digits, one digit at least.
bool holdsNumber(std::string_view field);

// A byte as a message names it: "x" when printable, else "code N".
std::string quoted(char c);

// Leading blanks do not count towards a line's width.
int textWidth(std::string_view line);

// textWidth(line) > width, without counting the width: whether a byte other
// than a blank stands before the line's last `width` bytes. (Inline: the
// checks call it for every line of a collection.)
inline bool widerThan(std::string_view line, long width) {
    if (width < 0) return true;  // every width is 0 or more
    if (std::size_t(width) >= line.size()) return false;
    const std::size_t lead = line.size() - std::size_t(width);
    const char* p = line.data();
    constexpr std::uint64_t kBlanks = 0x2020202020202020;
    std::size_t i = 0;
    for (; i + 8 <= lead; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, p + i, 8);
        if (word != kBlanks) return true;
    }
    if (i == lead) return false;
    // The last bytes before the width as one word too, where the line goes
    // on far enough, the bytes beyond them masked off.
    if constexpr (std::endian::native == std::endian::little) {
        if (i + 8 <= line.size()) {
            std::uint64_t word;
            std::memcpy(&word, p + i, 8);
            const std::uint64_t mask = ~std::uint64_t(0) >> (64 - 8 * (lead - i));
            return ((word ^ kBlanks) & mask) != 0;
        }
    }
    for (; i < lead; ++i)
        if (p[i] != ' ') return true;
    return false;
}

// The lists of the meters 1..meters in `record`: the markers 64 + m for
// m = 1..meters + 1 in order with only digits between them, each list whole
// entries of `digits` digits, countOf[m] of them, naming distinct ghazals
// 1..meterOf.size() - 1 whose meter (meterOf, by ghazal) is m.
// Pre: countOf.size() > meters.
void checkMeterLists(std::string_view record, int meters, std::size_t digits,
                     std::span<const long> countOf, std::span<const int> meterOf);

}  // namespace divan::checks
