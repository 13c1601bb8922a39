#include "tools/fontbuild/Build.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "console/PcFont.h"
#include "tools/fontbuild/Fit.h"
#include "tools/fontbuild/Plan.h"
#include "tools/fontbuild/Shape.h"

namespace fontbuild {

namespace {

Want persianDigit(int d) { return {std::u32string(1, char32_t(0x06F0 + d))}; }

bool rowInked(const Bits& b, int y) {
    const auto& row = b.on[std::size_t(y)];
    return std::any_of(row.begin(), row.end(), [](bool v) { return v; });
}

// The first row with ink, looking no further than `limit`.
int topRow(const Bits& b, int limit = 16) {
    int top = 0;
    while (top < limit && !rowInked(b, top)) ++top;
    return top;
}

// The first and last column with ink (first > last: none).
std::pair<int, int> inkColumns(const Bits& b) {
    int first = b.width, last = -1;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < b.width; ++x)
            if (b.ink(x, y)) first = std::min(first, x), last = std::max(last, x);
    return {first, last};
}

// The first and last column with ink off the joining stroke.
std::pair<int, int> bodyColumns(const Bits& b, const std::vector<int>& joinRows) {
    Bits body = b;
    for (int y : joinRows) body.on[std::size_t(y)].fill(false);
    return inkColumns(body);
}

// The most separate runs of ink that one column crosses in the upper half
// of a letter above its stroke: gaf's two bars, keheh's one.
int barRuns(const Bits& b, const std::vector<int>& joinRows) {
    const int top = topRow(b);
    const int end = top + (joinRows.front() - top + 1) / 2;
    int most = 0;
    for (int x = 0; x < b.width; ++x) {
        int runs = 0;
        for (int y = top; y < end; ++y) runs += b.ink(x, y) && (y == top || !b.ink(x, y - 1));
        most = std::max(most, runs);
    }
    return most;
}

// The empty rows between a letter's top and its stroke (the gap between
// gaf's bars).
int openRows(const Bits& b, const std::vector<int>& joinRows) {
    int n = 0;
    for (int y = topRow(b); y < joinRows.front(); ++y) n += !rowInked(b, y);
    return n;
}

// The first and last column of an upright halfway between its top and the
// joining stroke.
std::pair<int, int> uprightColumns(const Bits& b, const std::vector<int>& joinRows) {
    const int top = topRow(b, joinRows.front());
    Bits row;
    row.on[0] = b.on[std::size_t((top + joinRows.front()) / 2)];
    return inkColumns(row);
}

// Moves the ink dx columns to the right (left when negative); what leaves
// the cell is lost.
void shift(Bits& b, int dx) {
    Bits moved;
    moved.width = b.width;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < b.width; ++x)
            if (b.ink(x - dx, y)) moved.on[std::size_t(y)][std::size_t(x)] = true;
    b = moved;
}

// Puts a placed letter where the joins and gaps need it, then carries its
// joining strokes to the edges it joins on; returns how far the ink moved.
// A word-ending shape keeps kWordGap columns free on its left (the placement
// saw to that). An alef stands kAlefBridge columns from the letter it joins
// (or from its cell's right edge), so that the stroke from that letter's
// tooth is short. Any other letter that does not join the next stands
// kInWordGap columns from its left edge. A letter that the one before does
// not join reaches its right edge (its stroke there cut back, so that it never
// seems joined), and a letter joined on both sides keeps kJoiningLead columns
// of stroke towards the next letter.
int settle(Bits& b, const Entry& e, const std::vector<int>& joinRows) {
    int moved = 0;
    auto move = [&](int dx) {
        shift(b, dx);
        moved += dx;
    };
    const bool alef =
        e.want.letters.size() == 1 &&
        (e.want.letters[0] == 0x0627 || e.want.letters[0] == 0x0622 || e.want.letters[0] == 0x0623);
    if (alef && !e.joinsLeft) {
        move(b.width - 1 - kAlefBridge - uprightColumns(b, joinRows).second);
    } else if (!e.endsWord && e.joinsRight && !e.joinsLeft) {
        move(kInWordGap - inkColumns(b).first);
    } else if (!e.endsWord && e.joinsLeft && !e.joinsRight) {
        for (int i = 0; i < 2; ++i) {
            joinEdges(b, true, false, joinRows);
            move(std::max(0, b.width - 1 - inkColumns(b).second));
        }
    } else if (!e.endsWord && e.joinsLeft && e.joinsRight && e.kind == Kind::letter) {
        move(std::min(0, kJoiningLead - bodyColumns(b, joinRows).first));
    } else if (!e.joinsLeft && !e.joinsRight) {
        move(b.width - 1 - inkColumns(b).second);
    }
    joinEdges(b, e.joinsLeft, e.joinsRight, joinRows);
    return moved;
}

// Where a letter's dots stand in its source picture, relative to its body
// (the largest part): the body alone, and the dots' centre as a share of the
// body's width and in picture pixels down.
struct Dotted {
    Picture body;
    double shareX = 0.5;
    double y = 0;
};

Dotted splitDots(const Picture& p, bool above) {
    Parts parts = findParts(p);
    const int body = parts.largest();
    Dotted d{p.blankCopy(), 0.5, 0};
    double sx = 0, sy = 0, n = 0;
    Box bb{p.width, p.height, 0, 0};
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const int id = parts.label[std::size_t(y) * p.width + x];
            const std::uint8_t v = p.at(x, y);
            if (id == body || (!id && v)) {
                d.body(x, y) = v;
                if (id == body) {
                    bb.x0 = std::min(bb.x0, x), bb.x1 = std::max(bb.x1, x + 1);
                    bb.y0 = std::min(bb.y0, y), bb.y1 = std::max(bb.y1, y + 1);
                }
            } else if (id) {
                sx += x * double(v), sy += y * double(v), n += v;
            }
        }
    if (bb.empty()) return d;
    if (n > 0) {
        d.shareX = (sx / n + 0.5 - bb.x0) / (bb.x1 - bb.x0);
        d.y = sy / n + 0.5;
    } else {
        d.y = above ? bb.y0 - p.unit : bb.y1 + p.unit;
    }
    return d;
}

void dropSpecks(Bits& b);

// Drawn for a hamza above a letter in place of dots.
constexpr int kHamza = -1;

// The pixels of `count` dots of `size` x `size` pixels (or of a hamza), a pixel apart, from
// the top left of their box: two side by side, three as a triangle that
// points up above the letter and down below it.
std::vector<std::pair<int, int>> dotPattern(int count, int size, bool above) {
    if (count == kHamza) return {{1, 0}, {2, 0}, {0, 1}, {1, 2}, {2, 2}};
    std::vector<std::pair<int, int>> origins;
    if (count == 1) origins = {{0, 0}};
    if (count == 2) origins = {{0, 0}, {size + 1, 0}};
    if (count == 3) {
        const int gap = size == 1 ? 1 : 2;
        const int across = 2 * size + gap;
        const int lower = size + 1;
        if (above)
            origins = {{(across - size) / 2, 0}, {0, lower}, {size + gap, lower}};
        else
            origins = {{0, 0}, {size + gap, 0}, {(across - size) / 2, lower}};
    }
    std::vector<std::pair<int, int>> px;
    for (auto [ox, oy] : origins)
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) px.push_back({ox + x, oy + y});
    return px;
}

// Draws the dots as near as they fit to (x, y) in cell pixels, in columns
// from `firstColumn` on and off both edges (where a neighbour's dots could
// meet them), on their side of the baseline and apart from every other ink
// by at least one pixel; smaller dots where the set's own do not fit. Where
// no place is free (three dots inside the small bowl of a final tcheh), the
// letter is opened around them where that cuts it least: the fewest pixels
// cleared, none of it cut off.
void drawDots(Bits& b, int count, bool above, double x, double y, int size, int firstColumn,
              const std::vector<int>& joinRows) {
    const int parts = int(partsPixels(b).size());
    for (int pass = 0; pass < 2; ++pass)
        for (int s = pass ? 1 : size; s >= 1; --s) {
            const auto px = dotPattern(count, s, above);
            int w = 0, h = 0;
            for (auto [dx, dy] : px) w = std::max(w, dx + 1), h = std::max(h, dy + 1);
            auto cleared = [&](int x0, int y0) {
                Bits c = b;
                for (auto [dx, dy] : px)
                    for (int ny = y0 + dy - 1; ny <= y0 + dy + 1; ++ny)
                        for (int nx = x0 + dx - 1; nx <= x0 + dx + 1; ++nx)
                            if (c.ink(nx, ny) &&
                                std::find(joinRows.begin(), joinRows.end(), ny) == joinRows.end())
                                c.on[std::size_t(ny)][std::size_t(nx)] = false;
                dropSpecks(c);
                return c;
            };
            double best = 1e9;
            int bx = -1, by = -1;
            for (int y0 = 1; y0 + h <= 16; ++y0)
                for (int x0 = std::max(1, firstColumn); x0 + w <= b.width - 1; ++x0) {
                    if (above ? y0 + h - 1 >= kBaselineRow : y0 < kBaselineRow) continue;
                    int touched = 0;
                    for (auto [dx, dy] : px)
                        for (int ny = y0 + dy - 1; ny <= y0 + dy + 1; ++ny)
                            for (int nx = x0 + dx - 1; nx <= x0 + dx + 1; ++nx)
                                touched += b.ink(nx, ny);
                    const Bits opened = cleared(x0, y0);
                    bool free = true;
                    for (auto [dx, dy] : px)
                        for (int ny = y0 + dy - 1; ny <= y0 + dy + 1; ++ny)
                            for (int nx = x0 + dx - 1; nx <= x0 + dx + 1; ++nx)
                                free = free && !opened.ink(nx, ny);
                    if (touched && pass && !free) continue;
                    if (touched && (!pass || touched > 10 * size ||
                                    int(partsPixels(cleared(x0, y0)).size()) != parts))
                        continue;
                    const double cost = std::abs(x0 + w / 2.0 - x) +
                                        1.5 * std::abs(y0 + h / 2.0 - y) + 2.0 * touched;
                    if (cost < best) best = cost, bx = x0, by = y0;
                }
            if (bx < 0) continue;
            if (pass) b = cleared(bx, by);
            for (auto [dx, dy] : px) b.on[std::size_t(by + dy)][std::size_t(bx + dx)] = true;
            return;
        }
}

// A shape drawn pixel for pixel: rows of '#' and '.', the top row at `top`,
// the first column at `left`; with `bold` every pixel one wider to the right.
void drawPattern(Bits& b, std::initializer_list<const char*> rows, int top, int left, bool bold) {
    int y = top;
    for (const char* row : rows) {
        for (int x = 0; row[x]; ++x)
            if (row[x] == '#')
                for (int dx = 0; dx <= int(bold); ++dx)
                    if (left + x + dx >= 0 && left + x + dx < b.width && y >= 0 && y < 16)
                        b.on[std::size_t(y)][std::size_t(left + x + dx)] = true;
        ++y;
    }
}

// An alef as a plain upright: the columns it takes halfway up, in every row
// from `top` down to the joining stroke, and nothing else above the stroke.
void plainAlef(Bits& b, int top, const std::vector<int>& joinRows) {
    const int stroke = joinRows.front();
    const int from = topRow(b, stroke);
    const auto middle = b.on[std::size_t((from + stroke) / 2)];
    for (int y = 0; y < stroke; ++y) b.on[std::size_t(y)] = y >= top ? middle : decltype(middle){};
}

// The word-ending shapes with a wide bowl: jeem and its kin, whose bowl
// holds the dots, and yeh, whose bowl must stay open.
bool wideBowl(const Entry& e) {
    const char32_t c = e.want.letters[0];
    return e.endsWord && (e.want.form == Form::final || c == 0x06CC) &&
           ((c >= 0x062C && c <= 0x062E) || c == 0x0686 || c == 0x06CC);
}

// Jeem and its kin joined on both sides: their hook rises at least this many
// rows over the lower edge of the stroke, so that it never reads as a flat stroke.
constexpr double kHookRows = 4.4;
// The most rows dal rises over the lower edge of the stroke.
constexpr double kDalRows = 6;
bool hooked(const Entry& e) {
    const char32_t c = e.want.letters[0];
    return e.joinsLeft && e.joinsRight && ((c >= 0x062C && c <= 0x062E) || c == 0x0686);
}
// The top of a picture's largest part (a letter without its dots).
int bodyTop(const Picture& p) {
    const Parts parts = findParts(p);
    const int body = parts.largest();
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (parts.label[std::size_t(y) * p.width + x] == body) return y;
    return p.height;
}

// Drops the specks that fitting left apart from a letter without dots (the
// tip of a tail, cut off by the threshold), which would read as dots.
void dropSpecks(Bits& b) {
    const auto parts = partsPixels(b);
    if (parts.size() < 2) return;
    for (const auto& part : parts)
        if (part.size() <= 2)
            for (auto [x, y] : part) b.on[std::size_t(y)][std::size_t(x)] = false;
}

// A letter's body `extra` columns wider: the columns on its left that hold
// the joining stroke alone go (the stroke is drawn again to the edge), and
// the body's middle column is repeated. strokeTop: the y of the top of the
// joining stroke in the picture.
Picture widened(const Picture& p, int extra, double strokeTop) {
    const double top = strokeTop - 0.3 * p.unit, bottom = p.baseline + 0.3 * p.unit;
    auto strokeOnly = [&](int x) {
        for (int y = 0; y < p.height; ++y)
            if (p.at(x, y) >= kSolid && (y + 0.5 < top || y + 0.5 > bottom)) return false;
        return true;
    };
    const Box b = inkBox(p, 1);
    int first = b.x0;
    while (first < b.x1 && strokeOnly(first)) ++first;
    const int middle = (first + b.x1) / 2;
    Picture w(p.width + extra, p.height);
    w.baseline = p.baseline, w.unit = p.unit, w.unitX = p.unitX;
    for (int y = 0; y < p.height; ++y)
        for (int x = first; x < w.width; ++x)
            w(x, y) = p.at(x <= middle ? x : x - std::min(extra, x - middle), y);
    return w;
}

struct Drawn {
    Picture picture;
    bool bitmap;
};

}  // namespace

FontSet buildSet(Source& family, Source& fallback, Source* digitSource, const Style& style,
                 const std::string& name) {
    FontSet set;
    auto draw = [&](const Want& w, bool mayFallBack) -> Drawn {
        if (auto p = family.draw(w)) return {*p, family.isBitmap()};
        if (mayFallBack)
            if (auto p = fallback.draw(w)) return {*p, fallback.isBitmap()};
        std::string cps;
        for (char32_t c : w.letters) cps += " U+" + std::to_string(unsigned(c));
        throw BuildError(name + ": the font has no shape for" + cps);
    };
    auto placement = [&](const Drawn& d, Align align, int left, int right) {
        Placement how;
        how.align = align;
        how.marginLeft = left;
        how.marginRight = right;
        how.bitmap = d.bitmap;
        how.threshold = style.threshold;
        return how;
    };

    // Word-ending shapes keep the word gap free on their left; a letter joined
    // on both sides starts from its lead towards the next letter; every other
    // letter is fitted beside the gap of the side it does not join and then
    // settled in its cell.
    auto letterPlacement = [&](const Drawn& d, const Entry& e) {
        const bool both = e.joinsLeft && e.joinsRight;
        Placement how = placement(d,
                                  both           ? Align::left
                                  : e.joinsRight ? Align::right
                                                 : Align::centre,
                                  both ? kJoiningLead : 0, 0);
        if (e.endsWord)
            how.clearLeft = kWordGap;
        else if (!e.joinsLeft)
            how.clearLeft = kInWordGap;
        if (wideBowl(e)) how.clearLeft = kBowlGap;
        return how;
    };

    // A letter with dots is fitted without them, at the scale the whole
    // letter needs; `finish` settles the body in its cell (returning how far
    // it moved it), and the dots are drawn where the source has them.
    auto fitLetter = [&](const Picture& picture, Placement how, const Entry& e,
                         const std::function<int(Bits&)>& finish) {
        const bool above = e.dotsAbove > 0 || e.hamza;
        const int count = e.hamza ? kHamza : above ? e.dotsAbove : e.dotsBelow;
        if (!count) {
            Bits b = place(picture, how);
            // A yeh's bowl stays open: a firmer threshold where the
            // strokes close it.
            for (double t = how.threshold + 0.06;
                 e.want.letters[0] == 0x06CC && loopsOf(b) > 0 && t < 0.7; t += 0.06) {
                Placement firmer = how;
                firmer.threshold = t;
                b = place(picture, firmer);
            }
            finish(b);
            if (e.kind == Kind::letter && e.want.letters[0] != 0x06A9 &&
                e.want.letters[0] != 0x06AF)
                dropSpecks(b);
            return b;
        }
        how.unitAbove = how.unitAbove.value_or(unitAbove(picture));
        how.unitBelow = how.unitBelow.value_or(unitBelow(picture));
        const Dotted dotted = splitDots(picture, above);
        Bits b = place(dotted.body, how);
        const auto [x0, x1] = inkColumns(b);
        const double x = x0 + dotted.shareX * (x1 + 1 - x0);
        const double dy = dotted.y - picture.baseline;
        const double y = kBaselineRow + 1 + dy / (dy < 0 ? *how.unitAbove : *how.unitBelow);
        const int moved = finish(b);
        // Dots may reach one column into a word gap of four, where the
        // letter leaves them no room.
        const int first = how.clearLeft >= kWordGap ? how.clearLeft - 1 : how.clearLeft;
        drawDots(b, count, above, x + moved, y, style.dotSize, first, set.joinRows);
        return b;
    };

    Drawn tatweel = draw({U"\u0640"}, false);
    double strokeTop = inkBox(tatweel.picture, kSolid).y0;
    Bits stroke = place(tatweel.picture, placement(tatweel, Align::centre, 0, 0));
    for (int y = 0; y < 16; ++y) {
        int n = 0;
        for (int x = 0; x < 8; ++x) n += stroke.ink(x, y);
        if (n >= 3) set.joinRows.push_back(y);
    }
    if (set.joinRows.empty()) set.joinRows.push_back(kBaselineRow);

    const divan::GlyphTable& pc = divan::pcGlyphs();
    int m = style.margin;
    for (const Entry& e : letterPlan()) {
        Cell& out = set.letters[std::size_t(e.code - 128)];
        Bits bits;
        switch (e.kind) {
            case Kind::pc:
                std::copy_n(&pc[std::size_t(e.code) * 16], 16, out.begin());
                continue;
            case Kind::kashida:
                for (int y : set.joinRows) bits.on[std::size_t(y)].fill(true);
                break;
            case Kind::sign: {
                Drawn d = draw(e.want, true);
                bits = place(d.picture, placement(d, Align::centre, m, m));
                break;
            }
            case Kind::letter: {
                Drawn d = draw(e.want, false);
                Placement how = letterPlacement(d, e);
                // Dal and thal stay well below alef, never read as lam.
                if (e.want.letters[0] == 0x062F || e.want.letters[0] == 0x0630) {
                    const double rows = (d.picture.baseline - bodyTop(d.picture)) / d.picture.unit;
                    if (rows > kDalRows) how.unitAbove = d.picture.unit * rows / kDalRows;
                }
                if (hooked(e)) {
                    const double rows = (d.picture.baseline - bodyTop(d.picture)) / d.picture.unit;
                    if (rows < kHookRows) how.unitAbove = d.picture.unit * rows / kHookRows;
                }
                bits = fitLetter(d.picture, how, e,
                                 [&](Bits& b) { return settle(b, e, set.joinRows); });
                // An initial shape that stands at its cell's right edge (ain,
                // ghain, heh) is drawn wider where its body would leave a long
                // stroke to the next letter.
                const int lead = bodyColumns(bits, set.joinRows).first;
                const bool initial = e.joinsLeft && !e.joinsRight && !e.endsWord;
                for (int extra = lead - kJoiningLead;
                     initial && lead < 8 && bodyColumns(bits, set.joinRows).first > kJoiningLead &&
                     extra <= 4;
                     ++extra) {
                    Picture wider = widened(d.picture, d.bitmap ? extra : 0, strokeTop);
                    if (!d.bitmap) wider.unitX *= double(8 - lead) / (8 - lead + extra);
                    bits = fitLetter(wider, how, e,
                                     [&](Bits& b) { return settle(b, e, set.joinRows); });
                }
                break;
            }
            case Kind::wideLetter:
            case Kind::tail: {
                Drawn d = draw(e.want, false);
                bool bowl = e.want.letters[0] >= 0x0633 && e.want.letters[0] <= 0x0636;
                Halves h = splitFinal(d.picture, bowl, strokeTop);
                bool tail = e.kind == Kind::tail;
                Placement how =
                    tail ? placement(d, Align::left, m, 0) : placement(d, Align::right, 0, 0);
                if (e.endsWord) how.clearLeft = kWordGap;
                how.unitAbove = unitAbove(d.picture);
                how.unitBelow = unitBelow(d.picture);
                bits = fitLetter(tail ? h.tail : h.letter, how, e, [&](Bits& b) {
                    joinEdges(b, !tail, true, set.joinRows);
                    return 0;
                });
                break;
            }
        }
        out = bits.cell();
    }
    // The alefs stand plain; the madda (a wave) and the hamza above their
    // shortened uprights, clear of the row above; the hamza alone, the
    // guillemets and the semicolon drawn as themselves, in thin strokes that
    // stay apart in every set (the semicolon bolder in a bold set).
    const bool bold = style.dotSize > 1;
    auto letterBits = [&](int code) { return fromCell(set.letters[std::size_t(code - 128)]); };
    auto store = [&](int code, const Bits& b) { set.letters[std::size_t(code - 128)] = b.cell(); };
    auto upright = [](const Bits& b) { return inkColumns(b).first; };
    for (int code : {139, 140}) {
        Bits b = letterBits(code);
        int top = 0;
        while (top < 16 && b.ink(upright(b), top) == false) ++top;
        plainAlef(b, std::max(top, 2), set.joinRows);
        store(code, b);
    }
    {
        Bits b = letterBits(139);
        plainAlef(b, 4, set.joinRows);
        drawPattern(b, {".##..#", "#..##."}, 1, std::min(2, upright(b) - 2), false);
        store(137, b);
        b = letterBits(140);
        plainAlef(b, 5, set.joinRows);
        drawPattern(b, {".##", "#..", ".##"}, 1, upright(b) - 1, false);
        store(138, b);
    }
    auto drawn = [&](int code, std::initializer_list<const char*> rows, int top, bool thicker) {
        Bits b;
        const int w = int(std::strlen(*rows.begin())) + int(thicker);
        drawPattern(b, rows, top, (8 - w + 1) / 2, thicker);
        store(code, b);
    };
    drawn(136, {"..##.", ".#...", "..###", ".##..", "#...."}, kBaselineRow - 4, false);
    drawn(142, {"#..#..", ".#..#.", "..#..#", ".#..#.", "#..#.."}, kBaselineRow - 5, false);
    drawn(143, {"..#..#", ".#..#.", "#..#..", ".#..#.", "..#..#"}, kBaselineRow - 5, false);
    drawn(129, {"..#", ".#.", ".##", "...", ".##", ".##"}, kBaselineRow - 5, bold);

    // Gaf keeps its second bar: where the source's merged into the first,
    // the part of keheh above the stroke is pressed into the rows below its
    // top three and its bar is drawn again in the top two.
    if (barRuns(letterBits(238), set.joinRows) <= barRuns(letterBits(237), set.joinRows) &&
        !(openRows(letterBits(238), set.joinRows) > openRows(letterBits(237), set.joinRows))) {
        const Bits keheh = letterBits(237);
        Bits gaf = keheh;
        const int stroke = set.joinRows.front();
        const int t = topRow(keheh, stroke);
        const int from = std::max(t, 1);
        for (int y = 0; y < stroke; ++y) gaf.on[std::size_t(y)] = {};
        for (int y = from + 3; y < stroke; ++y) {
            const int first = t + (y - from - 3) * (stroke - t) / (stroke - from - 3);
            const int last = t + (y - from - 2) * (stroke - t) / (stroke - from - 3);
            for (int r = first; r < std::max(last, first + 1); ++r)
                for (int x = 0; x < 8; ++x)
                    gaf.on[std::size_t(y)][std::size_t(x)] =
                        gaf.on[std::size_t(y)][std::size_t(x)] ||
                        keheh.on[std::size_t(r)][std::size_t(x)];
        }
        for (int y = 0; y < 2; ++y)
            gaf.on[std::size_t(from + y)] = gaf.on[std::size_t(from + 3 + y)];
        store(238, gaf);
    }

    for (int digit = 0; digit < 10; ++digit) {
        Source& s = digitSource ? *digitSource : family;
        auto p = s.draw(persianDigit(digit));
        if (!p) throw BuildError(name + ": no Persian digit " + std::to_string(digit));
        Drawn d{*p, s.isBitmap()};
        Bits b = place(d.picture, placement(d, Align::centre, m, m));
        // Zero is a dot: a small ring or a wide blob would read as five.
        auto [x0, x1] = inkColumns(b);
        int y0 = 16, y1 = -1;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 8; ++x)
                if (b.ink(x, y)) y0 = std::min(y0, y), y1 = std::max(y1, y);
        if (digit == 0 && (x1 - x0 > 2 || y1 - y0 > 2 || loopsOf(b) > 0)) {
            const int side = style.dotSize + 1, cx = (x0 + x1 + 1) / 2, cy = (y0 + y1 + 1) / 2;
            b = Bits{};
            for (int y = cy - side / 2; y < cy - side / 2 + side; ++y)
                for (int x = cx - side / 2; x < cx - side / 2 + side; ++x)
                    b.on[std::size_t(y)][std::size_t(x)] = true;
        }
        set.digits[std::size_t(digit)] = b.cell();
    }
    return set;
}

std::string fileImage(const std::vector<std::uint8_t>& data) {
    std::string image(7, '\0');
    image[0] = char(0xFD);
    image[5] = char(data.size() & 0xFF);
    image[6] = char(data.size() >> 8 & 0xFF);
    image.append(data.begin(), data.end());
    return image;
}

}  // namespace fontbuild
