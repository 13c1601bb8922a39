// The window's picture kept up to date cell by cell: after any sequence of
// changes, what the partial updates left in the output is exactly what a
// full redraw of the same console draws, and only what changed was drawn.
#include "console/window/Picture.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <random>

namespace divan {

static std::ostream& operator<<(std::ostream& out, const PixelRect& r) {
    return out << "{" << r.x << "," << r.y << " " << r.width << "x" << r.height << "}";
}

namespace {

struct Output {
    int width, height;
    Sampling sampling;
    bool whole;
};

// An output kept by partial updates next to one drawn afresh each time.
class Pictures {
public:
    explicit Pictures(const Output& o) : o_(o), kept_(std::size_t(o.width) * o.height, 0x12345678) {
        picture_.setOutput(o.width, o.height, o.sampling, o.whole);
    }

    // Updates the kept output; checks it against a full redraw and that
    // every pixel that changed lies in a rectangle reported drawn.
    std::vector<PixelRect> check(const Console& console, bool blinkOn) {
        std::vector<std::uint32_t> before = kept_;
        auto drawn = picture_.update(console, blinkOn, kept_.data(), o_.width);
        WindowPicture fresh;
        fresh.setOutput(o_.width, o_.height, o_.sampling, o_.whole);
        std::vector<std::uint32_t> full(kept_.size(), 0);
        fresh.update(console, blinkOn, full.data(), o_.width);
        EXPECT_TRUE(kept_ == full) << "the partial redraw differs from a full one";
        for (std::size_t i = 0; i < kept_.size(); ++i) {
            if (before[i] == kept_[i]) continue;
            int x = int(i % o_.width), y = int(i / o_.width);
            bool inside = false;
            for (const PixelRect& r : drawn)
                inside =
                    inside || (x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height);
            EXPECT_TRUE(inside) << "pixel " << x << "," << y << " changed outside the rectangles";
            if (!inside) break;
        }
        return drawn;
    }

private:
    Output o_;
    WindowPicture picture_;
    std::vector<std::uint32_t> kept_;
};

int area(const std::vector<PixelRect>& rects) {
    int total = 0;
    for (const PixelRect& r : rects) total += r.width * r.height;
    return total;
}

TEST(WindowPicture, PartialRedrawsMatchAFullRedraw) {
    const Output outputs[] = {
        {1024, 768, Sampling::area, false},
        {1366, 768, Sampling::area, false},
        {1280, 960, Sampling::nearest, true},
        {500, 400, Sampling::area, false},
    };
    using Change = std::function<void(Console&)>;
    const std::pair<const char*, Change> changes[] = {
        {"a word",
         [](Console& c) {
             c.moveCursor(5, 30);
             c.writeText("words");
         }},
        {"colours",
         [](Console& c) {
             c.setColours(14, 1);
             c.moveCursor(12, 1);
             c.writeText("xyz");
         }},
        {"blinking text",
         [](Console& c) {
             c.setColours(20, 2);
             c.moveCursor(20, 70);
             c.writeText("blink");
         }},
        {"a palette register", [](Console& c) { c.setPalette(1, 57); }},
        {"a glyph",
         [](Console& c) {
             std::array<std::uint8_t, kGlyphBytes> rows;
             rows.fill(0x81);
             c.uploadGlyphs('o', 1, rows.data());
         }},
        {"the cursor moved", [](Console& c) { c.moveCursor(25, 80); }},
        {"the cursor hidden", [](Console& c) { c.moveCursor(std::nullopt, std::nullopt, 0); }},
        {"the cursor shown", [](Console& c) { c.moveCursor(3, 3, 1); }},
        {"another page", [](Console& c) { c.selectPage(1); }},
        {"a page copied over the shown one", [](Console& c) { c.copyPage(0, 1); }},
        {"the whole page cleared",
         [](Console& c) {
             c.setColours(7, 4);
             c.clearPage();
         }},
    };
    for (const Output& o : outputs) {
        SCOPED_TRACE(testing::Message() << o.width << "x" << o.height);
        Console console;
        console.setColours(15, 1);
        console.clearPage();
        console.writeText("the first page, with some text on it");
        Pictures pictures(o);
        EXPECT_EQ(pictures.check(console, true).size(), 1u) << "the first update draws all";
        bool blink = true;
        for (const auto& [what, change] : changes) {
            SCOPED_TRACE(what);
            change(console);
            pictures.check(console, blink);
            blink = !blink;  // the phase flips between changes too
            pictures.check(console, blink);
        }
    }
}

TEST(WindowPicture, DrawsOnlyTheCellsThatLookDifferent) {
    Console console;
    console.setColours(7, 1);
    console.clearPage();
    console.moveCursor(1, 1, 0);
    Pictures pictures({1280, 960, Sampling::nearest, true});
    pictures.check(console, true);

    // Nothing changed, or only the phase with nothing that blinks.
    EXPECT_TRUE(pictures.check(console, true).empty());
    EXPECT_TRUE(pictures.check(console, false).empty());
    // The same cell written again: the console's revision moves, the look not.
    console.moveCursor(10, 10);
    console.writeText(" ");
    EXPECT_TRUE(pictures.check(console, false).empty());

    // One cell: one rectangle of one cell, 16 x 38 at this scale (row 10's
    // scan lines 144-159 are output lines 346-383).
    console.moveCursor(10, 10);
    console.writeText("A");
    auto drawn = pictures.check(console, false);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0], (PixelRect{144, 346, 16, 38}));

    // A palette register no cell uses draws nothing; one the background uses, all.
    console.setPalette(12, 5);
    EXPECT_TRUE(pictures.check(console, false).empty());
    console.setPalette(1, 3);
    EXPECT_EQ(area(pictures.check(console, false)), 1280 * 960);

    // A glyph upload redraws the cells showing that code only.
    std::array<std::uint8_t, kGlyphBytes> rows;
    rows.fill(0x3C);
    console.uploadGlyphs('A', 1, rows.data());
    drawn = pictures.check(console, false);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0], (PixelRect{144, 346, 16, 38}));

    // Blinking cells are drawn again when the phase flips, the rest not.
    console.setColours(23, 1);
    console.moveCursor(2, 1);
    console.writeText("bb");
    pictures.check(console, false);
    drawn = pictures.check(console, true);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0], (PixelRect{0, 38, 32, 39}));
}

TEST(WindowPicture, RandomChangesMatchAFullRedraw) {
    std::mt19937 random(7);
    Console console;
    Pictures pictures({1440, 1080, Sampling::area, false});
    pictures.check(console, true);
    for (int step = 0; step < 60; ++step) {
        SCOPED_TRACE(testing::Message() << "step " << step);
        int writes = 1 + int(random() % 6);
        for (int w = 0; w < writes; ++w) {
            console.setColours(int(random() % 32), int(random() % 8));
            console.moveCursor(1 + int(random() % kRows), 1 + int(random() % kColumns),
                               int(random() % 2));
            std::string text(1 + random() % 12, ' ');
            for (char& ch : text) ch = char(random() % 256);
            console.writeText(text);
        }
        if (random() % 5 == 0) console.setPalette(int(random() % 16), int(random() % 64));
        pictures.check(console, random() % 2 == 0);
    }
}

}  // namespace
}  // namespace divan
