// What a picture of the console's shown page last drew, cell by cell, and
// which cells look different now: their code or colours, the glyphs and
// palette registers they use, the blink phase of a blinking cell, the
// cursor. The window and the web page both redraw by it.
#pragma once

#include <array>

#include "console/Console.h"

namespace divan {

// Where the cursor shows on the shown page, as the renderer draws it;
// visible false (at 1, 1) when it does not show.
Cursor shownCursor(const Console& console);

class CellChanges {
public:
    using Marks = std::array<bool, kRows * kColumns>;

    // Nothing drawn yet, or the drawing lost: every cell is a change.
    void invalidate() { valid_ = false; }
    bool valid() const { return valid_; }

    // Marks in `dirty` (row by row) the cells that must be drawn again for
    // the console's shown page in blink phase `blinkOn`. True when any is.
    bool find(const Console& console, bool blinkOn, Marks& dirty) const;
    // The console's shown page is drawn as it is, in phase `blinkOn`.
    void drawn(const Console& console, bool blinkOn);
    // Nothing needed drawing in phase `blinkOn`: the drawing stands for it.
    void sameIn(bool blinkOn) { blinkOn_ = blinkOn; }

    // Whether what was drawn changes with the blink phase (a blinking cell
    // or a visible cursor).
    bool dependsOnBlink() const { return blinking_; }

private:
    Page cells_{};
    Palette palette_{};
    GlyphTable glyphs_{};
    Cursor cursor_{};  // where it is drawn; visible = drawn at all
    bool blinkOn_ = true;
    bool blinking_ = false;
    bool valid_ = false;
};

}  // namespace divan
