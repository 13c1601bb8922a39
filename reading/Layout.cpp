#include "reading/Layout.h"

#include "console/Rounding.h"

namespace divan {

Columns poemColumns(int width) {
    int free = 80 - 2 * width;
    int third = free / 3;
    int rem = free - 3 * third;
    return {third + (rem == 2 ? 1 : 0), 2 * third + width + 1 + (rem != 0 ? 1 : 0)};
}

int topRow(double lineCount) { return intDiv(nearest(23 - lineCount / 2), 2) + 1; }

Text justifyText(const Text& line, int width, const std::array<int, 256>& joinsNext,
                 const std::array<Text, 11>& blankBefore, const std::function<double()>& random) {
    Text c = line.substr(std::min(line.find_first_not_of(' '), line.size()));
    auto longEnough = [&] { return int(c.size()) > width; };
    // Positions below are 0-based; the search starts at the second character.
    for (const Text& code : blankBefore) {
        if (longEnough()) break;
        std::size_t p = 1;
        while (true) {
            std::size_t f = c.find(code, p);
            if (f == Text::npos || longEnough()) break;
            c.insert(f, 1, ' ');
            p = f + 2;
        }
    }
    int elongations = width - int(c.size()) + 1;
    if (elongations <= 0) return c;
    bool anyFlagged = false;
    for (unsigned char ch : c) anyFlagged = anyFlagged || joinsNext[ch] == 1;
    if (!anyFlagged) return c;
    for (int i = 0; i < elongations; ++i) {
        while (true) {
            std::size_t f = std::size_t(integerPart(random() * double(c.size())));
            if (joinsNext[static_cast<unsigned char>(c[f])] != 1) continue;
            c.insert(f, 1, char(131));
            break;
        }
    }
    return c;
}

}  // namespace divan
