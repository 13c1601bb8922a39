#include "tools/fontbuild/Plan.h"

namespace fontbuild {

namespace {

// The dots of a letter (above, below) in the form given; the hamza, madda and
// the bar of gaf are not dots.
std::pair<int, int> dotsOf(char32_t c, Form form) {
    switch (c) {
        case 0x0628:
        case 0x062C:
            return {0, 1};  // beh, jeem
        case 0x067E:
        case 0x0686:
            return {0, 3};  // peh, tcheh
        case 0x062A:
        case 0x0642:
            return {2, 0};  // teh, qaf
        case 0x062B:
        case 0x0634:
        case 0x0698:
            return {3, 0};  // theh, sheen, jeh
        case 0x062E:
        case 0x0630:
        case 0x0632:
        case 0x0636:
        case 0x0638:
        case 0x063A:
        case 0x0641:
        case 0x0646:
            return {1, 0};
        case 0x06CC:
            return form == Form::medial || form == Form::initial ? std::pair{0, 2}
                                                                 : std::pair{0, 0};
        default:
            return {0, 0};
    }
}

Entry withDots(Entry e) {
    auto [above, below] = dotsOf(e.want.letters[0], e.want.form);
    e.dotsAbove = above;
    e.dotsBelow = below;
    e.hamza = e.want.letters[0] == 0x0626 || e.want.letters[0] == 0x0624;
    return e;
}

Entry sign(int code, char32_t c) {
    return {code, Kind::sign, {std::u32string(1, c)}, false, false};
}

// A letter in one of its forms; the form fixes the sides it joins on.
Entry letter(int code, std::u32string letters, Form form, char32_t presentation) {
    bool right = form == Form::final || form == Form::medial;
    bool left = form == Form::initial || form == Form::medial;
    return withDots({code, Kind::letter, {std::move(letters), form, presentation}, left, right});
}

// The final or isolated shape of a letter that joins on both sides: the
// shape is the word's end.
Entry ending(int code, std::u32string letters, Form form, char32_t presentation) {
    Entry e = letter(code, std::move(letters), form, presentation);
    e.endsWord = true;
    return e;
}

// The left-hand part of the wide finals, the end of their word.
Entry tail(int code, char32_t c, char32_t presentation) {
    return {code, Kind::tail, {std::u32string(1, c), Form::final, presentation}, false, true, true};
}

Entry wide(int code, char32_t c, char32_t presentation) {
    return withDots(
        {code, Kind::wideLetter, {std::u32string(1, c), Form::final, presentation}, true, true});
}

}  // namespace

const std::vector<Entry>& letterPlan() {
    using F = Form;
    static const std::vector<Entry> plan = [] {
        std::vector<Entry> p{
            sign(128, U'!'),
            sign(129, 0x061B),
            sign(130, 0x066D),
            {131, Kind::kashida, {U"\u0640"}, true, true},
            sign(132, 0x066A),
            sign(133, 0x00D7),
            sign(134, 0x061F),
            sign(135, 0x060C),
            sign(136, 0x0621),
            letter(137, U"\u0622", F::isolated, 0xFE81),
            letter(138, U"\u0623", F::final, 0xFE84),
            letter(139, U"\u0627", F::isolated, 0xFE8D),
            letter(140, U"\u0627", F::final, 0xFE8E),
            letter(141, U"\u0624", F::final, 0xFE86),
            sign(142, 0x00BB),
            sign(143, 0x00AB),
            tail(144, 0x0628, 0xFE90),
            letter(145, U"\u0626", F::medial, 0xFE8C),
            wide(146, 0x0628, 0xFE90),
            letter(147, U"\u0628", F::medial, 0xFE92),
            wide(148, 0x067E, 0xFB57),
            letter(149, U"\u067E", F::medial, 0xFB59),
            wide(150, 0x062A, 0xFE96),
            letter(151, U"\u062A", F::medial, 0xFE98),
            wide(152, 0x062B, 0xFE9A),
            letter(153, U"\u062B", F::medial, 0xFE9C),
            ending(154, U"\u062C", F::final, 0xFE9E),
            letter(155, U"\u062C", F::medial, 0xFEA0),
            ending(156, U"\u0686", F::final, 0xFB7B),
            letter(157, U"\u0686", F::medial, 0xFB7D),
            ending(158, U"\u062D", F::final, 0xFEA2),
            letter(159, U"\u062D", F::medial, 0xFEA4),
            tail(160, 0x0633, 0xFEB2),
            ending(161, U"\u062E", F::final, 0xFEA6),
            letter(162, U"\u062E", F::medial, 0xFEA8),
            letter(163, U"\u062F", F::final, 0xFEAA),
            letter(164, U"\u0630", F::final, 0xFEAC),
            letter(165, U"\u0631", F::final, 0xFEAE),
            letter(166, U"\u0632", F::final, 0xFEB0),
            letter(167, U"\u0698", F::final, 0xFB8B),
            wide(168, 0x0633, 0xFEB2),
            letter(169, U"\u0633", F::medial, 0xFEB4),
            wide(170, 0x0634, 0xFEB6),
            letter(171, U"\u0634", F::medial, 0xFEB8),
            wide(172, 0x0635, 0xFEBA),
            letter(173, U"\u0635", F::medial, 0xFEBC),
            wide(174, 0x0636, 0xFEBE),
            letter(175, U"\u0636", F::medial, 0xFEC0),
        };
        for (int code = 176; code <= 223; ++code) p.push_back({code, Kind::pc, {}, false, false});
        std::vector<Entry> top{
            letter(224, U"\u0637", F::medial, 0xFEC4),
            letter(225, U"\u0638", F::medial, 0xFEC8),
            ending(226, U"\u0639", F::isolated, 0xFEC9),
            ending(227, U"\u0639", F::final, 0xFECA),
            letter(228, U"\u0639", F::medial, 0xFECC),
            letter(229, U"\u0639", F::initial, 0xFECB),
            ending(230, U"\u063A", F::isolated, 0xFECD),
            ending(231, U"\u063A", F::final, 0xFECE),
            letter(232, U"\u063A", F::medial, 0xFED0),
            letter(233, U"\u063A", F::initial, 0xFECF),
            letter(234, U"\u0641", F::medial, 0xFED4),
            ending(235, U"\u0642", F::final, 0xFED6),
            letter(236, U"\u0642", F::medial, 0xFED8),
            letter(237, U"\u06A9", F::medial, 0xFB91),
            letter(238, U"\u06AF", F::medial, 0xFB95),
            ending(239, U"\u0644", F::final, 0xFEDE),
            letter(240, U"\u0644\u0627", F::final, 0xFEFC),
            letter(241, U"\u0644", F::medial, 0xFEE0),
            ending(242, U"\u0645", F::final, 0xFEE2),
            letter(243, U"\u0645", F::medial, 0xFEE4),
            ending(244, U"\u0646", F::final, 0xFEE6),
            letter(245, U"\u0646", F::medial, 0xFEE8),
            letter(246, U"\u0648", F::final, 0xFEEE),
            ending(247, U"\u0647", F::isolated, 0xFEE9),
            ending(248, U"\u0647", F::final, 0xFEEA),
            letter(249, U"\u0647", F::medial, 0xFEEC),
            letter(250, U"\u0647", F::initial, 0xFEEB),
            ending(251, U"\u06CC", F::isolated, 0xFBFC),
            ending(252, U"\u06CC", F::final, 0xFBFD),
            letter(253, U"\u06CC", F::medial, 0xFBFF),
            {254, Kind::pc, {}, false, false},
            {255, Kind::pc, {}, false, false},
        };
        p.insert(p.end(), top.begin(), top.end());
        return p;
    }();
    return plan;
}

}  // namespace fontbuild
