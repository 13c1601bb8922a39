#include "screen/System.h"

#include "console/Rounding.h"

namespace divan {

bool HitTable::add(int poemNo, int lineNo) {
    if (count >= limit) return false;
    const std::size_t size = std::size_t(limit) + 1;
    if (poem.size() < size) poem.resize(size, 0);
    if (line.size() < size) line.resize(size, 0);
    count += 1;
    const std::size_t i = std::size_t(nearest(count));
    poem[i] = poemNo;
    line[i] = lineNo;
    return true;
}

void HitTable::clear() {
    const std::size_t size = std::size_t(limit) + 1;
    if (poem.size() < size) poem.resize(size, 0);
    if (line.size() < size) line.resize(size, 0);
    count = 0;
}

}  // namespace divan
