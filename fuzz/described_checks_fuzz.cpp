// libFuzzer harness: a described collection from raw bytes, its description
// and its four data files, through the description's reader and the checks
// of a described collection; when both pass, the files are read as the
// screens read them. Neither may crash or read outside a buffer, and what
// passed the checks must give whole records and meter lists.
//   input: DIVAN.DAT, VERSE.DAT, GHCODE.DAT, AROOZ.DAT and MTD.DAT in this
//   order, each ended by kSeparator (a missing file is empty)
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "data/CollectionChecks.h"
#include "data/DataFiles.h"
#include "data/Description.h"
#include "data/Tables.h"
#include "tests/support/DataImages.h"

namespace {

using divan::DataImages;
using divan::Description;

constexpr std::string_view kSeparator = "\xFF\xFE\xFD\xFC";

// What the screens read, on files that passed the checks.
void readAll(const Description& x, const std::string& description, const DataImages& d) {
    // Removed when the process ends.
    static const divan::testing::ScratchFolder scratch("fuzz-described");
    const std::filesystem::path& dir = scratch.dir;
    divan::testing::writeImages(d, dir);
    std::ofstream(dir / divan::kDescriptionFile, std::ios::binary | std::ios::trunc) << description;
    divan::DataFiles files(dir);
    (void)divan::describedTables(divan::fillTables(), x);
    files.loadFirstLines();
    for (int n = 1; n <= x.poemTotal; ++n) {
        divan::PoemIndexRecord r = files.readPoemIndex(n);
        for (int i = 0; i < r.lineCount; ++i) {
            const divan::Text& line = files.readLineRecord(r.firstRecord + i);
            if (line.size() != std::size_t(x.verseRecord)) std::abort();
        }
    }
    for (int m = 1; m <= x.meterCount(); ++m) {
        const divan::Text list = divan::meterList(files.meterMembers(), m);
        if (list.size() !=
            std::size_t(x.memberDigits) * std::size_t(x.meters[std::size_t(m)].ghazalCount))
            std::abort();
    }
    for (int n = 1; n <= x.tableRecordCount(); ++n) (void)files.readTableLine(n);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    std::string parts[5];
    for (std::string& part : parts) {
        const std::size_t end = rest.find(kSeparator);
        part = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view()
                                             : rest.substr(end + kSeparator.size());
    }
    const DataImages images{parts[1], parts[2], parts[3], parts[4]};
    Description x;
    try {
        x = divan::parseDescription(parts[0]);
        divan::checkDescribedImages(x, images);
    } catch (const divan::DataError&) {
        return 0;
    }
    readAll(x, parts[0], images);
    return 0;
}
