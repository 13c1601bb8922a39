#include "console/CellChanges.h"

#include <algorithm>
#include <cstring>

#include "console/Raster.h"

namespace divan {

Cursor shownCursor(const Console& console) {
    Cursor c = console.cursor();
    c.column = std::min(c.column, kColumns);
    c.visible = c.visible && c.row >= 1 && c.row <= kRows && c.column >= 1;
    if (!c.visible) c = Cursor{1, 1, false};
    return c;
}

bool CellChanges::find(const Console& console, bool blinkOn, Marks& dirty) const {
    const Page& cells = console.page(console.shownPage());
    const Cursor cursor = shownCursor(console);
    if (!valid_) {
        dirty.fill(true);
        return true;
    }
    dirty.fill(false);
    std::array<bool, 256> glyphChanged{};
    if (std::memcmp(glyphs_.data(), console.glyphs().data(), glyphs_.size()) != 0)
        for (int code = 0; code < 256; ++code)
            glyphChanged[code] =
                std::memcmp(&glyphs_[code * kGlyphBytes], &console.glyphs()[code * kGlyphBytes],
                            kGlyphBytes) != 0;
    std::array<bool, 16> colourChanged{};
    for (int c = 0; c < 16; ++c) colourChanged[c] = palette_[c] != console.palette()[c];
    const bool phaseFlipped = blinkOn != blinkOn_;

    bool any = false;
    for (int i = 0; i < kRows * kColumns; ++i) {
        const Cell& now = cells[i];
        bool changed = !(now == cells_[i]) || glyphChanged[now.code] ||
                       colourChanged[now.fg & 15] || colourChanged[now.bg & 7] ||
                       (phaseFlipped && (now.fg & 16));
        dirty[i] = changed;
        any = any || changed;
    }
    // The cursor's old and new cells, when it moved, changed or blinked.
    if (!(cursor == cursor_) || (phaseFlipped && cursor.visible)) {
        for (const Cursor& c : {cursor_, cursor})
            if (c.visible) dirty[(c.row - 1) * kColumns + c.column - 1] = true;
        any = any || cursor.visible || cursor_.visible;
    }
    return any;
}

void CellChanges::drawn(const Console& console, bool blinkOn) {
    cells_ = console.page(console.shownPage());
    palette_ = console.palette();
    glyphs_ = console.glyphs();
    cursor_ = shownCursor(console);
    blinkOn_ = blinkOn;
    blinking_ = cursor_.visible || pageBlinks(cells_);
    valid_ = true;
}

}  // namespace divan
