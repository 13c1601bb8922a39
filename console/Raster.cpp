#include "console/Raster.h"

#include <algorithm>
#include <array>

namespace divan {
namespace {

// For each glyph scan line byte, its eight pixels as all-ones (ink) or zero
// masks, so that a cell row is drawn without a branch per pixel.
struct InkMasks {
    std::array<std::array<std::uint32_t, kCellWidth>, 256> of;
    constexpr InkMasks() : of() {
        for (int bits = 0; bits < 256; ++bits)
            for (int x = 0; x < kCellWidth; ++x) of[bits][x] = (bits & (0x80 >> x)) ? ~0u : 0u;
    }
};
constexpr InkMasks kInk;

}  // namespace

std::uint32_t egaRgb(int egaValue) {
    auto channel = [egaValue](int primaryBit, int secondaryBit) {
        return std::uint32_t(((egaValue >> primaryBit) & 1) * 0xAA +
                             ((egaValue >> secondaryBit) & 1) * 0x55);
    };
    return 0xFF000000u | channel(2, 5) << 16 | channel(1, 4) << 8 | channel(0, 3);
}

void renderPageInto(const Console& console, int page, bool blinkOn, bool cursorOn,
                    std::uint32_t* pixels) {
    const bool withCursor = cursorOn && page == console.shownPage();
    renderCellsOf(console.page(page), console.palette(), console.glyphs(), blinkOn,
                  withCursor ? &console.cursor() : nullptr, nullptr, pixels);
}

void renderCellsOf(const Page& cells, const Palette& palette, const GlyphTable& glyphs,
                   bool blinkOn, const Cursor* shownCursor, const bool* which,
                   std::uint32_t* pixels) {
    std::array<std::uint32_t, 16> colour;
    for (int c = 0; c < 16; ++c) colour[c] = egaRgb(palette[c]);

    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            if (which && !which[row * kColumns + column]) continue;
            const Cell& cell = cells[row * kColumns + column];
            std::uint32_t fg = colour[cell.fg & 15];
            std::uint32_t bg = colour[cell.bg & 7];
            bool hidden = (cell.fg & 16) && !blinkOn;
            const std::uint8_t* glyph = &glyphs[std::size_t(cell.code) * kGlyphBytes];
            std::uint32_t* out = pixels + row * kCellHeight * kPictureWidth + column * kCellWidth;
            std::uint32_t ink = hidden ? 0 : fg ^ bg;
            for (int line = 0; line < kCellHeight; ++line, out += kPictureWidth) {
                const auto& mask = kInk.of[glyph[line]];
                for (int x = 0; x < kCellWidth; ++x) out[x] = bg ^ (ink & mask[x]);
            }
        }
    }

    // A write that filled column 80 leaves the cursor just past it (the next
    // byte goes to the next row); it shows in column 80, as in the terminal.
    if (!shownCursor) return;
    Cursor cursor = *shownCursor;
    cursor.column = std::min(cursor.column, kColumns);
    if (cursor.visible && cursor.row >= 1 && cursor.row <= kRows && cursor.column >= 1 &&
        (!which || which[(cursor.row - 1) * kColumns + cursor.column - 1])) {
        const Cell& cell = cells[(cursor.row - 1) * kColumns + cursor.column - 1];
        std::uint32_t fg = colour[cell.fg & 15];
        for (int line = kCursorFirstLine; line <= kCursorLastLine; ++line) {
            std::uint32_t* out = pixels + ((cursor.row - 1) * kCellHeight + line) * kPictureWidth +
                                 (cursor.column - 1) * kCellWidth;
            for (int x = 0; x < kCellWidth; ++x) out[x] = fg;
        }
    }
}

std::vector<std::uint32_t> renderPage(const Console& console, int page, bool blinkOn,
                                      bool cursorOn) {
    std::vector<std::uint32_t> pixels(std::size_t(kPictureWidth) * kPictureHeight);
    renderPageInto(console, page, blinkOn, cursorOn, pixels.data());
    return pixels;
}

bool pageBlinks(const Page& page) {
    for (const Cell& cell : page)
        if (cell.fg & 16) return true;
    return false;
}

}  // namespace divan
