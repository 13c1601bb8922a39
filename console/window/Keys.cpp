#include "console/window/Keys.h"

#include <string_view>

#include "console/CodePage.h"

namespace divan {
namespace {

// The keypad as cursor and page keys; 5 has no PC key text.
Text keypadNavigation(SDL_Scancode scancode) {
    switch (scancode) {
        case SDL_SCANCODE_KP_8:
            return keys::up;
        case SDL_SCANCODE_KP_2:
            return keys::down;
        case SDL_SCANCODE_KP_4:
            return keys::left;
        case SDL_SCANCODE_KP_6:
            return keys::right;
        case SDL_SCANCODE_KP_9:
            return keys::pgUp;
        case SDL_SCANCODE_KP_3:
            return keys::pgDn;
        case SDL_SCANCODE_KP_7:
            return keys::home;
        case SDL_SCANCODE_KP_1:
            return keys::end;
        case SDL_SCANCODE_KP_0:
            return keys::ins;
        case SDL_SCANCODE_KP_PERIOD:
            return keys::del;
        default:
            return {};
    }
}

bool isKeypadDigitOrPoint(SDL_Scancode scancode) {
    return (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_0) ||
           scancode == SDL_SCANCODE_KP_PERIOD;
}

}  // namespace

KeyTranslation translateKey(SDL_Scancode scancode, Uint16 mod) {
    // AltGr is right Alt (or Mode) on the layouts that need it for ASCII
    // characters such as @ and [, so only left Alt and plain Ctrl drop text.
    bool altGr = (mod & (KMOD_RALT | KMOD_MODE)) != 0;
    bool combination = (mod & KMOD_LALT) || ((mod & KMOD_CTRL) && !altGr);

    // SDL's Num Lock flag can lag behind the state the server typed with, so
    // the text input that does or does not follow tells the keypad's mode.
    if (isKeypadDigitOrPoint(scancode)) return {keypadNavigation(scancode), combination, true};
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12)
        return {keys::function(1 + int(scancode - SDL_SCANCODE_F1)), combination};

    switch (scancode) {
        case SDL_SCANCODE_UP:
            return {keys::up, combination};
        case SDL_SCANCODE_DOWN:
            return {keys::down, combination};
        case SDL_SCANCODE_LEFT:
            return {keys::left, combination};
        case SDL_SCANCODE_RIGHT:
            return {keys::right, combination};
        case SDL_SCANCODE_PAGEUP:
            return {keys::pgUp, combination};
        case SDL_SCANCODE_PAGEDOWN:
            return {keys::pgDn, combination};
        case SDL_SCANCODE_HOME:
            return {keys::home, combination};
        case SDL_SCANCODE_END:
            return {keys::end, combination};
        case SDL_SCANCODE_INSERT:
            return {keys::ins, combination};
        case SDL_SCANCODE_DELETE:
            return {keys::del, combination};
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_RETURN2:
        case SDL_SCANCODE_KP_ENTER:
            return {keys::enter, combination};
        case SDL_SCANCODE_ESCAPE:
            return {keys::esc, combination};
        case SDL_SCANCODE_BACKSPACE:
            return {keys::backspace, combination};
        case SDL_SCANCODE_TAB:
            return {keys::tab, combination};
        case SDL_SCANCODE_C:
            if ((mod & KMOD_CTRL) && !altGr) return {keys::ctrlC, true};
            return {{}, combination};
        default:
            return {{}, combination};
    }
}

bool isFullScreenToggle(SDL_Scancode scancode, Uint16 mod) {
    return (mod & KMOD_ALT) &&
           (scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER);
}

std::vector<Text> typedKeys(const char* utf8) { return typedCharacters(utf8); }

}  // namespace divan
