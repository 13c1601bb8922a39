#include "resources/encoding/LineBidi.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

namespace divan::bidi::line {
namespace {

// The bidirectional classes the rules below tell apart.
enum class Type : std::uint8_t { L, R, AL, EN, AN, ES, ET, CS, NSM, BN, B, S, WS, ON };

bool within(char32_t c, char32_t first, char32_t last) { return c >= first && c <= last; }

// The classes below U+0100: the characters listed apart, then by range.
Type lowType(char32_t c) {
    struct Listed {
        std::u32string_view characters;
        Type type;
    };
    static constexpr Listed listed[] = {
        {U"\t\v\x1F", Type::S},
        {U"\n\r\x1C\x1D\x1E\x85", Type::B},
        {U"\f ", Type::WS},
        {U"+-", Type::ES},
        {U"#$%\xA2\xA3\xA4\xA5\xB0\xB1", Type::ET},
        {U",./:\xA0", Type::CS},
        {U"\xAD", Type::BN},
        {U"\xB2\xB3\xB9", Type::EN},
        {U"\xAA\xB5\xBA", Type::L},
        {U"\xD7\xF7", Type::ON},
    };
    for (const Listed& l : listed)
        if (l.characters.find(c) != std::u32string_view::npos) return l.type;
    if (within(c, '0', '9')) return Type::EN;
    if (within(c, 'A', 'Z') || within(c, 'a', 'z') || c >= 0xC0) return Type::L;
    if (c < 0x20 || within(c, 0x7F, 0x9F)) return Type::BN;
    return Type::ON;
}

Type arabicType(char32_t c) {
    if (within(c, 0x0600, 0x0605) || within(c, 0x0660, 0x0669) || c == 0x066B || c == 0x066C ||
        c == 0x06DD)
        return Type::AN;
    if (within(c, 0x06F0, 0x06F9)) return Type::EN;
    if (c == 0x0609 || c == 0x060A || c == 0x066A) return Type::ET;
    if (c == 0x060C) return Type::CS;
    if (c == 0x0606 || c == 0x0607 || c == 0x060E || c == 0x060F || c == 0x06DE || c == 0x06E9)
        return Type::ON;
    if (within(c, 0x0610, 0x061A) || within(c, 0x064B, 0x065F) || c == 0x0670 ||
        within(c, 0x06D6, 0x06DC) || within(c, 0x06DF, 0x06E4) || c == 0x06E7 || c == 0x06E8 ||
        within(c, 0x06EA, 0x06ED))
        return Type::NSM;
    return Type::AL;
}

Type typeOf(char32_t c) {
    if (c < 0x100) {
        static const auto low = [] {
            std::array<Type, 0x100> t{};
            for (char32_t k = 0; k < 0x100; ++k) t[k] = lowType(k);
            return t;
        }();
        return low[c];
    }
    if (within(c, 0x0600, 0x06FF)) return arabicType(c);
    if (c == kLeftToRightMark) return Type::L;
    if (c == kRightToLeftMark || within(c, 0x0590, 0x05FF) || within(c, 0xFB1D, 0xFB4F))
        return Type::R;
    if (within(c, 0xFE00, 0xFE0F)) return Type::NSM;
    if (c == 0xFEFF || within(c, 0x200B, 0x200D)) return Type::BN;
    if (within(c, 0x2000, 0x200A)) return Type::WS;
    if (within(c, 0xFB50, 0xFDFF) || within(c, 0xFE70, 0xFEFE)) return Type::AL;
    // The Greek letters and the like of the PC's code page are left to right.
    if (within(c, 0x0370, 0x03FF)) return Type::L;
    return Type::ON;
}

bool strongOrNumber(Type t) {
    return t == Type::L || t == Type::R || t == Type::EN || t == Type::AN;
}
// The direction a strong type or a number gives a neutral: L, or R for R,
// EN and AN (rules N1, N2 and N0).
Type direction(Type t) { return t == Type::L ? Type::L : Type::R; }
bool neutral(Type t) {
    return t == Type::B || t == Type::S || t == Type::WS || t == Type::ON || t == Type::BN;
}

// The paired brackets: the opening one of c's pair and whether c opens it.
char32_t bracketPair(char32_t c, bool& opens) {
    static constexpr char32_t pairs[][2] = {{'(', ')'}, {'[', ']'}, {'{', '}'}};
    for (const auto& p : pairs) {
        if (c == p[0] || c == p[1]) {
            opens = c == p[0];
            return p[0];
        }
    }
    return 0;
}

// Rule N0: brackets paired in the line take the direction inside them, or
// that of the text before them.
void resolveBrackets(const std::vector<char32_t>& line, const std::vector<Type>& original,
                     std::vector<Type>& types, Type embedding) {
    struct Pair {
        std::size_t open, close;
    };
    std::vector<Pair> pairs;
    std::vector<std::pair<char32_t, std::size_t>> stack;
    for (std::size_t i = 0; i < line.size(); ++i) {
        bool opens = false;
        const char32_t pair = types[i] == Type::ON ? bracketPair(line[i], opens) : 0;
        if (!pair) continue;
        if (opens) {
            if (stack.size() == 63) break;
            stack.emplace_back(pair, i);
            continue;
        }
        for (std::size_t k = stack.size(); k-- > 0;) {
            if (stack[k].first != pair) continue;
            pairs.push_back({stack[k].second, i});
            stack.resize(k);
            break;
        }
    }
    std::sort(pairs.begin(), pairs.end(),
              [](const Pair& a, const Pair& b) { return a.open < b.open; });
    const Type opposite = embedding == Type::L ? Type::R : Type::L;
    for (const Pair& p : pairs) {
        bool sameInside = false, oppositeInside = false;
        for (std::size_t i = p.open + 1; i < p.close; ++i) {
            if (!strongOrNumber(types[i])) continue;
            (direction(types[i]) == embedding ? sameInside : oppositeInside) = true;
        }
        Type chosen;
        if (sameInside) {
            chosen = embedding;
        } else if (oppositeInside) {
            Type before = embedding;  // sos
            for (std::size_t i = p.open; i-- > 0;) {
                if (strongOrNumber(types[i])) {
                    before = direction(types[i]);
                    break;
                }
            }
            chosen = before == opposite ? opposite : embedding;
        } else {
            continue;
        }
        for (std::size_t b : {p.open, p.close}) {
            types[b] = chosen;
            // Marks on a bracket go with it.
            for (std::size_t i = b + 1; i < line.size() && original[i] == Type::NSM; ++i)
                types[i] = chosen;
        }
    }
}

}  // namespace

Levels resolve(const std::vector<char32_t>& line) {
    Levels out;
    const std::size_t n = line.size();
    if (n == 0) return out;
    std::vector<Type> original(n);
    std::transform(line.begin(), line.end(), original.begin(), typeOf);
    if (line.front() == kLeftToRightMark || line.front() == kRightToLeftMark)
        out.rightToLeft = line.front() == kRightToLeftMark;
    else
        out.rightToLeft = std::any_of(original.begin(), original.end(),
                                      [](Type t) { return t == Type::R || t == Type::AL; });
    const Type embedding = out.rightToLeft ? Type::R : Type::L;
    std::vector<Type> types = original;

    // W1-W3: marks take the class before them; numbers after Arabic letters
    // are Arabic numbers; Arabic letters are right to left.
    Type previous = embedding;
    Type lastStrong = embedding;
    for (Type& t : types) {
        if (t == Type::NSM) t = previous;
        if (t == Type::L || t == Type::R || t == Type::AL) lastStrong = t;
        if (t == Type::EN && lastStrong == Type::AL) t = Type::AN;
        previous = t;
    }
    for (Type& t : types)
        if (t == Type::AL) t = Type::R;
    // W4: one separator between two numbers of a kind joins them.
    for (std::size_t i = 1; i + 1 < n; ++i) {
        const Type before = types[i - 1], after = types[i + 1];
        if (types[i] == Type::ES && before == Type::EN && after == Type::EN) types[i] = Type::EN;
        if (types[i] == Type::CS && before == after && (before == Type::EN || before == Type::AN))
            types[i] = before;
    }
    // W5: terminators next to European numbers are part of them.
    for (std::size_t i = 0; i < n;) {
        if (types[i] != Type::ET) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < n && types[end] == Type::ET) ++end;
        if ((i > 0 && types[i - 1] == Type::EN) || (end < n && types[end] == Type::EN))
            std::fill(types.begin() + std::ptrdiff_t(i), types.begin() + std::ptrdiff_t(end),
                      Type::EN);
        i = end;
    }
    // W6, W7: other separators are neutral; numbers after left-to-right text
    // are left to right.
    lastStrong = embedding;
    for (Type& t : types) {
        if (t == Type::ES || t == Type::ET || t == Type::CS) t = Type::ON;
        if (t == Type::L || t == Type::R) lastStrong = t;
        if (t == Type::EN && lastStrong == Type::L) t = Type::L;
    }
    resolveBrackets(line, original, types, embedding);
    // N1, N2: a run of neutrals between two of one direction takes it, any
    // other the paragraph's.
    for (std::size_t i = 0; i < n;) {
        if (!neutral(types[i])) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < n && neutral(types[end])) ++end;
        const Type before = i > 0 ? direction(types[i - 1]) : embedding;
        const Type after = end < n ? direction(types[end]) : embedding;
        std::fill(types.begin() + std::ptrdiff_t(i), types.begin() + std::ptrdiff_t(end),
                  before == after ? before : embedding);
        i = end;
    }
    // I1, I2, then L1: separators, and blanks before them and at the end,
    // at the paragraph's level.
    const std::uint8_t base = out.rightToLeft ? 1 : 0;
    out.levels.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Type t = types[i];
        if (base == 0)
            out.levels[i] = t == Type::R ? 1 : (t == Type::AN || t == Type::EN) ? 2 : 0;
        else
            out.levels[i] = t == Type::R ? 1 : 2;
    }
    bool trailing = true;
    for (std::size_t i = n; i-- > 0;) {
        const Type t = original[i];
        if (t == Type::S || t == Type::B) {
            out.levels[i] = base;
            trailing = true;
        } else if (trailing && (t == Type::WS || t == Type::BN)) {
            out.levels[i] = base;
        } else {
            trailing = false;
        }
    }
    return out;
}

char32_t mirrored(char32_t c) {
    static constexpr char32_t pairs[][2] = {
        {'(', ')'}, {'<', '>'}, {'[', ']'}, {'{', '}'}, {0xAB, 0xBB}};
    for (const auto& p : pairs) {
        if (c == p[0]) return p[1];
        if (c == p[1]) return p[0];
    }
    return c;
}

}  // namespace divan::bidi::line
