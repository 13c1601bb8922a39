// The cost of a collection's size: the start-up's data work (read each file
// once, check it, the first lines, the tables) and a one-word search of the
// ghazals, on the bundled sample, the same sample as a described collection
// and a generated one of 5,000 ghazals in 50 meters. Arg: which collection.
#include <benchmark/benchmark.h>

#include "data/CollectionChecks.h"
#include "data/DataFiles.h"
#include "data/Description.h"
#include "data/Tables.h"
#include "resources/Encoder.h"
#include "screen/System.h"
#include "search/WordSearch.h"

namespace divan {
namespace {

const char* const kDirectories[] = {DIVAN_BUILD_DATA_DIR,
                                    DIVAN_BINARY_DIR "/collections/described-sample",
                                    DIVAN_BINARY_DIR "/collections/large"};
const char* const kNames[] = {"sample", "described sample", "large"};

// What the start-up does with the data before the title screen.
void startUp(benchmark::State& state) {
    const char* dir = kDirectories[state.range(0)];
    for (auto _ : state) {
        MappedImages images;
        DataFiles files(dir, &images);
        if (files.description().described)
            checkDescribedImages(files.description(), images);
        else
            checkDataImages(images);
        files.loadFirstLines(images);
        const Tables tables = describedTables(fillTables(), files.description());
        benchmark::DoNotOptimize(files.firstLines().data());
        benchmark::DoNotOptimize(tables.meters.data());
    }
    DataFiles files(dir);
    state.SetLabel(kNames[state.range(0)]);
    state.counters["poems"] = files.description().poemTotal;
}
BENCHMARK(startUp)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// One scan of every ghazal for a common word, as the word search makes it.
void searchOneWord(benchmark::State& state) {
    Console console;
    DataFiles files(kDirectories[state.range(0)]);
    const Tables tables = describedTables(fillTables(), files.description());
    System system{console, tables, files, {}, {}};
    system.state.list.currentType = 1;
    system.state.search.searchMode = 1;
    system.state.menu.menuLevel = 3;
    if (files.description().described)
        system.state.search.lineHits.limit = system.state.search.coupletHits.limit = 1 << 30;
    console.selectPage(3);
    system.state.search.firstWord = encodeText("دل");
    long lines = 0;
    for (int n = 1; n <= tables.poemTypes[1].poemCount; ++n)
        lines += files.readPoemIndex(n).lineCount;
    for (auto _ : state) {
        clearHitCounts(system.state);
        runLineScan(system);
        benchmark::DoNotOptimize(system.state.search.lineHits.poem.data());
        benchmark::ClobberMemory();
    }
    state.SetLabel(kNames[state.range(0)]);
    state.SetItemsProcessed(state.iterations() * lines);
    state.counters["lines"] = double(lines);
    state.counters["hits"] = system.state.search.lineHits.count;
}
BENCHMARK(searchOneWord)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace divan
