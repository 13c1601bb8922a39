// Record reads from the data files: the word search's reads of every ghazal
// line (index record, then its lines; no find), and the start-up's reads
// (the checks, the meter record and the first-line table). Built the same
// way against older readers, for before and after figures.
#include <benchmark/benchmark.h>

#include "data/DataFiles.h"
#include "data/Tables.h"

namespace divan {
namespace {

const std::filesystem::path kData = DIVAN_BUILD_DATA_DIR;

template <class Files>
void dropBlocksIfAny(Files& files) {
    if constexpr (requires { files.dropBlocks(); }) files.dropBlocks();
}

// One iteration reads what one scan of the 495 ghazals reads.
void scanReads(benchmark::State& state) {
    DataFiles files{kData};
    int records = 0;
    for (auto _ : state) {
        dropBlocksIfAny(files);
        records = 0;
        for (int n = 1; n <= kGhazalTotal; ++n) {
            const PoemIndexRecord r = files.readPoemIndex(n);
            ++records;
            const int first = r.firstRecord, count = r.lineCount;
            for (int h = first; h < first + count; ++h, ++records)
                benchmark::DoNotOptimize(files.readLineRecord(h).data());
        }
    }
    state.SetItemsProcessed(state.iterations() * records);
    state.counters["records"] = records;
}
BENCHMARK(scanReads)->Unit(benchmark::kMicrosecond);

// The same records copied out of the files' bytes in memory: the floor.
void scanInMemory(benchmark::State& state) {
    const DataImages d = readDataImages(kData);
    Text line, index;
    for (auto _ : state) {
        for (int n = 1; n <= kGhazalTotal; ++n) {
            index.assign(d.index, std::size_t(n - 1) * kIndexRecordLength, kIndexRecordLength);
            const PoemIndexRecord r = parsePoemIndex(index);
            const int first = r.firstRecord, count = r.lineCount;
            for (int h = first; h < first + count; ++h) {
                line.assign(d.verse, std::size_t(h - 1) * kLineRecordLength, kLineRecordLength);
                benchmark::DoNotOptimize(line.data());
            }
        }
    }
}
BENCHMARK(scanInMemory)->Unit(benchmark::kMicrosecond);

// What the start-up reads from the data files, ready for the first menu:
// one read of each file where the readers offer it.
template <class Files, class Images>
void startUp() {
    if constexpr (requires(Images * images) { Files(kData, images); }) {
        Images images;
        Files files(kData, &images);
        checkDataImages(images);
        files.loadFirstLines(images);
        benchmark::DoNotOptimize(files.firstLines().data());
    } else {
        checkDataFiles(kData);
        Files files(kData);
        files.loadFirstLines();
        benchmark::DoNotOptimize(files.firstLines().data());
    }
}

void startUpReads(benchmark::State& state) {
    for (auto _ : state) startUp<DataFiles, DataImages>();
}
BENCHMARK(startUpReads)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace divan
