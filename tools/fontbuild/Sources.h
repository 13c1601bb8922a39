// Where glyph shapes come from: GNU Unifont's hex file and outline fonts
// shaped with HarfBuzz and drawn with FreeType.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "tools/fontbuild/Picture.h"

namespace fontbuild {

// A source font that is missing or unreadable; the message names the Debian
// package that provides it.
struct BuildError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

enum class Form { isolated, final, initial, medial };

// One shape asked of a source: the letters in logical order in a joining
// form (outline fonts shape them), or the presentation-form code point that
// bitmap fonts hold for the same shape.
struct Want {
    std::u32string letters;
    Form form = Form::isolated;
    char32_t presentation = 0;  // 0: letters[0] itself
};

class Source {
public:
    virtual ~Source() = default;
    // The shape on a picture whose baseline and unit are set, or nothing when
    // the font lacks it.
    virtual std::optional<Picture> draw(const Want& want) = 0;
    // Bitmap sources are placed pixel for pixel, never resampled.
    virtual bool isBitmap() const = 0;
};

// `bolder`: every stroke one pixel wider to the right.
std::unique_ptr<Source> openHexFont(const std::filesystem::path& file, const std::string& package,
                                    bool bolder = false);

struct OutlineSettings {
    double alefHeight = 9;  // cell pixels from the baseline to the top of alef
    double aspect = 1.0;    // cell pixels across per cell pixel up
    double embolden = 0;    // cell pixels added to each stroke's width
};
std::unique_ptr<Source> openOutlineFont(const std::filesystem::path& file,
                                        const std::string& package, OutlineSettings settings);

}  // namespace fontbuild
