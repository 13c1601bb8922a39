// The start-up checks of a described collection: the four files against the
// figures of its description file, so that no screen reads outside a file,
// a list or a table.
#include "data/CollectionChecks.h"

#include <fstream>
#include <sstream>

#include "data/DataFiles.h"

namespace divan {
namespace {

[[noreturn]] void fault(const char* file, long record, const std::string& what) {
    std::string message = file;
    if (record > 0) message += ", record " + std::to_string(record);
    throw DataError(message + ": " + what);
}

// A field that is to hold a number: blanks and ASCII digits, one digit at least.
bool holdsNumber(std::string_view field) {
    bool digit = false;
    for (char c : field) {
        if (c >= '0' && c <= '9')
            digit = true;
        else if (c != ' ')
            return false;
    }
    return digit;
}

long fieldValue(std::string_view field) {
    long value = 0;
    for (char c : field)
        if (c >= '0' && c <= '9') value = value * 10 + (c - '0');
    return value;
}

int textWidth(std::string_view line) {
    std::size_t start = line.find_first_not_of(' ');
    return start == std::string_view::npos ? 0 : int(line.size() - start);
}

std::string quoted(char c) {
    return (c >= 32 && c < 127) ? std::string("\"") + c + "\"" : "code " + std::to_string((unsigned char)c);
}

constexpr long kMostPoemLines = 998;

std::vector<int> checkIndex(const Description& x, const DataImages& d) {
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
        for (const Field& f : fields) {
            if (f.name[0] == 'm' && form != 1) continue;  // meterNo: ghazals only
            if (!holdsNumber(f.text))
                fault(kIndexFile, n, std::string("the field ") + f.name + " holds no number");
        }
        long first = fieldValue(fields[0].text), lines = fieldValue(fields[1].text),
             width = fieldValue(fields[2].text);
        if (first < 1 || first > mostFirst)
            fault(kIndexFile, n, "firstRecord " + std::to_string(first) + " lies outside 1 to " +
                                     std::to_string(mostFirst));
        if (lines < 1) fault(kIndexFile, n, "the poem has no lines");
        if (lines > kMostPoemLines)
            fault(kIndexFile, n, "the poem has " + std::to_string(lines) + " lines, more than " +
                                     std::to_string(kMostPoemLines));
        if (first + lines - 1 > verseRecords)
            fault(kIndexFile, n,
                  "the poem's lines " + std::to_string(first) + " to " +
                      std::to_string(first + lines - 1) + " run past the end of " + kVerseFile +
                      " (" + std::to_string(verseRecords) + " records)");
        if (width > x.verseRecord - 1)
            fault(kIndexFile, n, "lineWidth " + std::to_string(width) + " is above " +
                                     std::to_string(x.verseRecord - 1));
        for (long i = 0; i < lines; ++i) {
            long line = first + i;
            std::string_view text(d.verse.data() + std::size_t(line - 1) * record, record);
            if (textWidth(text) > width + 1)
                fault(kVerseFile, line,
                      "line " + std::to_string(i + 1) + " of poem " + std::to_string(n) +
                          " is " + std::to_string(textWidth(text)) +
                          " cells wide, more than lineWidth + 1 = " + std::to_string(width + 1));
        }
        if (form == 1) {
            long m = fieldValue(fields[3].text);
            if (m < 1 || m > x.meterCount())
                fault(kIndexFile, n, "meterNo " + std::to_string(m) + " lies outside 1 to " +
                                         std::to_string(x.meterCount()));
            meterOf[std::size_t(n - x.forms[1].firstPoem + 1)] = int(m);
        }
    }
    return meterOf;
}

void checkMeters(const Description& x, const DataImages& d, const std::vector<int>& meterOf) {
    std::string_view record(d.meters);
    const int meters = x.meterCount();
    std::vector<std::size_t> at(std::size_t(meters) + 2);
    std::size_t pos = 0;
    for (int m = 1; m <= meters + 1; ++m) {
        while (m > 1 && pos < record.size() && record[pos] >= '0' && record[pos] <= '9') ++pos;
        char marker = char(64 + m);
        if (pos >= record.size() || record[pos] != marker)
            fault(kMeterFile, 1,
                  "byte " + std::to_string(pos + 1) + ": " +
                      (pos < record.size() ? quoted(record[pos]) : std::string("the end")) +
                      " stands where the marker " + quoted(marker) +
                      (m > 1 ? " or a digit should" : " should"));
        at[std::size_t(m)] = pos++;
    }
    const std::size_t digits = std::size_t(x.memberDigits);
    std::vector<int> listedIn(meterOf.size());
    for (int m = 1; m <= meters; ++m) {
        std::size_t from = at[std::size_t(m)] + 1, length = at[std::size_t(m) + 1] - from;
        std::string meter = "meter " + std::to_string(m);
        long count = long(x.meters[std::size_t(m)].ghazalCount);
        if (length % digits != 0)
            fault(kMeterFile, 1, "the list of " + meter + " has " + std::to_string(length) +
                                     " digits, not a multiple of " + std::to_string(digits));
        if (long(length / digits) != count)
            fault(kMeterFile, 1, "the list of " + meter + " has " + std::to_string(length / digits) +
                                     " ghazals, ghazalCount is " + std::to_string(count));
        for (std::size_t e = from; e < at[std::size_t(m) + 1]; e += digits) {
            long g = fieldValue(record.substr(e, digits));
            std::string entry = "the list of " + meter + " names ghazal " + std::to_string(g);
            if (g < 1 || g > x.ghazalCount()) fault(kMeterFile, 1, entry + ", not a ghazal");
            if (listedIn[std::size_t(g)])
                fault(kMeterFile, 1, entry + ", listed already under meter " +
                                         std::to_string(listedIn[std::size_t(g)]));
            if (meterOf[std::size_t(g)] != m)
                fault(kMeterFile, 1, entry + ", whose meterNo is " + std::to_string(meterOf[std::size_t(g)]));
            listedIn[std::size_t(g)] = m;
        }
    }
}

}  // namespace

void checkDescribedImages(const Description& x, const DataImages& d) {
    checkMeters(x, d, checkIndex(x, d));
    const std::size_t needed = std::size_t(x.tableRecordCount());
    if (d.tables.size() < needed * kTableRecordLength)
        fault(kTableFile, 0,
              std::to_string(d.tables.size() / kTableRecordLength) + " whole records, " +
                  std::to_string(needed) + " needed");
}

Description checkCollection(const std::filesystem::path& directory, const Tables& tables) {
    if (!hasDescription(directory)) {
        checkDataFiles(directory);
        return builtInDescription(tables);
    }
    Description x = readDescription(directory, tables);
    checkDescribedImages(x, readDataImages(directory));
    return x;
}

}  // namespace divan
