#include "tools/fontbuild/Build.h"

#include <algorithm>
#include <cmath>

#include "console/PcFont.h"
#include "tools/fontbuild/Fit.h"
#include "tools/fontbuild/Plan.h"

namespace fontbuild {

namespace {

Want persianDigit(int d) { return {std::u32string(1, char32_t(0x06F0 + d))}; }

// The first and last column with ink (first > last: none).
std::pair<int, int> inkColumns(const Bits& b) {
    int first = b.width, last = -1;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < b.width; ++x)
            if (b.ink(x, y)) first = std::min(first, x), last = std::max(last, x);
    return {first, last};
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

// An upright narrower than kNarrowest columns (the alef) gets the small
// kink of the pen's first touch below its top, as Arabic console fonts draw
// it, so that the columns it leaves free in its cell can be shared
// without a wide gap on either side.
void giveHead(Bits& b) {
    auto [x0, x1] = inkColumns(b);
    if (x1 < 0 || x1 - x0 + 1 >= kNarrowest) return;
    int top = 0;
    while (top < 13 && !b.on[std::size_t(top)][std::size_t(x0)]) ++top;
    if (x0 > 0) b.on[std::size_t(top + 1)][std::size_t(x0 - 1)] = true;
    if (x1 - x0 + 1 < kNarrowest - 1 && x1 + 1 < b.width) b.on[std::size_t(top + 2)][std::size_t(x1 + 1)] = true;
}

// Puts a placed letter where the word gaps need it, then carries its joining
// strokes to the edges it joins on. Words are told apart by the gaps at
// their ends alone (a word-ending shape keeps kWordGap columns free on its
// left, which the placement saw to), so every gap inside a word stays
// narrow: a letter that does not join the next stands kInWordGap columns
// from its left edge, on a stroke from its right edge when it is joined
// there, and a letter that the one before does not join reaches its right
// edge (its stroke there cut back, so that it never seems joined).
void settle(Bits& b, const Entry& e, const std::vector<int>& joinRows) {
    if (!e.endsWord && e.joinsRight && !e.joinsLeft) {
        shift(b, std::min(0, kInWordGap - inkColumns(b).first));
    } else if (!e.endsWord && e.joinsLeft && !e.joinsRight) {
        for (int i = 0; i < 2; ++i) {
            joinEdges(b, true, false, joinRows);
            shift(b, std::max(0, b.width - 1 - inkColumns(b).second));
        }
    } else if (!e.joinsLeft && !e.joinsRight && !e.endsWord) {
        // Standing alone, at a word's start or after a letter that does not
        // join: the free columns are shared so that neither side, with the
        // gap of the letter before it, opens more than the other.
        giveHead(b);
        auto [x0, x1] = inkColumns(b);
        int spare = b.width - (x1 - x0 + 1);
        shift(b, b.width - 1 - (spare - kInWordGap) / 2 - x1);
    }
    joinEdges(b, e.joinsLeft, e.joinsRight, joinRows);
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

    // Word-ending shapes keep the word gap free on their left; every other
    // letter is fitted beside the in-word gap of the side it does not join
    // and then settled in its cell.
    auto letterPlacement = [&](const Drawn& d, const Entry& e) {
        Placement how = placement(d, e.joinsRight ? Align::right : Align::centre, 0, 0);
        if (e.endsWord) how.clearLeft = kWordGap;
        else if (!e.joinsLeft) how.clearLeft = kInWordGap;
        return how;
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
            bits = place(d.picture, letterPlacement(d, e));
            settle(bits, e, set.joinRows);
            break;
        }
        case Kind::wideLetter:
        case Kind::tail: {
            Drawn d = draw(e.want, false);
            bool bowl = e.want.letters[0] >= 0x0633 && e.want.letters[0] <= 0x0636;
            Halves h = splitFinal(d.picture, bowl, strokeTop);
            bool tail = e.kind == Kind::tail;
            Placement how = tail ? placement(d, Align::left, m, 0) : placement(d, Align::right, 0, 0);
            if (e.endsWord) how.clearLeft = kWordGap;
            how.unitAbove = unitAbove(d.picture);
            how.unitBelow = unitBelow(d.picture);
            bits = place(tail ? h.tail : h.letter, how);
            joinEdges(bits, !tail, true, set.joinRows);
            break;
        }
        }
        out = bits.cell();
    }
    for (int digit = 0; digit < 10; ++digit) {
        Source& s = digitSource ? *digitSource : family;
        auto p = s.draw(persianDigit(digit));
        if (!p) throw BuildError(name + ": no Persian digit " + std::to_string(digit));
        Drawn d{*p, s.isBitmap()};
        set.digits[std::size_t(digit)] = place(d.picture, placement(d, Align::centre, m, m)).cell();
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
