// The cost of turning the console's shown page into terminal output: the
// frame build plus the escape output, for a whole new page, a menu highlight
// move (two rows) and an unchanged page.
#include <benchmark/benchmark.h>

#include <string>

#include "console/Console.h"
#include "console/terminal/Presenter.h"

namespace divan {
namespace {

// Two busy pages: every cell differs between them, colours change often.
void fillPages(Console& c) {
    for (int page = 0; page < 2; ++page) {
        c.selectPage(page);
        c.setColours(7, 1);
        c.clearPage();
        for (int row = 1; row <= kRows; ++row) {
            c.moveCursor(row, 1);
            for (int col = 1; col <= kColumns; ++col) {
                c.setColours((row + col + page) % 16 + (col % 9 == 0 ? 16 : 0), (row + page) % 8);
                c.writeText(std::string(1, char(128 + (row * 7 + col + page) % 128)));
            }
        }
    }
    c.selectPage(0);
}

// A presenter that has sent the console's shown page once.
struct Presented {
    const Console& console;
    Presenter presenter;
    std::string out;

    explicit Presented(const Console& c) : console(c) { presenter.present(frameOf(c), out); }
    // The shown page sent again, the output kept from the optimiser; gives
    // its size.
    std::size_t again() {
        out.clear();
        presenter.present(frameOf(console), out);
        benchmark::DoNotOptimize(out.data());
        return out.size();
    }
};

void BM_PresentWholeNewPage(benchmark::State& state) {
    Console c;
    fillPages(c);
    Presented shown(c);
    int page = 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        page ^= 1;
        c.selectPage(page);
        bytes = shown.again();
    }
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_PresentWholeNewPage);

void BM_PresentHighlightMove(benchmark::State& state) {
    Console c;
    c.setColours(15, 1);
    c.clearPage();
    for (int row = 3; row <= 20; ++row) {
        c.moveCursor(row, 20);
        c.writeText("  item of the menu, forty cells wide     ");
    }
    Presented shown(c);
    int row = 3;
    std::size_t bytes = 0;
    for (auto _ : state) {
        // The bar leaves one row and lands on the next.
        c.moveCursor(row, 20);
        c.setColours(15, 1);
        c.writeText("  item of the menu, forty cells wide     ");
        row = row == 20 ? 3 : row + 1;
        c.moveCursor(row, 20);
        c.setColours(1, 7);
        c.writeText("  item of the menu, forty cells wide     ");
        bytes = shown.again();
    }
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_PresentHighlightMove);

void BM_PresentUnchangedPage(benchmark::State& state) {
    Console c;
    fillPages(c);
    Presented shown(c);
    for (auto _ : state) {
        shown.again();
    }
}
BENCHMARK(BM_PresentUnchangedPage);

}  // namespace
}  // namespace divan
