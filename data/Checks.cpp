// The start-up checks: everything the screens read from the four files is
// checked once, so that no screen reads outside a file or a table.
#include <algorithm>
#include <array>

#include "data/CheckSteps.h"
#include "data/DataFiles.h"
#include "data/Tables.h"

namespace divan {
namespace {

using checks::fault;
using checks::holdsNumber;
using checks::quoted;
using checks::textWidth;
using checks::widerThan;

struct Field {
    const char* name;
    std::size_t offset;
    std::size_t width;
};
constexpr std::array<Field, 4> kFields{
    {{"firstRecord", 0, 5}, {"lineCount", 5, 3}, {"lineWidth", 8, 3}, {"meterNo", 11, 2}}};

std::string bytes(std::size_t n) { return std::to_string(n) + (n == 1 ? " byte" : " bytes"); }

// "NAME: cut short: SIZE bytes, WHAT need NEEDED (N bytes missing)".
[[noreturn]] void cutShort(const char* file, std::size_t size, const std::string& what,
                           std::size_t needed) {
    fault(file, 0,
          "cut short: " + bytes(size) + ", " + what + " " + bytes(needed) + " (" +
              bytes(needed - size) + " missing)");
}

int formOf(int poemNo) {
    int form = 1;
    while (form < 5 && poemNo >= kFormFirstPoem[form + 1]) ++form;
    return form;
}

void checkIndex(const DataViews& d, std::array<int, kPoemCount + 1>& meterOf) {
    const std::size_t indexBytes = std::size_t(kPoemCount) * kIndexRecordLength;
    if (d.index.size() < indexBytes)
        cutShort(kIndexFile, d.index.size(), std::to_string(kPoemCount) + " records need",
                 indexBytes);
    auto recordOf = [&](int n) {
        return std::string_view(d.index.data() + std::size_t(n - 1) * kIndexRecordLength,
                                kIndexRecordLength);
    };
    // The poem that starts last: when its lines run past the end of
    // VERSE.DAT, that file is taken to be cut short.
    long lastStart = 0;
    for (int n = 1; n <= kPoemCount; ++n)
        lastStart = std::max(lastStart, long(parsePoemIndex(recordOf(n)).firstRecord));
    const long verseRecords = long(d.verse.size() / kLineRecordLength);
    for (int n = 1; n <= kPoemCount; ++n) {
        std::string_view record = recordOf(n);
        int form = formOf(n);
        for (const Field& f : kFields) {
            if (f.offset == 11 && form != 1) continue;  // meterNo: ghazals only
            if (!holdsNumber(record.substr(f.offset, f.width)))
                fault(kIndexFile, n, std::string("the field ") + f.name + " holds no number");
        }
        PoemIndexRecord r = parsePoemIndex(record);
        long first = long(r.firstRecord), lines = long(r.lineCount), width = long(r.lineWidth);
        if (first < 1 || first > kMaxFirstRecord)
            fault(kIndexFile, n,
                  "firstRecord " + std::to_string(first) + " lies outside 1 to " +
                      std::to_string(kMaxFirstRecord));
        if (lines < 1) fault(kIndexFile, n, "the poem has no lines");
        const long last = first + lines - 1;
        if (last > verseRecords && first == lastStart &&
            std::size_t(first - 1) * kLineRecordLength < d.verse.size())
            cutShort(kVerseFile, d.verse.size(),
                     "the lines of poem " + std::to_string(n) + " (" + kIndexFile + ", record " +
                         std::to_string(n) + ") end at record " + std::to_string(last) +
                         " and need",
                     std::size_t(last) * kLineRecordLength);
        if (last > verseRecords)
            fault(kIndexFile, n,
                  "the poem's lines " + std::to_string(first) + " to " + std::to_string(last) +
                      " run past the end of " + kVerseFile + " (" + std::to_string(verseRecords) +
                      " records)");
        if (width > kWidestLine)
            fault(
                kIndexFile, n,
                "lineWidth " + std::to_string(width) + " is above " + std::to_string(kWidestLine));
        if ((form == 1 || form == 4 || form == 5) && lines > kSinglePageLines)
            fault(kIndexFile, n,
                  "a poem of form " + std::to_string(form) + " has " + std::to_string(lines) +
                      " lines, more than " + std::to_string(kSinglePageLines));
        for (long i = 0; i < lines; ++i) {
            long line = first + i;
            std::string_view text(d.verse.data() + std::size_t(line - 1) * kLineRecordLength,
                                  kLineRecordLength);
            if (widerThan(text, width + 1))
                fault(kVerseFile, int(line),
                      "line " + std::to_string(i + 1) + " of poem " + std::to_string(n) + " is " +
                          std::to_string(textWidth(text)) +
                          " cells wide, more than lineWidth + 1 = " + std::to_string(width + 1));
        }
        if (form == 1) {
            long m = long(r.meterNo);
            if (m < 1 || m > kMeterCount)
                fault(kIndexFile, n, "meterNo " + std::to_string(m) + " lies outside 1 to 37");
            meterOf[n] = int(m);
        }
    }
}

void checkMeters(const DataViews& d, const std::array<int, kPoemCount + 1>& meterOf) {
    const std::string_view s = d.meters;
    if (s.size() < std::size_t(kMeterRecordLength))
        cutShort(kMeterFile, s.size(), "its record needs", kMeterRecordLength);
    std::string_view record(s.data(), kMeterRecordLength);
    for (int m = 1; m <= kMeterCount + 1; ++m)
        if (record.find(char(64 + m)) == std::string_view::npos)
            fault(kMeterFile, 1, "the marker " + quoted(char(64 + m)) + " is missing");
    std::array<long, kMeterCount + 1> counts{};
    for (int m = 1; m <= kMeterCount; ++m) counts[m] = kGhazalCount[m];
    checks::checkMeterLists(record, kMeterCount, 3, counts,
                            std::span<const int>(meterOf.data(), kGhazalTotal + 1));
    // Lists of the right lengths over distinct ghazals of their meter, 495
    // in all: every ghazal is in the list of its meter.
}

}  // namespace

DataImages readDataImages(const std::filesystem::path& directory) {
    MappedImages mapped;
    DataFiles files(directory, &mapped);
    const DataViews v = mapped;
    return {std::string(v.verse), std::string(v.index), std::string(v.meters),
            std::string(v.tables)};
}

void checkDataImages(const DataViews& d) {
    std::array<int, kPoemCount + 1> meterOf{};
    checkIndex(d, meterOf);
    checkMeters(d, meterOf);
    const std::size_t tableBytes = std::size_t(kTableRecordCount) * kTableRecordLength;
    if (d.tables.size() < tableBytes)
        cutShort(kTableFile, d.tables.size(), std::to_string(kTableRecordCount) + " records need",
                 tableBytes);
}

void checkDataFiles(const std::filesystem::path& directory) {
    MappedImages mapped;
    DataFiles files(directory, &mapped);
    checkDataImages(mapped);
}

}  // namespace divan
