// The word search: the Persian text entry line, the dialog and scan, the
// result lists and the both-words summary.
#pragma once

#include <optional>

#include "screen/System.h"
#include "search/TextEntry.h"

namespace divan {

// The word search dialog, run until Esc ends its first word's entry.
void wordSearch(System& system);

// One line of Persian typed right to left in a field of `width` cells whose
// rightmost cell is (row, rightColumn). Returns the whole field as shown
// (its blanks included), or nothing when Esc left it.
std::optional<Text> readTextLine(System& system, int rightColumn, int row, int width,
                                 UnmappedKeys unmapped = UnmappedKeys::insertCodeZero);

// The result lists, one hit at a time in the one-row table.
void showLineHits(System& system);
void showCoupletHits(System& system);
void showPoemHits(System& system);
// Waits for Enter (true returned) or Esc (false) under a summary.
bool askEnterOrEsc(System& system);

// The scan and summary of the both-words search.
void bothWordsSearch(System& system);

}  // namespace divan
