#include "tools/fontbuild/Build.h"

#include <algorithm>

#include "console/PcFont.h"
#include "tools/fontbuild/Fit.h"
#include "tools/fontbuild/Plan.h"

namespace fontbuild {

namespace {

Want persianDigit(int d) { return {std::u32string(1, char32_t(0x06F0 + d))}; }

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
            Box box = inkBox(d.picture, kSolid);
            double natural = (box.x1 - box.x0) / d.picture.unitX;
            // A narrow letter joined on one side only (alef) stands in the
            // middle on a longer stroke, so that the gap after it is no wider
            // than between other letters.
            Align a = e.joinsLeft == e.joinsRight || natural <= 3 ? Align::centre
                      : e.joinsRight                              ? Align::right
                                                                  : Align::left;
            // The free side of a word's last letter keeps two pixels when the
            // letter can spare them: words are told apart by that gap alone.
            int free = natural <= 8 - 2 * m ? 2 * m : m;
            Placement how = placement(d, a, e.joinsLeft ? 0 : free, e.joinsRight ? 0 : free);
            if (e.endsWord) how.clearLeft = kWordGap;
            bits = place(d.picture, how);
            joinEdges(bits, e.joinsLeft, e.joinsRight, set.joinRows);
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
