/*
 * Checks the column and row arithmetic of a poem page against worked values, then drives
 * justifyText with a small made-up alphabet, so that the expected blanks and elongations can be
 * counted by hand. The random source is seeded in each call, which keeps the runs repeatable; the
 * draws may move the elongations but not change their number.
 */
#include <gtest/gtest.h>

#include <random>

#include "data/Tables.h"
#include "reading/Layout.h"

namespace divan {
namespace {

TEST(PoemColumns, WorkedValues) {
    struct Case { int width, left, right; };
    for (Case k : {Case{24, 11, 46}, {28, 8, 45}, {30, 7, 44}, {32, 5, 44}, {36, 3, 42}}) {
        Columns c = poemColumns(k.width);
        EXPECT_EQ(c.left, k.left) << "W = " << k.width;
        EXPECT_EQ(c.right, k.right) << "W = " << k.width;
    }
}

TEST(PoemColumns, TopRow) {
    struct Case { double lines; int top; };
    for (Case k : {Case{4, 11}, {14, 9}, {38, 3}, {39, 3}, {2, 12}}) EXPECT_EQ(topRow(k.lines), k.top) << k.lines;
}

// A tiny letter world: 'j' joins the next letter, 'b' takes a blank before it.
struct Fixture {
    std::array<int, 256> joinsNext{};
    std::array<Text, 11> blankBefore;
    Fixture() {
        joinsNext['j'] = 1;
        for (auto& t : blankBefore) t = Text(1, char(1));  // matches nothing
        blankBefore[0] = "b";
        blankBefore[1] = "c";
    }
};

std::function<double()> sequence(unsigned seed) {
    // The generator sits behind a shared pointer, so copies of the returned function go on with
    // one sequence instead of each restarting it.
    auto gen = std::make_shared<std::mt19937>(seed);
    return [gen] { return std::uniform_real_distribution<double>(0, 1)(*gen); };
}

// The fill is counted towards W + 1 codes after leading blanks are dropped: 10 letters at W = 15
// need 6 more, two blanks before 'b' and 'c' and then four elongations (code 131).
TEST(JustifyText, Cases) {
    Fixture f;
    struct Case { const char* name; Text line; int width; int blanks; int kashidas; };
    const Case cases[] = {
        {"exactly W + 1 stays", "  jjjjjjjjjj", 9, 0, 0},
        {"W with a blank code at 2 gets one blank", "jbjjjjjjjj", 10, 1, 0},
        {"W without one gets one elongation", "jjjjjjjjjj", 10, 0, 1},
        {"blank code first gets no blank", "bjjjjjjjjj", 10, 0, 1},
        {"W - 5 with two codes: two blanks, four elongations", "jjbjjcjjjj", 15, 2, 4},
        {"longer than W + 1 stays", "jjjjjjjjjjjjjj", 10, 0, 0},
        {"W = 36 fills the record", std::string(20, ' ') + "jjjbjjjjjjjjjjjjj", 36, 1, 19},
        {"stops in the middle of a code's occurrences", "jbbbbbbbbj", 10, 1, 0},
    };
    for (const Case& k : cases) {
        Text out = justifyText(k.line, k.width, f.joinsNext, f.blankBefore, sequence(1));
        Text stripped = k.line.substr(k.line.find_first_not_of(' '));
        int blanks = 0, kashidas = 0;
        Text rest;
        for (std::size_t i = 0; i < out.size(); ++i) {
            if (out[i] == ' ') ++blanks;
            else if (out[i] == char(131)) ++kashidas;
            else rest += out[i];
            // A run of elongations must end right before a flagged letter, so none may close the
            // line.
            if (out[i] == char(131)) {
                ASSERT_LT(i + 1, out.size()) << k.name;
                EXPECT_TRUE(out[i + 1] == char(131) || f.joinsNext[(unsigned char)out[i + 1]])
                    << k.name << ": elongation before an unflagged letter";
            }
        }
        EXPECT_EQ(blanks, k.blanks) << k.name;
        EXPECT_EQ(kashidas, k.kashidas) << k.name;
        EXPECT_EQ(rest, stripped) << k.name;
        if (int(stripped.size()) <= k.width) {
            EXPECT_EQ(int(out.size()), k.width + 1) << k.name;
        }
    }
}

// Without a flagged letter there is nowhere to elongate, so the line ends short: "abc" gets its
// two blanks and stays at 5 codes, not 11.
TEST(JustifyText, NoFlaggedLetterKeepsTheBlanks) {
    Fixture f;
    EXPECT_EQ(justifyText("     ", 10, f.joinsNext, f.blankBefore, sequence(2)), "");
    EXPECT_EQ(justifyText("abc", 10, f.joinsNext, f.blankBefore, sequence(2)), "a b c");
}

// Both results reach 31 codes with 11 elongations; the seed decides only where those stand.
TEST(JustifyText, SameBlanksDifferentElongations) {
    Fixture f;
    Text line = "jjjjjjjjjjjjjjjjjjjj";
    Text a = justifyText(line, 30, f.joinsNext, f.blankBefore, sequence(3));
    Text b = justifyText(line, 30, f.joinsNext, f.blankBefore, sequence(4));
    EXPECT_EQ(a.size(), b.size());
    EXPECT_NE(a, b);
}

}  // namespace
}  // namespace divan
