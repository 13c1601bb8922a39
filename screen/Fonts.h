// The glyph fonts: ten font sets, each a letter font for codes 128-255 and a
// digit font for the digits 48-57, read from memory-image files and uploaded
// into the console's glyph table.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/Console.h"

namespace divan {

inline constexpr int kFontSetCount = 10;

// File layout: the mark, two ignored words (segment, offset), the data length
// N (little-endian), then N bytes of glyph rows, 16 per glyph, in code order.
inline constexpr std::uint8_t kFontMark = 0xFD;
inline constexpr int kFontHeaderBytes = 7;
inline constexpr const char* kFontExtension = ".FNT";

// The load buffers hold 16-bit words; data goes in from word 1 on.
inline constexpr int kLetterBufferWords = 1025;
inline constexpr int kDigitBufferWords = 161;
inline constexpr int kLetterDataLimit = (kLetterBufferWords - 1) * 2;  // 2048
inline constexpr int kDigitDataLimit = (kDigitBufferWords - 1) * 2;    // 320

inline constexpr int kLetterFirstCode = 128;
inline constexpr int kLetterGlyphCount = 128;
inline constexpr int kDigitFirstCode = 48;
inline constexpr int kDigitGlyphCount = 10;

struct FontSetNames {
    std::string letter;  // "BAH1" .. "BAH10"
    std::string digit;   // "NUM0" .. "NUM9"
    bool operator==(const FontSetNames&) const = default;
};

// The files of the font menu's 0-based selection s: set s + 1.
// Pre: 0 <= selection < kFontSetCount.
FontSetNames fontSetNames(int selection);

// The data bytes of one font file image, checked against its header and the
// space of its load buffer (`dataLimit` bytes). Throws DataError naming
// `fileName` and the fault: no header, a wrong mark, fewer data bytes than
// announced, or more announced than the buffer holds. Bytes after the
// announced data are ignored.
std::vector<std::uint8_t> fontData(std::string_view image, std::string_view fileName,
                                   int dataLimit);

// The file image of `data` as the font builder writes it (segment and offset 0).
// Pre: data.size() <= 65535.
std::string fontImage(const std::vector<std::uint8_t>& data);

// Reads `letterName`.FNT and `digitName`.FNT from `dataDir` and uploads 128
// letter glyphs from code 128 and 10 digit glyphs from code 48, then records
// the names with Console::setFontNames. A file with fewer data bytes than the
// upload takes covers only its own bytes: every scan line it does not reach
// keeps the shape it had. Both files are read and checked before anything is
// uploaded, so on DataError the console is unchanged.
// The files are opened only when regular and read no further than a valid
// file reaches (header and buffer), so a device, a FIFO or a huge file
// costs nothing; their faults name the file as the data files' do.
void loadFontSet(Console& console, const std::filesystem::path& dataDir,
                 std::string_view letterName, std::string_view digitName);

// A font set's letter and digit data as read and checked from its files.
struct FontSetData {
    std::string letterName;
    std::string digitName;
    std::vector<std::uint8_t> letters;
    std::vector<std::uint8_t> digits;
};

// Reads and checks `letterName`.FNT and `digitName`.FNT as loadFontSet does.
FontSetData readFontSet(const std::filesystem::path& dataDir, std::string_view letterName,
                        std::string_view digitName);

// Uploads a set read by readFontSet, as loadFontSet does.
void uploadFontSet(Console& console, const FontSetData& set);

// Reads and checks all twenty font files of `dataDir`, so that a damaged
// one stops the start-up rather than the font menu. Throws DataError as
// loadFontSet does. Returns set `keep` (0-based, as fontSetNames numbers
// them) as read, so that the start-up uploads it without reading it again;
// nothing for a number outside the sets.
std::optional<FontSetData> checkFontFiles(const std::filesystem::path& dataDir, int keep = -1);

}  // namespace divan
