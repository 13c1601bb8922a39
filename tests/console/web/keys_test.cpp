#include "console/web/Keys.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/Codes.h"

namespace divan {
namespace {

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
        EXPECT_EQ(test::hex(browserKey(c.key, c.code, c.numLockCleared)), test::hex(c.text))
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

}  // namespace
}  // namespace divan
