// How poem lines are set: `classic` widens them as the reader always has
// (blanks before certain word ends, then elongations at random joins);
// `book` gives every word boundary a blank and fills the line with even
// word spaces and a few bounded elongations, the same every time.
#pragma once

#include <optional>
#include <string_view>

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

}  // namespace divan
