// The display code page as Unicode: what the terminal front end prints for a
// cell and what dumps show.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace divan {

// The Unicode of a code. `persianDigits` selects U+06F0.. for '0'-'9' (a digit
// font is loaded). The tail cells 144 and 160 show as a blank.
char32_t unicodeOf(std::uint8_t code, bool persianDigits);

// unicodeOf of every code, for lookups in bulk.
const std::array<char32_t, 256>& unicodeTable(bool persianDigits);

// The Unicode of a row of cells: each code as unicodeOf gives it, except the
// two-cell word end of a wide letter (its final shape with the tail 144 or
// 160 on its left), which shows the letter's own final form (the isolated
// one where the letter before it does not join) in the letter's cell and a
// blank in the tail's. Pre: `out` holds `count` characters.
void rowUnicode(const std::uint8_t* codes, std::size_t count, bool persianDigits, char32_t* out);

// The form rowUnicode shows in the letter's cell of a tail, the letter left
// of `before` (32 at the row's end), or 0 when tail and letter are no pair.
char32_t widePairForm(std::uint8_t tail, std::uint8_t letter, std::uint8_t before);

// The code 437 shape of codes 0-31 and 127 and 176-223 (box drawing).
char32_t cp437Of(std::uint8_t code);

void appendUtf8(std::string& out, char32_t c);

// The byte length of the well-formed UTF-8 character beyond ASCII that `s`
// starts with (2 to 4), or 0 (ASCII, malformed, overlong, a surrogate, cut).
std::size_t utf8CharacterLength(std::string_view s);

// The parts of that test, for readers that get a character byte by byte:
// the length a lead byte announces (0 for ASCII, a continuation byte or a
// lead that starts no character), and whether `byte` may stand at position
// `index` (1 to 3) after `lead` (no overlong forms, surrogates or code
// points past U+10FFFF).
std::size_t utf8LengthOfLead(unsigned char lead);
bool utf8ByteFits(unsigned char lead, std::size_t index, unsigned char byte);

// Typed text (UTF-8) as the keys the front ends deliver: each printable ASCII
// character and each character beyond ASCII (its UTF-8 bytes) one key; ASCII
// control characters and malformed bytes (overlong forms, surrogates, cut
// characters, code points past U+10FFFF) are dropped.
std::vector<std::string> typedCharacters(std::string_view utf8);

}  // namespace divan
