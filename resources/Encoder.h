// Logical-order Unicode (UTF-8) to display bytes in screen order, exactly as
// the text entry line would type it, and back.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "console/Console.h"

namespace divan {

struct EncodeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct EncodeOptions {
    // Letter texts of the system may stretch a word with U+0640 (code 131);
    // poem text drops it like any other source tatweel.
    bool keepKashida = false;
};

// Throws EncodeError naming the text and the character without a code.
Text encodeText(std::string_view utf8, EncodeOptions options = {});

// Display bytes in screen order back to logical-order UTF-8 (tails and
// kashidas dropped, final shapes followed by a letter become word breaks).
std::string decodeText(std::string_view bytes);

}  // namespace divan
