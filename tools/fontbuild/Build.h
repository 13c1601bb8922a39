// One font set: the 128 letter glyphs of codes 128-255 and the ten digits.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "tools/fontbuild/Picture.h"
#include "tools/fontbuild/Sources.h"

namespace fontbuild {

struct FontSet {
    std::array<Cell, 128> letters{};
    std::array<Cell, 10> digits{};
    std::vector<int> joinRows;  // the rows of the kashida
};

struct Style {
    double threshold = 0.42;
    int margin = 1;   // cell pixels kept free beside a sign or a digit
    int dotSize = 1;  // the side of a letter's dot in cell pixels
};

// `fallback` supplies signs the family lacks; `digits` the digit shapes
// (the family itself when null). Throws BuildError when a letter is missing.
FontSet buildSet(Source& family, Source& fallback, Source* digits, const Style& style,
                 const std::string& name);

// The file image: the mark 0xFD, segment and offset 0, N, then N bytes.
std::string fileImage(const std::vector<std::uint8_t>& data);

}  // namespace fontbuild
