#include "console/Console.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "console/Rounding.h"

namespace divan {
namespace {

std::string rowCodes(const Console& c, int row, int from, int to) {
    std::string s;
    for (int col = from; col <= to; ++col) s += char(c.readCell(row, col));
    return s;
}

TEST(Rounding, NearestHalfToEvenIntegerPartAndDivision) {
    struct Case {
        double x;
        int nearest, integerPart;
    };
    for (Case k : {Case{4.5, 4, 4},
                   {17.5, 18, 17},
                   {3.5, 4, 3},
                   {2.4999, 2, 2},
                   {-2.5, -2, -3},
                   {-0.5, 0, -1},
                   {0.5, 0, 0},
                   {1.5, 2, 1},
                   {22.0, 22, 22},
                   {0.49999999999999994, 0, 0}}) {
        EXPECT_EQ(nearest(k.x), k.nearest) << k.x;
        EXPECT_EQ(integerPart(k.x), k.integerPart) << k.x;
    }
    EXPECT_EQ(intDiv(7, 2), 3);
    EXPECT_EQ(intDiv(13, 2), 6);
    EXPECT_EQ(intDiv(-1, 2), -1);
    EXPECT_EQ(intDiv(36, 2), 18);
}

TEST(Console, CopyPageThenSelectLooksTheSame) {
    Console c;
    c.setColours(14, 2);
    c.clearPage();
    c.moveCursor(5, 10);
    c.writeText("menu");
    c.copyPage(0, 1);
    EXPECT_EQ(c.shownPage(), 0) << "copying keeps the active page";
    c.selectPage(1);
    EXPECT_EQ(c.page(1), c.page(0));
    EXPECT_EQ(rowCodes(c, 5, 10, 13), "menu");
}

TEST(Console, WritesNeverScrollAndWrapOnlyBelowTheLastRow) {
    Console c;
    c.clearPage();
    c.moveCursor(24, 1);
    c.writeText("x");
    Page before = c.page(0);
    c.moveCursor(25, 1);
    c.writeText(std::string(80, char(219)));
    for (int i = 0; i < 24 * kColumns; ++i) ASSERT_EQ(c.page(0)[i], before[i]) << "cell " << i;
    EXPECT_EQ(c.readCell(25, 80), 219);
    c.writeText("more");  // past the last cell: dropped, nothing moves
    for (int i = 0; i < 24 * kColumns; ++i) ASSERT_EQ(c.page(0)[i], before[i]) << "cell " << i;
    c.moveCursor(3, 79);
    c.writeText("abc");
    EXPECT_EQ(rowCodes(c, 3, 79, 80), "ab");
    EXPECT_EQ(c.readCell(4, 1), 'c');
}

TEST(Console, CellsKeepCodeAndColoursAndReadCellIgnoresColours) {
    Console c;
    c.setColours(8, 0);
    c.moveCursor(2, 2);
    c.writeText(std::string(1, char(219)));
    c.setColours(std::nullopt, 4);  // foreground stays
    c.writeText("a");
    EXPECT_EQ(c.readCell(2, 2), 219);
    EXPECT_EQ(c.page(0)[kColumns + 1], (Cell{219, 8, 0}));
    EXPECT_EQ(c.page(0)[kColumns + 2], (Cell{'a', 8, 4}));
    c.setColours(31, 6);
    c.clearPage();
    EXPECT_EQ(c.page(0)[0], (Cell{32, 31, 6}));
    EXPECT_EQ(c.cursor().row, 1);
    EXPECT_EQ(c.cursor().column, 1);
}

TEST(Console, MoveCursorChangesOnlyWhatIsGiven) {
    Console c;
    c.moveCursor(12, 31);
    c.moveCursor(std::nullopt, std::nullopt, 0);
    EXPECT_EQ(c.cursor(), (Cursor{12, 31, false}));
    c.moveCursor(std::nullopt, 5, 1);
    EXPECT_EQ(c.cursor(), (Cursor{12, 5, true}));
    c.writeLine("ab");
    EXPECT_EQ(c.cursor(), (Cursor{13, 1, true}));
}

TEST(Console, NumbersAsThePcPrintsThem) {
    struct Case {
        double number;
        const char* shown;
    };
    for (Case k : {Case{12, " 12 "},
                   {495, " 495 "},
                   {0, " 0 "},
                   {-3, "-3 "},
                   {0.5, " .5 "},
                   {7.5, " 7.5 "},
                   {-0.25, "-.25 "},
                   {1234567, " 1234567 "},
                   {2.0 / 3.0, " .6666667 "},
                   {12345678, " 1.234568E+07 "}}) {
        Console c;
        c.moveCursor(1, 1);
        c.writeNumber(k.number, false);
        EXPECT_EQ(rowCodes(c, 1, 1, int(std::string(k.shown).size())), k.shown) << k.number;
        EXPECT_EQ(c.cursor().column, int(std::string(k.shown).size()) + 1) << k.number;
    }
    Console c;
    c.moveCursor(3, 7);
    c.writeNumber(5, true);
    EXPECT_EQ(c.cursor(), (Cursor{4, 1, true}));
}

TEST(Console, FormattedNumbersRoundHalfToEven) {
    struct Case {
        const char* pattern;
        double number;
        const char* shown;
    };
    for (Case k : {Case{"##", 7, " 7"},
                   {"##", 12, "12"},
                   {"##", 4.5, " 4"},
                   {"##", 5.5, " 6"},
                   {"##", 100, "%100"},
                   {"##.##", 46 * 100.0 / 495, " 9.29"},
                   {"##.##", 100.0 / 495, " 0.20"},
                   {"##.##", 0.125, " 0.12"},
                   {"##.##", 12.5, "12.50"},
                   {"##.##", 100, "%100.00"}}) {
        Console c;
        c.moveCursor(1, 1);
        c.writeFormatted(k.pattern, k.number);
        std::string shown = k.shown;
        EXPECT_EQ(rowCodes(c, 1, 1, int(shown.size())), shown) << k.pattern << " " << k.number;
        EXPECT_EQ(c.cursor().column, int(shown.size()) + 1) << "no blanks added";
    }
}

TEST(Console, GlyphUploadChangesShownTextAtOnce) {
    Console c;
    c.writeText("0123456789");
    std::uint64_t revision = c.revision();
    std::uint8_t rows[160];
    for (int i = 0; i < 160; ++i) rows[i] = std::uint8_t(i);
    auto before47 = std::vector<std::uint8_t>(&c.glyphs()[47 * 16], &c.glyphs()[48 * 16]);
    c.uploadGlyphs(48, 10, rows);
    EXPECT_GT(c.revision(), revision) << "front ends must redraw the digits";
    EXPECT_EQ(c.glyphs()[48 * 16], 0);
    EXPECT_EQ(c.glyphs()[57 * 16 + 15], 159);
    EXPECT_EQ(std::vector<std::uint8_t>(&c.glyphs()[47 * 16], &c.glyphs()[48 * 16]), before47);

    // Codes past the table are no glyphs: an upload there changes nothing.
    GlyphTable before = c.glyphs();
    c.uploadGlyphs(250, 10, rows);  // 250-255 only
    EXPECT_EQ(c.glyphs()[255 * 16 + 15], 95);
    before = c.glyphs();
    c.uploadGlyphs(256, 1, rows);
    c.uploadGlyphs(300, 10, rows);
    EXPECT_EQ(c.glyphs(), before);
}

// A key the keyboard map does not cover types code 0: its start-up glyph is
// a hollow box (a full top and bottom row, only the sides between), so the
// cell shows that something was typed. The letter fonts leave it alone.
TEST(Console, CodeZeroIsAHollowBox) {
    Console c;
    std::vector<int> inked;
    for (int row = 0; row < kGlyphBytes; ++row)
        if (c.glyphs()[row] != 0) inked.push_back(row);
    ASSERT_GE(inked.size(), 4u);
    const std::uint8_t top = c.glyphs()[inked.front()];
    EXPECT_EQ(c.glyphs()[inked.back()], top);
    EXPECT_EQ(inked.back() - inked.front() + 1, int(inked.size())) << "no gap between the rows";
    // Columns from the left (bit 7 is column 0).
    const int left = 7 - (31 - __builtin_clz(top)), right = 7 - __builtin_ctz(top);
    EXPECT_EQ(top, std::uint8_t(((1 << (right - left + 1)) - 1) << (7 - right)))
        << "the top row is one run";
    const std::uint8_t sides = std::uint8_t((0x80 >> left) | (0x80 >> right));
    for (std::size_t i = 1; i + 1 < inked.size(); ++i) EXPECT_EQ(c.glyphs()[inked[i]], sides);
}

TEST(Console, PaletteStartsAtThePcDefaults) {
    Console c;
    EXPECT_EQ(c.palette(), (Palette{0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63}));
    c.setPalette(2, 56);
    EXPECT_EQ(c.palette()[2], 56);
}

TEST(Console, KeysCapsLockAndEmptyPolls) {
    Console c;
    EXPECT_EQ(c.pollKey(), "");
    c.pushKey(keys::up);
    c.pushKey("a");
    Text up = c.pollKey();
    ASSERT_EQ(up.size(), 2u);
    EXPECT_EQ(up[0], 0);
    EXPECT_EQ(up[1], 72);
    EXPECT_EQ(c.pollKey(), "a");
    c.setCapsLock();
    c.pushKey("a");
    c.pushKey("H");
    c.pushKey("1");
    EXPECT_EQ(c.pollKey(), "A");
    EXPECT_EQ(c.pollKey(), "h");
    EXPECT_EQ(c.pollKey(), "1");
}

TEST(Console, VirtualTimeTonesAndWaits) {
    Console c;
    double t0 = c.secondsSinceMidnight();
    c.tone(4000, 0.1);
    c.tone(25000, 3);
    EXPECT_EQ(c.tones(), (std::vector<ToneEvent>{{4000, 0.1}, {25000, 3}}));
    EXPECT_NEAR(c.secondsSinceMidnight() - t0, 3.1 / 18.2, 1e-9);
    c.waitKeyOrSeconds(1);
    EXPECT_NEAR(c.secondsSinceMidnight() - t0, 3.1 / 18.2 + 1, 1e-9);
    c.pushKey(keys::esc);
    c.waitKeyOrSeconds(1);  // a key ends the wait at once
    EXPECT_NEAR(c.secondsSinceMidnight() - t0, 3.1 / 18.2 + 1, 1e-9);
}

// Real time as the front ends see it: a pump waits for input up to its
// limit, but returns at once while a key is waiting, as the window does.
class StepClock final : public Clock {
public:
    double secondsSinceMidnight() override { return t; }
    double now() override { return t; }
    bool isVirtual() const override { return false; }
    void advance(double seconds) override { t += seconds; }
    double t = 0;
};

class KeyAwareFrontEnd final : public FrontEnd {
public:
    explicit KeyAwareFrontEnd(StepClock& clock) : clock_(clock) {}
    void pump(Console& console, double seconds) override {
        if (++pumps > 10000) throw std::runtime_error("the console spins on its front end");
        if (!console.keyWaiting()) clock_.advance(seconds);
    }
    int pumps = 0;

private:
    StepClock& clock_;
};

TEST(Console, ATonePassesItsTimeWithoutSpinningWhileAKeyWaits) {
    StepClock clock;
    KeyAwareFrontEnd frontEnd(clock);
    Console c(&frontEnd, &clock);
    c.pushKey("5");  // typed before the tone
    c.tone(440, 18.2);
    EXPECT_NEAR(clock.t, 1.0, 1e-9);
    EXPECT_LE(frontEnd.pumps, 80) << "about one pump per frame";
    EXPECT_EQ(c.pollKey(), "5") << "the key is still there";
}

TEST(Console, RandomSequenceRestartsFromItsSeed) {
    Console c;
    c.seedRandom(100);
    std::vector<double> first;
    for (int i = 0; i < 5; ++i) first.push_back(c.randomUnit());
    c.seedRandom(100);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(c.randomUnit(), first[i]);
    c.seedRandom(101);
    EXPECT_NE(c.randomUnit(), first[0]);
    for (int i = 0; i < 10000; ++i) {
        double r = c.randomUnit();
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
    }
    c.overrideSeed(7);
    c.seedRandom(100);
    double a = c.randomUnit();
    c.seedRandom(5000);
    EXPECT_EQ(c.randomUnit(), a) << "--seed replaces every clock seed";
}

}  // namespace
}  // namespace divan

namespace divan {
namespace {

// The tone log keeps the last kToneLogLimit tones in order and counts the
// ones it let go; switched off it keeps none.
TEST(Console, ToneLogIsBoundedAndCountsWhatItDrops) {
    const std::size_t limit = Console::kToneLogLimit;
    struct Case {
        std::size_t sounded;
        bool kept;
    };
    for (const Case& k : {Case{3, true}, Case{limit, true}, Case{limit + 1, true},
                          Case{3 * limit + 17, true}, Case{limit + 5, false}}) {
        Console c;
        c.keepToneLog(k.kept);
        for (std::size_t i = 0; i < k.sounded; ++i) c.tone(double(100 + i), 1);
        const std::vector<ToneEvent> tones = c.tones();
        const std::size_t kept = k.kept ? std::min(k.sounded, limit) : 0;
        ASSERT_EQ(tones.size(), kept) << k.sounded;
        EXPECT_EQ(c.tonesDropped(), k.kept ? k.sounded - kept : 0) << k.sounded;
        for (std::size_t i = 0; i < kept; ++i)
            ASSERT_EQ(tones[i].hertz, double(100 + k.sounded - kept + i))
                << k.sounded << " at " << i;
    }
}

}  // namespace
}  // namespace divan
