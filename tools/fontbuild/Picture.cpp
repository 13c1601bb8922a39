#include "tools/fontbuild/Picture.h"

#include <algorithm>

namespace fontbuild {

Box inkBox(const Picture& p, std::uint8_t threshold) {
    Box b{p.width, p.height, 0, 0};
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (p.at(x, y) >= threshold) {
                b.x0 = std::min(b.x0, x);
                b.y0 = std::min(b.y0, y);
                b.x1 = std::max(b.x1, x + 1);
                b.y1 = std::max(b.y1, y + 1);
            }
    return b;
}

int Parts::largest() const {
    int best = 0;
    for (int i = 1; i < int(size.size()); ++i)
        if (best == 0 || size[std::size_t(i)] > size[std::size_t(best)]) best = i;
    return best;
}

Parts findParts(const Picture& p) {
    Parts parts;
    parts.label.assign(p.ink.size(), 0);
    parts.size.push_back(0);
    std::vector<int> stack;
    for (int start = 0; start < int(p.ink.size()); ++start) {
        if (p.ink[std::size_t(start)] < kSolid || parts.label[std::size_t(start)]) continue;
        int id = int(parts.size.size());
        parts.size.push_back(0);
        stack.push_back(start);
        parts.label[std::size_t(start)] = id;
        while (!stack.empty()) {
            int i = stack.back();
            stack.pop_back();
            ++parts.size[std::size_t(id)];
            int x = i % p.width, y = i / p.width;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= p.width || ny >= p.height) continue;
                    int j = ny * p.width + nx;
                    if (p.ink[std::size_t(j)] >= kSolid && !parts.label[std::size_t(j)]) {
                        parts.label[std::size_t(j)] = id;
                        stack.push_back(j);
                    }
                }
        }
    }
    return parts;
}

Cell Bits::cell(int firstColumn) const {
    Cell c{};
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x)
            if (ink(firstColumn + x, y)) c[std::size_t(y)] |= std::uint8_t(0x80 >> x);
    return c;
}

Bits fromCell(const Cell& c) {
    Bits b;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x)
            b.on[std::size_t(y)][std::size_t(x)] = c[std::size_t(y)] & (0x80 >> x);
    return b;
}

}  // namespace fontbuild
