// The scans of the word search: a form's poems read line by line from the
// poem files and the lines, couplets and poems that hold the words returned
// in hit tables. Nothing here draws: the caller is told before each poem.
#pragma once

#include <functional>
#include <string_view>

#include "data/DataFiles.h"
#include "data/HitTable.h"
#include "data/Tables.h"

namespace divan {

// The words a scan looks for, as typed (in the display code page).
struct ScanWords {
    std::string_view first;
    std::string_view second;
};

// Called with each poem's number before the poem is read.
using ScanProgress = std::function<void(int poemNo)>;

// Every line of `form` that holds `words.first`, or `words.second` as well
// when `either`, once, in poem and line order, into `hits` (cleared first:
// its limit and its storage are kept), which is returned. Every record is
// read from the files afresh.
HitTable scanLineHits(DataFiles& files, const PoemType& form, const ScanWords& words, bool either,
                      HitTable hits, const ScanProgress& progress = {});

struct BothWordsHits {
    // Lines that hold both words.
    HitTable lines{kLineHitLimit, {}, {}, 0};
    // Couplets by their first line: it holds one word, the two lines both.
    HitTable couplets{kLineHitLimit, {}, {}, 0};
    // Poems that hold both words, but never in one line or couplet.
    HitTable poems{kPoemHitLimit, {}, {}, 0};
};

// The both-words scan of `form` into the tables of `hits`, cleared first as
// scanLineHits clears its table. A hit beyond a table's limit is not kept
// but still counts for the classification of its poem.
BothWordsHits scanBothWords(DataFiles& files, const PoemType& form, const ScanWords& words,
                            BothWordsHits hits, const ScanProgress& progress = {});

}  // namespace divan
