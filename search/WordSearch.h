// The pieces of the word search dialog that its tests and benchmark reach:
// the hit tables' sizing, the progress bar, the scans run under it and the
// result title.
#pragma once

#include "screen/System.h"
#include "search/Hits.h"
#include "search/Scan.h"

namespace divan {

// Sizes the hit tables for their limits (entry 0 unused) and keeps what they
// hold; sets the three counts to 0.
void clearHitCounts(SharedState& state);

// The bar of the progress frame before poem `poemNo` of the current form:
// (poemNo - firstPoem) * 50 / poemCount cells of code 219 from (21, 15), in
// 15 on 4. Leaves the foreground 15.
void progressStep(System& system, int poemNo);

// The progress bar of one scan, step by step: each step leaves the page,
// the cursor and the colours as progressStep does, but writes only the cells
// the bar gains since the last step (none when it keeps its length). Pre:
// nothing else writes on the page between the steps.
class ProgressBar {
public:
    explicit ProgressBar(System& system) : system_(system) {}
    void step(int poemNo);

private:
    System& system_;
    int cells_ = -1;  // the bar's length after the last step; -1 before the first
};

// The scan of the dialog (scanLineHits) on the current form and the typed
// words, the second counted in either-word mode (searchMode 3), into
// lineHits; the progress bar before each poem.
void runLineScan(System& system);

// The both-words scan (scanBothWords) of the current form into lineHits,
// coupletHits and poemHits; the progress bar before each poem.
void runBothWordsScan(System& system);

// Closes resultTitle with `head` before it and the title's tail after it and
// sets titleColumn to centre it. A title longer than the 78 cells that can be
// centred loses the excess from the left end of the words (where the last
// typed word is read to its end), so head and count always show.
void closeResultTitle(SharedState& state, const Text& head);

}  // namespace divan
