#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/MenuEngine.h"
#include "resources/Resources.h"
#include "screen/Fonts.h"
#include "tests/support/Fixture.h"

namespace divan {
namespace {

using testing::cellAt;
using testing::codesAt;
using testing::dataDir;
using testing::Outcome;
using testing::ReaderRun;

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Placed {
    int row, column;
    const char* key;
};
const Placed kTitles[] = {
    {4, 18, "titleScreen.title"}, {5, 5, "titleScreen.subtitle"}, {6, 6, "titleScreen.credit"}};

// The first screen: the frame, the three title texts, the main menu and its
// shadow on the right, and nothing else: the notice is gone.
TEST(StartUp, FirstScreen) {
    ReaderRun run("");
    ASSERT_EQ(run.outcome, Outcome::scriptEnded);
    const Console& c = run.console;
    ASSERT_EQ(c.shownPage(), 0);

    for (int column = 1; column <= kColumns; ++column) {
        EXPECT_EQ(cellAt(c, 0, 1, column), (Cell{220, 8, 0})) << "top, column " << column;
        EXPECT_EQ(cellAt(c, 0, 25, column), (Cell{223, 8, 0})) << "bottom, column " << column;
    }
    for (int row = 2; row <= 24; ++row) {
        EXPECT_EQ(cellAt(c, 0, row, 1), (Cell{219, 8, 0})) << "left, row " << row;
        EXPECT_EQ(cellAt(c, 0, row, 80), (Cell{219, 8, 0})) << "right, row " << row;
    }
    std::vector<std::vector<bool>> text(kRows + 1, std::vector<bool>(kColumns + 1, false));
    for (const Placed& t : kTitles) {
        const Text& expected = letterText(t.key);
        int last = t.column + int(expected.size()) - 1;
        EXPECT_EQ(codesAt(c, 0, t.row, t.column, last), expected) << t.key;
        for (int column = t.column; column <= last; ++column) {
            EXPECT_EQ(cellAt(c, 0, t.row, column).fg, 15) << t.key;
            EXPECT_EQ(cellAt(c, 0, t.row, column).bg, 4) << t.key;
            text[t.row][column] = true;
        }
        EXPECT_LE(last, 40) << t.key << " runs under the menu";
    }
    // The main menu: rows 4-14, columns 45-76, shadow to row 15 and column 78.
    for (int row = 4; row <= 14; ++row)
        for (int column = 45; column <= 76; ++column) text[row][column] = true;
    for (int row = 5; row <= 15; ++row) {
        for (int column : {77, 78}) {
            EXPECT_EQ(cellAt(c, 0, row, column), (Cell{32, 8, 0})) << row << ", " << column;
            text[row][column] = true;
        }
    }
    for (int column = 47; column <= 76; ++column) {
        EXPECT_EQ(cellAt(c, 0, 15, column), (Cell{219, 0, 2})) << "bottom shadow " << column;
        text[15][column] = true;
    }
    EXPECT_EQ(cellAt(c, 0, 15, 46), (Cell{32, 8, 4}));
    EXPECT_EQ(cellAt(c, 0, 4, 44), (Cell{32, 8, 4}));
    EXPECT_EQ(cellAt(c, 0, 4, 45).bg, 2);
    EXPECT_EQ(cellAt(c, 0, 14, 76).bg, 2);
    EXPECT_EQ(cellAt(c, 0, 16, 77), (Cell{32, 8, 4}));
    // Row 22 names the keys of the library and the bookmarks.
    const LetterTexts keyNames = letterTexts("titleScreen.keys");
    const Text keyLine = "<F2> " + keyNames[0] + "    <F3> " + keyNames[1];
    EXPECT_EQ(codesAt(c, 0, 22, 4, 3 + int(keyLine.size())), keyLine);
    EXPECT_EQ(cellAt(c, 0, 22, 4).fg, 14);
    EXPECT_EQ(cellAt(c, 0, 22, 9).fg, 15);
    for (int column = 4; column < 4 + int(keyLine.size()); ++column) text[22][column] = true;
    for (int row = 2; row <= 24; ++row)
        for (int column = 2; column <= 79; ++column) {
            if (text[row][column]) continue;
            ASSERT_EQ(cellAt(c, 0, row, column), (Cell{32, 8, 4})) << row << ", " << column;
        }
}

TEST(StartUp, PaletteAndFontSetOne) {
    ReaderRun run("");
    Console fresh;
    Palette expected = fresh.palette();
    expected[2] = 56;
    expected[5] = 16;
    expected[4] = 12;
    expected[6] = 28;
    EXPECT_EQ(run.console.palette(), expected);
    EXPECT_EQ(run.console.letterFontName(), "BAH1");
    EXPECT_EQ(run.console.digitFontName(), "NUM0");
    auto letters = fontData(readFile(dataDir() / "BAH1.FNT"), "BAH1.FNT", kLetterDataLimit);
    auto digits = fontData(readFile(dataDir() / "NUM0.FNT"), "NUM0.FNT", kDigitDataLimit);
    const auto& g = run.console.glyphs();
    EXPECT_TRUE(std::equal(letters.begin(), letters.begin() + 128 * kGlyphBytes,
                           g.begin() + 128 * kGlyphBytes));
    EXPECT_TRUE(std::equal(digits.begin(), digits.begin() + 10 * kGlyphBytes,
                           g.begin() + 48 * kGlyphBytes));
}

// A missing font of a collection that brings fonts stops the system before
// anything is drawn; missing data files stop it with the notice still up.
TEST(StartUp, MissingFilesStopTheSystem) {
    auto dir =
        std::filesystem::temp_directory_path() / ("divan-startup-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    {
        // No fonts at all: the sample's are taken, and the data files are missed.
        Console c;
        EXPECT_THROW(runReader(c, RunOptions{dir.string()}), DataError);
        EXPECT_EQ(c.letterFontName(), "BAH1");
    }
    std::filesystem::copy_file(dataDir() / "BAH1.FNT", dir / "BAH1.FNT");
    {
        Console c;
        EXPECT_THROW(runReader(c, RunOptions{dir.string()}), DataError);
        Console fresh;
        EXPECT_EQ(c.page(0), fresh.page(0));
    }
    std::filesystem::remove(dir / "BAH1.FNT");
    for (int set = 0; set < kFontSetCount; ++set)
        for (const std::string& font : {fontSetNames(set).letter, fontSetNames(set).digit})
            std::filesystem::copy_file(dataDir() / (font + ".FNT"), dir / (font + ".FNT"));
    {
        Console c;
        EXPECT_THROW(runReader(c, RunOptions{dir.string()}), DataError);
        EXPECT_EQ(codesAt(c, 0, 12, 31, 48), letterText("startup.notice"));
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace divan
