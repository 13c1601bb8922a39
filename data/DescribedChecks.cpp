// The start-up checks of a described collection: the four files against the
// figures of its description file, so that no screen reads outside a file,
// a list or a table.
#include <fstream>
#include <sstream>

#include "data/CheckSteps.h"
#include "data/CollectionChecks.h"
#include "data/DataFiles.h"

namespace divan {
namespace {

using checks::fault;
using checks::textWidth;
using checks::widerThan;

// The number a field holds (blanks and digits, one digit at least), or -1
// when it holds none. (The index's fields have at most nine digits.)
long numberIn(std::string_view field) {
    long value = 0;
    bool digit = false;
    for (char c : field) {
        if (c >= '0' && c <= '9')
            value = value * 10 + (c - '0'), digit = true;
        else if (c != ' ')
            return -1;
    }
    return digit ? value : -1;
}

std::vector<int> checkIndex(const Description& x, const DataViews& d) {
    const std::size_t length = std::size_t(x.index.length());
    if (d.index.size() < std::size_t(x.poemTotal) * length)
        fault(kIndexFile, 0,
              std::to_string(d.index.size() / length) + " whole records, " +
                  std::to_string(x.poemTotal) + " needed");
    const std::size_t record = std::size_t(x.verseRecord);
    const long verseRecords = long(d.verse.size() / record);
    long mostFirst = 1;
    for (int i = 0; i < x.index.first; ++i) mostFirst *= 10;
    --mostFirst;
    std::vector<int> meterOf(std::size_t(x.ghazalCount()) + 1);
    auto centredAt = x.centred.begin();
    for (int n = 1; n <= x.poemTotal; ++n) {
        std::string_view r(d.index.data() + std::size_t(n - 1) * length, length);
        const int form = x.formOf(n);
        struct Field {
            const char* name;
            std::string_view text;
        };
        const Field fields[4] = {{"firstRecord", r.substr(0, std::size_t(x.index.first))},
                                 {"lineCount", r.substr(std::size_t(x.index.first), 3)},
                                 {"lineWidth", r.substr(std::size_t(x.index.first) + 3, 3)},
                                 {"meterNo", r.substr(std::size_t(x.index.first) + 6, 2)}};
        long values[4] = {};
        for (int k = 0; k < 4; ++k) {
            if (k == 3 && form != 1) continue;  // meterNo: ghazals only
            values[k] = numberIn(fields[k].text);
            if (values[k] < 0)
                fault(kIndexFile, n,
                      std::string("the field ") + fields[k].name + " holds no number");
        }
        const long first = values[0], lines = values[1], width = values[2];
        if (first < 1 || first > mostFirst)
            fault(kIndexFile, n,
                  "firstRecord " + std::to_string(first) + " lies outside 1 to " +
                      std::to_string(mostFirst));
        if (lines < 1) fault(kIndexFile, n, "the poem has no lines");
        if (lines > kDescribedPoemLines)
            fault(kIndexFile, n,
                  "the poem has " + std::to_string(lines) + " lines, more than " +
                      std::to_string(kDescribedPoemLines));
        if (first + lines - 1 > verseRecords)
            fault(kIndexFile, n,
                  "the poem's lines " + std::to_string(first) + " to " +
                      std::to_string(first + lines - 1) + " run past the end of " + kVerseFile +
                      " (" + std::to_string(verseRecords) + " records)");
        if (width > x.verseRecord - 1)
            fault(kIndexFile, n,
                  "lineWidth " + std::to_string(width) + " is above " +
                      std::to_string(x.verseRecord - 1));
        for (long i = 0; i < lines; ++i) {
            long line = first + i;
            std::string_view text(d.verse.data() + std::size_t(line - 1) * record, record);
            if (widerThan(text, width + 1))
                fault(kVerseFile, line,
                      "line " + std::to_string(i + 1) + " of poem " + std::to_string(n) + " is " +
                          std::to_string(textWidth(text)) +
                          " cells wide, more than lineWidth + 1 = " + std::to_string(width + 1));
        }
        // The centred couplets walked beside the poems (both ascending).
        while (centredAt != x.centred.end() && centredAt->first < n) ++centredAt;
        if (centredAt != x.centred.end() && centredAt->first == n) {
            const std::vector<int>& centred = centredAt->second;
            if (!centred.empty() && 2 * long(centred.back()) > lines)
                fault(kIndexFile, n,
                      "couplet " + std::to_string(centred.back()) + " is centred (" +
                          std::string(kDescriptionFile) + "), the poem has " +
                          std::to_string(lines) + " lines");
        }
        if (form == 1) {
            const long m = values[3];
            if (m < 1 || m > x.meterCount())
                fault(kIndexFile, n,
                      "meterNo " + std::to_string(m) + " lies outside 1 to " +
                          std::to_string(x.meterCount()));
            meterOf[std::size_t(n - x.forms[1].firstPoem + 1)] = int(m);
        }
    }
    return meterOf;
}

void checkMeters(const Description& x, const DataViews& d, const std::vector<int>& meterOf) {
    std::vector<long> counts(std::size_t(x.meterCount()) + 1);
    for (int m = 1; m <= x.meterCount(); ++m)
        counts[std::size_t(m)] = long(x.meters[std::size_t(m)].ghazalCount);
    checks::checkMeterLists(d.meters, x.meterCount(), std::size_t(x.memberDigits), counts, meterOf);
}

}  // namespace

void checkDescribedImages(const Description& x, const DataViews& d) {
    checkMeters(x, d, checkIndex(x, d));
    const std::size_t needed = std::size_t(x.tableRecordCount());
    if (d.tables.size() < needed * kTableRecordLength)
        fault(kTableFile, 0,
              std::to_string(d.tables.size() / kTableRecordLength) + " whole records, " +
                  std::to_string(needed) + " needed");
}

void checkCollectionImages(const Description& description, const DataViews& images) {
    if (description.described)
        checkDescribedImages(description, images);
    else
        checkDataImages(images);
}

Description checkCollection(const std::filesystem::path& directory, const Tables& tables) {
    if (!hasDescription(directory)) {
        checkDataFiles(directory);
        return builtInDescription(tables);
    }
    Description x = readDescription(directory, tables);
    MappedImages mapped;
    DataFiles files(directory, &mapped);
    checkDescribedImages(x, mapped);
    return x;
}

}  // namespace divan
