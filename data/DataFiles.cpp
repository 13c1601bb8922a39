// Record readers of the four data files and the data directory.
#include "data/DataFiles.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "console/Rounding.h"

namespace divan {
namespace {

// Record n (1-based) of `length` bytes cut from `image`; whatever lies
// outside it stays blank.
void recordOf(std::string_view image, int n, int length, Text& buffer) {
    const std::size_t offset = n < 1 ? image.size() : std::size_t(n - 1) * std::size_t(length);
    if (offset + std::size_t(length) <= image.size()) {
        buffer.assign(image.data() + offset, std::size_t(length));
        return;
    }
    buffer.assign(std::size_t(length), ' ');
    if (offset < image.size()) image.copy(buffer.data(), image.size() - offset, offset);
}

}  // namespace

RecordFile::RecordFile(CollectionFile file, int recordLength)
    : file_(std::move(file)), length_(recordLength) {}

std::string_view RecordFile::fetch(int n) {
    const std::size_t length = std::size_t(length_);
    if (!file_.isOpen() || n < 1) {
        partial_.assign(length, ' ');
        return partial_;
    }
    const std::size_t offset = std::size_t(n - 1) * length;
    block_.resize(std::max(kBlockBytes, length));
    blockStart_ = offset;
    ++fileReads_;
    try {
        blockBytes_ = file_.readAt(offset, block_.data(), block_.size());
    } catch (const DataError&) {
        blockBytes_ = 0;  // a record read never fails: it stays blank
    }
    if (blockBytes_ >= length) return {block_.data(), length};
    recordOf(std::string_view(block_.data(), blockBytes_), 1, length_, partial_);
    return partial_;
}

void RecordFile::close() {
    file_.close();
    dropBlock();
    block_ = {};
}

namespace {

double fieldNumber(std::string_view field) {
    // As if the blanks were taken out first: a sign, digits, a point, digits.
    std::size_t i = 0;
    auto next = [&]() -> char {
        while (i < field.size() && field[i] == ' ') ++i;
        return i < field.size() ? field[i] : '\0';
    };
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    double sign = 1;
    if (char c = next(); c == '+' || c == '-') sign = c == '-' ? -1 : 1, ++i;
    // The first 15 digits in a whole number, which holds them exactly as the
    // double would; any more in the double.
    long long whole = 0;
    int digits = 0;
    char c = next();
    for (; digits < 15 && digit(c); ++digits, ++i, c = next()) whole = whole * 10 + (c - '0');
    double value = double(whole);
    for (; digit(c); ++i, c = next()) value = value * 10 + (c - '0');
    if (next() == '.') {
        ++i;
        double scale = 0.1;
        for (char c; digit(c = next()); ++i, scale /= 10) value += (c - '0') * scale;
    }
    return sign * value;
}

}  // namespace

int readIndexField(std::string_view field) {
    // The usual field, blanks and at most nine digits, as a whole number
    // (what the general reading gives it, without the doubles).
    if (field.size() <= 9) {
        int value = 0;
        bool plain = true;
        for (char c : field) {
            if (c >= '0' && c <= '9')
                value = value * 10 + (c - '0');
            else if (c != ' ')
                plain = false;
        }
        if (plain) return value;
    }
    constexpr int most = std::numeric_limits<int>::max();
    const double value = fieldNumber(field);
    if (value >= most) return most;
    if (value <= -most) return -most;
    return nearest(value);
}

PoemIndexRecord parsePoemIndex(std::string_view record) { return parsePoemIndex(record, {}); }

PoemIndexRecord parsePoemIndex(std::string_view record, const IndexLayout& x) {
    auto field = [&](int offset, int width) {
        return std::size_t(offset) < record.size()
                   ? record.substr(std::size_t(offset), std::size_t(width))
                   : std::string_view{};
    };
    return {readIndexField(field(0, x.first)), readIndexField(field(x.first, x.lines)),
            readIndexField(field(x.first + x.lines, x.width)),
            readIndexField(field(x.first + x.lines + x.width, x.meter))};
}

namespace {

// The most bytes a described collection's files may hold.
DataLimits describedLimits(const Description& x) {
    DataLimits limits;
    limits.verse =
        std::size_t(kDescribedRecords + kDescribedPoemLines) * std::size_t(x.verseRecord);
    limits.index = std::size_t(x.poemTotal) * std::size_t(x.index.length());
    limits.meters = std::size_t(x.meterCount() + 1) +
                    std::size_t(x.ghazalCount()) * std::size_t(x.memberDigits);
    limits.tables = std::size_t(x.tableRecordCount()) * kTableRecordLength;
    return limits;
}

// The end of a described VERSE.DAT: the last record its index names. At
// most `most`; `most` too when the index names none (its checks say why).
std::size_t verseEnd(const Description& x, std::string_view index, std::size_t most) {
    const std::size_t length = std::size_t(x.index.length());
    long long last = 0;
    const std::size_t first = std::size_t(x.index.first), lines = std::size_t(x.index.lines);
    for (std::size_t at = 0; at + length <= index.size(); at += length) {
        // Only the two fields it needs, read as parsePoemIndex reads them.
        const std::string_view r = index.substr(at, length);
        const long long from = readIndexField(r.substr(0, first));
        const long long count = first < r.size() ? readIndexField(r.substr(first, lines)) : 0;
        last = std::max(last, from + count - 1);
    }
    // At most twice the largest int records of at most 76 bytes: no overflow.
    const long long bytes = last * x.verseRecord;
    return bytes >= 1 && static_cast<unsigned long long>(bytes) <= most ? std::size_t(bytes) : most;
}

}  // namespace

DataFiles::DataFiles(const std::filesystem::path& directory, MappedImages* images,
                     const DataLimits& classicLimits)
    : directory_(directory), description_(readDescription(directory, builtInTables())) {
    const Description& x = description_;
    const DataLimits limits = x.described ? describedLimits(x) : classicLimits;
    // A described collection's meter lists are one record, the whole file.
    const int meterRecord = x.meterRecord ? x.meterRecord : int(limits.meters);
    verse_ = RecordFile(CollectionFile(directory, kVerseFile), x.verseRecord);
    index_ = RecordFile(CollectionFile(directory, kIndexFile), x.index.length());
    meters_ = RecordFile(CollectionFile(directory, kMeterFile), meterRecord);
    tables_ = RecordFile(CollectionFile(directory, kTableFile), kTableRecordLength);
    if (images) {
        // The index first: it tells where a described VERSE.DAT ends.
        images->index = index_.mapWhole(limits.index);
        images->verse = verse_.mapWhole(
            x.described ? verseEnd(x, images->index.view(), limits.verse) : limits.verse);
        images->meters = meters_.mapWhole(limits.meters);
        images->tables = tables_.mapWhole(limits.tables);
        recordOf(images->meters.view(), 1, meterRecord, meterMembers_);
    } else {
        meters_.read(1, meterMembers_);
    }
    if (x.described) {  // no padding: the list ends with the file
        std::size_t end = meterMembers_.find_last_not_of(' ');
        meterMembers_.resize(end == Text::npos ? 0 : end + 1);
    }
    meters_.dropBlock();
    lineBuffer_.assign(std::size_t(x.verseRecord), ' ');
    indexBuffer_.assign(std::size_t(x.index.length()), ' ');
    tableBuffer_.assign(kTableRecordLength, ' ');
}

DataFiles::~DataFiles() { close(); }

void DataFiles::close() {
    for (RecordFile* file : {&verse_, &index_, &meters_, &tables_}) file->close();
}

void DataFiles::dropBlocks() {
    for (RecordFile* file : {&verse_, &index_, &meters_, &tables_}) file->dropBlock();
}

PoemIndexRecord DataFiles::readPoemIndex(int poemNo) {
    return parsePoemIndex(index_.view(poemNo), description_.index);
}

const Text& DataFiles::readLineRecord(int n) {
    verse_.read(n, lineBuffer_);
    return lineBuffer_;
}

const Text& DataFiles::readTableLine(int n) {
    tables_.read(n, tableBuffer_);
    return tableBuffer_;
}

namespace {

// A firstRecord held at the largest int is beyond the file as well.
int firstRecordOf(const PoemIndexRecord& r) {
    return r.firstRecord >= 1 && r.firstRecord < std::numeric_limits<int>::max() ? r.firstRecord
                                                                                 : 0;
}

}  // namespace

void DataFiles::loadFirstLines() { loadFirstLines(nullptr); }

void DataFiles::loadFirstLines(const DataViews& images) { loadFirstLines(&images); }

void DataFiles::loadFirstLines(const DataViews* images) {
    const Description& x = description_;
    const std::size_t poems = std::size_t(std::max(x.poemTotal, 0));
    const std::size_t record = std::size_t(x.verseRecord);
    // Every first line is one whole record: all of them in one block, laid
    // out by poem number.
    firstLineBytes_ = PageBlock(poems * record);
    firstLines_.clear();
    firstLines_.reserve(poems + 1);
    firstLines_.emplace_back();
    char* to = firstLineBytes_.data();
    for (std::size_t n = 1; n <= poems; ++n, to += record) {
        std::string_view line;
        if (!images) {
            line = readLineRecord(firstRecordOf(readPoemIndex(int(n))));
        } else {
            // Straight from the image where the record is whole; the record
            // buffers end holding the last records read, as record by
            // record reading leaves them.
            recordOf(images->index, int(n), x.index.length(), indexBuffer_);
            const std::string_view field =
                std::string_view(indexBuffer_).substr(0, std::size_t(x.index.first));
            const int first = firstRecordOf(PoemIndexRecord{readIndexField(field)});
            const std::size_t at = std::size_t(first - 1) * record;
            if (first >= 1 && at + record <= images->verse.size()) {
                line = images->verse.substr(at, record);
            } else {
                recordOf(images->verse, first, x.verseRecord, lineBuffer_);
                line = lineBuffer_;
            }
        }
        line.copy(to, record);
        firstLines_.emplace_back(to, record);
    }
    if (images && poems >= 1) lineBuffer_ = firstLines_[poems];
}

Text meterList(const Text& meterMembers, int m) {
    if (m < 1 || m > kDescribedMeters) return {};
    std::size_t from = meterMembers.find(char(64 + m));
    if (from == Text::npos) return {};
    std::size_t to = meterMembers.find(char(65 + m));
    if (to == Text::npos || to <= from) return {};
    return meterMembers.substr(from + 1, to - from - 1);
}

}  // namespace divan
