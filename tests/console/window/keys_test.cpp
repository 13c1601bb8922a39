#include "console/window/Keys.h"

#include <gtest/gtest.h>

#include "tests/support/Codes.h"

namespace divan {
namespace {

TEST(WindowKeys, KeyPressesGiveThePcKeyTexts) {
    struct Case {
        SDL_Scancode scancode;
        Uint16 mod;
        Text text;
        bool dropText;
        bool keypad;
    };
    const Text none;
    const Case cases[] = {
        {SDL_SCANCODE_UP, 0, keys::up, false, false},
        {SDL_SCANCODE_DOWN, 0, keys::down, false, false},
        {SDL_SCANCODE_LEFT, 0, keys::left, false, false},
        {SDL_SCANCODE_RIGHT, KMOD_SHIFT, keys::right, false, false},
        {SDL_SCANCODE_PAGEUP, 0, keys::pgUp, false, false},
        {SDL_SCANCODE_PAGEDOWN, 0, keys::pgDn, false, false},
        {SDL_SCANCODE_HOME, 0, keys::home, false, false},
        {SDL_SCANCODE_END, 0, keys::end, false, false},
        {SDL_SCANCODE_INSERT, 0, keys::ins, false, false},
        {SDL_SCANCODE_DELETE, 0, keys::del, false, false},
        {SDL_SCANCODE_F1, 0, Text{'\0', char(59)}, false, false},
        {SDL_SCANCODE_F5, 0, keys::f5, false, false},
        {SDL_SCANCODE_F6, 0, keys::f6, false, false},
        {SDL_SCANCODE_F10, 0, Text{'\0', char(68)}, false, false},
        {SDL_SCANCODE_F11, 0, Text{'\0', char(133)}, false, false},
        {SDL_SCANCODE_F12, 0, Text{'\0', char(134)}, false, false},
        {SDL_SCANCODE_RETURN, 0, "\r", false, false},
        {SDL_SCANCODE_KP_ENTER, KMOD_NUM, "\r", false, false},
        {SDL_SCANCODE_ESCAPE, 0, "\x1b", false, false},
        {SDL_SCANCODE_BACKSPACE, 0, "\b", false, false},
        {SDL_SCANCODE_TAB, 0, "\t", false, false},
        // Printable keys arrive as text input.
        {SDL_SCANCODE_A, 0, none, false, false},
        {SDL_SCANCODE_A, KMOD_SHIFT | KMOD_CAPS, none, false, false},
        {SDL_SCANCODE_SPACE, 0, none, false, false},
        {SDL_SCANCODE_KP_PLUS, KMOD_NUM, none, false, false},
        // Combinations that the PC does not deliver as characters.
        {SDL_SCANCODE_X, KMOD_LALT, none, true, false},
        {SDL_SCANCODE_X, KMOD_LCTRL, none, true, false},
        // Ctrl+C is the copy key; with AltGr it is a character.
        {SDL_SCANCODE_C, KMOD_LCTRL, keys::ctrlC, true, false},
        {SDL_SCANCODE_C, KMOD_RCTRL, keys::ctrlC, true, false},
        {SDL_SCANCODE_C, KMOD_LCTRL | KMOD_RALT, none, false, false},
        {SDL_SCANCODE_C, 0, none, false, false},
        {SDL_SCANCODE_Q, KMOD_RALT, none, false, false},  // AltGr
        {SDL_SCANCODE_Q, KMOD_LCTRL | KMOD_RALT, none, false, false},
        // The keypad's cursor and page keys, whatever SDL says of Num Lock.
        {SDL_SCANCODE_KP_8, KMOD_NUM, keys::up, false, true},
        {SDL_SCANCODE_KP_8, 0, keys::up, false, true},
        {SDL_SCANCODE_KP_2, 0, keys::down, false, true},
        {SDL_SCANCODE_KP_4, 0, keys::left, false, true},
        {SDL_SCANCODE_KP_6, 0, keys::right, false, true},
        {SDL_SCANCODE_KP_9, 0, keys::pgUp, false, true},
        {SDL_SCANCODE_KP_3, 0, keys::pgDn, false, true},
        {SDL_SCANCODE_KP_7, 0, keys::home, false, true},
        {SDL_SCANCODE_KP_1, 0, keys::end, false, true},
        {SDL_SCANCODE_KP_0, 0, keys::ins, false, true},
        {SDL_SCANCODE_KP_PERIOD, KMOD_NUM, keys::del, false, true},
        {SDL_SCANCODE_KP_5, 0, none, false, true},
    };
    for (const Case& c : cases) {
        KeyTranslation got = translateKey(c.scancode, c.mod);
        std::string which =
            std::string(SDL_GetScancodeName(c.scancode)) + " mod " + std::to_string(c.mod);
        EXPECT_EQ(test::hex(got.text), test::hex(c.text)) << which;
        EXPECT_EQ(got.dropText, c.dropText) << which;
        EXPECT_EQ(got.keypad, c.keypad) << which;
    }
}

TEST(WindowKeys, AltEnterTogglesFullScreen) {
    struct Case {
        SDL_Scancode scancode;
        Uint16 mod;
        bool toggles;
    };
    const Case cases[] = {{SDL_SCANCODE_RETURN, KMOD_LALT, true},
                          {SDL_SCANCODE_KP_ENTER, KMOD_RALT, true},
                          {SDL_SCANCODE_RETURN, 0, false},
                          {SDL_SCANCODE_RETURN, KMOD_CTRL, false},
                          {SDL_SCANCODE_A, KMOD_LALT, false}};
    for (const Case& c : cases)
        EXPECT_EQ(isFullScreenToggle(c.scancode, c.mod), c.toggles)
            << SDL_GetScancodeName(c.scancode) << " mod " << c.mod;
}

TEST(WindowKeys, TextInputGivesOneKeyPerCharacter) {
    struct Case {
        const char* utf8;
        std::vector<Text> keys;
    };
    const Case cases[] = {
        {"a", {"a"}},
        {"~", {"~"}},
        {" ", {" "}},
        {"\xC3\xA9", {"\xC3\xA9"}},
        {"a\xE2\x82\xAC"
         "b",
         {"a", "\xE2\x82\xAC", "b"}},
        {"\x7F", {}},
        {"\t\r", {}},
        {"\xD8\xB3\xD8\xA7\xD9\x82\xDB\x8C", {"\xD8\xB3", "\xD8\xA7", "\xD9\x82", "\xDB\x8C"}},
        {"\xDB\xB1\xE2\x80\x8C", {"\xDB\xB1", "\xE2\x80\x8C"}},
        {"\xF0\x9F\x98\x80", {"\xF0\x9F\x98\x80"}},
        // Malformed: a lone continuation byte, a cut character, an invalid lead.
        {"\x80"
         "a\xD8"
         "b\xFF",
         {"a", "b"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> got;
        for (const Text& k : typedKeys(c.utf8)) got.push_back(test::hex(k));
        std::vector<std::string> expected;
        for (const Text& k : c.keys) expected.push_back(test::hex(k));
        EXPECT_EQ(got, expected) << c.utf8;
    }
}

}  // namespace
}  // namespace divan
