// The word search's scans of the ghazals: every line record read once, the
// progress bar drawn before each poem. On the bundled collection and on the
// generated one of 5,000 ghazals, to show that the cost grows with the
// number of lines and nothing else.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <limits>

#include "data/DataFiles.h"
#include "data/Tables.h"
#include "resources/Encoder.h"
#include "screen/System.h"
#include "search/WordSearch.h"

namespace divan {
namespace {

const char* const kDirectories[] = {DIVAN_BUILD_DATA_DIR, DIVAN_BINARY_DIR "/collections/large"};
const char* const kNames[] = {"sample", "large"};

// A pointer, not a count: GCC may pass a double through an integer register
// in DoNotOptimize's asm and spoil it.
void keep(const System& system) {
    benchmark::DoNotOptimize(system.state.search.lineHits.poem.data());
    benchmark::ClobberMemory();
}

struct Searcher {
    Console console;
    DataFiles files;
    Tables tables;
    System system{console, tables, files, {}, {}};

    explicit Searcher(const char* directory, int mode)
        : files(directory), tables(describedTables(fillTables(), files.description())) {
        SharedState& st = system.state;
        st.list.currentType = 1;
        st.search.searchMode = mode;
        st.menu.menuLevel = 3;
        if (files.description().described) {  // every hit kept, as the start-up sets them
            st.search.lineHits.limit = st.search.coupletHits.limit =
                std::numeric_limits<int>::max() - 1;
            st.search.poemHits.limit =
                std::max(st.search.poemHits.limit, tables.poemTypes[1].poemCount);
        }
        console.selectPage(3);
    }

    // Index and line records the scan reads.
    long records() {
        const PoemType& ghazals = tables.poemTypes[1];
        long n = ghazals.poemCount;
        for (int p = ghazals.firstPoem; p < ghazals.firstPoem + ghazals.poemCount; ++p)
            n += files.readPoemIndex(p).lineCount;
        return n;
    }

    void report(benchmark::State& state, int collection) {
        const SearchState& search = system.state.search;
        state.SetLabel(kNames[collection]);
        const long read = records();
        state.SetItemsProcessed(state.iterations() * read);
        state.counters["records"] = double(read);
        state.counters["lines"] = search.lineHits.count;
        state.counters["couplets"] = search.coupletHits.count;
        state.counters["poems"] = search.poemHits.count;
    }

    // One iteration is one whole scan of the ghazals for the words set.
    template <class Scan>
    void time(benchmark::State& state, Scan scan, int collection) {
        for (auto _ : state) {
            clearHitCounts(system.state);
            scan(system);
            keep(system);
        }
        report(state, collection);
    }
};

// Arg 0: a word closed with a blank (it matches where the text ends it),
// arg 1: the same word continued. One iteration is one whole scan.
void scanGhazals(benchmark::State& state) {
    Searcher s(kDirectories[0], 1);
    const Text word = encodeText("دل");
    // The closed word as encoded; the continued one has lam in its joined shape.
    s.system.state.search.firstWord = state.range(0) == 0 ? word : Text{char(241), word[1]};
    s.time(state, runLineScan, 0);
}
BENCHMARK(scanGhazals)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Arg: the collection. The one-word scan for the closed word.
void scanOneWord(benchmark::State& state) {
    Searcher s(kDirectories[state.range(0)], 1);
    s.system.state.search.firstWord = encodeText("دل");
    s.time(state, runLineScan, int(state.range(0)));
}
BENCHMARK(scanOneWord)->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);

// Arg: the collection. Both words, as the both-words branch scans them.
void scanBothWordsOf(benchmark::State& state) {
    Searcher s(kDirectories[state.range(0)], 2);
    s.system.state.search.firstWord = encodeText("دل");
    s.system.state.search.secondWord = encodeText("جان");
    s.time(state, runBothWordsScan, int(state.range(0)));
}
BENCHMARK(scanBothWordsOf)->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace divan
