#include "tools/fontbuild/Fit.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

#include "tools/fontbuild/Plan.h"
#include "tools/fontbuild/Shape.h"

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
        left = std::clamp(left, double(how.clearLeft),
                          std::max(double(how.clearLeft), how.cellWidth - width));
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
                out.on[std::size_t(y)][std::size_t(x)] =
                    best.all[std::size_t(y)][std::size_t(x)] >= t;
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
            for (int y : joinRows)
                b.on[std::size_t(y)][std::size_t(fromLeft ? 0 : b.width - 1)] = false;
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
                if (x + shift < p.width)
                    h.letter(x + shift, y) = std::max(h.letter(x + shift, y), v);
            } else if (x < cut) {
                h.tail(x, y) = v;
            } else {
                h.letter(x, y) = v;
            }
        }
    return h;
}

}  // namespace fontbuild
