// The standard 8 x 16 PC glyphs (code page 437) the console starts with.
#pragma once

#include "console/Console.h"

namespace divan {

// Generated at build time from GNU Unifont by tools/pcfont.
const GlyphTable& pcGlyphs();

}  // namespace divan
