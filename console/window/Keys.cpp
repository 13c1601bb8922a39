#include "console/window/Keys.h"

#include "console/CodePage.h"

namespace divan {
namespace {

struct NamedKey {
    SDL_Scancode scancode;
    const Text& key;
};

// The keypad as cursor and page keys; 5 has no PC key text.
const NamedKey kKeypadKeys[] = {
    {SDL_SCANCODE_KP_8, keys::up},   {SDL_SCANCODE_KP_2, keys::down},
    {SDL_SCANCODE_KP_4, keys::left}, {SDL_SCANCODE_KP_6, keys::right},
    {SDL_SCANCODE_KP_9, keys::pgUp}, {SDL_SCANCODE_KP_3, keys::pgDn},
    {SDL_SCANCODE_KP_7, keys::home}, {SDL_SCANCODE_KP_1, keys::end},
    {SDL_SCANCODE_KP_0, keys::ins},  {SDL_SCANCODE_KP_PERIOD, keys::del},
};

// The other keys with a PC key text of their own.
const NamedKey kOtherKeys[] = {
    {SDL_SCANCODE_UP, keys::up},
    {SDL_SCANCODE_DOWN, keys::down},
    {SDL_SCANCODE_LEFT, keys::left},
    {SDL_SCANCODE_RIGHT, keys::right},
    {SDL_SCANCODE_PAGEUP, keys::pgUp},
    {SDL_SCANCODE_PAGEDOWN, keys::pgDn},
    {SDL_SCANCODE_HOME, keys::home},
    {SDL_SCANCODE_END, keys::end},
    {SDL_SCANCODE_INSERT, keys::ins},
    {SDL_SCANCODE_DELETE, keys::del},
    {SDL_SCANCODE_RETURN, keys::enter},
    {SDL_SCANCODE_RETURN2, keys::enter},
    {SDL_SCANCODE_KP_ENTER, keys::enter},
    {SDL_SCANCODE_ESCAPE, keys::esc},
    {SDL_SCANCODE_BACKSPACE, keys::backspace},
    {SDL_SCANCODE_TAB, keys::tab},
};

template <std::size_t N>
Text keyOf(const NamedKey (&table)[N], SDL_Scancode scancode) {
    for (const NamedKey& k : table)
        if (k.scancode == scancode) return k.key;
    return {};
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
    if (isKeypadDigitOrPoint(scancode)) return {keyOf(kKeypadKeys, scancode), combination, true};
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12)
        return {keys::function(1 + (scancode - SDL_SCANCODE_F1)), combination};
    if (scancode == SDL_SCANCODE_C && (mod & KMOD_CTRL) && !altGr) return {keys::ctrlC, true};
    return {keyOf(kOtherKeys, scancode), combination};
}

bool isFullScreenToggle(SDL_Scancode scancode, Uint16 mod) {
    return (mod & KMOD_ALT) &&
           (scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER);
}

std::vector<Text> typedKeys(const char* utf8) { return typedCharacters(utf8); }

}  // namespace divan
