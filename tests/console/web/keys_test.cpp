#include "console/web/Keys.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace divan {
namespace {

std::string show(const Text& t) {
    std::string out;
    for (unsigned char c : t) out += std::to_string(c) + " ";
    return out;
}

TEST(BrowserKeys, KeyDownsGiveThePcKeyTexts) {
    struct Case {
        const char* key;
        const char* code;
        bool numLockCleared;
        Text text;
    };
    const Text none;
    const Case cases[] = {
        {"ArrowUp", "ArrowUp", false, keys::up},
        {"ArrowDown", "ArrowDown", false, keys::down},
        {"ArrowLeft", "ArrowLeft", false, keys::left},
        {"ArrowRight", "ArrowRight", false, keys::right},
        {"PageUp", "PageUp", false, keys::pgUp},
        {"PageDown", "PageDown", false, keys::pgDn},
        {"Home", "Home", false, keys::home},
        {"End", "End", false, keys::end},
        {"Insert", "Insert", false, keys::ins},
        {"Delete", "Delete", false, keys::del},
        {"Enter", "Enter", false, keys::enter},
        {"Enter", "NumpadEnter", false, keys::enter},
        {"Escape", "Escape", false, keys::esc},
        {"Backspace", "Backspace", false, keys::backspace},
        {"Tab", "Tab", false, keys::tab},
        {"F1", "F1", false, keys::function(1)},
        {"F5", "F5", false, keys::f5},
        {"F6", "F6", false, keys::f6},
        {"F10", "F10", false, keys::function(10)},
        {"F11", "F11", false, Text{'\0', char(133)}},
        {"F12", "F12", false, Text{'\0', char(134)}},
        // Not PC keys, or not keys at all.
        {"F13", "F13", false, none},
        {"F0", "F0", false, none},
        {"F01", "F01", false, none},
        {"Shift", "ShiftLeft", false, none},
        {"Unidentified", "", false, none},
        {"", "", false, none},
        // The keypad: with the host's Num Lock off its keys are named ...
        {"ArrowUp", "Numpad8", false, keys::up},
        {"PageDown", "Numpad3", false, keys::pgDn},
        {"Delete", "NumpadDecimal", false, keys::del},
        {"Clear", "Numpad5", false, none},
        // ... with it on they type, until the console clears its Num Lock.
        {"8", "Numpad8", false, Text("8")},
        {".", "NumpadDecimal", false, Text(".")},
        {"8", "Numpad8", true, keys::up},
        {"1", "Numpad1", true, keys::end},
        {"0", "Numpad0", true, keys::ins},
        {",", "NumpadDecimal", true, keys::del},
        {"5", "Numpad5", true, none},
        // Its signs always type.
        {"+", "NumpadAdd", true, Text("+")},
        {"/", "NumpadDivide", false, Text("/")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(show(browserKey(c.key, c.code, c.numLockCleared)), show(c.text))
            << c.key << " / " << c.code << (c.numLockCleared ? " (Num Lock cleared)" : "");
    }
}

TEST(BrowserKeys, ThePageIsToldEveryNamedKeyAndNoCharacter) {
    const auto& names = browserKeyNames();
    for (const std::string& name : names) {
        EXPECT_GT(name.size(), 1u) << name;  // characters come as typed text
        EXPECT_FALSE(browserKey(name, name, false).empty()) << name;
    }
    for (const char* name : {"ArrowUp", "Enter", "Escape", "Backspace", "F5", "F6", "PageDown"})
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
}

TEST(BrowserKeys, TypedTextIsOneKeyPerCharacter) {
    struct Case {
        std::string utf8;
        std::vector<Text> keys;
    };
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"ab 1", {"a", "b", " ", "1"}},
        // Persian letters, the non-joiner, an Arabic-Indic digit: their bytes.
        {"\xD8\xB4\xD8\xB9", {"\xD8\xB4", "\xD8\xB9"}},
        {"\xE2\x80\x8C", {"\xE2\x80\x8C"}},
        {"\xDB\xB1" "2", {"\xDB\xB1", "2"}},
        {"\xF0\x9F\x98\x80", {"\xF0\x9F\x98\x80"}},
        // Control characters are no typed keys (Enter and Tab are key presses).
        {"a\nb\tc\x7f" "d", {"a", "b", "c", "d"}},
        {"\xC2\x85" "x", {"x"}},
        // Malformed bytes go; the characters around them stay.
        {"\x80" "a", {"a"}},
        {"\xD8" "a", {"a"}},
        {"a\xD8", {"a"}},
        {"\xC0\xAF" "b", {"b"}},           // an overlong slash
        {"\xED\xA0\x80" "c", {"c"}},       // a surrogate
        {"\xF4\x90\x80\x80" "d", {"d"}},   // beyond U+10FFFF
        {"\xFF\xFE" "e", {"e"}},
    };
    for (const Case& c : cases) {
        std::vector<Text> got = typedKeys(c.utf8);
        std::vector<std::string> shown, wanted;
        for (const Text& t : got) shown.push_back(show(t));
        for (const Text& t : c.keys) wanted.push_back(show(t));
        EXPECT_EQ(shown, wanted) << show(c.utf8);
    }
}

}  // namespace
}  // namespace divan
