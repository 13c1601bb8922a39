#include "screen/Fonts.h"

#include <cstdio>
#include <cstring>

#include "data/DataFiles.h"
#include "data/FileRead.h"

namespace divan {

FontSetNames fontSetNames(int selection) {
    return {"BAH" + std::to_string(selection + 1), "NUM" + std::to_string(selection)};
}

std::vector<std::uint8_t> fontData(std::string_view image, std::string_view fileName,
                                   int dataLimit) {
    auto fault = [&](const std::string& what) {
        return DataError(std::string(fileName) + ": " + what);
    };
    if (image.size() < std::size_t(kFontHeaderBytes))
        throw fault("damaged font file: " + std::to_string(image.size()) +
                    " bytes, shorter than the 7-byte header");
    auto byte = [&](std::size_t i) { return unsigned(std::uint8_t(image[i])); };
    if (byte(0) != kFontMark) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "%X", byte(0));
        throw fault(std::string("not a font file: first byte 0x") + hex + ", expected 0xFD");
    }
    std::size_t announced = byte(5) | byte(6) << 8;
    if (announced > std::size_t(dataLimit))
        throw fault("damaged font file: header announces " + std::to_string(announced) +
                    " data bytes, more than the " + std::to_string(dataLimit) +
                    " its buffer holds");
    std::size_t present = image.size() - kFontHeaderBytes;
    if (present < announced)
        throw fault("damaged font file: header announces " + std::to_string(announced) +
                    " data bytes, the file holds " + std::to_string(present) + ": cut short by " +
                    std::to_string(announced - present));
    auto first = image.begin() + kFontHeaderBytes;
    return {first, first + std::ptrdiff_t(announced)};
}

std::string fontImage(const std::vector<std::uint8_t>& data) {
    std::string image(kFontHeaderBytes, '\0');
    image[0] = char(kFontMark);
    image[5] = char(data.size() & 0xFF);
    image[6] = char(data.size() >> 8 & 0xFF);
    image.append(data.begin(), data.end());
    return image;
}

namespace {

// Reads no further than the header and the most data its buffer takes, so
// that a file of any length costs no more than a valid one.
std::vector<std::uint8_t> readFont(const std::filesystem::path& dataDir, std::string_view name,
                                   int dataLimit) {
    const std::string fileName = std::string(name) + kFontExtension;
    CollectionFile file(dataDir, fileName);
    std::string image(std::size_t(kFontHeaderBytes + dataLimit), '\0');
    image.resize(file.readAt(0, image.data(), image.size()));
    return fontData(image, fileName, dataLimit);
}

// A load buffer of `words` 16-bit words whose bytes from word 1 on start as
// the current rows of `count` glyphs from `firstCode`, overlaid by `data`.
std::vector<std::uint16_t> loadBuffer(const Console& console, int words, int firstCode, int count,
                                      const std::vector<std::uint8_t>& data) {
    std::vector<std::uint16_t> buffer(std::size_t(words), 0);
    auto* bytes = reinterpret_cast<std::uint8_t*>(buffer.data()) + 2;
    std::memcpy(bytes, &console.glyphs()[std::size_t(firstCode) * kGlyphBytes],
                std::size_t(count) * kGlyphBytes);
    if (!data.empty()) std::memcpy(bytes, data.data(), data.size());  // a file may hold no data
    return buffer;
}

const std::uint8_t* fromWordOne(const std::vector<std::uint16_t>& buffer) {
    return reinterpret_cast<const std::uint8_t*>(buffer.data()) + 2;
}

}  // namespace

FontSetData readFontSet(const std::filesystem::path& dataDir, std::string_view letterName,
                        std::string_view digitName) {
    FontSetData set{
        {letterName.begin(), letterName.end()}, {digitName.begin(), digitName.end()}, {}, {}};
    set.letters = readFont(dataDir, letterName, kLetterDataLimit);
    set.digits = readFont(dataDir, digitName, kDigitDataLimit);
    return set;
}

std::optional<FontSetData> checkFontFiles(const std::filesystem::path& dataDir, int keep) {
    std::optional<FontSetData> kept;
    for (int s = 0; s < kFontSetCount; ++s) {
        const FontSetNames names = fontSetNames(s);
        FontSetData set = readFontSet(dataDir, names.letter, names.digit);
        if (s == keep) kept = std::move(set);
    }
    return kept;
}

void uploadFontSet(Console& console, const FontSetData& set) {
    auto letters =
        loadBuffer(console, kLetterBufferWords, kLetterFirstCode, kLetterGlyphCount, set.letters);
    console.uploadGlyphs(kLetterFirstCode, kLetterGlyphCount, fromWordOne(letters));
    auto digits =
        loadBuffer(console, kDigitBufferWords, kDigitFirstCode, kDigitGlyphCount, set.digits);
    console.uploadGlyphs(kDigitFirstCode, kDigitGlyphCount, fromWordOne(digits));
    console.setFontNames(set.letterName, set.digitName);
}

void loadFontSet(Console& console, const std::filesystem::path& dataDir,
                 std::string_view letterName, std::string_view digitName) {
    uploadFontSet(console, readFontSet(dataDir, letterName, digitName));
}

}  // namespace divan
