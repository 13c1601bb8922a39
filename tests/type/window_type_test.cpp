// The window's picture with type: kept up to date row by row, it equals a
// full redraw after every key, and the full redraw equals the script mode's
// type screenshot; the console's typeface choice switches it.
#include <gtest/gtest.h>

#include <deque>
#include <memory>

#include "console/window/Picture.h"
#include "tests/support/Fixture.h"
#include "type/WindowType.h"

namespace divan::type {
namespace {

constexpr int kWidth = 1024, kHeight = 768;  // a 1366 x 768 screen's window

std::vector<std::uint32_t> fullRedraw(const Console& c) {
    WindowType type;
    WindowPicture picture;
    picture.setTypeLayer(&type);
    picture.setOutput(kWidth, kHeight, Sampling::area, false);
    std::vector<std::uint32_t> out(std::size_t(kWidth) * kHeight);
    picture.update(c, true, out.data(), kWidth);
    return out;
}

TEST(WindowType, RowByRowUpdatesMatchAFullRedrawAndTheScreenshot) {
    // Screens one key apart: menu moves, a poem, the next poem, a search typed.
    const char* steps[] = {
        "",
        "Down",
        "Down Up Enter",
        "Down Up Enter Enter Enter \"12\" Enter",
        "Down Up Enter Enter Enter \"12\" Enter Down",
        "Down Up Enter Enter Enter \"12\" Enter Down Esc Esc Esc Down Down Down Enter \"n\"",
        "Down Up Enter Enter Enter \"12\" Enter Down Esc Esc Esc Down Down Down Enter \"ng\""};
    WindowType type;
    WindowPicture picture;
    picture.setTypeLayer(&type);
    picture.setOutput(kWidth, kHeight, Sampling::area, false);
    std::vector<std::uint32_t> kept(std::size_t(kWidth) * kHeight, 0x12345678);
    for (const char* keys : steps) {
        SCOPED_TRACE(keys);
        divan::testing::ReaderRun run(keys, 1);
        picture.update(run.console, true, kept.data(), kWidth);
        const auto full = fullRedraw(run.console);
        EXPECT_EQ(kept, full);
        auto setter = TypeSetter::open(std::string(kTypefaces[0].file), nullptr);
        ASSERT_NE(setter, nullptr);
        EXPECT_EQ(full, drawPicture(run.console, run.console.shownPage(), true, true, setter.get(),
                                    kWidth, kHeight));
    }
}

TEST(WindowType, TheConsolesChoiceSwitchesBetweenTypeAndCells) {
    divan::testing::ReaderRun run("Enter Enter Enter \"12\" Enter", 1);
    WindowType type;
    WindowPicture picture;
    picture.setTypeLayer(&type);
    picture.setOutput(kWidth, kHeight, Sampling::area, false);
    std::vector<std::uint32_t> out(std::size_t(kWidth) * kHeight);
    auto shown = [&] {
        picture.update(run.console, true, out.data(), kWidth);
        return out;
    };
    const auto cells =
        drawPicture(run.console, run.console.shownPage(), true, true, nullptr, kWidth, kHeight);
    const auto byDefault = shown();
    EXPECT_NE(byDefault, cells);
    run.console.setTypeface(Console::kGlyphCells);
    EXPECT_EQ(shown(), cells);
    run.console.setTypeface(2);
    const auto second = shown();
    EXPECT_NE(second, cells);
    EXPECT_NE(second, byDefault);
    run.console.setTypeface(1);
    EXPECT_EQ(shown(), byDefault);
}

}  // namespace
}  // namespace divan::type
