#include "resources/encoding/Bidi.h"

#include <fribidi.h>

#include <algorithm>
#include <stdexcept>

#include "console/OnDemand.h"

namespace divan::bidi {
namespace {

// FriBidi, loaded the first time a line needs it.
struct FriBidi {
    decltype(&fribidi_get_bidi_types) bidiTypes;
    decltype(&fribidi_get_bracket_types) bracketTypes;
    decltype(&fribidi_get_par_embedding_levels_ex) embeddingLevels;
    decltype(&fribidi_get_mirror_char) mirrorChar;
};

const FriBidi& fribidi() {
    static const FriBidi library = [] {
        const OnDemandLibrary lib("libfribidi.so.0");
        return FriBidi{
            lib.function<decltype(&fribidi_get_bidi_types)>("fribidi_get_bidi_types"),
            lib.function<decltype(&fribidi_get_bracket_types)>("fribidi_get_bracket_types"),
            lib.function<decltype(&fribidi_get_par_embedding_levels_ex)>(
                "fribidi_get_par_embedding_levels_ex"),
            lib.function<decltype(&fribidi_get_mirror_char)>("fribidi_get_mirror_char")};
    }();
    return library;
}

}  // namespace

Levels resolve(const std::vector<char32_t>& line) {
    Levels out;
    const auto n = static_cast<FriBidiStrIndex>(line.size());
    if (n == 0) return out;
    std::vector<FriBidiChar> chars(line.begin(), line.end());
    std::vector<FriBidiCharType> types(line.size());
    std::vector<FriBidiBracketType> brackets(line.size());
    std::vector<FriBidiLevel> levels(line.size());
    const FriBidi& f = fribidi();
    f.bidiTypes(chars.data(), n, types.data());
    f.bracketTypes(chars.data(), n, types.data(), brackets.data());
    if (line.front() == kLeftToRightMark || line.front() == kRightToLeftMark)
        out.rightToLeft = line.front() == kRightToLeftMark;
    else
        out.rightToLeft = std::any_of(types.begin(), types.end(),
                                      [](FriBidiCharType t) { return FRIBIDI_IS_RTL_LETTER(t); });
    FriBidiParType direction = out.rightToLeft ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_LTR;
    if (f.embeddingLevels(types.data(), brackets.data(), n, &direction, levels.data()) == 0)
        throw std::bad_alloc();
    // Whitespace and marks at the end of the line take the paragraph's level.
    const FriBidiLevel base = out.rightToLeft ? 1 : 0;
    for (auto i = line.size(); i-- > 0;) {
        if (!(FRIBIDI_IS_EXPLICIT_OR_BN_OR_WS(types[i]) || FRIBIDI_IS_ISOLATE(types[i]))) break;
        levels[i] = base;
    }
    out.levels.assign(levels.begin(), levels.end());
    return out;
}

char32_t mirrored(char32_t c) {
    FriBidiChar m = c;
    return fribidi().mirrorChar(c, &m) ? char32_t(m) : c;
}

}  // namespace divan::bidi
