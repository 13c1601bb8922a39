// Fitting source pictures into 8 x 16 cells: one baseline for every glyph,
// strokes thresholded so that no part (a dot, a tooth) is lost, joining
// strokes carried to the cell edges.
#pragma once

#include <optional>
#include <vector>

#include "tools/fontbuild/Picture.h"

namespace fontbuild {

enum class Align { left, centre, right };

struct Placement {
    int cellWidth = 8;
    Align align = Align::centre;
    int marginLeft = 0;  // cell pixels kept free of ink where possible
    int marginRight = 0;
    // Columns at the left edge that stay empty whatever the glyph's width:
    // the glyph is narrowed to fit beside them (a bitmap loses the columns
    // that repeat a neighbour), never cut.
    int clearLeft = 0;
    bool bitmap = false;  // place pixel for pixel, never resample
    double threshold = 0.42;
    // Picture pixels per cell pixel above and below the baseline; unset:
    // the picture's unit, enlarged as far as the glyph must shrink to fit.
    std::optional<double> unitAbove, unitBelow;
};

Bits place(const Picture& p, const Placement& how);

// The picture units that fit p's ink into the rows above and below the baseline.
double unitAbove(const Picture& p);
double unitBelow(const Picture& p);

// Carries each joining row to the edges the glyph joins on (up to its first
// ink in that row), and clears the edge pixel of those rows on a side it
// does not join, so that it never seems to join its neighbour. A row that
// has no ink at all takes the stroke of the neighbouring joining row.
void joinEdges(Bits& b, bool left, bool right, const std::vector<int>& joinRows);

// A wide final cut in two where its body meets the baseline: the letter on
// the right with every dot, the end of the stroke (a boat, or the bowl of
// seen and sad) on the left. strokeTop: the y of the top of the joining
// stroke in the picture.
struct Halves {
    Picture letter;
    Picture tail;
};
Halves splitFinal(const Picture& p, bool bowl, double strokeTop);

}  // namespace fontbuild
