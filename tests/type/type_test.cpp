// Type over the cells: for real screens and a few fixtures, the type drawing
// changes only the pixels of the runs it sets, each glyph in its cell's
// colour, the runs it cannot set stay as the cells draw them, and the same
// page comes out the same every time.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "console/Raster.h"
#include "console/Typefaces.h"
#include "resources/Encoder.h"
#include "screen/Fonts.h"
#include "tests/support/Fixture.h"
#include "type/TypeSetter.h"

namespace divan::type {
namespace {

constexpr int kWidth = 1440, kHeight = 1080;  // a full HD screen's picture

std::unique_ptr<TypeSetter> typeSetter() {
    std::string error;
    auto t = TypeSetter::open(std::string(kTypefaces[0].file), &error);
    EXPECT_NE(t, nullptr) << error;
    return t;
}

struct Drawn {
    std::vector<Run> runs;
    std::vector<bool> set;
    std::vector<std::uint32_t> cells, type;
    PictureScaler scaler;
};

Drawn drawBoth(const Console& c, TypeSetter& type) {
    Drawn d;
    d.scaler.setPicture(fillPicture(kWidth, kHeight), Sampling::area);
    const Page& page = c.page(c.shownPage());
    d.runs = findRuns(page);
    d.set = type.prepare(page, c.glyphs(), d.runs, d.scaler);
    d.cells = drawPicture(c, c.shownPage(), true, true, nullptr, kWidth, kHeight);
    d.type = drawPicture(c, c.shownPage(), true, true, &type, kWidth, kHeight);
    return d;
}

// Whether p is paper + a (one - paper) + b (other - paper), a, b >= 0 and
// a + b <= 1, within rounding.
bool mixOfTwo(std::uint32_t p, std::uint32_t paper, std::uint32_t one, std::uint32_t other) {
    auto channel = [](std::uint32_t c, int shift) { return int(c >> shift & 255); };
    for (int a = 0; a <= 32; ++a)
        for (int b = 0; a + b <= 32; ++b) {
            bool near = true;
            for (int shift : {16, 8, 0}) {
                const int z = channel(paper, shift);
                const double v =
                    z + (a * (channel(one, shift) - z) + b * (channel(other, shift) - z)) / 32.0;
                near = near && std::abs(v - channel(p, shift)) <= 8;
            }
            if (near) return true;
        }
    return false;
}

// Every pixel outside the spans of the runs set equals the cells drawing;
// inside each, the pixels wholly within its cells are its background or a
// mix of it with the colour of one of its cells, and some are ink.
void expectTypeOnlyInItsRuns(const Console& c, const Drawn& d) {
    std::vector<bool> inSet(d.cells.size(), false);
    const Page& page = c.page(c.shownPage());
    for (std::size_t r = 0; r < d.runs.size(); ++r) {
        if (!d.set[r]) continue;
        const Run& run = d.runs[r];
        const Span s = spanOf(run, d.scaler);
        const Cell* line = &page[std::size_t(run.row) * kColumns];
        const std::uint32_t paper = egaRgb(c.palette()[line[run.first].bg & 7]);
        std::vector<std::uint32_t> inks;
        for (int col = run.first; col <= run.last; ++col)
            inks.push_back(egaRgb(c.palette()[line[col].fg & 15]));
        int inked = 0, stray = 0;
        for (int y = s.y; y < s.y + s.height; ++y)
            for (int x = s.x; x < s.x + s.width; ++x) {
                const std::size_t i = std::size_t(y) * kWidth + std::size_t(x);
                inSet[i] = true;
                if (y == s.y || y == s.y + s.height - 1 || x == s.x || x == s.x + s.width - 1)
                    continue;  // shared with the cells around
                const std::uint32_t p = d.type[i];
                if (p == paper) continue;
                ++inked;
                bool onALine = false;
                for (std::uint32_t ink : inks) {
                    // p = paper + k (ink - paper) in every channel, for one k.
                    double k = -1;
                    bool fits = true;
                    for (int shift : {16, 8, 0}) {
                        const int a = int(paper >> shift & 255), b = int(ink >> shift & 255),
                                  v = int(p >> shift & 255);
                        if (a == b) {
                            fits = fits && std::abs(v - a) <= 3;
                        } else {
                            const double kk = double(v - a) / (b - a);
                            if (k < 0) k = kk;
                            fits = fits && kk > -0.02 && kk < 1.02 &&
                                   std::abs(kk - k) * std::abs(b - a) <= 6;
                        }
                    }
                    onALine = onALine || fits;
                }
                // Where glyphs of two colours overlap, a mix of both.
                for (std::size_t i = 0; i < inks.size() && !onALine; ++i)
                    for (std::size_t j = 0; j < inks.size() && !onALine; ++j)
                        if (inks[i] != inks[j]) onALine = mixOfTwo(p, paper, inks[i], inks[j]);
                stray += !onALine;
            }
        EXPECT_GT(inked, 0) << "row " << run.row + 1 << " columns " << run.first + 1 << "-"
                            << run.last + 1 << ": no ink";
        EXPECT_EQ(stray, 0) << "row " << run.row + 1 << " columns " << run.first + 1 << "-"
                            << run.last + 1 << ": pixels in no cell's colour";
    }
    std::size_t differing = 0;
    for (std::size_t i = 0; i < d.cells.size(); ++i)
        differing += !inSet[i] && d.cells[i] != d.type[i];
    EXPECT_EQ(differing, 0u) << "pixels outside the runs set differ from the cells drawing";
}

TEST(Type, RealScreensChangeOnlyTheirRunsInTheirCellsColours) {
    struct Case {
        const char* what;
        const char* keys;
        int leastSet;  // runs set in type at least
        bool someCut;  // some run is cut (a box covers part of it)
    };
    const Case cases[] = {
        {"a ghazal's page", "Enter Enter Enter \"12\" Enter", 20, false},
        {"a hit list over half-covered menus", "Enter Down Down Down Enter \"ng\" Enter Enter", 10,
         true},
        {"a marked hit on its poem page",
         "Enter Down Down Down Enter \"ng\" Enter Enter Down Down Enter", 20, false},
        {"the meter screen", "Enter Down Enter Down Enter Enter", 3, false},
    };
    auto type = typeSetter();
    ASSERT_NE(type, nullptr);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        divan::testing::ReaderRun run(k.keys, 1);
        const Drawn d = drawBoth(run.console, *type);
        int set = 0, cut = 0;
        for (std::size_t r = 0; r < d.runs.size(); ++r) {
            set += d.set[r];
            cut += !d.runs[r].whole;
        }
        EXPECT_GE(set, k.leastSet);
        EXPECT_EQ(cut > 0, k.someCut) << cut;
        expectTypeOnlyInItsRuns(run.console, d);
        // The same page again, with the shaped rows kept and afresh.
        EXPECT_EQ(drawPicture(run.console, run.console.shownPage(), true, true, type.get(), kWidth,
                              kHeight),
                  d.type);
        auto fresh = typeSetter();
        EXPECT_EQ(drawPicture(run.console, run.console.shownPage(), true, true, fresh.get(), kWidth,
                              kHeight),
                  d.type);
    }
}

// A fixture page: a line, the same line with one word in another colour, a
// word too wide in type for its cells, and blinking text.
TEST(Type, ColoursComeFromTheCellsAndWhatDoesNotFitKeepsItsCells) {
    Console c;
    loadFontSet(c, divan::testing::dataDir(), "BAH1", "NUM0");
    c.setColours(15, 1);
    c.clearPage();
    const Text line = encodeText("دل من دام جام در ره");
    c.moveCursor(3, 30);
    c.writeText(line);
    c.moveCursor(5, 30);
    c.writeText(line);
    c.setColours(14, 1);  // the leftmost word, yellow
    c.moveCursor(5, 30);
    c.writeText(line.substr(0, line.find(' ')));
    c.setColours(15, 1);
    c.moveCursor(7, 30);
    c.writeText(encodeText("ششششششششش"));  // each sheen wider than its cell
    c.setColours(15 + 16, 1);
    c.moveCursor(9, 30);
    c.writeText(line);
    c.moveCursor(1, 1, 0);

    auto type = typeSetter();
    ASSERT_NE(type, nullptr);
    const Drawn d = drawBoth(c, *type);
    ASSERT_EQ(d.runs.size(), 4u);
    EXPECT_TRUE(d.set[0] && d.set[1] && d.set[3]);
    EXPECT_TRUE(d.runs[2].whole);
    EXPECT_FALSE(d.set[2]) << "the sheens fit";
    expectTypeOnlyInItsRuns(c, d);

    // The same page with row 5 all white differs only where row 5's word is
    // yellow: on its left.
    Console white;
    white.uploadGlyphs(0, 256, c.glyphs().data());
    white.setColours(15, 1);
    white.clearPage();
    for (int row : {3, 5, 7}) {
        white.moveCursor(row, 30);
        white.writeText(row == 7 ? encodeText("ششششششششش") : line);
    }
    white.setColours(15 + 16, 1);
    white.moveCursor(9, 30);
    white.writeText(line);
    white.moveCursor(1, 1, 0);
    const auto allWhite = drawPicture(white, 0, true, true, type.get(), kWidth, kHeight);
    const Span s5 = spanOf(d.runs[1], d.scaler);
    const std::uint32_t yellow = egaRgb(c.palette()[14]);
    int rightmostDifference = -1, yellowPixels = 0;
    for (std::size_t i = 0; i < allWhite.size(); ++i) {
        if (allWhite[i] == d.type[i]) continue;
        const int x = int(i % kWidth), y = int(i / kWidth);
        EXPECT_TRUE(y >= s5.y && y < s5.y + s5.height) << "a difference outside row 5";
        rightmostDifference = std::max(rightmostDifference, x - s5.x);
        yellowPixels += d.type[i] == yellow;
    }
    // The ink of row 5, left to right.
    const std::uint32_t paper = egaRgb(c.palette()[1]);
    int inkLeft = s5.width, inkRight = -1;
    for (int y = s5.y; y < s5.y + s5.height; ++y)
        for (int x = s5.x; x < s5.x + s5.width; ++x)
            if (allWhite[std::size_t(y) * kWidth + std::size_t(x)] != paper) {
                inkLeft = std::min(inkLeft, x - s5.x);
                inkRight = std::max(inkRight, x - s5.x);
            }
    EXPECT_GT(yellowPixels, 0);
    EXPECT_LT(rightmostDifference, (inkLeft + inkRight) / 2) << "colour beyond the yellow word";

    // Blinking type: in the off phase only the background.
    const auto off = drawPicture(c, 0, false, false, type.get(), kWidth, kHeight);
    const Span s9 = spanOf(d.runs[3], d.scaler);
    int shown = 0;
    for (int y = s9.y + 1; y < s9.y + s9.height - 1; ++y)
        for (int x = s9.x + 1; x < s9.x + s9.width - 1; ++x)
            shown += off[std::size_t(y) * kWidth + std::size_t(x)] != paper;
    EXPECT_EQ(shown, 0);
}

// Signs a face lacks: a hyphen, a question mark are set through the face's
// own forms of them; a sign with none (a parenthesis in a face without one)
// leaves its run in cells instead of a missing glyph's box.
TEST(Type, SignsTheFaceLacksComeFromItsOwnFormsOrTheRunKeepsItsCells) {
    Console c;
    loadFontSet(c, divan::testing::dataDir(), "BAH1", "NUM0");
    c.setColours(15, 1);
    c.clearPage();
    const std::vector<Text> lines = {encodeText("ترجیع بند") + " - " + encodeText("دل"),
                                     encodeText("دل") + " ? " + encodeText("دل"),
                                     encodeText("دل") + " ( " + encodeText("دل")};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        c.moveCursor(3 + 2 * int(i), 30);
        c.writeText(lines[i]);
    }
    c.moveCursor(1, 1, 0);
    for (const TypefaceInfo& face : kTypefaces) {
        SCOPED_TRACE(std::string(face.name));
        std::string error;
        auto type = TypeSetter::open(std::string(face.file), &error);
        if (!type) continue;  // a face not installed here
        const Drawn d = drawBoth(c, *type);
        ASSERT_EQ(d.runs.size(), 3u);
        EXPECT_TRUE(d.set[0]) << "the hyphen";
        EXPECT_TRUE(d.set[1]) << "the question mark";
        // Of the three faces only Noto Naskh holds no parenthesis.
        EXPECT_EQ(d.set[2], face.key != "noto") << "the parenthesis";
        expectTypeOnlyInItsRuns(c, d);
    }
}

}  // namespace
}  // namespace divan::type
