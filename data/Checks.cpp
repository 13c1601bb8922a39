// The start-up checks: everything the screens read from the four files is
// checked once, so that no screen reads outside a file or a table.
#include <array>
#include <fstream>
#include <iterator>
#include <sstream>

#include "data/DataFiles.h"
#include "data/Tables.h"

namespace divan {
namespace {

constexpr int kSinglePageLines = 39;
constexpr int kMaxLineWidth = 36;
constexpr int kMaxFirstRecord = 32767;
constexpr int kUsedTableRecords = 139;

[[noreturn]] void fault(const char* file, int record, const std::string& what) {
    std::string message = file;
    if (record > 0) message += ", record " + std::to_string(record);
    throw DataError(message + ": " + what);
}

struct Field {
    const char* name;
    std::size_t offset;
    std::size_t width;
};
constexpr std::array<Field, 4> kFields{{{"firstRecord", 0, 5},
                                        {"lineCount", 5, 3},
                                        {"lineWidth", 8, 3},
                                        {"meterNo", 11, 2}}};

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

int formOf(int poemNo) {
    int form = 1;
    while (form < 5 && poemNo >= kFormFirstPoem[form + 1]) ++form;
    return form;
}

std::string quoted(char c) {
    return (c >= 32 && c < 127) ? std::string("\"") + c + "\"" : "code " + std::to_string((unsigned char)c);
}

// Leading blanks do not count towards a line's width.
int textWidth(std::string_view line) {
    std::size_t start = line.find_first_not_of(' ');
    return start == std::string_view::npos ? 0 : int(line.size() - start);
}

void checkIndex(const DataImages& d, std::array<int, kPoemCount + 1>& meterOf) {
    if (d.index.size() < std::size_t(kPoemCount) * kIndexRecordLength)
        fault(kIndexFile, 0,
              std::to_string(d.index.size() / kIndexRecordLength) + " whole records, " +
                  std::to_string(kPoemCount) + " needed");
    const long verseRecords = long(d.verse.size() / kLineRecordLength);
    for (int n = 1; n <= kPoemCount; ++n) {
        std::string_view record(d.index.data() + std::size_t(n - 1) * kIndexRecordLength,
                                kIndexRecordLength);
        int form = formOf(n);
        for (const Field& f : kFields) {
            if (f.offset == 11 && form != 1) continue;  // meterNo: ghazals only
            if (!holdsNumber(record.substr(f.offset, f.width)))
                fault(kIndexFile, n, std::string("the field ") + f.name + " holds no number");
        }
        PoemIndexRecord r = parsePoemIndex(record);
        long first = long(r.firstRecord), lines = long(r.lineCount), width = long(r.lineWidth);
        if (first < 1 || first > kMaxFirstRecord)
            fault(kIndexFile, n, "firstRecord " + std::to_string(first) + " lies outside 1 to " +
                                     std::to_string(kMaxFirstRecord));
        if (lines < 1) fault(kIndexFile, n, "the poem has no lines");
        if (first + lines - 1 > verseRecords)
            fault(kIndexFile, n,
                  "the poem's lines " + std::to_string(first) + " to " +
                      std::to_string(first + lines - 1) + " run past the end of " + kVerseFile +
                      " (" + std::to_string(verseRecords) + " records)");
        if (width > kMaxLineWidth)
            fault(kIndexFile, n, "lineWidth " + std::to_string(width) + " is above " +
                                     std::to_string(kMaxLineWidth));
        if ((form == 1 || form == 4 || form == 5) && lines > kSinglePageLines)
            fault(kIndexFile, n, "a poem of form " + std::to_string(form) + " has " +
                                     std::to_string(lines) + " lines, more than " +
                                     std::to_string(kSinglePageLines));
        for (long i = 0; i < lines; ++i) {
            long line = first + i;
            std::string_view text(d.verse.data() + std::size_t(line - 1) * kLineRecordLength,
                                  kLineRecordLength);
            if (textWidth(text) > width + 1)
                fault(kVerseFile, int(line),
                      "line " + std::to_string(i + 1) + " of poem " + std::to_string(n) +
                          " is " + std::to_string(textWidth(text)) +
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

void checkMeters(const DataImages& d, const std::array<int, kPoemCount + 1>& meterOf) {
    const std::string& s = d.meters;
    if (s.size() < std::size_t(kMeterRecordLength))
        fault(kMeterFile, 0, std::to_string(s.size()) + " bytes, " +
                                 std::to_string(kMeterRecordLength) + " needed");
    std::string_view record(s.data(), kMeterRecordLength);
    for (int m = 1; m <= kMeterCount + 1; ++m)
        if (record.find(char(64 + m)) == std::string_view::npos)
            fault(kMeterFile, 1, "the marker " + quoted(char(64 + m)) + " is missing");
    // The markers in order with only digits between them.
    std::array<std::size_t, kMeterCount + 2> at{};
    std::size_t pos = 0;
    for (int m = 1; m <= kMeterCount + 1; ++m) {
        while (m > 1 && pos < record.size() && record[pos] >= '0' && record[pos] <= '9') ++pos;
        char marker = char(64 + m);
        if (pos >= record.size() || record[pos] != marker)
            fault(kMeterFile, 1,
                  "byte " + std::to_string(pos + 1) + ": " +
                      (pos < record.size() ? quoted(record[pos]) : std::string("the end")) +
                      " stands where the marker " + quoted(marker) +
                      (m > 1 ? " or a digit should" : " should"));
        at[m] = pos++;
    }
    std::array<int, kGhazalTotal + 1> listedIn{};
    for (int m = 1; m <= kMeterCount; ++m) {
        std::size_t from = at[m] + 1, digits = at[m + 1] - from;
        std::string meter = "meter " + std::to_string(m);
        if (digits % 3 != 0)
            fault(kMeterFile, 1, "the list of " + meter + " has " + std::to_string(digits) +
                                     " digits, not a multiple of 3");
        if (int(digits / 3) != kGhazalCount[m])
            fault(kMeterFile, 1, "the list of " + meter + " has " + std::to_string(digits / 3) +
                                     " ghazals, ghazalCount is " +
                                     std::to_string(kGhazalCount[m]));
        for (std::size_t e = from; e < at[m + 1]; e += 3) {
            int g = (record[e] - '0') * 100 + (record[e + 1] - '0') * 10 + (record[e + 2] - '0');
            std::string entry = "the list of " + meter + " names ghazal " + std::to_string(g);
            if (g < 1 || g > kGhazalTotal) fault(kMeterFile, 1, entry + ", not a ghazal");
            if (listedIn[g])
                fault(kMeterFile, 1, entry + ", listed already under meter " +
                                         std::to_string(listedIn[g]));
            if (meterOf[g] != m)
                fault(kMeterFile, 1, entry + ", whose meterNo is " + std::to_string(meterOf[g]));
            listedIn[g] = m;
        }
    }
    // Lists of the right lengths over distinct ghazals of their meter, 495
    // in all: every ghazal is in the list of its meter.
}

}  // namespace

DataImages readDataImages(const std::filesystem::path& directory) {
    DataImages images;
    for (auto [name, bytes] : {std::pair{kVerseFile, &images.verse},
                               std::pair{kIndexFile, &images.index},
                               std::pair{kMeterFile, &images.meters},
                               std::pair{kTableFile, &images.tables}}) {
        std::ifstream in(directory / name, std::ios::binary);
        if (!in) fault(name, 0, "missing in " + directory.string());
        std::ostringstream content;
        content << in.rdbuf();
        if (in.bad()) fault(name, 0, "cannot be read");
        *bytes = content.str();
    }
    return images;
}

void checkDataImages(const DataImages& d) {
    std::array<int, kPoemCount + 1> meterOf{};
    checkIndex(d, meterOf);
    checkMeters(d, meterOf);
    if (d.tables.size() < std::size_t(kUsedTableRecords) * kTableRecordLength)
        fault(kTableFile, 0,
              std::to_string(d.tables.size() / kTableRecordLength) + " whole records, " +
                  std::to_string(kUsedTableRecords) + " needed");
}

void checkDataFiles(const std::filesystem::path& directory) {
    checkDataImages(readDataImages(directory));
}

}  // namespace divan
