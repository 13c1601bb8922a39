// The shown page as terminal output: a frame of resolved cells (character,
// 24-bit colours, blink) and the escape output that turns the last flushed
// frame into the next one, rewriting only the cells that differ, in the
// colours the terminal can show. No I/O.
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

// How colours are written: the 16 ANSI colours (SGR 30-37, 90-97, 40-47,
// 100-107), the nearest of the 256-colour palette (SGR 38;5 / 48;5) or 24-bit
// (SGR 38;2 / 48;2).
enum class ColourMode { ansi16, palette256, direct };

// The mode a terminal's environment promises: 24-bit when COLORTERM is
// "truecolor" or "24bit", 256 colours when TERM ends in "-256color", else the
// 16 ANSI colours. Null stands for an unset variable.
ColourMode colourModeFor(const char* colorterm, const char* term);

// The ANSI colour 0-15 (black, red, green, yellow, blue, magenta, cyan,
// white, then the bright ones) nearest to 0xRRGGBB, the ANSI colours taken as
// the EGA's: the 16 colours of the standard palette map onto them exactly.
int nearestAnsiColour(std::uint32_t rgb);
// The entry 16-255 of the 256-colour palette (6 x 6 x 6 cube, 24 greys)
// nearest to 0xRRGGBB.
int nearestPaletteColour(std::uint32_t rgb);

// Pre: cursor row 1-25; a column of 81 (just past the last cell) shows at 80.
Frame frameOf(const Page& page, const Palette& palette, bool persianDigits, const Cursor& cursor);
// The console's shown page; Persian digits while a digit font is loaded.
Frame frameOf(const Console& console);

// Appends ESC [ row ; column H (1-based).
void appendCursorPosition(std::string& out, int row, int column);

class Presenter {
public:
    explicit Presenter(ColourMode mode = ColourMode::direct) : mode_(mode) {}
    // Where the page's top left cell goes on the terminal (1-based), for a
    // terminal larger than the page; the next present draws everything.
    void setOrigin(int row, int column);

    // Appends to `out` what brings the terminal from the last presented frame
    // to `next`; nothing when they look the same. The first call after
    // construction or invalidate() clears the screen and draws every cell.
    void present(const Frame& next, std::string& out);
    // The terminal's contents are unknown (resized, cleared, resumed).
    void invalidate();

private:
    void setColours(const ShownCell& cell, std::string& out);
    void appendColour(std::string& out, std::uint32_t rgb, bool background);
    void moveTo(std::string& out, int row, int column) const {
        appendCursorPosition(out, row + rowOffset_, column + columnOffset_);
    }

    ColourMode mode_;
    int rowOffset_ = 0;
    int columnOffset_ = 0;
    // The colours last looked up (at most 16 in use at once), for palette256.
    std::array<std::pair<std::uint32_t, int>, 16> nearest_{};
    std::size_t nearestCount_ = 0;
    Frame last_{};
    bool valid_ = false;
    // The terminal's current rendition and cursor visibility, when known.
    std::optional<ShownCell> pen_;
    std::optional<bool> cursorShown_;
};

}  // namespace divan
