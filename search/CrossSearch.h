// A word searched in every collection at once: each collection's poem text
// read whole and scanned for the word's bytes, the hits named by
// collection, form, poem and line.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "console/Text.h"
#include "data/Description.h"
#include "data/Tables.h"

namespace divan {

// A collection as the search read it.
struct SearchedCollection {
    std::filesystem::path directory;
    Description description;
    std::string verse;  // VERSE.DAT whole
    std::string fault;  // why it was not searched (empty: it was)

    // Line record `record` (from 1) of the poem text.
    std::string_view line(int record) const;
};

struct CrossHit {
    int collection;  // index into CrossResult::collections
    int poemNo;      // the poem's index record
    int form;        // 1-5
    int number;      // within its form
    int line;        // within the poem, from 1
    int record;      // its line record
};

struct CrossResult {
    std::vector<SearchedCollection> collections;
    std::vector<CrossHit> hits;  // by collection, then in the order of the text
};

// The lines of every collection in `directories` that hold `word` (its bytes
// as they stand, the first place in a line counted once), and `second` too
// when it is not empty, in the order given. A collection that cannot be read
// is kept with its fault and no hits. Pre: word is not empty.
CrossResult searchCollections(const std::vector<std::filesystem::path>& directories,
                              std::string_view word, const Tables& builtIn,
                              std::string_view second = {});

}  // namespace divan
