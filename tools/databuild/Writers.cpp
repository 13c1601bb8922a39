// VERSE.DAT, GHCODE.DAT and AROOZ.DAT from a checked collection.
#include <cstdio>
#include <fstream>

#include "Output.h"
#include "data/DataFiles.h"
#include "data/Tables.h"

namespace divan::databuild {
namespace {

void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    out.close();
    if (!out) throw SourceError(path.string() + ": cannot be written");
}

std::string fixed(int value, int width) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%*d", width, value);
    return buffer;
}

}  // namespace

void writeDataFiles(const Collection& c, const Text& tableFile,
                    const std::filesystem::path& directory) {
    std::string verse, index, meters;
    int record = 1;
    for (int form = 1; form <= 5; ++form)
        for (const SourcePoem& p : c.forms[form]) {
            index += fixed(record, 5) + fixed(int(p.lines.size()), 3) + fixed(p.width(), 3) +
                     (form == 1 ? fixed(p.meter, 2) : std::string(2, ' '));
            for (const SourceLine& l : p.lines) {
                verse += std::string(kLineRecordLength - l.bytes.size(), ' ') + l.bytes;
                ++record;
            }
        }
    for (int m = 1; m <= kMeterCount; ++m) {
        meters += char(64 + m);
        for (std::size_t g = 0; g < c.forms[1].size(); ++g)
            if (c.forms[1][g].meter == m) {
                char entry[8];
                std::snprintf(entry, sizeof entry, "%03d", int(g + 1));
                meters += entry;
            }
    }
    meters += char(64 + kMeterCount + 1);
    meters.resize(kMeterRecordLength, ' ');

    std::filesystem::create_directories(directory);
    writeFile(directory / kVerseFile, verse);
    writeFile(directory / kIndexFile, index);
    writeFile(directory / kMeterFile, meters);
    writeFile(directory / kTableFile, tableFile);
}

}  // namespace divan::databuild
