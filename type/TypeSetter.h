// Persian text set in a typeface over the cells drawing: each run of a page
// (Runs.h) is decoded to Unicode, ordered with the bidirectional algorithm,
// shaped with HarfBuzz and drawn with FreeType into the pixels of its cells,
// right-aligned at natural spacing (a frame's title centred), a poem's
// half-line justified into its span (word spaces first, then elongation at
// allowed joins, bounded). Each
// glyph takes the colour of the cell its character came from. A run that is
// cut, or whose type does not fit its span, keeps its cells.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "console/Console.h"
#include "console/window/Scaler.h"
#include "type/Runs.h"

namespace divan::type {

// Where a run's type goes in the output: the pixels that show any part of its
// cells.
struct Span {
    int x = 0, y = 0, width = 0, height = 0;
};
Span spanOf(const Run& run, const PictureScaler& scaler);

class TypeSetter {
public:
    // nullptr and the reason (naming the file) when the typeface cannot be read.
    static std::unique_ptr<TypeSetter> open(const std::string& file, std::string* error);
    ~TypeSetter();
    TypeSetter(const TypeSetter&) = delete;
    TypeSetter& operator=(const TypeSetter&) = delete;

    // Lays out every whole run of `runs` (or finds it laid out already, by
    // row content) for the output of `scaler`; the type's size follows the
    // row pitch and the alef of `glyphs`. Returns, per run, whether it is set
    // in type: whole, and its type fits its span.
    std::vector<bool> prepare(const Page& cells, const GlyphTable& glyphs,
                              const std::vector<Run>& runs, const PictureScaler& scaler);
    // Draws the glyphs of the runs the last prepare set, of rows[r] (nullptr:
    // every row), over `target` (XRGB, `pitch` pixels a row), which holds the
    // page's cells drawing with those runs blanked (blankedRuns), placed by
    // `scaler`. Each glyph in its cell's colour; blinking ones only when
    // blinkOn. Pre: runs and scaler as given to prepare.
    void drawGlyphs(const Page& cells, const Palette& palette, bool blinkOn,
                    const std::vector<Run>& runs, const PictureScaler& scaler, const bool* rows,
                    std::uint32_t* target, int pitch);

    // Shaped runs kept for reuse (by row content), for the benchmark and tests.
    std::size_t cachedLayouts() const;

private:
    struct Impl;
    explicit TypeSetter(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// The cells with the runs that are set blanked: what the type is drawn on.
Page blankedRuns(const Page& cells, const std::vector<Run>& runs, const std::vector<bool>& set);

// After drawGlyphs: the cursor's scan lines of `source` (the 640 x 400 cells
// drawing, the cursor drawn) scaled again over the type, where the cursor
// stands in a run that was set.
void redrawCursor(const Console& console, const std::vector<Run>& runs,
                  const std::vector<bool>& set, PictureScaler& scaler, const std::uint32_t* source,
                  std::uint32_t* target, int pitch);

// The picture the window shows at width x height (fillPicture, area
// sampling): the cells of `page`, and with `type` its Persian runs set in
// type, and the cursor on top. Returns the pixels row by row.
std::vector<std::uint32_t> drawPicture(const Console& console, int page, bool blinkOn,
                                       bool cursorOn, TypeSetter* type, int width, int height);

}  // namespace divan::type
