// The typefaces the window and the web page set Persian text in, from
// Debian's font packages. Console::typeface() n (1..) is kTypefaces[n - 1].
#pragma once

#include <array>
#include <string_view>

namespace divan {

struct TypefaceInfo {
    std::string_view key;      // its value of the kept setting "typeface"
    std::string_view name;     // as the help and the notes name it
    std::string_view file;     // the regular face
    std::string_view package;  // the Debian package that holds it
};

// The first is the default where type is drawn.
inline constexpr std::array<TypefaceInfo, 3> kTypefaces{{
    {"noto", "Noto Naskh Arabic", "/usr/share/fonts/truetype/noto/NotoNaskhArabic-Regular.ttf",
     "fonts-noto-core"},
    {"amiri", "Amiri", "/usr/share/fonts/opentype/fonts-hosny-amiri/Amiri-Regular.ttf",
     "fonts-hosny-amiri"},
    {"scheherazade", "Scheherazade",
     "/usr/share/fonts/truetype/scheherazade/Scheherazade-Regular.ttf", "fonts-sil-scheherazade"},
}};

inline constexpr int kTypefaceCount = int(kTypefaces.size());

// The kept setting's value for the glyph cells.
inline constexpr std::string_view kGlyphCellsKey = "cells";

}  // namespace divan
