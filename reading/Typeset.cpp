#include "reading/Typeset.h"

#include <algorithm>
#include <vector>

#include "console/Words.h"
#include "reading/Layout.h"

namespace divan {
namespace {

constexpr char kKashida = char(131);

// A line taken apart into its words and the blanks between them.
struct SpacedLine {
    Text text;                    // without leading blanks
    std::vector<WordSpan> words;  // in `text`, left to right
    std::vector<int> gaps;        // blanks after words[k], k < words.size() - 1
    std::size_t width() const {
        std::size_t n = 0;
        for (const WordSpan& w : words) n += w.last - w.first + 1;
        for (int g : gaps) n += std::size_t(g);
        return n;
    }
};

SpacedLine spacedLine(const Text& line, std::size_t room) {
    SpacedLine s;
    s.text = line.substr(std::min(line.find_first_not_of(' '), line.size()));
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
    // Reading order runs from the right: the last gap is the line's first.
    for (auto k = hidden.rbegin(); k != hidden.rend() && used < room; ++k) {
        s.gaps[*k] = 1;
        ++used;
    }
    return s;
}

// `amount` cells shared between the gaps as evenly as whole cells allow;
// the odd ones spread along the line.
void share(std::vector<int>& gaps, int amount) {
    const int n = int(gaps.size());
    if (n == 0 || amount <= 0) return;
    for (int& g : gaps) g += amount / n;
    const int odd = amount % n;
    for (int j = 0; j < odd; ++j) gaps[std::size_t((2 * j + 1) * n / (2 * odd))] += 1;
}

int letterCount(const Text& c, std::size_t first, std::size_t last) {
    int n = 0;
    for (std::size_t i = first; i <= last; ++i) {
        const auto code = static_cast<unsigned char>(c[i]);
        n += code == 240 ? 2 : isLetterShape(code) ? 1 : 0;  // lam-alef is two letters
    }
    return n;
}

bool longStroke(unsigned char code) {
    return code == 169 || code == 171 || code == 173 || code == 175;
}

}  // namespace

std::size_t elongationPlace(const Text& c, std::size_t first, std::size_t last,
                            const std::array<int, 256>& joinsNext) {
    if (letterCount(c, first, last) < 3) return Text::npos;
    for (std::size_t i = first; i <= last; ++i)
        if (c[i] == kKashida) return Text::npos;  // the text stretches it already
    std::size_t best = Text::npos;
    int bestScore = -1;
    for (std::size_t f = first + 1; f <= last; ++f) {
        if (!elongationAllowed(c, f, joinsNext)) continue;
        const auto into = static_cast<unsigned char>(c[f - 1]);
        const int score = isWordEndShape(into)                           ? 2
                          : longStroke(static_cast<unsigned char>(c[f])) ? 1
                                                                         : 0;
        if (score > bestScore) {
            best = f;
            bestScore = score;
        }
    }
    return best;
}

Text spaceWords(const Text& line, std::size_t room) {
    const SpacedLine s = spacedLine(line, room);
    Text out;
    for (std::size_t k = 0; k < s.words.size(); ++k) {
        out += s.text.substr(s.words[k].first, s.words[k].last - s.words[k].first + 1);
        if (k < s.gaps.size()) out.append(std::size_t(s.gaps[k]), ' ');
    }
    return out;
}

Text setBookLine(const Text& line, int width, const std::array<int, 256>& joinsNext) {
    const std::size_t cells = std::size_t(std::max(width + 1, 0));
    SpacedLine s = spacedLine(line, cells);
    int rest = int(cells) - int(s.width());
    const int gaps = int(s.gaps.size());
    std::vector<std::size_t> place(s.words.size(), Text::npos);
    std::vector<int> elongation(s.words.size(), 0);
    if (rest > 0) {
        const int spaces = std::min(rest, (kWidestWordSpace - 1) * gaps);
        share(s.gaps, spaces);
        rest -= spaces;
    }
    if (rest > 0) {
        for (std::size_t k = 0; k < s.words.size(); ++k)
            place[k] = elongationPlace(s.text, s.words[k].first, s.words[k].last, joinsNext);
        for (int round = 0; round < kLongestElongation && rest > 0; ++round)
            for (std::size_t k = 0; k < s.words.size() && rest > 0; ++k)
                if (place[k] != Text::npos) {
                    ++elongation[k];
                    --rest;
                }
        share(s.gaps, rest);
        if (gaps > 0) rest = 0;
    }
    Text out;
    if (rest > 0) out.append(std::size_t(rest - rest / 2), ' ');
    for (std::size_t k = 0; k < s.words.size(); ++k) {
        const WordSpan& w = s.words[k];
        Text word = s.text.substr(w.first, w.last - w.first + 1);
        if (elongation[k] > 0)
            word.insert(place[k] - w.first, std::size_t(elongation[k]), kKashida);
        out += word;
        if (k < s.gaps.size()) out.append(std::size_t(s.gaps[k]), ' ');
    }
    if (rest > 0) out.append(std::size_t(rest / 2), ' ');
    return out;
}

}  // namespace divan
