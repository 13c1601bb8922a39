// The start-up checks: everything the screens read from the four files is
// checked once, so that no screen reads outside a file or a table.
#include <algorithm>
#include <array>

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

std::string bytes(std::size_t n) { return std::to_string(n) + (n == 1 ? " byte" : " bytes"); }

// "NAME: cut short: SIZE bytes, WHAT need NEEDED (N bytes missing)".
[[noreturn]] void cutShort(const char* file, std::size_t size, const std::string& what,
                           std::size_t needed) {
    fault(file, 0, "cut short: " + bytes(size) + ", " + what + " " + bytes(needed) + " (" +
                       bytes(needed - size) + " missing)");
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
            fault(kIndexFile, n, "firstRecord " + std::to_string(first) + " lies outside 1 to " +
                                     std::to_string(kMaxFirstRecord));
        if (lines < 1) fault(kIndexFile, n, "the poem has no lines");
        const long last = first + lines - 1;
        if (last > verseRecords && first == lastStart &&
            std::size_t(first - 1) * kLineRecordLength < d.verse.size())
            cutShort(kVerseFile, d.verse.size(),
                     "the lines of poem " + std::to_string(n) + " (" + kIndexFile + ", record " +
                         std::to_string(n) + ") end at record " + std::to_string(last) + " and need",
                     std::size_t(last) * kLineRecordLength);
        if (last > verseRecords)
            fault(kIndexFile, n,
                  "the poem's lines " + std::to_string(first) + " to " + std::to_string(last) +
                      " run past the end of " + kVerseFile + " (" + std::to_string(verseRecords) +
                      " records)");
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
        cutShort(kMeterFile, s.size(), "its record needs", kMeterRecordLength);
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
    DataFiles files(directory, &images);
    return images;
}

void checkDataImages(const DataImages& d) {
    std::array<int, kPoemCount + 1> meterOf{};
    checkIndex(d, meterOf);
    checkMeters(d, meterOf);
    const std::size_t tableBytes = std::size_t(kUsedTableRecords) * kTableRecordLength;
    if (d.tables.size() < tableBytes)
        cutShort(kTableFile, d.tables.size(), std::to_string(kUsedTableRecords) + " records need",
                 tableBytes);
}

void checkDataFiles(const std::filesystem::path& directory) {
    checkDataImages(readDataImages(directory));
}

}  // namespace divan
