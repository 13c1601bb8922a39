// What the window shows, kept up to date cell by cell: each update compares
// the console's shown page with the cells last drawn (code, colours, the
// glyph and palette registers they use, the blink phase, the cursor),
// renders only the cells that look different and scales only their
// rectangles into the output. No SDL: the output is a plain pixel buffer.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "console/CellChanges.h"
#include "console/Console.h"
#include "console/Raster.h"
#include "console/window/Scaler.h"
#include "console/window/TypeLayer.h"

namespace divan {

class WindowPicture {
public:
    WindowPicture();

    // The output's size in pixels and how the picture fills it; the next
    // update draws all of it, the black border included.
    void setOutput(int width, int height, Sampling sampling, bool wholeMultiples);
    // The output's contents are lost (exposed, restored): draw all again.
    void invalidate() { changes_.invalidate(); }
    // Persian text set in type over the cells, where `type` prepares it
    // (nullptr: the cells alone). Pre: type outlives the picture.
    void setTypeLayer(TypeLayer* type) {
        type_ = type;
        changes_.invalidate();
    }

    // Brings `target` (XRGB, `pitch` pixels per row, at least the output's
    // size) to the console's shown page in blink phase `blinkOn`. Returns the
    // output rectangles that were drawn, top to bottom; the whole output
    // after setOutput or invalidate, nothing when nothing looks different.
    std::vector<PixelRect> update(const Console& console, bool blinkOn, std::uint32_t* target,
                                  int pitch);

    // Whether what was last drawn changes with the blink phase (a blinking
    // cell or a visible cursor).
    bool dependsOnBlink() const { return changes_.dependsOnBlink(); }
    const PixelRect& picture() const { return scaler_.picture(); }

private:
    PictureScaler scaler_;
    int width_ = 0;
    int height_ = 0;
    CellChanges changes_;                // what the output shows
    std::vector<std::uint32_t> source_;  // the 640 x 400 picture
    CellChanges::Marks dirty_{};
    TypeLayer* type_ = nullptr;
    bool typeShown_ = false;  // what the output shows is set in type
};

}  // namespace divan
