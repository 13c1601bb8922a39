// What a character typed on the user's own layout is as a key.
#include "resources/encoding/Typing.h"

#include <gtest/gtest.h>

#include <string>

namespace divan {
namespace {

using Kind = UnicodeKey::Kind;

TEST(TypingTest, CharactersOfAPersianLayout) {
    struct Case {
        const char* typed;
        UnicodeKey expected;
    };
    const Case cases[] = {
        // Letters: the key the keyboard map gives them on (capitals, h, signs).
        {"س", {Kind::key, 'S'}},
        {"ا", {Kind::key, 'H'}},
        {"ق", {Kind::key, 'R'}},
        {"ی", {Kind::key, 'D'}},
        {"آ", {Kind::key, 'h'}},
        {"گ", {Kind::key, '\''}},
        {"ک", {Kind::key, ';'}},
        {"پ", {Kind::key, '`'}},
        {"چ", {Kind::key, ']'}},
        {"ژ", {Kind::key, '\\'}},
        {"ج", {Kind::key, '['}},
        {"و", {Kind::key, ','}},
        // Arabic yeh and kaf, teh marbuta, presentation forms: their letters.
        {"ي", {Kind::key, 'D'}},
        {"ك", {Kind::key, ';'}},
        {"ة", {Kind::key, 'I'}},
        {"\uFEB3", {Kind::key, 'S'}},
        // The hamza letters keep their own codes.
        {"ء", {Kind::code, 136}},
        {"أ", {Kind::code, 138}},
        {"ؤ", {Kind::code, 141}},
        {"ئ", {Kind::code, 145}},
        {"إ", {Kind::key, 'H'}},  // alef with hamza below is written as alef
        // Signs of the letter font that a key gives.
        {"،", {Kind::key, '&'}},
        {"؟", {Kind::key, '?'}},
        {"؛", {Kind::key, '"'}},
        {"«", {Kind::key, '<'}},
        {"»", {Kind::key, '>'}},
        {"٪", {Kind::key, '%'}},
        {"×", {Kind::key, '^'}},
        {"ـ", {Kind::key, '-'}},
        // Digits, Persian and Arabic-Indic.
        {"۰", {Kind::digit, '0'}},
        {"۱", {Kind::digit, '1'}},
        {"۹", {Kind::digit, '9'}},
        {"٢", {Kind::digit, '2'}},
        {"\u200C", {Kind::wordBreak, 0}},
        // Nothing visible would be stored, or the page has no place for it.
        {"\u064E", {}},  // fatha
        {"\u0670", {}},  // superscript alef
        {"\u200D", {}},  // zero-width joiner
        {"\u066B", {}},  // the Arabic decimal separator folds to '/', the hamza key
        {"é", {}},
        {"ß", {}},
        {"€", {}},
        {"😀", {}},
        {"\u00A0", {}},
        {"■", {}},
        {"═", {}},
        // Not one well-formed character beyond ASCII.
        {"a", {}},
        {"سس", {}},
        {"\xD8", {}},
        {"\xC0\xAF", {}},
        {"\xED\xA0\x80", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(unicodeKeyOf(c.typed), c.expected)
            << c.typed << ": got " << int(unicodeKeyOf(c.typed).kind) << " "
            << unicodeKeyOf(c.typed).value;
}

TEST(TypingTest, DigitKeysBecomeAsciiDigitsAndOtherKeysStay) {
    const std::pair<std::string, std::string> cases[] = {
        {"۱", "1"}, {"٧", "7"},   {"7", "7"},
        {"س", "س"}, {"\r", "\r"}, {std::string("\0H", 2), std::string("\0H", 2)}};
    for (const auto& [key, expected] : cases) EXPECT_EQ(digitKey(key), expected) << key;
}

}  // namespace
}  // namespace divan
