// The steps the start-up checks of both kinds of collection share: how a
// fault is told, the tests of a field and a line, and the walk over the
// meter lists of AROOZ.DAT.
#pragma once

#include <cstddef>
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
// than a blank stands before the line's last `width` bytes.
bool widerThan(std::string_view line, long width);

// The lists of the meters 1..meters in `record`: the markers 64 + m for
// m = 1..meters + 1 in order with only digits between them, each list whole
// entries of `digits` digits, countOf[m] of them, naming distinct ghazals
// 1..meterOf.size() - 1 whose meter (meterOf, by ghazal) is m.
// Pre: countOf.size() > meters.
void checkMeterLists(std::string_view record, int meters, std::size_t digits,
                     std::span<const long> countOf, std::span<const int> meterOf);

}  // namespace divan::checks
