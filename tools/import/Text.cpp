#include "tools/import/Text.h"

#include <vector>

#include "console/CodePage.h"
#include "resources/encoding/Fold.h"
#include "resources/encoding/Letters.h"

namespace divan::import {
namespace {

constexpr char32_t kLam = U'\u0644', kAlef = U'\u0627';
constexpr char32_t kAlefMadda = U'\u0622', kAlefHamza = U'\u0623';
constexpr char32_t kNoBreakSpace = U'\u00A0';

// The encoder's own test of a folded character (letters, the joiners' marks
// and bidi controls it reads, and every other code of the page).
bool hasDisplayCode(char32_t folded) {
    return letters::keyCodeOf(folded) != 0 || folded == fold::kZwnj ||
           fold::isBidiControl(folded) || fold::codeOf(folded, false) >= 0;
}

bool isWhiteSpace(char32_t c) { return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r'; }

// The hyphens and dashes of U+2010-U+2015 and the minus sign, which the page
// has no code for: all read as the hyphen it has.
bool isDash(char32_t c) { return (c >= 0x2010 && c <= 0x2015) || c == 0x2212; }

}  // namespace

const char* droppedName(Dropped kind) {
    static constexpr const char* kNames[kDroppedKinds] = {"harakat",
                                                          "hamza above",
                                                          "superscript alef",
                                                          "tatweel",
                                                          "bidi marks",
                                                          "other marks",
                                                          "no-break spaces at line ends",
                                                          "unknown characters"};
    return kNames[int(kind)];
}

void TextCounts::add(const TextCounts& other) {
    for (int k = 0; k < kDroppedKinds; ++k) dropped[k] += other.dropped[k];
    noBreakSpaces += other.noBreakSpaces;
    lamAlefs += other.lamAlefs;
    dashes += other.dashes;
}

std::string describeCharacter(char32_t c) { return fold::describe(c); }

std::string normaliseText(std::string_view utf8, bool dropUnknown, TextCounts& counts) {
    const std::vector<char32_t> source = fold::decodeUtf8(utf8);
    std::vector<char32_t> out;
    std::vector<bool> fromNoBreak;  // per blank of `out`: it was a no-break space
    out.reserve(source.size());
    auto blank = [&](bool noBreak) {
        if (!out.empty() && out.back() == U' ') {  // a run of blanks keeps one
            if (noBreak) fromNoBreak.back() = true;
            return;
        }
        out.push_back(U' ');
        fromNoBreak.resize(out.size());
        fromNoBreak.back() = noBreak;
    };
    for (char32_t c : source) {
        if (c >= 0x064B && c <= 0x065F) {
            ++counts[c == 0x0654 ? Dropped::hamzaAbove : Dropped::harakat];
        } else if (c == 0x0670) {
            ++counts[Dropped::superscriptAlef];
        } else if (c == fold::kTatweel) {
            ++counts[Dropped::tatweel];
        } else if (fold::isBidiControl(c)) {
            ++counts[Dropped::bidiMark];
        } else if (c == kNoBreakSpace) {
            ++counts.noBreakSpaces;
            blank(true);
        } else if (isWhiteSpace(c)) {
            blank(false);
        } else if (isDash(c)) {
            ++counts.dashes;
            out.push_back(U'-');
        } else if ((c == kAlefHamza || c == kAlefMadda) && !out.empty() && out.back() == kLam) {
            ++counts.lamAlefs;
            out.push_back(kAlef);
        } else if (c >= 0xFEF5 && c <= 0xFEF8) {  // the lam-alef forms with hamza or madda
            ++counts.lamAlefs;
            out.push_back(kLam);
            out.push_back(kAlef);
        } else if (fold::isLamAlefForm(c)) {
            out.push_back(c);
        } else {
            const char32_t folded = fold::fold(c);
            if (folded == 0) {
                ++counts[Dropped::otherMark];
            } else if (hasDisplayCode(folded)) {
                out.push_back(c);
            } else if (dropUnknown) {
                ++counts[Dropped::unknown];
            } else {
                throw UnknownCharacter(c, "no display code for " + describeCharacter(c));
            }
        }
    }
    fromNoBreak.resize(out.size());
    std::size_t first = 0, last = out.size();
    while (first < last && out[first] == U' ') {
        if (fromNoBreak[first]) ++counts[Dropped::endNoBreakSpace];
        ++first;
    }
    while (last > first && out[last - 1] == U' ') {
        if (fromNoBreak[last - 1]) ++counts[Dropped::endNoBreakSpace];
        --last;
    }
    std::string text;
    text.reserve(utf8.size());
    for (std::size_t i = first; i < last; ++i) appendUtf8(text, out[i]);
    return text;
}

}  // namespace divan::import
