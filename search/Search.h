// The word search: the Persian text entry line, the dialog and scan, the
// result lists and the both-words summary.
#pragma once

#include "app/System.h"

namespace divan {

// One line of Persian typed right to left in a field of `width` cells whose
// rightmost cell is (row, rightColumn). Leaves typedText and escaped.
void readTextLine(System& system, int rightColumn, int row, int width);

// The box from row 14 with the one-row table at rows 16-21 and its help bar,
// shared by the result lists, the meter lists and the meter screen.
void drawTableHeader(System& system);

// The result lists, one hit at a time in the one-row table.
void showLineHits(System& system);
void showCoupletHits(System& system);
void showPoemHits(System& system);
// Waits for Enter (escaped 0) or Esc (escaped 1) under a summary.
void askEnterOrEsc(System& system);

// The scan and summary of the both-words search.
void bothWordsSearch(System& system);

}  // namespace divan
