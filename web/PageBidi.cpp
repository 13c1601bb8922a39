// The page is built without FriBidi: the levels of the bidirectional
// algorithm that decoding needs (the Unicode copy of a poem, the page's text
// beside the canvas) come from the small implementation of the encoding
// library, which its tests hold to FriBidi's.
#include "resources/encoding/Bidi.h"
#include "resources/encoding/LineBidi.h"

namespace divan::bidi {

Levels resolve(const std::vector<char32_t>& line) { return line::resolve(line); }

char32_t mirrored(char32_t c) { return line::mirrored(c); }

}  // namespace divan::bidi
