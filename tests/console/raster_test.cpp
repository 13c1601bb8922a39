#include "console/Raster.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <optional>

namespace divan {
namespace {

constexpr std::uint8_t kSolid = 1;  // a code given an all-ink glyph by the tests

std::uint32_t pixel(const std::vector<std::uint32_t>& pixels, int x, int y) {
    return pixels[std::size_t(y) * kPictureWidth + x];
}

// The top-left pixel of the cell at row r, column c (counted from 1).
std::uint32_t cellPixel(const std::vector<std::uint32_t>& pixels, int r, int c, int dx = 0,
                        int dy = 0) {
    return pixel(pixels, (c - 1) * kCellWidth + dx, (r - 1) * kCellHeight + dy);
}

void giveSolidGlyph(Console& console) {
    std::array<std::uint8_t, kGlyphBytes> ink;
    ink.fill(0xFF);
    console.uploadGlyphs(kSolid, 1, ink.data());
}

struct ColourCase {
    int colour;                    // attribute colour 0-15
    std::optional<int> register_;  // a new EGA value for it, set after the text is drawn
    std::uint32_t rgb;
};

TEST(Raster, AttributeColoursGoThroughThePaletteToRgb) {
    const ColourCase cases[] = {
        {0, {}, 0x000000},
        {1, {}, 0x0000AA},
        {2, {}, 0x00AA00},
        {3, {}, 0x00AAAA},
        {4, {}, 0xAA0000},
        {5, {}, 0xAA00AA},
        {6, {}, 0xAA5500},
        {7, {}, 0xAAAAAA},
        {8, {}, 0x555555},
        {9, {}, 0x5555FF},
        {10, {}, 0x55FF55},
        {11, {}, 0x55FFFF},
        {12, {}, 0xFF5555},
        {13, {}, 0xFF55FF},
        {14, {}, 0xFFFF55},
        {15, {}, 0xFFFFFF},
        // The start-up's palette changes.
        {2, 56, 0x555555},
        {5, 16, 0x005500},
        {4, 12, 0xAA0055},
        {6, 28, 0xAA5555},
        // Each bit alone.
        {1, 1, 0x0000AA},
        {1, 2, 0x00AA00},
        {1, 4, 0xAA0000},
        {1, 8, 0x000055},
        {1, 32, 0x550000},
        {9, 63, 0xFFFFFF},
    };
    for (const ColourCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "colour " << c.colour << " register " << (c.register_ ? *c.register_ : -1));
        Console console;
        giveSolidGlyph(console);
        console.setColours(c.colour, 0);
        console.moveCursor(3, 5);
        console.writeText(std::string(1, char(kSolid)));
        if (c.colour < 8) {
            console.setColours(7, c.colour);
            console.moveCursor(4, 6);
            console.writeText(" ");
        }
        if (c.register_) console.setPalette(c.colour, *c.register_);
        auto pixels = renderPage(console, 0, true, false);
        EXPECT_EQ(cellPixel(pixels, 3, 5, 7, 15), 0xFF000000u | c.rgb) << "as foreground";
        if (c.colour < 8) {
            EXPECT_EQ(cellPixel(pixels, 4, 6, 3, 9), 0xFF000000u | c.rgb) << "as background";
        }
    }
}

TEST(Raster, GlyphUploadChangesTextAlreadyShown) {
    Console console;
    console.setColours(15, 1);
    console.moveCursor(10, 20);
    console.writeText("0123456789");
    // Digit d gets a shape whose scan line y has ink in column (y + d) % 8 only.
    std::array<std::uint8_t, 10 * kGlyphBytes> shapes{};
    for (int d = 0; d < 10; ++d)
        for (int y = 0; y < kGlyphBytes; ++y) shapes[d * kGlyphBytes + y] = 0x80 >> ((y + d) % 8);
    console.uploadGlyphs('0', 10, shapes.data());

    auto pixels = renderPage(console, 0, true, false);
    for (int d = 0; d < 10; ++d)
        for (int y = 0; y < kCellHeight; ++y)
            for (int x = 0; x < kCellWidth; ++x) {
                std::uint32_t want = x == (y + d) % 8 ? egaRgb(63) : egaRgb(1);
                ASSERT_EQ(cellPixel(pixels, 10, 20 + d, x, y), want)
                    << "digit " << d << " pixel " << x << "," << y;
            }
}

TEST(Raster, BlinkingTextShowsItsBackgroundInTheOffPhase) {
    struct Case {
        int fg;
        bool blinkOn;
        std::uint32_t ink;  // the colour of an inked pixel
    };
    const Case cases[] = {
        {14, true, egaRgb(62)}, {14, false, egaRgb(62)},  // steady text ignores the phase
        {30, true, egaRgb(62)},                           // 14 blinking, visible phase
        {30, false, egaRgb(1)},                           // off phase: background
        {16, true, egaRgb(0)},  {16, false, egaRgb(1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "fg " << c.fg << " blinkOn " << c.blinkOn);
        Console console;
        giveSolidGlyph(console);
        console.setColours(c.fg, 1);
        console.moveCursor(25, 80);
        console.writeText(std::string(1, char(kSolid)));
        auto pixels = renderPage(console, 0, c.blinkOn, false);
        for (int y = 0; y < kCellHeight; ++y)
            ASSERT_EQ(cellPixel(pixels, 25, 80, 4, y), c.ink) << "scan line " << y;
    }
}

TEST(Raster, CursorUnderlinesTheLastTwoScanLinesInTheCellsForeground) {
    struct Case {
        bool visible;
        bool cursorOn;
        int page;  // rendered page; the cursor belongs to the shown page 0
        int fg;
        bool blinkOn;
        bool underline;
    };
    const Case cases[] = {
        {true, true, 0, 12, true, true},   {true, false, 0, 12, true, false},
        {false, true, 0, 12, true, false}, {true, true, 3, 12, true, false},
        {true, true, 0, 28, false, true},  // a blinking cell's cursor keeps its colour
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "visible " << c.visible << " cursorOn " << c.cursorOn
                                        << " page " << c.page << " fg " << c.fg);
        Console console;
        console.selectPage(c.page);
        console.setColours(c.fg, 2);
        console.clearPage();
        console.selectPage(0);
        console.setColours(c.fg, 2);
        console.clearPage();
        console.moveCursor(7, 40, c.visible ? 1 : 0);
        auto pixels = renderPage(console, c.page, c.blinkOn, c.cursorOn);
        for (int y = 0; y < kCellHeight; ++y)
            for (int x = 0; x < kCellWidth; ++x) {
                bool underlined = c.underline && y >= kCursorFirstLine && y <= kCursorLastLine;
                ASSERT_EQ(cellPixel(pixels, 7, 40, x, y),
                          underlined ? egaRgb(console.palette()[c.fg & 15]) : egaRgb(2))
                    << "pixel " << x << "," << y;
            }
        EXPECT_EQ(cellPixel(pixels, 7, 41, 0, 15), egaRgb(2)) << "the next cell";
    }
}

TEST(Raster, CursorAfterAFullRowShowsInColumn80AsInTheTerminal) {
    Console console;
    console.setColours(12, 2);
    console.clearPage();
    console.moveCursor(7, 1, 1);
    console.writeText(std::string(kColumns, ' '));
    auto pixels = renderPage(console, 0, true, true);
    EXPECT_EQ(cellPixel(pixels, 7, 80, 0, kCursorLastLine), egaRgb(console.palette()[12]));
    EXPECT_EQ(cellPixel(pixels, 8, 1, 0, kCursorLastLine), egaRgb(2));
}

}  // namespace
}  // namespace divan
