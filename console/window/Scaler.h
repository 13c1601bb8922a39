// Places the 640 x 400 console picture in a window as the PC's monitor shows
// it: 4:3, so each pixel is 1.2 times as tall as it is wide, centred, the
// rest of the window black.
//
// Two samplings, each computed once per picture size:
// - `area` (the default, filling the window): each output pixel takes the
//   source pixels under it in proportion to the area they cover. At a whole
//   factor that is plain replication; otherwise every source pixel keeps its
//   exact share of the width and height, and only the one output pixel that
//   straddles two source pixels mixes them, so glyph edges stay a pixel sharp
//   and strokes keep one width. Below 1x (a window smaller than 640 x 480) it
//   samples the nearest pixel instead.
// - `nearest` (--scale whole): every output pixel shows the source pixel
//   under its centre, so every window pixel is one of the 16 palette colours.
//   With whole-multiple pictures (fitPicture) each console pixel is exactly s
//   window pixels wide and each scan line floor(1.2s) or ceil(1.2s) tall,
//   evenly spread (exact 6:5 at multiples of 5).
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

// The largest whole multiple of 640 x 480 that fits the output, centred;
// below 640 x 480 the largest 4:3 that fits.
PixelRect fitPicture(int outputWidth, int outputHeight);
// The largest 4:3 picture that fits the output, centred.
PixelRect fillPicture(int outputWidth, int outputHeight);

enum class Sampling { nearest, area };

class PictureScaler {
public:
    // Pre: picture.width, picture.height > 0.
    void setPicture(PixelRect picture, Sampling sampling = Sampling::nearest);
    const PixelRect& picture() const { return picture_; }

    // Draws the part of the picture that shows `source` pixels inside
    // `changed` (console pixel coordinates) into `target`, an output with
    // `targetPitch` pixels per row. Returns the output rectangle drawn (empty
    // when no output pixel shows the changed part).
    // Pre: source is the 640 x 400 picture; target covers the picture rectangle.
    PixelRect draw(const std::uint32_t* source, PixelRect changed, std::uint32_t* target,
                   int targetPitch);

    // The console column and scan line that output pixel (x, y) of the
    // picture (counted from its corner) shows, or starts in when it mixes two.
    int columnAt(int x) const { return columns_.first[x]; }
    int lineAt(int y) const { return lines_.first[y]; }
    // The share (of 256) that output pixel x (y) takes from columnAt(x)
    // (lineAt(y)); the rest comes from the next one. 256 when it shows one.
    int columnShare(int x) const { return columns_.share[x]; }
    int lineShare(int y) const { return lines_.share[y]; }

private:
    // One axis: output position i takes `share[i]` / 256 of source position
    // `first[i]` and the rest of first[i] + 1.
    struct Axis {
        std::vector<int> first;
        std::vector<int> share;                // 1-256
        std::vector<int> second;               // first + 1, kept inside the source
        std::vector<std::uint16_t> byteShare;  // share, once per byte of a pixel
        bool single = true;                    // every position shows one source position

        void build(int outputSize, int sourceSize, Sampling sampling);
        // The output range [begin, end) that shows a source position in [low, high].
        std::pair<int, int> outputRange(int low, int high) const;
    };
    // Source line `line` resampled across output columns [x0, x1).
    const std::uint32_t* columnsOfLine(const std::uint32_t* source, int line, int x0, int x1,
                                       int slot);

    PixelRect picture_;
    Axis columns_;
    Axis lines_;
    std::vector<std::uint32_t> rows_[2];      // two resampled lines, for blending between
    std::vector<std::uint32_t> gathered_[2];  // a line's pixels under each output column
    int rowLine_[2] = {-1, -1};
};

}  // namespace divan
