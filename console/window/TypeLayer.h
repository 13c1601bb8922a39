// What the window's picture asks of the Persian type drawn over its cells
// (the window module fills it in from type/): the rows it sets in type, the
// cells to draw under it, and the type itself.
#pragma once

#include <array>
#include <cstdint>

#include "console/Console.h"
#include "console/window/Scaler.h"

namespace divan {

class TypeLayer {
public:
    virtual ~TypeLayer() = default;

    // Readies the type of the console's shown page for the output of
    // `scaler`. False when the console asks for the glyph cells (or no
    // typeface can be had). Otherwise sets rows[r] for every row whose type
    // changed since the last prepare although its cells may not have (a
    // half-line justified after its column's other lines, another typeface
    // or size); the rows not set are left as they are.
    virtual bool prepare(const Console& console, const PictureScaler& scaler,
                         std::array<bool, kRows>& rows) = 0;
    // The shown page as the cells under the type draw it: the runs set in
    // type blanked. Pre: prepare returned true.
    virtual const Page& cells() const = 0;
    // Draws the type of rows[r] over `target`, where `source` (the 640 x 400
    // drawing of cells(), the cursor included) is already placed by `scaler`.
    virtual void draw(const Console& console, bool blinkOn, PictureScaler& scaler,
                      const std::array<bool, kRows>& rows, const std::uint32_t* source,
                      std::uint32_t* target, int pitch) = 0;
};

}  // namespace divan
