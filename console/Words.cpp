#include "console/Words.h"

#include <algorithm>
#include <array>

namespace divan {
namespace {

constexpr std::uint8_t kKashida = 131;
constexpr std::uint8_t kOpeningQuote = 142;

// The shapes a typed blank leaves at a word's end, tails included.
// Feh, keheh and gaf keep their joining code at a word's end: their tail
// alone marks it.
constexpr std::array<std::uint8_t, 26> kWordEnds{144, 146, 148, 150, 152, 154, 156, 158, 160,
                                                 161, 168, 170, 172, 174, 226, 227, 230, 231,
                                                 235, 239, 242, 244, 247, 248, 251, 252};

constexpr std::array<bool, 256> table(bool (*member)(int)) {
    std::array<bool, 256> t{};
    for (int c = 0; c < 256; ++c) t[std::size_t(c)] = member(c);
    return t;
}

constexpr bool letter(int c) {
    return (c >= 136 && c <= 175 && c != 142 && c != 143 && c != 144 && c != 160) ||
           (c >= 224 && c <= 253);
}

constexpr bool wordEnd(int c) {
    for (std::uint8_t e : kWordEnds)
        if (e == c) return true;
    return false;
}

constexpr auto kLetters = table(letter);
constexpr auto kWordEndTable = table(wordEnd);

bool isTailCode(std::uint8_t c) { return c == 144 || c == 160; }

// What may stand left of a word's end as the next word's first cell.
bool startsNextWord(std::uint8_t c) {
    return kLetters[c] || c == kKashida || c == kOpeningQuote || (c >= '0' && c <= '9');
}

}  // namespace

bool isBlankCode(std::uint8_t code) { return code == ' ' || code == 0 || code == 255; }
bool isLetterShape(std::uint8_t code) { return kLetters[code]; }
bool isWordEndShape(std::uint8_t code) { return kWordEndTable[code]; }

bool hiddenBoundaryBefore(const std::uint8_t* codes, std::size_t count, std::size_t i) {
    if (i == 0 || i >= count) return false;
    const std::uint8_t here = codes[i];
    const std::uint8_t left = codes[i - 1];
    if (!kWordEndTable[here]) return false;
    if (!isTailCode(here) && isTailCode(left)) return false;  // the letter's own tail
    return startsNextWord(left);
}

std::vector<WordSpan> rowWords(const std::uint8_t* codes, std::size_t count) {
    std::vector<WordSpan> words;
    std::size_t i = 0;
    while (i < count) {
        while (i < count && isBlankCode(codes[i])) ++i;
        if (i == count) break;
        std::size_t last = i;
        while (last + 1 < count && !isBlankCode(codes[last + 1]) &&
               !hiddenBoundaryBefore(codes, count, last + 1))
            ++last;
        words.push_back({i, last});
        i = last + 1;
    }
    return words;
}

std::vector<WordSpan> rowWords(std::string_view codes) {
    return rowWords(reinterpret_cast<const std::uint8_t*>(codes.data()), codes.size());
}

std::size_t SpacedWords::width() const {
    std::size_t n = 0;
    for (const WordSpan& w : words) n += w.last - w.first + 1;
    for (int g : gaps) n += std::size_t(g);
    return n;
}

SpacedWords spacedWords(std::string_view line, std::size_t room) {
    SpacedWords s;
    s.text = std::string(line.substr(std::min(line.find_first_not_of(' '), line.size())));
    s.words = rowWords(s.text);
    if (s.words.empty()) return s;
    s.gaps.assign(s.words.size() - 1, 0);
    std::vector<std::size_t> hidden;
    for (std::size_t k = 0; k + 1 < s.words.size(); ++k) {
        if (s.words[k].last + 1 < s.words[k + 1].first)
            s.gaps[k] = 1;  // the line stored a blank here
        else
            hidden.push_back(k);
    }
    std::size_t used = s.width();
    // First the boundaries after a word whose end shows nothing apart (a
    // tail cell shows as a gap where no glyph draws it), then the others;
    // each in reading order, which runs from the right.
    for (bool afterTail : {false, true})
        for (auto k = hidden.rbegin(); k != hidden.rend() && used < room; ++k) {
            const auto end = static_cast<std::uint8_t>(s.text[s.words[*k + 1].first]);
            if (isTailCode(end) != afterTail) continue;
            s.gaps[*k] = 1;
            ++used;
        }
    return s;
}

std::string spaceWords(std::string_view line, std::size_t room) {
    const SpacedWords s = spacedWords(line, room);
    std::string out;
    for (std::size_t k = 0; k < s.words.size(); ++k) {
        out += s.text.substr(s.words[k].first, s.words[k].last - s.words[k].first + 1);
        if (k < s.gaps.size()) out.append(std::size_t(s.gaps[k]), ' ');
    }
    return out;
}

}  // namespace divan
