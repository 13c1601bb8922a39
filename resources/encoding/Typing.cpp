#include "resources/encoding/Typing.h"

#include <stdexcept>
#include <vector>

#include "console/CodePage.h"
#include "resources/encoding/Fold.h"
#include "resources/encoding/Letters.h"

namespace divan {
namespace {

using Kind = UnicodeKey::Kind;

// The typed code whose keyboard map entry is `code`, or 0.
int typedCodeFor(int code) {
    for (int typed = 32; typed < 256; ++typed)
        if (letters::keyboardMap[typed] == code) return typed;
    return 0;
}

// Letters the page holds in one code that no key of the map gives, or that
// are best stored as that code whatever key the map has for them.
bool isHamzaLetter(char32_t c) {
    return c == U'\u0621' || c == U'\u0623' || c == U'\u0624' || c == U'\u0626';
}

}  // namespace

bool isUnicodeKey(std::string_view key) {
    return key.size() >= 2 && key.size() <= 4 && static_cast<unsigned char>(key[0]) >= 0xC2;
}

UnicodeKey unicodeKeyOf(std::string_view key) {
    if (!isUnicodeKey(key)) return {};
    std::vector<char32_t> chars;
    try {
        chars = fold::decodeUtf8(key);
    } catch (const std::invalid_argument&) {
        return {};
    }
    if (chars.size() != 1) return {};
    const char32_t c = chars[0];
    if (c == fold::kZwnj) return {Kind::wordBreak, 0};
    const char32_t f = fold::fold(c);
    if (f >= U'0' && f <= U'9') return {Kind::digit, int(f)};
    if (f < 128) return {};  // dropped marks, and signs that fold to ASCII keys of other letters
    if (isHamzaLetter(f)) return {Kind::code, letters::keyCodeOf(f)};
    if (int code = letters::keyCodeOf(f)) {
        if (int typed = typedCodeFor(code)) return {Kind::key, typed};
        return {Kind::code, code};
    }
    // The signs of the letter font that a key gives (guillemets, the Arabic
    // comma, question mark and semicolon, the kashida ...).
    for (int typed = 32; typed < 256; ++typed) {
        const int code = letters::keyboardMap[typed];
        if (code >= 128 && !letters::isLetterCode(code) &&
            unicodeOf(std::uint8_t(code), false) == f)
            return {Kind::key, typed};
    }
    return {};
}

std::string digitKey(std::string_view key) {
    const UnicodeKey u = unicodeKeyOf(key);
    if (u.kind == UnicodeKey::Kind::digit) return std::string(1, char(u.value));
    return std::string(key);
}

}  // namespace divan
