#include "resources/Resources.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace divan {
namespace generated {
extern const LetterText kLetterTexts[];
extern const TextKeyEntry kTextEntries[];
}  // namespace generated

namespace {

const TextKeyEntry& entryOf(TextKey key) {
    if (key.index >= kTextKeyCount)
        throw std::out_of_range("no letter text " + std::to_string(key.index));
    return generated::kTextEntries[key.index];
}

TextKey keyNamed(std::string_view name) {
    const TextKeyEntry* begin = generated::kTextEntries;
    const TextKeyEntry* end = begin + kTextKeyCount;
    const TextKeyEntry* at = std::lower_bound(
        begin, end, name, [](const TextKeyEntry& e, std::string_view n) { return e.name < n; });
    if (at == end || at->name != name)
        throw std::out_of_range("no letter text \"" + std::string(name) + "\"");
    return TextKey{std::uint16_t(at - begin)};
}

}  // namespace

LetterText LetterTexts::at(std::size_t i) const {
    if (i >= size()) throw std::out_of_range("letter text list has no entry " + std::to_string(i));
    return (*this)[i];
}

LetterTexts letterTexts(TextKey key) {
    const TextKeyEntry& e = entryOf(key);
    return LetterTexts(generated::kLetterTexts + e.first, e.count);
}

LetterText letterText(TextKey key) {
    const TextKeyEntry& e = entryOf(key);
    if (e.count != 1)
        throw std::out_of_range("letter text \"" + std::string(e.name) + "\" is a list");
    return generated::kLetterTexts[e.first];
}

LetterText letterText(std::string_view name) { return letterText(keyNamed(name)); }
LetterTexts letterTexts(std::string_view name) { return letterTexts(keyNamed(name)); }

std::string_view textKeyName(TextKey key) { return entryOf(key).name; }

}  // namespace divan
