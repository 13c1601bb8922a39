// The start-up's data load (open the files, read the meter record, load the
// first lines), the start-up checks, and reading one whole poem.
#include <benchmark/benchmark.h>

#include "data/DataFiles.h"

namespace {

const std::filesystem::path kData = DIVAN_BUILD_DATA_DIR;

void startupDataLoad(benchmark::State& state) {
    for (auto _ : state) {
        divan::DataFiles files(kData);
        files.loadFirstLines();
        benchmark::DoNotOptimize(files.firstLines().data());
    }
}
BENCHMARK(startupDataLoad)->Unit(benchmark::kMicrosecond);

void startupChecks(benchmark::State& state) {
    for (auto _ : state) divan::checkDataFiles(kData);
}
BENCHMARK(startupChecks)->Unit(benchmark::kMicrosecond);

// Arg: the poem number (1 a ghazal, 496 the first long poem of form 2).
void readWholePoem(benchmark::State& state) {
    divan::DataFiles files(kData);
    const int poem = int(state.range(0));
    for (auto _ : state) {
        divan::PoemIndexRecord r = files.readPoemIndex(poem);
        for (int i = 0; i < r.lineCount; ++i)
            benchmark::DoNotOptimize(files.readLineRecord(r.firstRecord + i).data());
    }
    state.counters["lines"] = files.readPoemIndex(poem).lineCount;
}
BENCHMARK(readWholePoem)->Arg(1)->Arg(496)->Unit(benchmark::kMicrosecond);

}  // namespace
