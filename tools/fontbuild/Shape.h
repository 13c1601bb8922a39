// What a glyph must keep when it is fitted narrower than its source: its
// parts (a dot apart from its letter), its loops, its blobs and the separate
// strokes of each row; and the narrowing of bitmaps that keeps them.
#pragma once

#include <functional>
#include <vector>

#include "tools/fontbuild/Picture.h"

namespace fontbuild {

// The background's 4-connected regions that do not reach the picture's
// border: the counters of loops (heh, meem, the head of ain).
int holes(const Picture& p);
// Runs of ink in each row.
std::vector<int> rowRuns(const Picture& p);
// Squares of 2 x 2 ink pixels.
int blobs(const Picture& p);

// A bitmap narrowed to `width` ink columns by dropping whole columns.
Picture narrowed(const Picture& p, int width);

// The pixels of each 8-connected part of a fitted glyph.
std::vector<std::vector<std::pair<int, int>>> partsPixels(const Bits& b);
// The 8-connected parts and the loops of a fitted glyph.
int partsOf(const Bits& b);
int loopsOf(const Bits& b);
// How many parts of a fitted glyph hold pixels of more than one part of its
// source; owner(x, y) names the source part a pixel shows (0: none).
int componentsHoldingMany(const Bits& b, const std::function<int(int, int)>& owner);

}  // namespace fontbuild
