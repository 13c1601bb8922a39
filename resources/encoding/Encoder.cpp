// The encoder writes each word as the text entry line writes it when the word
// is typed and closed with a blank: the word search compares typed bytes with
// stored bytes as they stand.
#include "resources/Encoder.h"

#include <cstdint>
#include <utility>
#include <vector>

#include "resources/encoding/Bidi.h"
#include "resources/encoding/Fold.h"
#include "resources/encoding/Letters.h"

namespace divan {
namespace {

using namespace letters;

struct Shaped {
    std::uint8_t code;
    std::uint8_t level;
};

[[noreturn]] void fail(std::string_view text, const std::string& why) {
    throw EncodeError(why + " in \"" + std::string(text) + "\"");
}

// The logical-order characters of the text after folding; lam-alef forms
// become their two letters.
std::vector<char32_t> foldedText(std::string_view utf8, EncodeOptions options) {
    std::vector<char32_t> source;
    try {
        source = fold::decodeUtf8(utf8);
    } catch (const std::invalid_argument& e) {
        fail(utf8, e.what());
    }
    std::vector<char32_t> out;
    out.reserve(source.size() + 8);  // a lam-alef form takes two
    for (char32_t c : source) {
        if (fold::isLamAlefForm(c)) {
            out.push_back(U'\u0644');
            out.push_back(c <= 0xFEF6 ? U'\u0622' : c <= 0xFEF8 ? U'\u0623' : U'\u0627');
            continue;
        }
        const char32_t f = fold::fold(c);
        if (f == 0 || (f == fold::kTatweel && !options.keepKashida)) continue;
        const bool known = keyCodeOf(f) != 0 || f == fold::kZwnj || f == fold::kTatweel ||
                           fold::isBidiControl(f) || fold::codeOf(f, false) >= 0;
        if (!known) fail(utf8, "no display code for " + fold::describe(c));
        out.push_back(f);
    }
    return out;
}

// Builds the logical-order cells with the typing rules.
class Typist {
public:
    // A cell per character and a tail per closed word at most.
    Typist(std::string_view text, std::size_t characters) : text_(text) {
        cells_.reserve(2 * characters + 1);
    }

    void letter(int m, std::uint8_t level) {
        const bool parted = std::exchange(parted_, false);
        if (!parted && joinsNext[joiner()] == 1) {
            if (isInitialShape(m)) m -= 1;
            if (m == kAlef) m = kAlefJoined;
        }
        if (last() == kLam && m == kAlefJoined) {
            cells_.back().code = kLamAlef;
            return;
        }
        cells_.push_back({std::uint8_t(m), level});
    }

    // A blank, a zero-width non-joiner or the end of the line closes a word;
    // only a blank after a letter without a final shape is stored.
    void blank(std::uint8_t level) {
        parted_ = false;
        if (hasFinalShape(last()))
            closeWord();
        else
            cells_.push_back({kBlank, level});
    }
    // A zero-width non-joiner closes a word as a blank does; after a letter
    // that joins and has no final shape (tah, zah) it parts the next letter
    // from it, which takes the shape that follows no joining letter.
    void nonJoiner() {
        if (hasFinalShape(last()))
            closeWord();
        else if (joinsNext[joiner()] == 1)
            parted_ = true;
    }
    void closeWord() {
        const int p = last();
        if (!hasFinalShape(p)) return;
        int code = p - finalFormDelta[p];
        if (p == kYeh && joinsNext[joiner(2)] == 1) code = kYehFinal;
        cells_.back().code = std::uint8_t(code);
        if (int tail = tailAfter(p)) cells_.push_back({std::uint8_t(tail), cells_.back().level});
    }

    // The kashida stretches the join of the letter before it, so it keeps
    // that letter's joining for the next one.
    void kashida(std::uint8_t level) {
        parted_ = false;
        if (joinsNext[joiner()] != 1) fail(text_, "a kashida must follow a joining letter");
        cells_.push_back({kKashida, level});
    }

    void other(int code, std::uint8_t level) {
        parted_ = false;
        closeWord();
        cells_.push_back({std::uint8_t(code), level});
    }

    const std::vector<Shaped>& cells() const { return cells_; }

private:
    int last() const { return cells_.empty() ? kBlank : cells_.back().code; }

    // The code whose joining decides the next letter's shape: the n-th last
    // letter, looking through kashidas.
    int joiner(int n = 1) const {
        for (auto i = cells_.size(); i-- > 0;) {
            if (cells_[i].code == kKashida) continue;
            if (--n == 0) return cells_[i].code;
        }
        return kBlank;
    }

    std::string_view text_;
    std::vector<Shaped> cells_;
    bool parted_ = false;  // a non-joiner parted the next letter from the last
};

}  // namespace

Text encodeText(std::string_view utf8, EncodeOptions options) {
    std::vector<char32_t> text = foldedText(utf8, options);
    const bidi::Levels levels = bidi::resolve(text);
    Typist typist(utf8, text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        const std::uint8_t level = levels.levels[i];
        const bool rtl = level % 2 == 1;
        if (int key = keyCodeOf(c))
            typist.letter(key, level);
        else if (c == U' ')
            typist.blank(level);
        else if (c == fold::kZwnj)
            typist.nonJoiner();
        else if (c == fold::kTatweel)
            typist.kashida(level);
        else if (!fold::isBidiControl(c))
            typist.other(fold::codeOf(rtl ? bidi::mirrored(c) : c, rtl), level);
    }
    typist.closeWord();

    const auto& cells = typist.cells();
    std::vector<std::uint8_t> cellLevels;
    cellLevels.reserve(cells.size());
    for (const Shaped& cell : cells) cellLevels.push_back(cell.level);
    Text out;
    out.reserve(cells.size());
    for (std::size_t i : bidi::visualOrder(cellLevels)) out += char(cells[i].code);
    return out;
}

}  // namespace divan
