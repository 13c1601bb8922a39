#include "tools/fontbuild/Fit.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>

#include "tools/fontbuild/Plan.h"

namespace fontbuild {

namespace {

constexpr double kBaselineY = kBaselineRow + 1;  // the lower edge of the baseline row
constexpr double kRoomAbove = kBaselineY;
constexpr double kRoomBelow = 16 - kBaselineY;

struct Mapping {
    Box box;
    double left;  // cell x of box.x0
    double unitX, above, below;
    double srcX(double x) const { return box.x0 + (x - left) * unitX; }
    double srcY(const Picture& p, double y) const {
        return y < kBaselineY ? p.baseline - (kBaselineY - y) * above
                              : p.baseline + (y - kBaselineY) * below;
    }
};

// Mean coverage of every cell pixel (0..1), and per part the coverage of its
// own pixels, sampled n x n times per cell pixel.
struct Coverage {
    std::array<std::array<double, 16>, 16> all{};
    std::map<int, std::array<std::array<double, 16>, 16>> byPart;
};

Coverage sample(const Picture& p, const Parts* parts, const Mapping& m, int width, int n) {
    Coverage c;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < width; ++x) {
            double sum = 0;
            for (int j = 0; j < n; ++j)
                for (int i = 0; i < n; ++i) {
                    double sx = m.srcX(x + (i + 0.5) / n), sy = m.srcY(p, y + (j + 0.5) / n);
                    int px = int(std::floor(sx)), py = int(std::floor(sy));
                    if (px < m.box.x0 || px >= m.box.x1) continue;
                    double v = p.at(px, py) / 255.0;
                    sum += v;
                    if (parts && px >= 0 && py >= 0 && px < p.width && py < p.height) {
                        int id = parts->label[std::size_t(py) * p.width + px];
                        if (id) c.byPart[id][std::size_t(y)][std::size_t(x)] += v / (n * n);
                    }
                }
            c.all[std::size_t(y)][std::size_t(x)] = sum / (n * n);
        }
    return c;
}

double sharpness(const Coverage& c, int width) {
    double s = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < width; ++x) {
            double d = 2 * c.all[std::size_t(y)][std::size_t(x)] - 1;
            s += d * d;
        }
    return s;
}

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

// A bitmap narrowed to `width` ink columns by dropping whole columns, the
// choice of columns that harms the shape least: no part (a dot) lost or
// merged into its letter, no loop closed or opened, each row keeping its
// separate strokes, blobs kept; of equal choices the one that drops columns nearest the
// middle, away from the edges where the glyph joins.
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
        long h = 100 * std::labs(long(findParts(q).size.size()) - long(parts)) + 50 * std::abs(holes(q) - loops);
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
        if (bestHarm < 0 || h < bestHarm || (h == bestHarm && off < bestOff)) bestHarm = h, bestOff = off, best = set;
    }
    return without(best);
}

// The 8-connected parts of a fitted glyph.
int partsOf(const Bits& b) {
    std::array<std::array<bool, 16>, 16> seen{};
    int n = 0;
    for (int y0 = 0; y0 < 16; ++y0)
        for (int x0 = 0; x0 < b.width; ++x0) {
            if (!b.ink(x0, y0) || seen[std::size_t(y0)][std::size_t(x0)]) continue;
            ++n;
            std::vector<std::pair<int, int>> todo{{x0, y0}};
            seen[std::size_t(y0)][std::size_t(x0)] = true;
            while (!todo.empty()) {
                auto [x, y] = todo.back();
                todo.pop_back();
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        if (b.ink(x + dx, y + dy) && !seen[std::size_t(y + dy)][std::size_t(x + dx)]) {
                            seen[std::size_t(y + dy)][std::size_t(x + dx)] = true;
                            todo.push_back({x + dx, y + dy});
                        }
            }
        }
    return n;
}

// The loops of a fitted glyph (see holes).
int loopsOf(const Bits& b) {
    Picture p(b.width + 2, 18);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < b.width; ++x)
            if (b.ink(x, y)) p(x + 1, y + 1) = 255;
    return holes(p);
}

// How many parts of a fitted glyph hold pixels of more than one part of its
// source; owner(x, y) names the source part a pixel shows (0: none).
int componentsHoldingMany(const Bits& b, const std::function<int(int, int)>& owner) {
    std::array<std::array<bool, 16>, 16> seen{};
    int many = 0;
    for (int y0 = 0; y0 < 16; ++y0)
        for (int x0 = 0; x0 < b.width; ++x0) {
            if (!b.ink(x0, y0) || seen[std::size_t(y0)][std::size_t(x0)]) continue;
            std::set<int> owners;
            std::vector<std::pair<int, int>> todo{{x0, y0}};
            seen[std::size_t(y0)][std::size_t(x0)] = true;
            while (!todo.empty()) {
                auto [x, y] = todo.back();
                todo.pop_back();
                if (int id = owner(x, y)) owners.insert(id);
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        if (b.ink(x + dx, y + dy) && !seen[std::size_t(y + dy)][std::size_t(x + dx)]) {
                            seen[std::size_t(y + dy)][std::size_t(x + dx)] = true;
                            todo.push_back({x + dx, y + dy});
                        }
            }
            many += owners.size() > 1;
        }
    return many;
}

}  // namespace

double unitAbove(const Picture& p) {
    Box b = inkBox(p, kSolid);
    return p.unit * std::max(1.0, (p.baseline - b.y0) / p.unit / kRoomAbove);
}

double unitBelow(const Picture& p) {
    Box b = inkBox(p, kSolid);
    return p.unit * std::max(1.0, (b.y1 - p.baseline) / p.unit / kRoomBelow);
}

Bits place(const Picture& source, const Placement& how) {
    Bits bits;
    bits.width = how.cellWidth;
    const int usable = how.cellWidth - how.clearLeft;
    Picture p = how.bitmap && inkBox(source, 1).x1 - inkBox(source, 1).x0 > usable
                    ? narrowed(source, usable)
                    : source;
    Mapping m;
    m.box = inkBox(p, how.bitmap ? 1 : kSolid);
    if (m.box.empty()) return bits;
    m.above = how.unitAbove.value_or(unitAbove(p));
    m.below = how.unitBelow.value_or(unitBelow(p));
    double room = how.cellWidth - std::max(how.marginLeft, how.clearLeft) - how.marginRight;
    double natural = (m.box.x1 - m.box.x0) / p.unitX;
    // A glyph squeezed beside cleared columns may come out a little narrower
    // still, where that lets its strokes fall on whole pixels.
    const bool squeezed = !how.bitmap && how.clearLeft > 0 && natural > room;
    Parts parts = findParts(p);
    Coverage best;
    double bestScore = -1, bestLeft = 0, bestUnitX = 0;
    for (double narrower : {0.0, 0.125, 0.25, 0.375}) {
        if (narrower > 0 && !squeezed) break;
        double unitX = how.bitmap ? 1 : p.unitX * std::max(1.0, natural / (room - narrower));
        double width = (m.box.x1 - m.box.x0) / unitX;
        double left = how.align == Align::left    ? how.marginLeft
                      : how.align == Align::right ? how.cellWidth - how.marginRight - width
                                                  : (how.cellWidth - width) / 2;
        left = std::clamp(left, double(how.clearLeft), std::max(double(how.clearLeft), how.cellWidth - width));
        m.unitX = unitX;
        if (narrower == 0) bestLeft = left, bestUnitX = unitX;
        if (how.bitmap) {
            m.left = std::round(left);
            best = sample(p, &parts, m, how.cellWidth, 1);
            break;
        }
        // Of the sub-pixel positions near the wanted one, the one whose
        // strokes fall most squarely on the pixel grid.
        for (int step = -4; step <= 4; ++step) {
            double l = left + step / 8.0;
            if (l < how.clearLeft - 0.01 || l + width > how.cellWidth + 0.01) continue;
            m.left = l;
            double s = sharpness(sample(p, nullptr, m, how.cellWidth, 4), how.cellWidth);
            if (s > bestScore) bestScore = s, bestLeft = l, bestUnitX = unitX;
        }
    }
    if (!how.bitmap) {
        m.left = bestLeft;
        m.unitX = bestUnitX;
        best = sample(p, &parts, m, how.cellWidth, 8);
    }
    // Squeezing thins the uprights in proportion, and so their coverage.
    double threshold = how.bitmap ? 0.5 : how.threshold * (squeezed ? p.unitX / m.unitX : 1.0);
    double minimum = p.unit * p.unitX / 8;
    auto draw = [&](double t) {
        Bits out;
        out.width = how.cellWidth;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < how.cellWidth; ++x)
                out.on[std::size_t(y)][std::size_t(x)] = best.all[std::size_t(y)][std::size_t(x)] >= t;
        // A part too thin for the threshold keeps its strongest pixel.
        for (auto& [id, cov] : best.byPart) {
            if (parts.size[std::size_t(id)] < minimum) continue;
            bool shown = false;
            int bx = -1, by = -1;
            double bv = 0;
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < how.cellWidth; ++x) {
                    double v = cov[std::size_t(y)][std::size_t(x)];
                    if (v > 0.02 && out.on[std::size_t(y)][std::size_t(x)]) shown = true;
                    if (v > bv) bv = v, bx = x, by = y;
                }
            if (!shown && bx >= 0) out.on[std::size_t(by)][std::size_t(bx)] = true;
        }
        return out;
    };
    bits = draw(threshold);
    if (squeezed) {
        // Squeezed closer, a dot may run into its letter (jeem's into the
        // bowl): a firmer threshold, where one keeps the letter whole, keeps
        // the parts apart.
        std::vector<int> significant;
        for (auto& [id, cov] : best.byPart)
            if (parts.size[std::size_t(id)] >= minimum) significant.push_back(id);
        auto merges = [&](const Bits& b) {
            auto owner = [&](int x, int y) {
                int id = 0;
                double most = 0.1;
                for (int candidate : significant) {
                    double v = best.byPart[candidate][std::size_t(y)][std::size_t(x)];
                    if (v > most) most = v, id = candidate;
                }
                return id;
            };
            return componentsHoldingMany(b, owner);
        };
        auto inked = [](const Bits& b) {
            int n = 0;
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < b.width; ++x) n += b.ink(x, y);
            return n;
        };
        if (merges(bits) > 0)
            for (double t = threshold + 0.04; t < 0.7; t += 0.04) {
                Bits firmer = draw(t);
                if (merges(firmer) == 0 && partsOf(firmer) <= int(significant.size()) &&
                    4 * inked(firmer) >= 3 * inked(bits) && loopsOf(firmer) >= loopsOf(bits)) {
                    bits = firmer;
                    break;
                }
            }
    }
    return bits;
}

void joinEdges(Bits& b, bool left, bool right, const std::vector<int>& joinRows) {
    auto firstInk = [&](int y, bool fromLeft) {
        for (int i = 0; i < b.width; ++i)
            if (b.ink(fromLeft ? i : b.width - 1 - i, y)) return i;
        return -1;
    };
    auto set = [&](int y, bool fromLeft, int i) {
        b.on[std::size_t(y)][std::size_t(fromLeft ? i : b.width - 1 - i)] = true;
    };
    for (bool fromLeft : {true, false}) {
        if (!(fromLeft ? left : right)) {
            for (int y : joinRows) b.on[std::size_t(y)][std::size_t(fromLeft ? 0 : b.width - 1)] = false;
            continue;
        }
        // Rows without any ink first take the stroke of a neighbouring joining
        // row (a shape drawn with a thinner stroke than the kashida's).
        for (int y : joinRows) {
            if (firstInk(y, fromLeft) >= 0) continue;
            for (int other : joinRows) {
                if (std::abs(other - y) != 1 || firstInk(other, fromLeft) != 0) continue;
                for (int i = 0; i < b.width && b.ink(fromLeft ? i : b.width - 1 - i, other); ++i)
                    set(y, fromLeft, i);
                break;
            }
        }
        for (int y : joinRows) {
            int reach = firstInk(y, fromLeft);
            if (reach < 0) {
                // No ink in this row: reach the nearest ink just above or below.
                for (int dy : {-1, 1, -2}) {
                    int r = y + dy < 0 || y + dy > 15 ? -1 : firstInk(y + dy, fromLeft);
                    if (r >= 0) {
                        reach = r;
                        break;
                    }
                }
            }
            if (reach < 0) reach = b.width;
            for (int i = 0; i < std::max(reach, 1); ++i) set(y, fromLeft, i);
        }
    }
}

Halves splitFinal(const Picture& p, bool bowl, double strokeTop) {
    Parts parts = findParts(p);
    int body = parts.largest();
    auto isBody = [&](int x, int y) { return parts.label[std::size_t(y) * p.width + x] == body; };
    Box bb{p.width, p.height, 0, 0};
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (isBody(x, y)) {
                bb.x0 = std::min(bb.x0, x), bb.x1 = std::max(bb.x1, x + 1);
                bb.y0 = std::min(bb.y0, y), bb.y1 = std::max(bb.y1, y + 1);
            }
    double top = strokeTop - 0.3 * p.unit, bottom = p.baseline + 0.6 * p.unit;
    int cut = bb.x0 + (bb.x1 - bb.x0) / 3;
    if (bowl) {
        // Right of the last column where the bowl hangs a pixel below the baseline.
        double deep = p.baseline + 1.0 * p.unit;
        int last = -1;
        for (int x = bb.x0; x < bb.x0 + (bb.x1 - bb.x0) * 3 / 4; ++x)
            for (int y = int(std::ceil(deep)); y < bb.y1; ++y)
                if (isBody(x, y)) last = x;
        if (last >= 0) cut = last + 1 + int(std::lround(0.3 * p.unitX));
    } else {
        // Where the rising end has come down to the flat stroke.
        int start = bb.x0 + int(std::lround(0.5 * p.unitX));
        for (int x = start; x < bb.x1; ++x) {
            bool flat = true, any = false;
            for (int y = bb.y0; y < bb.y1; ++y)
                if (isBody(x, y)) {
                    any = true;
                    if (y + 0.5 < top || y + 0.5 > bottom) flat = false;
                }
            if (any && flat) {
                cut = x + int(std::lround(0.5 * p.unitX));
                break;
            }
        }
    }
    Halves h{p.blankCopy(), p.blankCopy()};
    int dotsLeft = p.width;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            int id = parts.label[std::size_t(y) * p.width + x];
            if (id && id != body) dotsLeft = std::min(dotsLeft, x);
        }
    int shift = std::max(0, cut - dotsLeft);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            std::uint8_t v = p.at(x, y);
            if (!v) continue;
            int id = parts.label[std::size_t(y) * p.width + x];
            bool dot = id && id != body;
            if (dot) {
                if (x + shift < p.width) h.letter(x + shift, y) = std::max(h.letter(x + shift, y), v);
            } else if (x < cut) {
                h.tail(x, y) = v;
            } else {
                h.letter(x, y) = v;
            }
        }
    return h;
}

}  // namespace fontbuild
