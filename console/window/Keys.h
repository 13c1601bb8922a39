// The PC key texts of SDL key presses. Printable characters come from SDL's
// text input instead, so that the host keyboard layout and Shift apply; the
// characters of a Persian layout arrive there too. Ctrl+C is the copy key.
#pragma once

#include <SDL_keyboard.h>

#include <vector>

#include "console/Text.h"

namespace divan {

struct KeyTranslation {
    // The key text to queue, or "" (a printable key, or no PC key).
    Text text;
    // The text input this press also produces must be dropped: a Ctrl or Alt
    // combination, which the PC does not deliver as a character.
    bool dropText = false;
    // A keypad digit or point: `text` is its cursor or page key, which it is
    // unless the host's Num Lock made it type a character (a text input
    // follows the press) and the console's Num Lock is not yet cleared.
    bool keypad = false;
};

KeyTranslation translateKey(SDL_Scancode scancode, Uint16 mod);

// True for the press that toggles full screen (Alt+Enter).
bool isFullScreenToggle(SDL_Scancode scancode, Uint16 mod);

// The keys of a text input event (UTF-8): each printable ASCII character and
// each character beyond ASCII (its UTF-8 bytes) is one key; control
// characters and malformed bytes are dropped.
std::vector<Text> typedKeys(const char* utf8);

}  // namespace divan
