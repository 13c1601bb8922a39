// The hit tables of the word search: what a scan found, by hit number.
#pragma once

#include <vector>

namespace divan {

// The hit tables hold entries 1..kLineHitLimit (line and couplet hits) and
// 1..kPoemHitLimit (poem hits); entry 0 is unused.
inline constexpr int kLineHitLimit = 3000;
inline constexpr int kPoemHitLimit = 495;

// A hit table of the word search, indexed by hit number from 1: the global
// poem number and, for line and couplet hits, the line within the poem (a
// couplet's first line, odd). It keeps its first `limit` hits.
struct HitTable {
    int limit = 0;
    std::vector<int> poem;
    std::vector<int> line;
    int count = 0;

    // Stores (poemNo, lineNo) as the next hit. A full table keeps what it
    // holds: the hit is dropped and false returned.
    bool add(int poemNo, int lineNo = 0);
    // Count 0; the table is sized for its limit and keeps what it holds.
    void clear();
};

}  // namespace divan
