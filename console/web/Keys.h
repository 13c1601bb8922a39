// The PC key texts of the browser's key presses. Named keys (arrows, Enter,
// F5, ...) come from keydown; characters come from the text the page's input
// field receives (typedCharacters, console/CodePage.h), so that the reader's
// keyboard layout, Shift and input methods apply, as with the window's text
// input.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "console/Text.h"

namespace divan {

// The keydown `key` values the console takes (the page keeps them from the
// browser and passes them on); every other press types text or nothing.
const std::vector<std::string>& browserKeyNames();

// The key text of a keydown the page passed on: `key` and `code` are the
// event's. The keypad's digits and point (codes Numpad0-9, NumpadDecimal) are
// cursor and page keys when the host's Num Lock is off (their `key` is then
// a name) or once the console's Num Lock is cleared; else they type their
// character. "" for a press that has no PC key (keypad 5 as a cursor key).
Text browserKey(std::string_view key, std::string_view code, bool numLockCleared);

}  // namespace divan
