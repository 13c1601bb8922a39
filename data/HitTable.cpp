#include "data/HitTable.h"

#include <algorithm>

namespace divan {

namespace {

// The size a table needs for entry i: its whole limit for the PC's limits,
// else (a described collection keeps every hit) twice what it holds.
// Pre: the table holds fewer than i + 1 entries.
std::size_t sizeFor(const HitTable& t, std::size_t i) {
    const std::size_t full = std::size_t(t.limit) + 1;
    if (t.limit <= kLineHitLimit) return full;
    const std::size_t grown = std::max<std::size_t>(kLineHitLimit + 1, t.poem.size() * 2);
    return std::max(i + 1, std::min(full, grown));
}

}  // namespace

bool HitTable::add(int poemNo, int lineNo) {
    if (count >= limit) return false;
    const std::size_t i = std::size_t(count) + 1;
    if (poem.size() <= i) poem.resize(sizeFor(*this, i), 0);
    if (line.size() < poem.size()) line.resize(poem.size(), 0);
    count += 1;
    poem[i] = poemNo;
    line[i] = lineNo;
    return true;
}

void HitTable::clear() {
    // A table that keeps every hit starts at the PC's size and grows as it fills.
    const std::size_t size = std::size_t(std::min(limit, kLineHitLimit)) + 1;
    if (poem.size() < size) poem.resize(size, 0);
    if (line.size() < size) line.resize(size, 0);
    count = 0;
}

}  // namespace divan
