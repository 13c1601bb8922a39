// The window's Persian type: the typeface the console asks for (the first of
// console/Typefaces.h by default), loaded when first wanted, over the cells
// of the shown page; a typeface that cannot be read leaves the cells.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "console/Typefaces.h"
#include "console/window/TypeLayer.h"
#include "type/TypeSetter.h"

namespace divan::type {

class WindowType final : public TypeLayer {
public:
    bool prepare(const Console& console, const PictureScaler& scaler,
                 std::array<bool, kRows>& rows) override;
    const Page& cells() const override { return blanked_; }
    void draw(const Console& console, bool blinkOn, PictureScaler& scaler,
              const std::array<bool, kRows>& rows, const std::uint32_t* source,
              std::uint32_t* target, int pitch) override;

private:
    // The setter of typeface `face` (1..), or nullptr when it cannot be read.
    TypeSetter* setter(int face);

    std::array<std::unique_ptr<TypeSetter>, kTypefaceCount> setters_;
    std::array<bool, kTypefaceCount> unreadable_{};
    TypeSetter* current_ = nullptr;
    // What the type was last laid out for, and how.
    int face_ = 0;
    PixelRect picture_{};
    std::array<std::uint8_t, kGlyphBytes> alef_{};
    std::vector<Run> runs_;
    std::vector<bool> set_;
    Page blanked_{};
};

}  // namespace divan::type
