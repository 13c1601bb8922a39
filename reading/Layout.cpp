#include "reading/Layout.h"

#include "console/Rounding.h"
#include "console/Words.h"

namespace divan {

bool elongationAllowed(const Text& c, std::size_t f, const std::array<int, 256>& joinsNext) {
    auto code = [&c](std::size_t i) { return static_cast<unsigned char>(c[i]); };
    if (f == 0 || f >= c.size() || joinsNext[code(f)] != 1) return false;
    // The cell left of the letter is the next letter of its word, or an
    // elongation already there; not its own tail, a blank, a mark or the
    // line's end.
    return code(f - 1) == 131 || isLetterShape(code(f - 1));
}

Columns poemColumns(int width) {
    int free = 80 - 2 * width;
    int third = free / 3;
    int rem = free - 3 * third;
    return {third + (rem == 2 ? 1 : 0), 2 * third + width + 1 + (rem != 0 ? 1 : 0)};
}

int topRow(int lineCount) { return intDiv(nearest(23 - lineCount / 2.0), 2) + 1; }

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
    bool anyAllowed = false;
    for (std::size_t f = 0; f < c.size(); ++f)
        anyAllowed = anyAllowed || elongationAllowed(c, f, joinsNext);
    if (!anyAllowed) return c;
    for (int i = 0; i < elongations; ++i) {
        while (true) {
            std::size_t f = std::size_t(integerPart(random() * double(c.size())));
            if (!elongationAllowed(c, f, joinsNext)) continue;
            c.insert(f, 1, char(131));
            break;
        }
    }
    return c;
}

}  // namespace divan
