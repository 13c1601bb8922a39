// The cost of showing a changed page in the window: the console rendered into
// pixels, and those pixels scaled into a window-sized frame.
#include <benchmark/benchmark.h>

#include <deque>
#include <memory>
#include <string>

#include "app/Reader.h"
#include "console/Raster.h"
#include "console/Script.h"
#include "console/window/Picture.h"
#include "console/window/Scaler.h"
#include "type/WindowType.h"

namespace {

void fillPage(divan::Console& console) {
    for (int row = 1; row <= divan::kRows; ++row) {
        console.setColours(1 + row % 15 + (row % 4 == 0 ? 16 : 0), row % 8);
        console.moveCursor(row, 1);
        std::string line(divan::kColumns, ' ');
        for (int c = 0; c < divan::kColumns; ++c) line[c] = char(32 + (row * 7 + c) % 200);
        console.writeText(line);
    }
}

void BM_RenderPage(benchmark::State& state) {
    divan::Console console;
    fillPage(console);
    std::vector<std::uint32_t> pixels(std::size_t(divan::kPictureWidth) * divan::kPictureHeight);
    bool phase = false;
    for (auto _ : state) {
        divan::renderPageInto(console, 0, phase, phase, pixels.data());
        phase = !phase;
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(BM_RenderPage);

// Scaling the whole picture into a window of 640s x 480s.
void BM_ScalePicture(benchmark::State& state) {
    const int s = int(state.range(0));
    divan::Console console;
    fillPage(console);
    auto pixels = divan::renderPage(console, 0, true, true);
    divan::PictureScaler scaler;
    scaler.setPicture({0, 0, 640 * s, 480 * s});
    std::vector<std::uint32_t> window(std::size_t(640 * s) * 480 * s);
    const divan::PixelRect all{0, 0, divan::kPictureWidth, divan::kPictureHeight};
    for (auto _ : state) {
        scaler.draw(pixels.data(), all, window.data(), 640 * s);
        benchmark::DoNotOptimize(window.data());
    }
}
BENCHMARK(BM_ScalePicture)->Arg(1)->Arg(2)->Arg(3)->Arg(4);

// Finding what a page change touched: one row of cells rewritten.
void BM_ChangedRegions(benchmark::State& state) {
    divan::Console console;
    fillPage(console);
    auto before = divan::renderPage(console, 0, true, false);
    console.moveCursor(12, 1);
    console.writeText(std::string(divan::kColumns, 'x'));
    auto after = divan::renderPage(console, 0, true, false);
    for (auto _ : state)
        benchmark::DoNotOptimize(divan::changedRegions(before.data(), after.data()));
}
BENCHMARK(BM_ChangedRegions);

}  // namespace

// One key's redraw, as the window does it now (cells compared, only the
// changed ones rendered and scaled) and as it did before (the whole page
// rendered, its pixels compared with the last picture, the changed bands
// scaled), for a menu highlight move and a poem change of the real reader on
// the bundled collection, at window sizes of a laptop (1024 x 768 of a
// 1366 x 768 screen), whole 2x and full HD (1440 x 1080).
namespace {

// The console after the reader took `keys` (script tokens).
std::unique_ptr<divan::Console> screenAfter(const std::string& keys) {
    static std::deque<std::unique_ptr<divan::ScriptFrontEnd>> frontEnds;
    frontEnds.push_back(std::make_unique<divan::ScriptFrontEnd>(divan::parseScript(keys)));
    auto console = std::make_unique<divan::Console>(frontEnds.back().get());
    divan::RunOptions options;
    options.dataOption = DIVAN_BUILD_DATA_DIR;
    try {
        divan::runReader(*console, options);
    } catch (const divan::ScriptEnd&) {
    }
    return console;
}

// The two screens a key goes between: 0 a menu move, 1 a poem change.
std::pair<std::unique_ptr<divan::Console>, std::unique_ptr<divan::Console>> keyScreens(int which) {
    const char* before = which == 0 ? "" : "Enter Enter Enter \"12\" Enter";
    const char* after = which == 0 ? "Down" : "Enter Enter Enter \"12\" Enter Down";
    return {screenAfter(before), screenAfter(after)};
}

const char* kKeyName[] = {"menu move", "poem change"};

struct Size {
    int width, height;
    divan::Sampling sampling;
    bool whole;
};
const Size kSizes[] = {{1024, 768, divan::Sampling::area, false},
                       {1280, 960, divan::Sampling::nearest, true},
                       {1440, 1080, divan::Sampling::area, false}};

// Flipping between the two screens of a key, each update redrawing what
// the key changed; `type` sets the Persian text in type over the cells.
void keyRedraw(benchmark::State& state, divan::TypeLayer* type) {
    const Size& size = kSizes[state.range(1)];
    auto [a, b] = keyScreens(int(state.range(0)));
    std::vector<std::uint32_t> output(std::size_t(size.width) * size.height);
    divan::WindowPicture picture;
    picture.setTypeLayer(type);
    picture.setOutput(size.width, size.height, size.sampling, size.whole);
    picture.update(*a, true, output.data(), size.width);
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        benchmark::DoNotOptimize(picture.update(flip ? *b : *a, true, output.data(), size.width));
    }
    state.SetLabel(std::string(kKeyName[state.range(0)]) + " " + std::to_string(size.width) + "x" +
                   std::to_string(size.height));
}

void BM_KeyRedrawByCells(benchmark::State& state) { keyRedraw(state, nullptr); }
BENCHMARK(BM_KeyRedrawByCells)->ArgsProduct({{0, 1}, {0, 1, 2}});

// The same keys with the Persian text set in type over the cells: the rows
// that changed drawn whole, their runs shaped once and then found by their
// row's content.
void BM_KeyRedrawWithType(benchmark::State& state) {
    divan::type::WindowType type;
    keyRedraw(state, &type);
}
BENCHMARK(BM_KeyRedrawWithType)->ArgsProduct({{0, 1}, {0, 1, 2}});

// A screen set in type for the first time: every run shaped (the typeface
// already open), the whole output drawn.
void BM_FirstShowWithType(benchmark::State& state) {
    const Size& size = kSizes[state.range(1)];
    auto [a, b] = keyScreens(int(state.range(0)));
    std::vector<std::uint32_t> output(std::size_t(size.width) * size.height);
    for (auto _ : state) {
        state.PauseTiming();
        auto type = std::make_unique<divan::type::WindowType>();
        divan::Console blank;
        std::array<bool, divan::kRows> rows{};
        divan::PictureScaler scaler;
        scaler.setPicture(divan::fillPicture(size.width, size.height), size.sampling);
        type->prepare(blank, scaler, rows);  // opens the typeface
        divan::WindowPicture picture;
        picture.setTypeLayer(type.get());
        picture.setOutput(size.width, size.height, size.sampling, size.whole);
        state.ResumeTiming();
        benchmark::DoNotOptimize(picture.update(*b, true, output.data(), size.width));
    }
    state.SetLabel(std::string(kKeyName[state.range(0)]) + " " + std::to_string(size.width) + "x" +
                   std::to_string(size.height));
}
BENCHMARK(BM_FirstShowWithType)->ArgsProduct({{0, 1}, {0, 2}});

// The redraw the window did before, at the whole-multiple size it then had.
void BM_KeyRedrawByPixels(benchmark::State& state) {
    auto [a, b] = keyScreens(int(state.range(0)));
    std::vector<std::uint32_t> output(std::size_t(1280) * 960);
    divan::PictureScaler scaler;
    scaler.setPicture(divan::fitPicture(1280, 960));
    auto shown = divan::renderPage(*a, a->shownPage(), true, true);
    std::vector<std::uint32_t> next(shown.size());
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        const divan::Console& c = flip ? *b : *a;
        divan::renderPageInto(c, c.shownPage(), true, true, next.data());
        for (const divan::PixelRect& part : divan::changedRegions(next.data(), shown.data()))
            scaler.draw(next.data(), part, output.data(), 1280);
        std::swap(next, shown);
        benchmark::DoNotOptimize(output.data());
    }
    state.SetLabel(std::string(kKeyName[state.range(0)]) + " 1280x960");
}
BENCHMARK(BM_KeyRedrawByPixels)->Arg(0)->Arg(1);

}  // namespace
