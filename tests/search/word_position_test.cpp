#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>

#include "search/Hits.h"

namespace divan {
namespace {

// The place every way of finding must give: the first, 1-based, 0 for none.
int expectedPosition(std::string_view text, std::string_view word) {
    if (word.empty()) return 0;
    const std::size_t at = text.find(word);
    return at == std::string_view::npos ? 0 : int(at) + 1;
}

using Finder = int (*)(std::string_view, std::string_view);

template <class WordFinder>
int by(std::string_view text, std::string_view word) {
    return WordFinder(word).position(text);
}

struct Way {
    const char* name;
    Finder find;
};

const Way kWays[] = {
    {"wordPosition", wordPosition},
    {"eight places at a time", by<detail::WordFinderBy<detail::EightPlaces>>},
#if defined(__SSE2__)
    {"sixteen places at a time", by<detail::WordFinderBy<detail::SixteenPlaces>>},
#endif
    {"bytewise", by<detail::PlainWordFinder>},
};

// Texts as a line record holds them: 37 bytes, and a couplet's 74.
TEST(WordPosition, FirstPlaceInALineOrACouplet) {
    const std::string line37(37, ' '), couplet74(74, ' ');
    auto with = [](std::string text, std::size_t at, std::string_view word) {
        return text.replace(at, word.size(), word);
    };
    struct Case {
        std::string text, word;
        int expected;
    };
    const std::string dl = {char(0xE0), char(0xF1)};  // codes above 127
    const Case cases[] = {
        {with(line37, 0, dl), dl, 1},
        {with(line37, 35, dl), dl, 36},                // the last place
        {with(line37, 30, dl), dl, 31},                // among the last places, tried from the end
        {with(with(line37, 33, dl), 20, dl), dl, 21},  // twice: the first counts
        {with(with(line37, 21, "abxd"), 25, "abcd"), "abcd",
         26},  // first and last letters agree, middle not
        {with(line37, 16, "abcd"), "abcd", 17},
        {with(couplet74, 36, dl), dl, 37},  // across the two lines
        {with(couplet74, 72, dl), dl, 73},
        {line37, dl, 0},
        {line37, "", 0},
        {"ab", "abc", 0},  // longer than the text
        {"", "a", 0},
        {with(line37, 36, "a"), "a", 37},
        {std::string(36, ' ') + char(0), std::string(1, char(0)), 37},
        {with(line37, 0, std::string(37, 'q')), std::string(37, 'q'), 1},  // the whole text
    };
    for (const Way& way : kWays)
        for (const Case& c : cases)
            EXPECT_EQ(way.find(c.text, c.word), c.expected)
                << way.name << ": \"" << c.text << "\" / \"" << c.word << '"';
}

// Every text length from 0 to 80 over a small alphabet (so words occur often,
// partly and more than once), words of 1 to 6 bytes: the same place as a
// plain search.
TEST(WordPosition, SameAsAPlainSearchForEveryLength) {
    const char alphabet[] = {'a', 'b', char(0x80), char(0xFF), char(0x00)};
    std::mt19937 random(14);
    auto pick = [&](std::size_t n, int letters) {
        std::string s(n, ' ');
        for (char& c : s) c = alphabet[random() % unsigned(letters)];
        return s;
    };
    for (int letters : {2, 3, 5})
        for (std::size_t length = 0; length <= 80; ++length)
            for (int round = 0; round < 40; ++round) {
                const std::string text = pick(length, letters);
                const std::string word = pick(1 + random() % 6, letters);
                const int expected = expectedPosition(text, word);
                for (const Way& way : kWays)
                    ASSERT_EQ(way.find(text, word), expected) << way.name << ", length " << length;
            }
}

}  // namespace
}  // namespace divan
