// The PC key texts of SDL key presses. Printable characters come from SDL's
// text input instead, so that the host keyboard layout and Shift apply.
#pragma once

#include <SDL_keyboard.h>

#include "console/Console.h"

namespace divan {

struct KeyTranslation {
    // The key text to queue, or "" (a printable key, or no PC key).
    Text text;
    // The text input this press also produces must be dropped: the keypad
    // acting as cursor keys while the host's Num Lock is on, or a
    // Ctrl or Alt combination, which the PC does not deliver as a character.
    bool dropText = false;
};

// `mod` is SDL's modifier state at the press; `numLockCleared` is
// Console::numLockCleared(): from then on the keypad acts as cursor and page
// keys whatever the host's Num Lock says.
KeyTranslation translateKey(SDL_Scancode scancode, Uint16 mod, bool numLockCleared);

// True for the press that toggles full screen (Alt+Enter).
bool isFullScreenToggle(SDL_Scancode scancode, Uint16 mod);

// The printable ASCII bytes of a text input event (UTF-8); the rest is dropped.
Text printableAscii(const char* utf8);

}  // namespace divan
