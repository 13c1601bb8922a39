// The console as the window shows it: 80 x 25 cells of 8 x 16 pixels, each
// pixel 0xAARRGGBB, the colours through the EGA palette registers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "console/Console.h"

namespace divan {

inline constexpr int kCellWidth = 8;
inline constexpr int kCellHeight = 16;
inline constexpr int kPictureWidth = kColumns * kCellWidth;  // 640
inline constexpr int kPictureHeight = kRows * kCellHeight;   // 400
// The scan lines the cursor underlines, counted from the top of its cell.
inline constexpr int kCursorFirstLine = 14;
inline constexpr int kCursorLastLine = 15;

// A 6-bit EGA colour (bits 5..0: red, green, blue at one third, then at two
// thirds intensity) as an opaque 0xFFRRGGBB pixel. Only the low 6 bits count.
std::uint32_t egaRgb(int egaValue);

// The pixels of `page`, row by row. blinkOn: blinking text is in its visible
// phase (in the other phase it shows its background). cursorOn: the cursor's
// visible phase; the cursor is drawn only on the shown page, when visible.
std::vector<std::uint32_t> renderPage(const Console& console, int page, bool blinkOn,
                                      bool cursorOn);
// As renderPage, into `pixels`. Pre: pixels holds kPictureWidth * kPictureHeight.
void renderPageInto(const Console& console, int page, bool blinkOn, bool cursorOn,
                    std::uint32_t* pixels);
// As renderPageInto, from cells held apart, and only the cells whose entry
// in `which` (kRows * kColumns, row by row; nullptr: all) is set, the other
// pixels keeping their values. `cursor` is drawn when given (and in its
// visible phase).
void renderCellsOf(const Page& cells, const Palette& palette, const GlyphTable& glyphs,
                   bool blinkOn, const Cursor* cursor, const bool* which, std::uint32_t* pixels);

// True when some cell of the page has a blinking foreground, so that its
// look depends on the blink phase.
bool pageBlinks(const Page& page);

// Writes what the window shows now as a PNG: the shown page, blinking text
// visible, the cursor shown if it is visible. False with a reason on failure.
bool writeScreenshot(const Console& console, const std::string& path, std::string* error);

}  // namespace divan
