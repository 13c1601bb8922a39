// Logical-order Unicode (UTF-8) to display bytes in screen order, exactly as
// the text entry line would type it, and back.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "console/Text.h"

namespace divan {

struct EncodeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct EncodeOptions {
    // Letter texts of the system may stretch a word with U+0640 (code 131);
    // poem text drops it like any other source tatweel.
    bool keepKashida = false;
};

// Each word is written as the text entry line writes it when the word is typed
// and closed with a blank: a blank or zero-width non-joiner after a letter
// with a final shape leaves only that shape (and a wide letter's tail), so a
// visible gap there takes two blanks. Any other character (punctuation,
// digits, ASCII) also closes the word before it. The line is then put into
// screen order: right to left when it holds a Persian letter, runs of digits
// and Latin left to right; a text that starts with U+200E is laid out from the
// left (frame lines written as they look).
// Throws EncodeError naming the text and the character without a code.
Text encodeText(std::string_view utf8, EncodeOptions options = {});

struct DecodeOptions {
    // A poem's line as its text: a blank stored after a word's final shape
    // (a word closed by a zero-width non-joiner, then a blank) comes back as
    // the non-joiner and the blank, not as two blanks.
    bool poemText = false;
};

// Display bytes in screen order back to logical-order UTF-8: every form to its
// letter, lam-alef to its two letters, tails and kashidas dropped, digits as
// ASCII digits. A final shape followed by a letter, a digit, a blank or an
// opening guillemet or parenthesis gets the blank that closed it back; a
// joining letter followed by a letter in the shape that follows no joining
// letter gets the zero-width non-joiner that parted them. So the result
// encodes to the same bytes.
std::string decodeText(std::string_view bytes, DecodeOptions options = {});

// decodeText's characters one by one, each with the index of the byte (cell)
// it came from; a blank (or non-joiner) that a final shape's word end gives
// back carries the final shape's index, a non-joiner between a joining letter
// and a parted one the index of the joining letter.
struct DecodedCharacter {
    char32_t character;
    int cell;
};
std::vector<DecodedCharacter> decodeCells(std::string_view bytes, DecodeOptions options = {});

}  // namespace divan
