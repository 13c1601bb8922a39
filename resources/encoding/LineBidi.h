// The bidirectional algorithm for one line without explicit embeddings,
// overrides or isolates: what the decoder needs of it where FriBidi is not
// built in (the web page). The levels equal FriBidi's for every line of the
// characters the display code page decodes to; other characters are taken
// by their class in the Basic Latin, Latin-1, Arabic and Arabic presentation
// ranges and as neutral elsewhere.
#pragma once

#include <vector>

#include "resources/encoding/Bidi.h"

namespace divan::bidi::line {

// As bidi::resolve.
Levels resolve(const std::vector<char32_t>& line);

// As bidi::mirrored, for the paired punctuation of Basic Latin and Latin-1.
char32_t mirrored(char32_t c);

}  // namespace divan::bidi::line
