// A small valid set of data images (two lines per poem) that the tests
// damage one fault at a time, and helpers to write it to a directory.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "data/DataFiles.h"
#include "data/Tables.h"

namespace divan::testing {

inline std::string field(int value, int width) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%*d", width, value);
    return buffer;
}

inline std::string lineRecord(const std::string& text) {
    return std::string(kLineRecordLength - text.size(), ' ') + text;
}

// Poem n has lines 2n - 1 and 2n, "L<2n-1>" and "L<2n>", W = 5; ghazals
// take the meters in order of their number, as many as ghazalCount says.
inline DataImages validImages() {
    DataImages d;
    int ghazal = 0;
    std::string lists[kMeterCount + 1];
    for (int n = 1; n <= kPoemCount; ++n) {
        d.verse +=
            lineRecord("L" + std::to_string(2 * n - 1)) + lineRecord("L" + std::to_string(2 * n));
        std::string meter = "  ";
        if (n <= kGhazalTotal) {
            ++ghazal;
            int m = 1, before = 0;
            while (ghazal > before + kGhazalCount[m]) before += kGhazalCount[m++];
            meter = field(m, 2);
            char entry[8];
            std::snprintf(entry, sizeof entry, "%03d", n);
            lists[m] += entry;
        }
        d.index += field(2 * n - 1, 5) + field(2, 3) + field(5, 3) + meter;
    }
    for (int m = 1; m <= kMeterCount; ++m) d.meters += char(64 + m) + lists[m];
    d.meters += 'f';
    d.meters.resize(kMeterRecordLength, ' ');
    d.tables.assign(139 * kTableRecordLength, ' ');
    return d;
}

inline void replaceIndex(DataImages& d, int n, const std::string& record13) {
    d.index.replace(std::size_t(n - 1) * kIndexRecordLength, kIndexRecordLength, record13);
}

inline void writeImages(const DataImages& d, const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir);
    for (auto [name, bytes] : {std::pair{kVerseFile, &d.verse}, std::pair{kIndexFile, &d.index},
                               std::pair{kMeterFile, &d.meters}, std::pair{kTableFile, &d.tables}})
        std::ofstream(dir / name, std::ios::binary) << *bytes;
}

// A fresh directory under the system's temporary directory.
inline std::filesystem::path scratchDirectory(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() /
               ("divan-data-test-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// A scratch directory (as above) removed with the object.
struct ScratchFolder {
    explicit ScratchFolder(const std::string& name) : dir(scratchDirectory(name)) {}
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    std::filesystem::path dir;
};

}  // namespace divan::testing
