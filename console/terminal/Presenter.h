// The shown page as terminal output: a frame of resolved cells (character,
// 24-bit colours, blink) and the escape output that turns the last flushed
// frame into the next one, rewriting only the cells that differ. No I/O.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "console/Console.h"

namespace divan {

// A cell as the terminal shows it. Two cells that look the same compare
// equal, whatever code, attribute or palette register produced them.
struct ShownCell {
    char32_t ch = U' ';
    std::uint32_t fg = 0xAAAAAA;  // 0xRRGGBB
    std::uint32_t bg = 0x000000;
    bool blink = false;
    bool operator==(const ShownCell&) const = default;
};

struct Frame {
    std::array<ShownCell, kRows * kColumns> cells{};
    Cursor cursor{};
    bool operator==(const Frame&) const = default;
};

// The RGB of a 6-bit EGA value (bits 5..0: r' g' b' R G B): each primary bit
// adds 0xAA to its channel, each secondary bit 0x55.
std::uint32_t rgbOfEga(int egaValue);

// Pre: cursor row 1-25; a column of 81 (just past the last cell) shows at 80.
Frame frameOf(const Page& page, const Palette& palette, bool persianDigits, const Cursor& cursor);
// The console's shown page; Persian digits while a digit font is loaded.
Frame frameOf(const Console& console);

class Presenter {
public:
    // Appends to `out` what brings the terminal from the last presented frame
    // to `next`; nothing when they look the same. The first call after
    // construction or invalidate() clears the screen and draws every cell.
    void present(const Frame& next, std::string& out);
    // The terminal's contents are unknown (resized, cleared, resumed).
    void invalidate();

private:
    void setColours(const ShownCell& cell, std::string& out);

    Frame last_{};
    bool valid_ = false;
    // The terminal's current rendition and cursor visibility, when known.
    std::optional<ShownCell> pen_;
    std::optional<bool> cursorShown_;
};

// Appends ESC [ row ; column H (1-based).
void appendCursorPosition(std::string& out, int row, int column);

}  // namespace divan
