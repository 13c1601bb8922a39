// The text of a verse made ready for the encoder: the marks the reader does
// not show dropped, the no-break space a blank, the lam-alef pairs the one
// ligature of the code page; what was dropped or changed is counted by kind.
#pragma once

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>

namespace divan::import {

enum class Dropped {
    harakat,          // U+064B-U+0653, U+0655-U+065F
    hamzaAbove,       // U+0654
    superscriptAlef,  // U+0670
    tatweel,          // U+0640
    bidiMark,         // LRM, RLM, ALM, embeddings, isolates
    otherMark,        // joiner, byte order mark, Quranic marks
    endNoBreakSpace,  // a no-break space at a line's start or end
    unknown,          // a character the code page cannot hold (--drop-unknown)
};
inline constexpr int kDroppedKinds = 8;
const char* droppedName(Dropped kind);

struct TextCounts {
    std::array<long long, kDroppedKinds> dropped{};
    long long noBreakSpaces = 0;  // turned into blanks
    long long lamAlefs = 0;       // lam with hamza or madda alef made the ligature
    long long dashes = 0;         // dashes and the minus sign made the hyphen
    void add(const TextCounts& other);
    long long& operator[](Dropped kind) { return dropped[int(kind)]; }
    long long operator[](Dropped kind) const { return dropped[int(kind)]; }
};

// A character without a display code; the caller names where it stands.
struct UnknownCharacter : std::runtime_error {
    UnknownCharacter(char32_t c, std::string description)
        : std::runtime_error(std::move(description)), codePoint(c) {}
    char32_t codePoint;
};

// Pre: valid UTF-8 (throws std::invalid_argument otherwise). Blanks and
// other white space become single blanks, none at either end. Throws
// UnknownCharacter unless `dropUnknown`, which drops and counts it.
std::string normaliseText(std::string_view utf8, bool dropUnknown, TextCounts& counts);

// "U+00E9 'é'"
std::string describeCharacter(char32_t c);

}  // namespace divan::import
