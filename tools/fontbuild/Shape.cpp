#include "tools/fontbuild/Shape.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <set>

namespace fontbuild {

// The background's 4-connected regions that do not reach the picture's
// border: the counters of loops (heh, meem, the head of ain).
int holes(const Picture& p) {
    std::vector<int> seen(p.ink.size(), 0);
    int count = 0;
    std::vector<int> stack;
    for (int start = 0; start < int(p.ink.size()); ++start) {
        if (p.ink[std::size_t(start)] >= kSolid || seen[std::size_t(start)]) continue;
        bool open = false;
        seen[std::size_t(start)] = 1;
        stack.push_back(start);
        while (!stack.empty()) {
            int i = stack.back();
            stack.pop_back();
            int x = i % p.width, y = i / p.width;
            if (x == 0 || y == 0 || x == p.width - 1 || y == p.height - 1) open = true;
            for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                int nx = x + dx, ny = y + dy;
                if (nx < 0 || ny < 0 || nx >= p.width || ny >= p.height) continue;
                int j = ny * p.width + nx;
                if (p.ink[std::size_t(j)] < kSolid && !seen[std::size_t(j)]) {
                    seen[std::size_t(j)] = 1;
                    stack.push_back(j);
                }
            }
        }
        count += !open;
    }
    return count;
}

// Runs of ink in each row.
std::vector<int> rowRuns(const Picture& p) {
    std::vector<int> runs(std::size_t(p.height), 0);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            runs[std::size_t(y)] += p.at(x, y) >= kSolid && p.at(x - 1, y) < kSolid;
    return runs;
}

// Squares of 2 x 2 ink pixels: the blobs (the head of ain, a bold dot) that
// a one-pixel stroke would not read as.
int blobs(const Picture& p) {
    int n = 0;
    for (int y = 0; y + 1 < p.height; ++y)
        for (int x = 0; x + 1 < p.width; ++x)
            n += p.at(x, y) >= kSolid && p.at(x + 1, y) >= kSolid && p.at(x, y + 1) >= kSolid &&
                 p.at(x + 1, y + 1) >= kSolid;
    return n;
}

// The choice of columns to drop that harms the shape least: no part (a dot)
// lost or merged into its letter, no loop closed or opened, each row keeping
// its separate strokes, blobs kept; of equal choices the one that drops
// columns nearest the middle, away from the edges where the glyph joins.
Picture narrowed(const Picture& p, int width) {
    const Box b = inkBox(p, 1);
    const int n = b.x1 - b.x0, drops = n - width;
    if (drops <= 0) return p;
    auto without = [&](unsigned dropped) {
        Picture r = p.blankCopy();
        for (int y = 0; y < p.height; ++y)
            for (int x = 0, to = 0; x < p.width; ++x) {
                if (x >= b.x0 && x < b.x1 && (dropped >> (x - b.x0) & 1)) continue;
                r(to++, y) = p.at(x, y);
            }
        return r;
    };
    const std::size_t parts = findParts(p).size.size();
    const int loops = holes(p);
    const std::vector<int> runs = rowRuns(p);
    const bool blobby = blobs(p) > 0;
    auto harm = [&](const Picture& q) {
        long h = 100 * std::labs(long(findParts(q).size.size()) - long(parts)) +
                 50 * std::abs(holes(q) - loops);
        if (blobby && blobs(q) == 0) h += 20;
        const std::vector<int> r = rowRuns(q);
        for (std::size_t y = 0; y < r.size(); ++y) h += 3 * std::abs(r[y] - runs[y]);
        return h;
    };
    long bestHarm = -1, bestOff = 0;
    unsigned best = 0;
    for (unsigned set = 0; set < (1u << n); ++set) {
        if (__builtin_popcount(set) != drops) continue;
        long off = 0;
        for (int i = 0; i < n; ++i)
            if (set >> i & 1) off += std::abs(2 * (b.x0 + i) + 1 - (b.x0 + b.x1));
        const long h = harm(without(set));
        if (bestHarm < 0 || h < bestHarm || (h == bestHarm && off < bestOff))
            bestHarm = h, bestOff = off, best = set;
    }
    return without(best);
}

// The pixels of each 8-connected part of a fitted glyph.
std::vector<std::vector<std::pair<int, int>>> partsPixels(const Bits& b) {
    std::array<std::array<bool, 16>, 16> seen{};
    std::vector<std::vector<std::pair<int, int>>> parts;
    for (int y0 = 0; y0 < 16; ++y0)
        for (int x0 = 0; x0 < b.width; ++x0) {
            if (!b.ink(x0, y0) || seen[std::size_t(y0)][std::size_t(x0)]) continue;
            auto& part = parts.emplace_back();
            std::vector<std::pair<int, int>> todo{{x0, y0}};
            seen[std::size_t(y0)][std::size_t(x0)] = true;
            while (!todo.empty()) {
                auto [x, y] = todo.back();
                todo.pop_back();
                part.push_back({x, y});
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        if (b.ink(x + dx, y + dy) &&
                            !seen[std::size_t(y + dy)][std::size_t(x + dx)]) {
                            seen[std::size_t(y + dy)][std::size_t(x + dx)] = true;
                            todo.push_back({x + dx, y + dy});
                        }
            }
        }
    return parts;
}

int partsOf(const Bits& b) { return int(partsPixels(b).size()); }

// The loops of a fitted glyph (see holes).
int loopsOf(const Bits& b) {
    Picture p(b.width + 2, 18);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < b.width; ++x)
            if (b.ink(x, y)) p(x + 1, y + 1) = 255;
    return holes(p);
}

int componentsHoldingMany(const Bits& b, const std::function<int(int, int)>& owner) {
    int many = 0;
    for (const auto& part : partsPixels(b)) {
        std::set<int> owners;
        for (auto [x, y] : part)
            if (int id = owner(x, y)) owners.insert(id);
        many += owners.size() > 1;
    }
    return many;
}

}  // namespace fontbuild
