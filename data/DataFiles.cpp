// Record readers of the four data files and the data directory.
#include "data/DataFiles.h"

#include <cstdlib>

#include "console/Rounding.h"

namespace divan {
namespace {

std::FILE* openData(const std::filesystem::path& directory, const char* name) {
    std::FILE* file = std::fopen((directory / name).string().c_str(), "rb");
    if (!file) throw DataError(std::string(name) + ": missing in " + directory.string());
    return file;
}

// Reads record n (1-based) of `length` bytes into `buffer`; whatever lies
// outside the file stays blank.
void readRecord(std::FILE* file, int n, int length, Text& buffer) {
    buffer.assign(length, ' ');
    if (!file || n < 1) return;
    long offset = long(n - 1) * length;
    if (std::fseek(file, offset, SEEK_SET) != 0) return;
    std::size_t got = std::fread(buffer.data(), 1, buffer.size(), file);
    (void)got;
    std::clearerr(file);
}

}  // namespace

double readIndexField(std::string_view field) {
    std::string s;
    for (char c : field)
        if (c != ' ') s += c;
    std::size_t i = 0;
    double sign = 1;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) sign = s[i++] == '-' ? -1 : 1;
    double value = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) value = value * 10 + (s[i] - '0');
    if (i < s.size() && s[i] == '.') {
        double scale = 0.1;
        for (++i; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i, scale /= 10)
            value += (s[i] - '0') * scale;
    }
    return sign * value;
}

PoemIndexRecord parsePoemIndex(std::string_view record) {
    auto field = [&](std::size_t offset, std::size_t width) {
        return offset < record.size() ? record.substr(offset, width) : std::string_view{};
    };
    return {readIndexField(field(0, 5)), readIndexField(field(5, 3)), readIndexField(field(8, 3)),
            readIndexField(field(11, 2))};
}

DataFiles::DataFiles(const std::filesystem::path& directory) : directory_(directory) {
    try {
        verse_ = openData(directory, kVerseFile);
        index_ = openData(directory, kIndexFile);
        meters_ = openData(directory, kMeterFile);
        readRecord(meters_, 1, kMeterRecordLength, meterMembers_);
        tables_ = openData(directory, kTableFile);
    } catch (...) {
        close();
        throw;
    }
    lineBuffer_.assign(kLineRecordLength, ' ');
    indexBuffer_.assign(kIndexRecordLength, ' ');
    tableBuffer_.assign(kTableRecordLength, ' ');
}

DataFiles::~DataFiles() { close(); }

void DataFiles::close() {
    for (std::FILE** file : {&verse_, &index_, &meters_, &tables_}) {
        if (*file) std::fclose(*file);
        *file = nullptr;
    }
}

PoemIndexRecord DataFiles::readPoemIndex(int poemNo) {
    readRecord(index_, poemNo, kIndexRecordLength, indexBuffer_);
    return parsePoemIndex(indexBuffer_);
}

const Text& DataFiles::readLineRecord(int n) {
    readRecord(verse_, n, kLineRecordLength, lineBuffer_);
    return lineBuffer_;
}

const Text& DataFiles::readTableLine(int n) {
    readRecord(tables_, n, kTableRecordLength, tableBuffer_);
    return tableBuffer_;
}

void DataFiles::loadFirstLines() {
    firstLines_.assign(kPoemCount + 1, Text());
    for (int n = 1; n <= kPoemCount; ++n) {
        double first = readPoemIndex(n).firstRecord;
        // A firstRecord beyond any int is beyond the file as well.
        int record = first >= 1 && first < 2147483647.0 ? nearest(first) : 0;
        firstLines_[n] = readLineRecord(record);
    }
}

Text meterList(const Text& meterMembers, int m) {
    if (m < 1 || m > 37) return {};
    std::size_t from = meterMembers.find(char(64 + m));
    if (from == Text::npos) return {};
    std::size_t to = meterMembers.find(char(65 + m));
    if (to == Text::npos || to <= from) return {};
    return meterMembers.substr(from + 1, to - from - 1);
}

std::filesystem::path dataDirectory(const std::string& option) {
    if (!option.empty()) return option;
    std::error_code error;
    if (std::filesystem::is_regular_file(kVerseFile, error)) return std::filesystem::current_path();
    return DIVAN_BUILD_DATA_DIR;
}

}  // namespace divan
