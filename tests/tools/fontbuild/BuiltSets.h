// The ten font sets as the build wrote them, read back from their files.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "screen/Fonts.h"

namespace divan {

inline std::filesystem::path builtData() {
    const char* env = std::getenv("DIVAN_DATA");
    return env ? std::filesystem::path(env) : std::filesystem::path(DIVAN_BUILD_DATA_DIR);
}

inline std::string readImage(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Glyph {
    std::array<std::uint8_t, 16> rows{};
    bool ink(int row, int col) const {
        return row >= 0 && row < 16 && col >= 0 && col < 8 &&
               (rows[std::size_t(row)] & (0x80 >> col));
    }
    bool empty() const { return rows == std::array<std::uint8_t, 16>{}; }
};

struct BuiltSet {
    int number;
    std::vector<Glyph> letters;  // codes 128..255
    std::vector<Glyph> digits;   // '0'..'9'
    const Glyph& at(int code) const { return letters[std::size_t(code - 128)]; }
};

inline std::vector<Glyph> glyphsOf(const std::vector<std::uint8_t>& data, int count) {
    std::vector<Glyph> out(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < out.size(); ++i)
        std::copy_n(&data[i * 16], 16, out[i].rows.begin());
    return out;
}

inline const std::vector<BuiltSet>& builtSets() {
    static const std::vector<BuiltSet> sets = [] {
        std::vector<BuiltSet> all;
        for (int s = 0; s < kFontSetCount; ++s) {
            FontSetNames n = fontSetNames(s);
            auto letters =
                fontData(readImage(builtData() / (n.letter + ".FNT")), n.letter, kLetterDataLimit);
            auto digits =
                fontData(readImage(builtData() / (n.digit + ".FNT")), n.digit, kDigitDataLimit);
            all.push_back({s + 1, glyphsOf(letters, 128), glyphsOf(digits, 10)});
        }
        return all;
    }();
    return sets;
}

}  // namespace divan
