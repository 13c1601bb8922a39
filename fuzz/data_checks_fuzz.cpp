// libFuzzer harness: damages a valid set of data images by the edits the
// input describes, runs the start-up checks, and when they pass reads
// everything the screens read. Neither may crash or read outside a buffer.
//   input: edits of [file+mode][offset hi][offset lo][length][bytes...]
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "data/DataFiles.h"
#include "tests/support/DataImages.h"

namespace {

using divan::DataImages;

void applyEdits(DataImages& d, const std::uint8_t* data, std::size_t size) {
    std::string* files[4] = {&d.verse, &d.index, &d.meters, &d.tables};
    std::size_t i = 0;
    while (i + 4 <= size) {
        std::string& file = *files[data[i] & 3];
        int mode = (data[i] >> 2) & 3;
        std::size_t offset = (std::size_t(data[i + 1]) << 8 | data[i + 2]);
        std::size_t length = data[i + 3];
        i += 4;
        std::string bytes(reinterpret_cast<const char*>(data + i), std::min(length, size - i));
        i += bytes.size();
        if (!file.empty())
            offset %= file.size() + 1;
        else
            offset = 0;
        switch (mode) {
            case 0:
                file.replace(offset, bytes.size(), bytes);
                break;  // overwrite
            case 1:
                file.insert(offset, bytes);
                break;
            case 2:
                file.erase(offset, length);
                break;
            default:
                file.resize(offset);
                break;  // truncate
        }
    }
}

// What the screens read, on images that passed the checks.
void readAll(const DataImages& d) {
    // Removed when the process ends.
    static const divan::testing::ScratchFolder scratch("fuzz");
    const std::filesystem::path& dir = scratch.dir;
    divan::testing::writeImages(d, dir);
    divan::DataFiles files(dir);
    files.loadFirstLines();
    for (int n = 1; n <= divan::kPoemCount; ++n) {
        divan::PoemIndexRecord r = files.readPoemIndex(n);
        for (int i = 0; i < r.lineCount; ++i) {
            const divan::Text& line = files.readLineRecord(r.firstRecord + i);
            if (line.size() != std::size_t(divan::kLineRecordLength)) std::abort();
        }
        if (n <= divan::kGhazalTotal) {
            divan::Text list = divan::meterList(files.meterMembers(), r.meterNo);
            if (list.size() != 3u * divan::kGhazalCount[r.meterNo]) std::abort();
        }
    }
    for (int n = 1; n <= 139; ++n) (void)files.readTableLine(n);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const DataImages valid = divan::testing::validImages();
    DataImages d = valid;
    applyEdits(d, data, size);
    try {
        divan::checkDataImages(d);
    } catch (const divan::DataError&) {
        return 0;
    }
    readAll(d);
    return 0;
}
