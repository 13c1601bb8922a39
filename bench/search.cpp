// The word search's scan of the ghazals on the bundled collection: every
// line record read once, the progress bar drawn before each poem.
#include <benchmark/benchmark.h>

#include "console/Rounding.h"
#include "data/DataFiles.h"
#include "data/Tables.h"
#include "resources/Encoder.h"
#include "screen/System.h"
#include "search/WordSearch.h"

namespace divan {
namespace {

struct Searcher {
    Console console;
    Tables tables = fillTables();
    DataFiles files{DIVAN_BUILD_DATA_DIR};
    System system{console, tables, files, {}, {}};

    Searcher() {
        system.state.list.currentType = 1;
        system.state.search.searchMode = 1;
        system.state.menu.menuLevel = 3;
        console.selectPage(3);
    }
};

// Arg 0: a word closed with a blank (it matches where the text ends it),
// arg 1: the same word continued. One iteration is one whole scan.
void scanGhazals(benchmark::State& state) {
    Searcher s;
    const Text word = encodeText("دل");
    // The closed word as encoded; the continued one has lam in its joined shape.
    s.system.state.search.firstWord = state.range(0) == 0 ? word : Text{char(241), word[1]};
    for (auto _ : state) {
        clearHitCounts(s.system.state);
        scanLineHits(s.system);
        // A pointer, not the count: GCC may pass a double through an integer
        // register in DoNotOptimize's asm and spoil it.
        benchmark::DoNotOptimize(s.system.state.search.lineHits.poem.data());
        benchmark::ClobberMemory();
    }
    const PoemType& ghazals = s.tables.poemTypes[1];
    int lines = 0;
    for (int n = ghazals.firstPoem; n < ghazals.firstPoem + ghazals.poemCount; ++n)
        lines += nearest(s.files.readPoemIndex(n).lineCount);
    state.SetItemsProcessed(state.iterations() * lines);
    state.counters["hits"] = s.system.state.search.lineHits.count;
}
BENCHMARK(scanGhazals)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace divan
