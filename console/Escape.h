// Names and texts from files and folders shown on a terminal: every control
// character written out, so that nothing a file holds can move the cursor,
// set the title, reach the clipboard or turn the text's direction.
#pragma once

#include <string>
#include <string_view>

namespace divan {

// `text` with every C0 control and DEL as \xHH, every C1 control and bidi
// control (embeddings, overrides, isolates, the marks LRM, RLM, ALM) as
// \uHHHH, and every byte that is not part of valid UTF-8 as \xHH. Letters of
// any script, blanks and the zero-width non-joiner stay as they are; a
// backslash stays, so escaping twice gives the same text.
std::string escapeControls(std::string_view text);

// The same for a message of several lines: its line ends stay.
std::string escapeControlsInLines(std::string_view text);

}  // namespace divan
