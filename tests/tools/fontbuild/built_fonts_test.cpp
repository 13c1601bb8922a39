// Properties of the ten font sets the build makes: file format, the PC's
// box shapes, and the joining of letters on one baseline.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "console/PcFont.h"
#include "data/Tables.h"
#include "screen/Fonts.h"
#include "tests/tools/fontbuild/BuiltSets.h"

namespace divan {
namespace {

namespace fs = std::filesystem;

constexpr int kBaseline = 11;  // the scan line every joining stroke runs on

// Codes by the sides on which their shapes join. Left: the letter joins the
// next one in reading order (joinsNext) or a wide final its tail. Right: the
// letter may follow a joining letter.
const std::set<int> kWideFinals{146, 148, 150, 152, 168, 170, 172, 174};
const std::set<int> kTails{144, 160};
const std::set<int> kNeverJoinedBefore{137, 139, 226, 229, 230, 233, 247, 250, 251};
const std::set<int> kJoinedBefore{
    138, 140, 141, 145, 146, 147, 148, 149, 150, 151, 152, 153, 154, 155, 156, 157, 158, 159, 161,
    162, 163, 164, 165, 166, 167, 168, 169, 170, 171, 172, 173, 174, 175, 224, 225, 227, 228, 231,
    232, 234, 235, 236, 237, 238, 239, 240, 241, 242, 243, 244, 245, 246, 248, 249, 252, 253};

bool isLetter(int code) {
    return kNeverJoinedBefore.count(code) || kJoinedBefore.count(code) || kTails.count(code);
}

// Ink at (row, col) reaches ink at (row, col2) through 8-connected ink.
bool connected(const Glyph& g, int row, int col, int col2) {
    std::set<std::pair<int, int>> seen{{row, col}};
    std::vector<std::pair<int, int>> todo{{row, col}};
    while (!todo.empty()) {
        auto [r, c] = todo.back();
        todo.pop_back();
        if (r == row && c == col2) return true;
        for (int dr = -1; dr <= 1; ++dr)
            for (int dc = -1; dc <= 1; ++dc) {
                int nr = r + dr, nc = c + dc;
                if (nr < 0 || nr > 15 || nc < 0 || nc > 7 || !g.ink(nr, nc)) continue;
                if (seen.insert({nr, nc}).second) todo.push_back({nr, nc});
            }
    }
    return false;
}

TEST(BuiltFonts, EveryFileHasTheMarkAndItsDataLength) {
    for (int s = 0; s < kFontSetCount; ++s) {
        FontSetNames n = fontSetNames(s);
        for (auto [name, least, most] :
             {std::tuple{n.letter, 2048, 2048}, std::tuple{n.digit, 160, 320}}) {
            std::string image = readImage(builtData() / (name + ".FNT"));
            ASSERT_GE(image.size(), 7u) << name;
            EXPECT_EQ(std::uint8_t(image[0]), 0xFD) << name;
            int announced = std::uint8_t(image[5]) | std::uint8_t(image[6]) << 8;
            EXPECT_GE(announced, least) << name;
            EXPECT_LE(announced, most) << name;
            EXPECT_EQ(image.size(), std::size_t(7 + announced)) << name;
        }
    }
}

TEST(BuiltFonts, EverySetLoadsIntoTheConsole) {
    for (int s = 0; s < kFontSetCount; ++s) {
        Console c;
        FontSetNames n = fontSetNames(s);
        ASSERT_NO_THROW(loadFontSet(c, builtData(), n.letter, n.digit)) << n.letter;
        EXPECT_EQ(c.letterFontName(), n.letter);
    }
}

TEST(BuiltFonts, BoxShapesAreThePcShapes) {
    const GlyphTable& pc = pcGlyphs();
    for (const BuiltSet& set : builtSets())
        for (int code : {176, 177, 178, 179, 196, 205, 219, 220, 221, 222, 223, 254, 255}) {
            std::array<std::uint8_t, 16> want;
            std::copy_n(&pc[std::size_t(code) * 16], 16, want.begin());
            EXPECT_EQ(set.at(code).rows, want) << "set " << set.number << " code " << code;
        }
}

TEST(BuiltFonts, KashidaIsTheBaselineStrokeAlone) {
    for (const BuiltSet& set : builtSets()) {
        const Glyph& k = set.at(131);
        EXPECT_EQ(k.rows[kBaseline], 0xFF) << "set " << set.number;
        for (int row = 0; row < 16; ++row)
            EXPECT_TRUE(k.rows[std::size_t(row)] == 0 || k.rows[std::size_t(row)] == 0xFF)
                << "set " << set.number << " row " << row << ": the kashida runs edge to edge";
    }
}

TEST(BuiltFonts, LettersJoinOnTheBaselineWhereTheyJoinAndOnlyThere) {
    const Tables& t = builtInTables();
    for (const BuiltSet& set : builtSets()) {
        const Glyph& kashida = set.at(131);
        for (int code = 128; code < 256; ++code) {
            if (!isLetter(code)) continue;
            const Glyph& g = set.at(code);
            bool left = t.joinsNext[std::size_t(code)] == 1 || kWideFinals.count(code);
            bool right = kJoinedBefore.count(code) || kTails.count(code);
            for (int row = 0; row < 16; ++row) {
                if (!kashida.rows[std::size_t(row)]) continue;
                EXPECT_EQ(g.ink(row, 0), left)
                    << "set " << set.number << " code " << code << " row " << row << ": left edge";
                if (right) {
                    EXPECT_TRUE(g.ink(row, 7)) << "set " << set.number << " code " << code
                                               << " row " << row << ": right edge";
                }
            }
            if (kNeverJoinedBefore.count(code)) {
                EXPECT_FALSE(g.ink(kBaseline, 7))
                    << "set " << set.number << " code " << code << " stands first in its word";
            }
            if (left && right) {
                EXPECT_TRUE(connected(g, kBaseline, 0, 7))
                    << "set " << set.number << " code " << code << ": the stroke runs through";
            }
        }
    }
}

TEST(BuiltFonts, TailsRiseAtTheWordEnd) {
    for (const BuiltSet& set : builtSets())
        for (int code : kTails) {
            const Glyph& g = set.at(code);
            int first = 8;  // the tail's end: its leftmost inked column
            for (int row = 0; row < 16; ++row)
                for (int col = 0; col < 8; ++col)
                    if (g.ink(row, col)) first = std::min(first, col);
            bool endInk = false;  // ink off the baseline where the tail ends
            for (int row = 0; row < 16; ++row)
                for (int col = first; col < std::min(8, first + 2); ++col)
                    endInk |= row != kBaseline && g.ink(row, col);
            EXPECT_TRUE(endInk) << "set " << set.number << " code " << code;
            EXPECT_TRUE(connected(g, kBaseline, 7, 7)) << "set " << set.number << " code " << code;
        }
}

TEST(BuiltFonts, LettersAndDigitsHaveShapesOfTheirOwn) {
    const GlyphTable& pc = pcGlyphs();
    for (const BuiltSet& set : builtSets()) {
        std::set<std::array<std::uint8_t, 16>> shapes;
        for (int code = 128; code < 256; ++code) {
            if (!isLetter(code) && code > 143) continue;
            EXPECT_FALSE(set.at(code).empty()) << "set " << set.number << " code " << code;
            EXPECT_TRUE(shapes.insert(set.at(code).rows).second)
                << "set " << set.number << " code " << code << " repeats an earlier shape";
        }
        for (int d = 0; d < 10; ++d) {
            std::array<std::uint8_t, 16> latin;
            std::copy_n(&pc[std::size_t('0' + d) * 16], 16, latin.begin());
            EXPECT_FALSE(set.digits[std::size_t(d)].empty())
                << "set " << set.number << " digit " << d;
            EXPECT_NE(set.digits[std::size_t(d)].rows, latin)
                << "set " << set.number << " digit " << d;
            EXPECT_TRUE(shapes.insert(set.digits[std::size_t(d)].rows).second)
                << "set " << set.number << " digit " << d << " repeats a shape";
        }
    }
}

// In the line as stored, a word that ends in a final shape is followed by
// the next word's first letter in the very next cell, and that letter reaches
// its right edge: the word-ending shape keeps the gap, by empty columns at its
// left edge: four, of which a dot may take the last where the letter leaves
// it no room; two beside the wide bowls of jeem and its kin and of yeh. A
// wide final's letter cell joins its tail, which ends the word.
TEST(BuiltFonts, WordEndingShapesLeaveAGapOnTheirLeft) {
    const struct {
        const char* what;
        int gap;
        std::vector<int> codes;
    } kEndings[] = {
        {"final shape", 3, {227, 231, 235, 239, 242, 244, 248}},
        {"isolated shape", 3, {226, 230, 247}},
        {"tail of a wide final", 4, {144, 160}},
        {"wide bowl", 2, {154, 156, 158, 161, 251, 252}},
    };
    for (const BuiltSet& set : builtSets())
        for (const auto& ending : kEndings)
            for (int code : ending.codes)
                for (int row = 0; row < 16; ++row)
                    for (int col = 0; col < ending.gap; ++col) {
                        EXPECT_FALSE(set.at(code).ink(row, col))
                            << "set " << set.number << " " << ending.what << " " << code << " row "
                            << row << " column " << col;
                    }
}

// Inside a word the only gaps are those after a letter that does not join
// the next. Such a letter keeps one empty column on its left; an alef
// stands three columns from the edge it joins on (or would join on), so that
// the stroke from the letter before it stays short, and leaves the rest of its
// cell empty on its left. A letter that stands first after them reaches its
// right edge.
TEST(BuiltFonts, LettersThatDoNotJoinTheNextStandCloseToIt) {
    const std::vector<int> kNotJoiningNext{141, 163, 164, 165, 166, 167, 240, 246};
    const std::vector<int> kAlefs{137, 138, 139, 140};
    const std::vector<int> kFirstAfterThem{145, 147, 149, 151, 153, 155, 157, 159, 162,
                                           169, 171, 173, 175, 224, 225, 229, 233, 234,
                                           236, 237, 238, 241, 243, 245, 250, 253};
    auto column = [](const Glyph& g, int col, int fromRow = 0, int toRow = 16) {
        for (int row = fromRow; row < toRow; ++row)
            if (g.ink(row, col)) return true;
        return false;
    };
    for (const BuiltSet& set : builtSets()) {
        for (int code : kNotJoiningNext) {
            EXPECT_FALSE(column(set.at(code), 0)) << "set " << set.number << " code " << code;
            EXPECT_TRUE(column(set.at(code), 1)) << "set " << set.number << " code " << code;
        }
        for (int code : kAlefs) {
            // The upright, above the stroke: its last column three from the edge.
            EXPECT_TRUE(column(set.at(code), 4, 5, 10)) << "set " << set.number << " alef " << code;
            EXPECT_FALSE(column(set.at(code), 5, 5, 10))
                << "set " << set.number << " alef " << code;
            EXPECT_FALSE(column(set.at(code), 0)) << "set " << set.number << " alef " << code;
        }
        for (int code : kFirstAfterThem)
            EXPECT_TRUE(column(set.at(code), 7)) << "set " << set.number << " code " << code;
    }
}

// The Persian seven opens upwards (a V) and the eight downwards: a set that
// took the Urdu or Arabic shapes of its source font draws them otherwise.
TEST(BuiltFonts, SevenAndEightAreThePersianShapes) {
    // The widest run of ink from the first to the last inked column, over rows.
    auto widest = [](const Glyph& g, int fromRow, int toRow) {
        int most = 0;
        for (int row = fromRow; row <= toRow; ++row) {
            int first = 8, last = -1;
            for (int col = 0; col < 8; ++col) {
                if (!g.ink(row, col)) continue;
                first = std::min(first, col);
                last = std::max(last, col);
            }
            most = std::max(most, last - first + 1);
        }
        return most;
    };
    for (const BuiltSet& set : builtSets()) {
        for (int d : {7, 8}) {
            const Glyph& g = set.digits[std::size_t(d)];
            int top = 0, bottom = 15;
            while (top < 16 && !g.rows[std::size_t(top)]) ++top;
            while (bottom > top && !g.rows[std::size_t(bottom)]) --bottom;
            ASSERT_LT(top, bottom) << "set " << set.number << " digit " << d;
            const int middle = (top + bottom) / 2;
            const int upper = widest(g, top, middle), lower = widest(g, middle + 1, bottom);
            if (d == 7) {
                EXPECT_GT(upper, lower) << "set " << set.number << ": the seven is no V";
            } else {
                EXPECT_LT(upper, lower) << "set " << set.number << ": the eight is no inverted V";
            }
        }
    }
}

}  // namespace
}  // namespace divan
