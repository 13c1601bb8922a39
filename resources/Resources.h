// The letter texts of the system: written in UTF-8 in resources/*.json,
// encoded into the display code page at build time into constant tables,
// and named by the key constants of the generated resources/TextKeys.h
// (texts::mainMenu::name for "mainMenu.name").
#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "console/Text.h"
#include "resources/TextKeys.h"

namespace divan {

// A letter text: constant bytes that read as a Text wherever one is wanted.
class LetterText : public std::string_view {
public:
    using std::string_view::string_view;
    operator Text() const { return Text(data(), size()); }

    friend Text operator+(const Text& a, LetterText b) { return a + Text(b); }
    friend Text operator+(Text&& a, LetterText b) { return std::move(a.append(b)); }
    friend Text operator+(LetterText a, const Text& b) { return Text(a) + b; }
    friend Text operator+(LetterText a, LetterText b) { return Text(a) + Text(b); }
    friend Text operator+(const char* a, LetterText b) { return a + Text(b); }
    friend Text operator+(LetterText a, const char* b) { return Text(a) + b; }
    friend Text operator+(char a, LetterText b) { return a + Text(b); }
    friend Text operator+(LetterText a, char b) { return Text(a) + b; }
    friend bool operator==(LetterText a, std::string_view b) { return std::string_view(a) == b; }
};

// A list of texts in their order (menu items, bar labels, the pieces of a
// sentence).
class LetterTexts : public std::span<const LetterText> {
public:
    using std::span<const LetterText>::span;
    operator std::vector<Text>() const { return {begin(), end()}; }
    LetterText at(std::size_t i) const;
};

// Where a key's texts stand in the generated tables.
struct TextKeyEntry {
    std::string_view name;
    std::uint16_t first;
    std::uint16_t count;
};

// The text of `key`. Pre: the key holds one text (a list is a fault of the
// build: it throws std::out_of_range naming the key).
LetterText letterText(TextKey key);
// The texts of `key`, one or more.
LetterTexts letterTexts(TextKey key);

// By the key's name, for tests and tools: a name no file holds throws
// std::out_of_range naming it.
LetterText letterText(std::string_view name);
LetterTexts letterTexts(std::string_view name);

// The name of `key`, as in the text files.
std::string_view textKeyName(TextKey key);

}  // namespace divan
