// A word searched in every collection of a library at once, as the library's
// search makes it: each collection's poem text read whole and scanned. The
// libraries are folders of collections named by DIVAN_CROSS_BENCH_FAMOUS
// (four poets the size of four well-known divans) and DIVAN_CROSS_BENCH_LARGE
// (100 poets of 1,000 poems); bench/import_all/measure.sh makes both with the
// export generator and divan-import --all, and runs this. "lines" is the
// line records searched; ns/line shows whether the time is linear in them.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "data/Tables.h"
#include "resources/Encoder.h"
#include "search/CrossSearch.h"

namespace divan {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> library(const char* variable) {
    std::vector<fs::path> found;
    const char* root = std::getenv(variable);
    if (!root) return found;
    for (const auto& e : fs::directory_iterator(root))
        if (fs::exists(e.path() / "VERSE.DAT")) found.push_back(e.path());
    std::sort(found.begin(), found.end());
    return found;
}

void searchLibrary(benchmark::State& state, const char* variable, const char* persian) {
    const std::vector<fs::path> collections = library(variable);
    if (collections.empty()) {
        state.SkipWithError((std::string(variable) + " names no folder of collections").c_str());
        return;
    }
    const Text word = encodeText(persian);
    std::size_t hits = 0, lines = 0;
    for (auto _ : state) {
        const CrossResult result = searchCollections(collections, word, builtInTables());
        hits = result.hits.size();
        lines = 0;
        for (const SearchedCollection& c : result.collections)
            lines += c.verse.size() / std::size_t(c.description.verseRecord);
        benchmark::DoNotOptimize(result.hits.data());
    }
    state.counters["collections"] = double(collections.size());
    state.counters["lines"] = double(lines);
    state.counters["hits"] = double(hits);
    state.counters["ns/line"] =
        benchmark::Counter(double(lines) * double(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void famousOneWord(benchmark::State& s) { searchLibrary(s, "DIVAN_CROSS_BENCH_FAMOUS", "ساقی"); }
void largeOneWord(benchmark::State& s) { searchLibrary(s, "DIVAN_CROSS_BENCH_LARGE", "ساقی"); }
void largeRareWord(benchmark::State& s) {
    searchLibrary(s, "DIVAN_CROSS_BENCH_LARGE", "ستاره‌ها");
}
BENCHMARK(famousOneWord)->Unit(benchmark::kMillisecond);
BENCHMARK(largeOneWord)->Unit(benchmark::kMillisecond);
BENCHMARK(largeRareWord)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace divan
