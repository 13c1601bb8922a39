// The cost of showing a changed page in the window: the console rendered into
// pixels, and those pixels scaled into a window-sized frame.
#include <benchmark/benchmark.h>

#include "console/Raster.h"
#include "console/window/Scaler.h"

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
    for (auto _ : state) benchmark::DoNotOptimize(divan::changedRegions(before.data(), after.data()));
}
BENCHMARK(BM_ChangedRegions);

}  // namespace
