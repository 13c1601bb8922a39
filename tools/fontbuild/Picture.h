// Grey-level glyph pictures as the sources deliver them, before they are
// fitted into the 8 x 16 cells of the display.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace fontbuild {

// Coverage 0-255, row by row, y growing downwards.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> ink;
    // The y (in picture pixels) of the lower edge of the joining stroke.
    double baseline = 0;
    // Picture pixels per cell pixel, vertically and horizontally.
    double unit = 1;
    double unitX = 1;

    Picture() = default;
    Picture(int w, int h) : width(w), height(h), ink(std::size_t(w) * h, 0) {}
    std::uint8_t at(int x, int y) const {
        return x < 0 || y < 0 || x >= width || y >= height ? 0 : ink[std::size_t(y) * width + x];
    }
    std::uint8_t& operator()(int x, int y) { return ink[std::size_t(y) * width + x]; }
    // Same geometry, no ink.
    Picture blankCopy() const {
        Picture p(width, height);
        p.baseline = baseline;
        p.unit = unit;
        p.unitX = unitX;
        return p;
    }
};

inline constexpr std::uint8_t kSolid = 128;  // counts as ink for shapes and parts

struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // half-open; empty when x0 >= x1
    bool empty() const { return x0 >= x1 || y0 >= y1; }
};

Box inkBox(const Picture& p, std::uint8_t threshold = 32);

// 8-connected parts of the solid ink: labels 1..count per pixel (0 = none),
// and each part's pixel count.
struct Parts {
    std::vector<int> label;
    std::vector<int> size;  // size[0] unused
    int largest() const;
};
Parts findParts(const Picture& p);

// One cell of the display: 16 rows, bit 7 of each byte is the leftmost pixel.
using Cell = std::array<std::uint8_t, 16>;

// A monochrome picture of width w (8 or 16) x 16 while it is being fitted.
struct Bits {
    int width = 8;
    std::array<std::array<bool, 16>, 16> on{};  // on[y][x]
    bool ink(int x, int y) const {
        return x >= 0 && x < width && y >= 0 && y < 16 && on[std::size_t(y)][std::size_t(x)];
    }
    Cell cell(int firstColumn = 0) const;
};

Bits fromCell(const Cell& c);

}  // namespace fontbuild
