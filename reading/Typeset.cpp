#include "reading/Typeset.h"

#include <algorithm>
#include <vector>

#include "console/Words.h"
#include "reading/Layout.h"

namespace divan {
namespace {

constexpr char kKashida = char(131);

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

int bookPoemWidth(const std::vector<Text>& lines, int width, int widest) {
    std::size_t spaced = 0;
    for (const Text& line : lines) spaced = std::max(spaced, spaceWords(line).size());
    return std::max(width, std::min(int(spaced) - 1, widest));
}

Text setBookLine(const Text& line, int width, const std::array<int, 256>& joinsNext) {
    const std::size_t cells = std::size_t(std::max(width + 1, 0));
    SpacedWords s = spacedWords(line, cells);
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
