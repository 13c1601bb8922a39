/*
 * Drives the exit question with scripted keys and checks its result, its cells and the wipe after
 * staying, then pins down the arithmetic of the dissolve that fills the screen. A Session runs
 * showExitScreen alone on a frame the test draws first; a ReaderRun takes the whole reader there
 * from the main menu with Esc. The dissolve tests build on one another: the order of cells, the
 * parameters drawn from four fractions, the colours of a cell, and then a full pass that must
 * agree with all of them. The last test joins both halves by really leaving.
 */
#include <gtest/gtest.h>

#include <set>

#include "app/ExitScreen.h"
#include "resources/Resources.h"
#include "screen/Painters.h"
#include "tests/support/Fixture.h"

namespace divan {
namespace {

using testing::cellAt;
using testing::codesAt;
using testing::Outcome;
using testing::ReaderRun;
using testing::Session;

// Left and Right both flip the one choice, so an odd number of presses before Enter leaves and an
// even number stays. Esc stays whatever is selected, and other keys must not keep a following Left
// from selecting the answer to leave. A script that runs out before an answer is a third outcome,
// distinct from staying.
TEST(ExitScreen, Answers) {
    struct Case {
        const char* script;
        Outcome outcome;
    };
    const Case cases[] = {
        {"Esc", Outcome::returned},
        {"Enter", Outcome::returned},
        {"Left Esc", Outcome::returned},
        {"Right Esc", Outcome::returned},
        {"Left Left Enter", Outcome::returned},
        {"Right Left Enter", Outcome::returned},
        {"Left Enter", Outcome::systemEnded},
        {"Right Enter", Outcome::systemEnded},
        {"Up Down \"x\" Space Left Enter", Outcome::systemEnded},
        {"Left", Outcome::scriptEnded},
    };
    for (const Case& k : cases) {
        // A fresh session per case starts the choice at staying again, so presses from one script
        // cannot count in the next.
        Session session(k.script);
        drawFrame(session.console, 4, 8);
        EXPECT_EQ(session.run(showExitScreen), k.outcome) << k.script;
    }
}

// The selected answer blinks in place: stay on the right at first, leave on
// the left after one toggle, stay again after two.
TEST(ExitScreen, SelectedAnswerBlinks) {
    struct Case {
        const char* script;
        bool leaveSelected;
    };
    const Text& leave = letterText("exitScreen.leave");
    const Text& stay = letterText("exitScreen.stay");
    for (Case k : {Case{"", false},
                   {"Left", true},
                   {"Right", true},
                   {"Left Right", false},
                   {"Right Right", false}}) {
        Session session(k.script);
        drawFrame(session.console, 4, 8);
        // The script has to run out with the question still open: an answer would wipe or replace
        // the cells checked below.
        ASSERT_EQ(session.run(showExitScreen), Outcome::scriptEnded);
        const Console& c = session.console;
        EXPECT_EQ(codesAt(c, 0, 17, 30, 49), letterText("exitScreen.question")) << k.script;
        // Columns 30 to 49 are 20 cells, 14 of them the gap, which leaves six for the two words;
        // the checks below take columns 30 to 32 for the left one and 47 to 49 for the right.
        EXPECT_EQ(codesAt(c, 0, 18, 30, 49), leave + Text(14, ' ') + stay) << k.script;
        // 31 is 15 plus 16, the text-mode blink bit; the answer not selected goes back to a steady
        // 14. Both ends of a word are checked so that a half-repainted answer fails.
        EXPECT_EQ(cellAt(c, 0, 18, 30).fg, k.leaveSelected ? 31 : 14) << k.script;
        EXPECT_EQ(cellAt(c, 0, 18, 32).fg, k.leaveSelected ? 31 : 14) << k.script;
        EXPECT_EQ(cellAt(c, 0, 18, 47).fg, k.leaveSelected ? 14 : 31) << k.script;
        EXPECT_EQ(cellAt(c, 0, 18, 49).fg, k.leaveSelected ? 14 : 31) << k.script;
        // Column 40 lies in the gap, which must stay 14 on 6 whichever answer blinks.
        EXPECT_EQ(cellAt(c, 0, 18, 40), (Cell{32, 14, 6})) << k.script;
        EXPECT_EQ(cellAt(c, 0, 15, 4), (Cell{220, 8, 4})) << k.script;
    }
}

// Staying wipes rows 15-20 from column 3 to 77 to blanks on background 4;
// through the reader, the main menu is then shown again in full.
TEST(ExitScreen, StayWipesTheBox) {
    // Esc comes while the answer to leave is selected, so this also covers staying against the
    // selection.
    Session session("Left Esc");
    drawFrame(session.console, 4, 8);
    ASSERT_EQ(session.run(showExitScreen), Outcome::returned);
    const Console& c = session.console;
    for (int row = 15; row <= 20; ++row) {
        for (int column = 3; column <= 77; ++column) {
            ASSERT_EQ(cellAt(c, 0, row, column).code, 32) << row << ", " << column;
            ASSERT_EQ(cellAt(c, 0, row, column).bg, 4) << row << ", " << column;
        }
        // The wipe must stop short of the frame: its right side in column 80 still stands on the
        // wiped rows.
        EXPECT_EQ(cellAt(c, 0, row, 80).code, 219);
    }
    // The wipe keeps the foreground of the answers, which no blank shows.
    ReaderRun first("");
    // Esc opens the question, the two Rights cancel out and Enter stays; the page must then match
    // that of a reader given no keys.
    ReaderRun declined("Esc Right Right Enter");
    for (int cell = 0; cell < kScreenCells; ++cell) {
        Cell want = first.console.page(0)[cell];
        Cell got = declined.console.page(0)[cell];
        ASSERT_EQ(got.code, want.code) << "cell " << cell;
        ASSERT_EQ(got.bg, want.bg) << "cell " << cell;
        if (want.code != ' ') {
            ASSERT_EQ(got.fg, want.fg) << "cell " << cell;
        }
    }
}

TEST(Dissolve, EveryStepVisitsEveryCellOnce) {
    // The steps run 1, 11, 21 up to 1991. They all end in 1, so none shares a factor with the 2000
    // cells, and stepping round the screen by such a stride meets every cell once before it comes
    // back to 0.
    for (int step = 1; step <= 1991; step += 10) {
        std::vector<int> seen(kScreenCells, 0);
        for (int i = 0; i < kScreenCells; ++i) ++seen[dissolveCell(i, step)];
        EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), kScreenCells) << "step " << step;
        EXPECT_EQ(dissolveCell(kScreenCells, step), 0) << "step " << step;
    }
    for (int i = 0; i < kScreenCells; ++i) ASSERT_EQ(dissolveCell(i, 1), i);
}

TEST(Dissolve, Parameters) {
    struct Case {
        double r1, r2, r3, r4;
        DissolveParameters expected;
    };
    // The results fit 1 + 10 * int(200 * r1), 1 + int(16 * r2), 1 + int(16 * r3) and 176 + int(48
    // * r4). The last two rows sit on either side of a rounding edge: 0.0049 * 200 is 0.98 and
    // gives step 1, while 0.005 * 200 is 1 and gives step 11.
    const Case cases[] = {
        {0, 0, 0, 0, {1, 1, 1, 176}},
        {0.99999, 0.99999, 0.99999, 0.99999, {1991, 16, 16, 223}},
        {0.5, 0.5, 0.25, 0.5, {1001, 9, 5, 200}},
        {0.0049, 0.0624, 0.0625, 0.0208, {1, 1, 2, 176}},
        {0.005, 0.9375, 0.9374, 0.0209, {11, 16, 15, 177}},
    };
    for (const Case& k : cases) {
        DissolveParameters p = dissolveParameters(k.r1, k.r2, k.r3, k.r4);
        EXPECT_EQ(p.step, k.expected.step) << k.r1;
        EXPECT_EQ(p.foregroundModulus, k.expected.foregroundModulus) << k.r2;
        EXPECT_EQ(p.backgroundModulus, k.expected.backgroundModulus) << k.r3;
        EXPECT_EQ(p.glyph, k.expected.glyph) << k.r4;
    }
}

TEST(Dissolve, Colours) {
    struct Case {
        int p, fgModulus, bgModulus, fg, bg;
    };
    // The foreground is p mod its modulus; the background is p mod its own modulus, then mod 8, as
    // only colours 0 to 7 serve there. For p 1999 with both moduli 13 the remainder is 10, so the
    // foreground is 10 and the background 2.
    const Case cases[] = {
        {1999, 1, 1, 0, 0},  {1234, 1, 1, 0, 0},  {15, 16, 16, 15, 7},
        {13, 16, 16, 13, 5}, {7, 8, 9, 7, 7},     {8, 9, 9, 8, 0},
        {0, 16, 16, 0, 0},   {1999, 7, 11, 4, 0}, {1999, 13, 13, 10, 2},
    };
    for (const Case& k : cases) {
        CellColours c = dissolveColours(k.p, {1, k.fgModulus, k.bgModulus, 176});
        EXPECT_EQ(c.foreground, k.fg) << k.p << " mod " << k.fgModulus;
        EXPECT_EQ(c.background, k.bg) << k.p << " mod " << k.bgModulus;
    }
    // Modulus 1 leaves no remainder but 0, so such a dissolve paints black on black whatever the
    // glyph.
    DissolveParameters ones{1, 1, 1, 200};
    for (int p = 0; p < kScreenCells; ++p) {
        ASSERT_EQ(dissolveColours(p, ones).foreground, 0);
        ASSERT_EQ(dissolveColours(p, ones).background, 0);
    }
}

// The first pass fills every cell, the last one (25, 80) included, without
// scrolling: each cell holds the glyph in its own colours.
TEST(Dissolve, FirstPassFillsTheScreen) {
    for (DissolveParameters p :
         {DissolveParameters{1, 16, 16, 219}, {1991, 7, 11, 180}, {1001, 1, 1, 200}}) {
        Console c;
        dissolvePass(c, p.step, p.glyph, &p);
        for (int cell = 0; cell < kScreenCells; ++cell) {
            // The expected colours come from the cell's own index, not from its turn in the pass,
            // so the picture is the same for any step.
            CellColours want = dissolveColours(cell, p);
            ASSERT_EQ(c.page(0)[cell], (Cell{std::uint8_t(p.glyph), std::uint8_t(want.foreground),
                                             std::uint8_t(want.background)}))
                << "cell " << cell << ", step " << p.step;
        }
    }
}

// The cells end as blanks in 0 on 0 while the console's current colours are 7 on 0, so the final
// colours must be set without repainting the page.
TEST(Dissolve, LeavingEndsTheSystem) {
    ReaderRun run("Esc Left Enter");
    ASSERT_EQ(run.outcome, Outcome::systemEnded);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.console.foreground(), 7);
    EXPECT_EQ(run.console.background(), 0);
    for (int cell = 0; cell < kScreenCells; ++cell)
        ASSERT_EQ(run.console.page(0)[cell], (Cell{32, 0, 0})) << "cell " << cell;
}

}  // namespace
}  // namespace divan
