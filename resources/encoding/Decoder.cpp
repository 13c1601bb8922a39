// Display bytes back to logical Unicode for export and copyable text.
#include <cctype>
#include <cstdint>
#include <vector>

#include "console/CodePage.h"
#include "resources/Encoder.h"
#include "resources/encoding/Bidi.h"
#include "resources/encoding/Letters.h"

namespace divan {
namespace {

using namespace letters;

// A shape that ends a word: what a closing blank leaves behind.
bool endsWord(int code) {
    if (isTail(code)) return true;
    if (!isLetterCode(code) || joinsNext[code] == 1) return false;
    for (int p = 128; p < 256; ++p)
        if (finalFormDelta[p] != 0 && p - finalFormDelta[p] == code) return true;
    return code == kYehFinal;
}

// A character that stands for the code when the line's direction is worked
// out: letters, tails and kashidas are right-to-left letters.
char32_t bidiStandIn(int code) {
    if (code == kLamAlef) return U'\u0644';
    if (char32_t letter = baseLetterOf(code)) return letter;
    if (isTail(code) || code == kKashida) return U'\u0640';
    return unicodeOf(std::uint8_t(code), false);
}

// A letter's shape that only stands where the letter before does not join
// it: the initial and isolated forms that have a joined twin, alef unjoined.
bool unjoinedShape(int code) {
    static constexpr int kShapes[] = {139, 226, 229, 230, 233, 247, 250, 251};
    for (int c : kShapes)
        if (code == c) return true;
    return false;
}

}  // namespace

std::vector<DecodedCharacter> decodeCells(std::string_view bytes, DecodeOptions options) {
    std::vector<char32_t> standIns;
    standIns.reserve(bytes.size());
    for (unsigned char b : bytes) standIns.push_back(bidiStandIn(b));
    // The screen order of a line undoes itself: reordering it once more gives
    // the logical order.
    const bidi::Levels levels = bidi::resolve(standIns);
    std::vector<DecodedCharacter> out;
    out.reserve(bytes.size() + bytes.size() / 4);
    int previous = kBlank;
    int previousCell = -1;
    for (std::size_t i : bidi::visualOrder(levels.levels)) {
        const int code = static_cast<unsigned char>(bytes[i]);
        const bool letter = isLetterCode(code);
        // A word that a final shape closed is parted from the next word or
        // number by a blank, and blanks stored after it come on top of the
        // one that closed it; punctuation follows it directly. So the text
        // encodes to the same bytes again.
        const char32_t sign = letter ? 0 : unicodeOf(std::uint8_t(code), false);
        const char32_t shown = levels.levels[i] % 2 == 1 ? bidi::mirrored(sign) : sign;
        const bool opening = shown == U'\u00AB' || shown == U'(';
        const bool wordStart =
            letter || code == kBlank || opening || (code < 128 && std::isalnum(code));
        if (wordStart && endsWord(previous))
            out.push_back({options.poemText && code == kBlank ? U'\u200C' : U' ', previousCell});
        // A word that a non-joiner closed after a letter without a final shape.
        if (letter && joinsNext[previous] == 1 && unjoinedShape(code))
            out.push_back({U'\u200C', previousCell});
        previous = code;
        previousCell = int(i);
        if (isTail(code) || code == kKashida) continue;
        const int cell = int(i);
        if (code == kLamAlef) {
            out.push_back({U'\u0644', cell});
            out.push_back({U'\u0627', cell});
        } else if (letter) {
            out.push_back({baseLetterOf(code), cell});
        } else {
            out.push_back({shown, cell});
        }
    }
    return out;
}

std::string decodeText(std::string_view bytes, DecodeOptions options) {
    std::string out;
    for (const DecodedCharacter& c : decodeCells(bytes, options)) appendUtf8(out, c.character);
    return out;
}

}  // namespace divan
