// A Unicode character typed on the user's own keyboard layout, as the
// reader's keyboard sees it. The front ends deliver such a character as a key
// text of its UTF-8 bytes (2 to 4 bytes, the first at least 0xC2); this says
// which PC key it stands for, so that every screen and every typing rule of
// the entry line treats it as that key.
#pragma once

#include <string>
#include <string_view>

namespace divan {

struct UnicodeKey {
    enum class Kind {
        refused,    // the code page has no place for it: the field does not change
        key,        // `value` is the typed code whose keyboard map entry gives the character
        digit,      // `value` is '0' to '9' (Persian and Arabic-Indic digits)
        wordBreak,  // the zero-width non-joiner: closes a word as a blank does
        code,       // `value` is the display code, stored as it is (letters without a key)
    };
    Kind kind = Kind::refused;
    int value = 0;
    bool operator==(const UnicodeKey&) const = default;
};

// True for a key text that holds one UTF-8 character beyond ASCII.
bool isUnicodeKey(std::string_view key);

// What the character in `key` is as typing. Refused: anything but one
// well-formed UTF-8 character, diacritics and joiners (they would be stored
// as nothing visible), and characters the keyboard map cannot give.
UnicodeKey unicodeKeyOf(std::string_view key);

// The one-byte key of the ASCII digit for a Persian or Arabic-Indic digit
// key, for screens that take digits; any other key as it is.
std::string digitKey(std::string_view key);

}  // namespace divan
