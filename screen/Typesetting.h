// How poem lines are set: `classic` widens them as the reader always has
// (blanks before certain word ends, then elongations at random joins);
// `book` gives every word boundary a blank and fills the line with even
// word spaces and a few bounded elongations, the same every time.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "console/Text.h"

namespace divan {

enum class Typesetting { classic, book };

// "classic" or "book".
constexpr std::string_view typesettingName(Typesetting t) {
    return t == Typesetting::book ? "book" : "classic";
}

constexpr std::optional<Typesetting> typesettingNamed(std::string_view name) {
    if (name == "classic") return Typesetting::classic;
    if (name == "book") return Typesetting::book;
    return std::nullopt;
}

// A line of words as the screens other than the poem page show it: in book,
// spaceWords (console/Words.h) within the line's own field when it has leading blanks (it
// stays right-aligned, the blanks taken from its leading ones), else within
// `room` cells; its trailing blanks kept. In classic, `line` as it stands.
Text spacedText(Typesetting typesetting, const Text& line, std::size_t room);

}  // namespace divan
