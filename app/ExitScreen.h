// The exit screen: a question over the main menu. Staying wipes it; leaving
// dissolves the screen, closes the files and ends the system.
#pragma once

#include "screen/System.h"

namespace divan {

inline constexpr int kScreenCells = kRows * kColumns;  // 2000

// The values the dissolve draws, in the order it draws them.
struct DissolveParameters {
    int step;               // 1, 11, ..., 1991
    int foregroundModulus;  // 1-16
    int backgroundModulus;  // 1-16
    int glyph;              // 176-223
};

// The step from one random number r in [0, 1).
int dissolveStep(double r);
// Step, moduli and glyph from four successive random numbers.
DissolveParameters dissolveParameters(double r1, double r2, double r3, double r4);

// The cell (0-1999, row by row from the top left) written at write i of a
// pass with `step`.
int dissolveCell(int i, int step);

struct CellColours {
    int foreground;
    int background;
};
// The colours of cell p in the first pass.
CellColours dissolveColours(int p, const DissolveParameters& parameters);

// One pass of 2001 writes of `code`; with `colour` each cell takes its
// colours by dissolveColours, otherwise the current colours stay.
void dissolvePass(Console& console, int step, int code, const DissolveParameters* colour);

// Asks whether to leave. Returns when the reader stays, with the box wiped;
// otherwise dissolves the screen, closes the data files and throws SystemEnd{0}.
void showExitScreen(System& system);

}  // namespace divan
