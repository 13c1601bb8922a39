// Places the 640 x 400 console picture in a window as the PC's monitor shows
// it: 4:3, so each pixel is 1.2 times as tall as it is wide.
//
// With room for at least 640 x 480, the picture is 640s x 480s for the largest
// whole s that fits: every console pixel is exactly s window pixels wide, and
// each console scan line becomes 1.2s window lines, taken by nearest sampling
// (so lines are floor(1.2s) or ceil(1.2s) tall, evenly spread; exact 6:5 at
// multiples of 5). Nearest sampling keeps the edges sharp and every window
// pixel one of the 16 palette colours. A smaller window gets the largest 4:3
// picture that fits, by the same sampling. The rest of the window stays black.
#pragma once

#include <cstdint>
#include <vector>

namespace divan {

struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const PixelRect&) const = default;
};

// Where two 640 x 400 pictures differ: for each row of cells with a
// difference, the rectangle of its 16 scan lines from the leftmost to the
// rightmost differing column. Top to bottom; empty when they are equal.
std::vector<PixelRect> changedRegions(const std::uint32_t* a, const std::uint32_t* b);

// Where the picture goes in an output of the given size (centred).
PixelRect fitPicture(int outputWidth, int outputHeight);

class PictureScaler {
public:
    // Pre: picture.width, picture.height > 0.
    void setPicture(PixelRect picture);
    const PixelRect& picture() const { return picture_; }

    // Draws the part of the picture that shows `source` pixels inside
    // `changed` (console pixel coordinates) into `target`, an output with
    // `targetPitch` pixels per row. Returns the output rectangle drawn (empty
    // when no output pixel shows the changed part).
    // Pre: source is the 640 x 400 picture; target covers the picture rectangle.
    PixelRect draw(const std::uint32_t* source, PixelRect changed, std::uint32_t* target,
                   int targetPitch) const;

    // The console column and scan line that output pixel (x, y) of the
    // picture (counted from its corner) shows.
    int columnAt(int x) const { return columnOf_[x]; }
    int lineAt(int y) const { return lineOf_[y]; }

private:
    PixelRect picture_;
    std::vector<int> columnOf_;
    std::vector<int> lineOf_;
};

}  // namespace divan
