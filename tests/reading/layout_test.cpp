/*
 * Checks where verse lines are placed and how they are stretched to a width. The column and row
 * functions are compared with fixed numbers, while justifyText runs on short lines in a small set
 * of letter codes, with a joining table and blank codes from Fixture and a seeded random source.
 * Elongations land in random places, so the tests look at counts, lengths and neighbours instead
 * of one fixed output. Text is held in screen order, left to right, so the letter read next stands
 * at the lower index.
 */
#include "reading/Layout.h"

#include <gtest/gtest.h>

#include <random>

#include "console/Words.h"
#include "data/Tables.h"

namespace divan {
namespace {

TEST(PoemColumns, WorkedValues) {
    struct Case {
        int width, left, right;
    };
    // As W grows from 24 to 36 the left column moves from 11 to 3 and the right one from 46 to 42,
    // which keeps two wider lines apart.
    for (Case k : {Case{24, 11, 46}, {28, 8, 45}, {30, 7, 44}, {32, 5, 44}, {36, 3, 42}}) {
        Columns c = poemColumns(k.width);
        EXPECT_EQ(c.left, k.left) << "W = " << k.width;
        EXPECT_EQ(c.right, k.right) << "W = " << k.width;
    }
}

TEST(PoemColumns, TopRow) {
    struct Case {
        int lines;
        int top;
    };
    // Short poems start lower: two lines at row 12, four at row 11, while 38 and 39 lines share
    // row 3.
    for (Case k : {Case{4, 11}, {14, 9}, {38, 3}, {39, 3}, {2, 12}})
        EXPECT_EQ(topRow(k.lines), k.top) << k.lines;
}

// A tiny letter world written in ASCII: 'j' is a letter that joins the next
// one (beh), 'b' and 'c' word ends that take a blank before them (final noon
// and yeh), 'a' a letter that joins neither (reh).
Text world(const Text& ascii) {
    Text t;
    for (char ch : ascii)
        t += ch == 'j'   ? char(147)
             : ch == 'b' ? char(244)
             : ch == 'c' ? char(251)
             : ch == 'a' ? char(165)
                         : ch;
    return t;
}

struct Fixture {
    std::array<int, 256> joinsNext{};
    std::array<Text, 11> blankBefore;
    Fixture() {
        // Code 147 is the one flagged letter, so a world line without a 'j' can take no
        // elongation.
        joinsNext[147] = 1;
        for (auto& t : blankBefore) t = Text(1, char(1));  // matches nothing
        blankBefore[0] = world("b");
        blankBefore[1] = world("c");
    }
};

std::function<double()> sequence(unsigned seed) {
    // The generator sits behind a shared pointer so that the lambda can advance it through its
    // const call operator; copies of the function share one sequence.
    auto gen = std::make_shared<std::mt19937>(seed);
    return [gen] { return std::uniform_real_distribution<double>(0, 1)(*gen); };
}

TEST(JustifyText, Cases) {
    Fixture f;
    // blanks and kashidas count the cells justifyText puts in; leading blanks of the line are
    // dropped first and don't count.
    struct Case {
        const char* name;
        Text line;
        int width;
        int blanks;
        int kashidas;
    };
    // A filled line has W + 1 cells. With W = 15, ten letters lack six: two blanks go before 'b'
    // and 'c', and four elongations make up the rest.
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
        Text out = justifyText(world(k.line), k.width, f.joinsNext, f.blankBefore, sequence(1));
        // Each line here holds a non-blank; without one, find_first_not_of gives npos and substr
        // throws.
        Text stripped = world(k.line.substr(k.line.find_first_not_of(' ')));
        int blanks = 0, kashidas = 0;
        Text rest;
        for (std::size_t i = 0; i < out.size(); ++i) {
            if (out[i] == ' ')
                ++blanks;
            else if (out[i] == char(131))
                ++kashidas;
            else
                rest += out[i];
            if (out[i] == char(131)) {
                ASSERT_LT(i + 1, out.size()) << k.name;
                // An elongation may be followed by another of the same run, but the run has to end
                // at a flagged letter.
                EXPECT_TRUE(out[i + 1] == char(131) || f.joinsNext[(unsigned char)out[i + 1]])
                    << k.name << ": elongation before an unflagged letter";
            }
        }
        EXPECT_EQ(blanks, k.blanks) << k.name;
        EXPECT_EQ(kashidas, k.kashidas) << k.name;
        EXPECT_EQ(rest, stripped) << k.name;
        // Lines of W + 1 letters or more are left as they are, so the length is checked up to W.
        if (int(stripped.size()) <= k.width) {
            EXPECT_EQ(int(out.size()), k.width + 1) << k.name;
        }
    }
}

// Every run of elongations stands between a letter on its left and a letter
// that joins it on its right.
void expectJoinsOnly(const Text& out, const std::array<int, 256>& joinsNext,
                     const std::string& name) {
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (out[i] != char(131)) continue;
        std::size_t end = out.find_first_not_of(char(131), i);
        // ASSERT leaves just this helper, before out[end] could be read at npos; the calling test
        // goes on.
        ASSERT_NE(end, Text::npos) << name << ": an elongation at the line's end";
        EXPECT_TRUE(i > 0 && isLetterShape(static_cast<unsigned char>(out[i - 1])))
            << name << ": an elongation after a word's end, a tail or a mark at " << i;
        EXPECT_EQ(joinsNext[static_cast<unsigned char>(out[end])], 1) << name << " at " << i;
        // The letter after a run can't be an elongation, so the loop's own step may pass over it.
        i = end;
    }
}

TEST(JustifyText, NeverBetweenALetterAndItsTailOrAfterAWordsEnd) {
    Fixture f;
    f.joinsNext[224] = f.joinsNext[225] = f.joinsNext[237] = 1;
    const char tail = char(144), keheh = char(237), tah = char(224), zah = char(225),
               beh = char(147);
    struct Case {
        const char* name;
        Text line;
        int allowed;
    };
    const Case cases[] = {
        {"keheh and its tail", Text{tail, keheh, beh, beh}, 2},
        {"tah ending the line", Text{tah, beh}, 1},
        {"tah before a blank", Text{beh, beh, ' ', tah, beh}, 2},
        {"zah before a comma", Text{char(135), zah, beh}, 1},
        {"nowhere allowed", Text{tah}, 0},
    };
    for (const Case& k : cases) {
        int places = 0;
        // Position p is the letter on the right of the gap. In tail, keheh, beh, beh only the two
        // behs qualify: keheh is flagged but has its tail on the left.
        for (std::size_t p = 0; p < k.line.size(); ++p)
            places += elongationAllowed(k.line, p, f.joinsNext);
        EXPECT_EQ(places, k.allowed) << k.name;
        // One seed may miss a forbidden place by chance, so each line is tried with forty.
        for (unsigned seed = 1; seed <= 40; ++seed) {
            Text out = justifyText(k.line, 12, f.joinsNext, f.blankBefore, sequence(seed));
            expectJoinsOnly(out, f.joinsNext, k.name);
            EXPECT_EQ(int(out.size()), k.allowed > 0 ? 13 : int(k.line.size())) << k.name;
        }
    }
}

TEST(JustifyText, NoFlaggedLetterKeepsTheBlanks) {
    Fixture f;
    EXPECT_EQ(justifyText("     ", 10, f.joinsNext, f.blankBefore, sequence(2)), "");
    // With nothing to stretch, the two blanks stay and the line ends at five cells, short of W +
    // 1.
    EXPECT_EQ(justifyText(world("abc"), 10, f.joinsNext, f.blankBefore, sequence(2)),
              world("a b c"));
}

TEST(JustifyText, SameBlanksDifferentElongations) {
    Fixture f;
    Text line = world("jjjjjjjjjjjjjjjjjjjj");
    // Twenty letters at W = 30 need eleven elongations under either seed; only their places
    // differ.
    Text a = justifyText(line, 30, f.joinsNext, f.blankBefore, sequence(3));
    Text b = justifyText(line, 30, f.joinsNext, f.blankBefore, sequence(4));
    EXPECT_EQ(a.size(), b.size());
    EXPECT_NE(a, b);
}

}  // namespace
}  // namespace divan
