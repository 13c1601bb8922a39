// libFuzzer harness: the font loader on a file of raw bytes. The first byte
// chooses whether the bytes are the letter or the digit file (the other is
// valid); the loader either refuses the set by name, leaving every glyph as
// it was, or changes the glyphs of codes 128-255 and 48-57 only.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "data/DataFiles.h"
#include "screen/Fonts.h"

namespace {

// A scratch directory of this process, removed when it ends.
struct Scratch {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("divan-fuzz-fonts-" + std::to_string(::getpid()));
    Scratch() { std::filesystem::create_directories(dir); }
    ~Scratch() {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
};

void write(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Scratch scratch;
    const std::filesystem::path& dir = scratch.dir;
    static const std::string letters = divan::fontImage(std::vector<std::uint8_t>(2048, 0x81));
    static const std::string digits = divan::fontImage(std::vector<std::uint8_t>(160, 0x42));
    if (size == 0) return 0;
    const bool asLetters = data[0] & 1;
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    write(dir / "BAH1.FNT", asLetters ? bytes : letters);
    write(dir / "NUM0.FNT", asLetters ? digits : bytes);

    divan::Console console;
    const divan::GlyphTable before = console.glyphs();
    try {
        divan::loadFontSet(console, dir, "BAH1", "NUM0");
    } catch (const divan::DataError& e) {
        const std::string named = asLetters ? "BAH1.FNT: " : "NUM0.FNT: ";
        if (std::string(e.what()).rfind(named, 0) != 0) __builtin_trap();
        if (console.glyphs() != before) __builtin_trap();
        return 0;
    }
    for (int code = 0; code < 256; ++code) {
        if ((code >= 48 && code <= 57) || code >= 128) continue;
        for (int row = 0; row < divan::kGlyphBytes; ++row) {
            const std::size_t at = std::size_t(code * divan::kGlyphBytes + row);
            if (console.glyphs()[at] != before[at]) __builtin_trap();
        }
    }
    return 0;
}
