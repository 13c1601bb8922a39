/*
 * Runs tables of SDL key events through the window's key functions and checks what each gives
 * back. A key press yields a text and a flag, dropText, and the first table varies scancode,
 * modifiers and the cleared Num Lock state to pin both. The second table covers the key
 * combination that switches full screen, and the third the filter on typed text. The tables belong
 * together: a key with empty text here is one whose character, if it has one, comes through text
 * input instead.
 */
#include "console/window/Keys.h"

#include <gtest/gtest.h>

namespace divan {
namespace {

// Writes each byte as a decimal number, so that a failed comparison can be read even when the
// texts hold NUL or control characters. The loop variable is unsigned so that high codes stay
// positive: the F11 text prints as "0 133 ".
std::string show(const Text& t) {
    std::string out;
    for (unsigned char c : t) out += std::to_string(c) + " ";
    return out;
}

TEST(WindowKeys, KeyPressesGiveThePcKeyTexts) {
    struct Case {
        SDL_Scancode scancode;
        Uint16 mod;
        bool numLockCleared;
        Text text;
        bool dropText;
    };
    // An empty expected text means that the press itself delivers nothing.
    const Text none;
    const Case cases[] = {
        {SDL_SCANCODE_UP, 0, false, keys::up, false},
        {SDL_SCANCODE_DOWN, 0, false, keys::down, false},
        {SDL_SCANCODE_LEFT, 0, false, keys::left, false},
        {SDL_SCANCODE_RIGHT, KMOD_SHIFT, false, keys::right, false},
        {SDL_SCANCODE_PAGEUP, 0, false, keys::pgUp, false},
        {SDL_SCANCODE_PAGEDOWN, 0, false, keys::pgDn, false},
        {SDL_SCANCODE_HOME, 0, false, keys::home, false},
        {SDL_SCANCODE_END, 0, false, keys::end, false},
        {SDL_SCANCODE_INSERT, 0, false, keys::ins, false},
        {SDL_SCANCODE_DELETE, 0, false, keys::del, false},
        {SDL_SCANCODE_F1, 0, false, Text{'\0', char(59)}, false},
        {SDL_SCANCODE_F5, 0, false, keys::f5, false},
        {SDL_SCANCODE_F6, 0, false, keys::f6, false},
        {SDL_SCANCODE_F10, 0, false, Text{'\0', char(68)}, false},
        {SDL_SCANCODE_F11, 0, false, Text{'\0', char(133)}, false},
        {SDL_SCANCODE_F12, 0, false, Text{'\0', char(134)}, false},
        {SDL_SCANCODE_RETURN, 0, false, "\r", false},
        {SDL_SCANCODE_KP_ENTER, KMOD_NUM, true, "\r", false},
        {SDL_SCANCODE_ESCAPE, 0, false, "\x1b", false},
        {SDL_SCANCODE_BACKSPACE, 0, false, "\b", false},
        {SDL_SCANCODE_TAB, 0, false, "\t", false},
        // Printable keys arrive as text input.
        {SDL_SCANCODE_A, 0, false, none, false},
        {SDL_SCANCODE_A, KMOD_SHIFT | KMOD_CAPS, true, none, false},
        {SDL_SCANCODE_SPACE, 0, false, none, false},
        {SDL_SCANCODE_KP_PLUS, KMOD_NUM, true, none, false},
        // Combinations that the PC does not deliver as characters.
        {SDL_SCANCODE_X, KMOD_LALT, false, none, true},
        {SDL_SCANCODE_C, KMOD_LCTRL, false, none, true},
        {SDL_SCANCODE_Q, KMOD_RALT, false, none, false},  // AltGr
        {SDL_SCANCODE_Q, KMOD_LCTRL | KMOD_RALT, false, none, false},
        // The keypad follows the host's Num Lock until it is cleared...
        {SDL_SCANCODE_KP_8, KMOD_NUM, false, none, false},
        {SDL_SCANCODE_KP_8, 0, false, keys::up, false},
        {SDL_SCANCODE_KP_PERIOD, 0, false, keys::del, false},
        // ...then acts as cursor and page keys, its digits dropped.
        {SDL_SCANCODE_KP_8, KMOD_NUM, true, keys::up, true},
        {SDL_SCANCODE_KP_8, 0, true, keys::up, false},
        {SDL_SCANCODE_KP_2, KMOD_NUM, true, keys::down, true},
        {SDL_SCANCODE_KP_4, KMOD_NUM, true, keys::left, true},
        {SDL_SCANCODE_KP_6, KMOD_NUM, true, keys::right, true},
        {SDL_SCANCODE_KP_9, KMOD_NUM, true, keys::pgUp, true},
        {SDL_SCANCODE_KP_3, KMOD_NUM, true, keys::pgDn, true},
        {SDL_SCANCODE_KP_7, KMOD_NUM, true, keys::home, true},
        {SDL_SCANCODE_KP_1, KMOD_NUM, true, keys::end, true},
        {SDL_SCANCODE_KP_0, KMOD_NUM, true, keys::ins, true},
        {SDL_SCANCODE_KP_PERIOD, KMOD_NUM, true, keys::del, true},
        {SDL_SCANCODE_KP_5, KMOD_NUM, true, none, true},
    };
    // Both texts go through show, and the scancode name, modifiers and Num Lock state are printed
    // to identify the failing row.
    for (const Case& c : cases) {
        KeyTranslation got = translateKey(c.scancode, c.mod, c.numLockCleared);
        EXPECT_EQ(show(got.text), show(c.text))
            << SDL_GetScancodeName(c.scancode) << " mod " << c.mod << " cleared "
            << c.numLockCleared;
        // The flag is checked apart from the text because they vary independently: keypad 8 with
        // Num Lock on and cleared gives keys::up and true, while Alt+X gives no text and true.
        EXPECT_EQ(got.dropText, c.dropText) << SDL_GetScancodeName(c.scancode) << " mod "
                                            << c.mod << " cleared " << c.numLockCleared;
    }
}

TEST(WindowKeys, AltEnterTogglesFullScreen) {
    struct Case {
        SDL_Scancode scancode;
        Uint16 mod;
        bool toggles;
    };
    // Either Enter key works with either Alt key; Enter alone, Ctrl+Enter and Alt with another key
    // must not toggle.
    const Case cases[] = {{SDL_SCANCODE_RETURN, KMOD_LALT, true},
                          {SDL_SCANCODE_KP_ENTER, KMOD_RALT, true},
                          {SDL_SCANCODE_RETURN, 0, false},
                          {SDL_SCANCODE_RETURN, KMOD_CTRL, false},
                          {SDL_SCANCODE_A, KMOD_LALT, false}};
    for (const Case& c : cases)
        EXPECT_EQ(isFullScreenToggle(c.scancode, c.mod), c.toggles)
            << SDL_GetScancodeName(c.scancode) << " mod " << c.mod;
}

TEST(WindowKeys, TextInputKeepsOnlyPrintableAscii) {
    struct Case {
        const char* utf8;
        Text text;
    };
    // Characters outside ASCII vanish whole while their neighbours stay, and 0x7F goes too, being
    // ASCII but not printable. The literal with the three-byte character is split before "b",
    // since b is a hex digit and would otherwise be read as part of the escape.
    const Case cases[] = {{"a", "a"},         {"~", "~"},          {" ", " "},
                          {"\xC3\xA9", ""},   {"a\xE2\x82\xAC" "b", "ab"},
                          {"\x7F", ""},       {"\xD8\xA8", ""}};
    for (const Case& c : cases) EXPECT_EQ(printableAscii(c.utf8), c.text) << c.utf8;
}

}  // namespace
}  // namespace divan
