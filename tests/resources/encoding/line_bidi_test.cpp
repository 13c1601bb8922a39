// The small bidirectional algorithm of the web page gives FriBidi's levels
// for the lines the decoder resolves: every character the code page decodes
// to, alone, in pairs, and in random lines rich in numbers, separators and
// brackets.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <vector>

#include "console/CodePage.h"
#include "resources/encoding/Bidi.h"
#include "resources/encoding/Letters.h"
#include "resources/encoding/LineBidi.h"

namespace divan {
namespace {

// What the decoder hands the algorithm: each code's character (both digit
// sets), each letter's base letter, the tatweel and lam its tails and the
// ligature stand for; the two marks that set a line's direction.
std::vector<char32_t> alphabet() {
    std::set<char32_t> all{U'\u0640', U'\u0644', bidi::kLeftToRightMark, bidi::kRightToLeftMark};
    for (int code = 0; code < 256; ++code) {
        all.insert(unicodeOf(std::uint8_t(code), false));
        all.insert(unicodeOf(std::uint8_t(code), true));
        if (char32_t letter = letters::baseLetterOf(code)) all.insert(letter);
    }
    return {all.begin(), all.end()};
}

std::string show(const std::vector<char32_t>& line) {
    std::string out;
    for (char32_t c : line) out += (out.empty() ? "" : " ") + std::to_string(unsigned(c));
    return out;
}

void expectSameLevels(const std::vector<char32_t>& line) {
    const bidi::Levels want = bidi::resolve(line);
    const bidi::Levels got = bidi::line::resolve(line);
    ASSERT_EQ(got.rightToLeft, want.rightToLeft) << show(line);
    ASSERT_EQ(got.levels, want.levels) << show(line);
}

TEST(LineBidi, EveryDecodedCharacterAloneAndInPairs) {
    const std::vector<char32_t> chars = alphabet();
    for (char32_t a : chars) {
        expectSameLevels({a});
        EXPECT_EQ(bidi::line::mirrored(a), bidi::mirrored(a)) << unsigned(a);
        for (char32_t b : chars) expectSameLevels({a, b});
    }
}

TEST(LineBidi, RandomLinesOfNumbersSeparatorsBracketsAndLetters) {
    const std::vector<char32_t> chars = alphabet();
    // Half the characters from the ones the rules single out.
    const std::u32string rich = U"0123456789۰۱۲۳۴۵۶۷۸۹٠١٢+-#$%,./:()[]{}<>«» ،؛؟abcابپ\u0640";
    std::mt19937 random(27);
    for (int round = 0; round < 200000; ++round) {
        std::vector<char32_t> line(1 + random() % 40);
        for (char32_t& c : line)
            c = random() % 2 ? rich[random() % rich.size()] : chars[random() % chars.size()];
        expectSameLevels(line);
    }
}

}  // namespace
}  // namespace divan
