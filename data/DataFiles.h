// The four data files, read by record number with one record buffer each.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "console/Text.h"
#include "data/Description.h"
#include "data/FileRead.h"
#include "data/Format.h"

namespace divan {

// A missing or damaged data or font file: the message names the file, the
// record and the fault.
struct DataError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct PoemIndexRecord {
    int firstRecord = 0;
    int lineCount = 0;
    int lineWidth = 0;
    int meterNo = 0;
};

// A decimal field: blanks ignored, no digit reads as 0. A fraction is
// rounded to the nearest whole number (a half to the even one); a number
// beyond an int is held at the largest int of its sign.
int readIndexField(std::string_view field);
PoemIndexRecord parsePoemIndex(std::string_view record13);
// A record of the given field widths.
PoemIndexRecord parsePoemIndex(std::string_view record, const IndexLayout& layout);

// The most bytes each file may hold: what the readers can ever reach.
// VERSE.DAT: a poem starts at record kMaxFirstRecord at the latest and has at
// most kSampleMostLines lines.
struct DataLimits {
    std::size_t verse = std::size_t(kMaxFirstRecord + kSampleMostLines - 1) * kLineRecordLength;
    std::size_t index = std::size_t(kPoemCount) * kIndexRecordLength;
    std::size_t meters = kMeterRecordLength;
    std::size_t tables = std::size_t(kTableRecordCount) * kTableRecordLength;
};

// The four files' bytes as the checks and loadFirstLines read them.
struct DataViews {
    std::string_view verse;
    std::string_view index;
    std::string_view meters;
    std::string_view tables;
};

// The four files' bytes in strings of their own (the tests build and damage
// them).
struct DataImages {
    std::string verse;
    std::string index;
    std::string meters;
    std::string tables;
    operator DataViews() const { return {verse, index, meters, tables}; }
};

// The four files as the start-up reads them, each once: mapped.
struct MappedImages {
    FileBytes verse;
    FileBytes index;
    FileBytes meters;
    FileBytes tables;
    operator DataViews() const {
        return {verse.view(), index.view(), meters.view(), tables.view()};
    }
};

// One data file read by record number through a block buffer: a read that
// falls inside the block is served from memory, any other reads the block
// of kBlockBytes that starts at its record (one pread).
class RecordFile {
public:
    static constexpr std::size_t kBlockBytes = 64 * 1024;

    RecordFile() = default;
    RecordFile(CollectionFile file, int recordLength);
    // Record n (1-based) into `buffer`, `recordLength` bytes; whatever lies
    // outside the file stays blank.
    void read(int n, Text& buffer) { buffer.assign(view(n)); }
    // Record n as `read` gives it, without a copy: valid until the next read
    // or view of this file.
    std::string_view view(int n) {
        const std::size_t length = std::size_t(length_);
        const std::size_t offset = std::size_t(n - 1) * length;
        if (n >= 1 && blockBytes_ > 0 && offset >= blockStart_ &&
            offset + length <= blockStart_ + blockBytes_)
            return {block_.data() + (offset - blockStart_), length};  // the common case
        return fetch(n);
    }
    void dropBlock() { blockBytes_ = 0; }
    FileBytes mapWhole(std::size_t limit) const { return file_.mapWhole(limit); }
    void close();
    // pread calls made, for benchmarks and tests.
    std::uint64_t fileReads() const { return fileReads_; }

private:
    // view's other cases: no file, a record number below 1, a record outside
    // the block.
    std::string_view fetch(int n);

    CollectionFile file_;
    int length_ = 0;
    std::vector<char> block_;
    std::size_t blockStart_ = 0;
    std::size_t blockBytes_ = 0;  // 0: no block held
    Text partial_;                // a record not wholly inside the file
    std::uint64_t fileReads_ = 0;
};

class DataFiles {
public:
    // Opens VERSE.DAT, GHCODE.DAT, AROOZ.DAT and MTD.DAT in `directory` and
    // reads record 1 of AROOZ.DAT. With `images`, reads each file whole once
    // into it instead (at most `limits` bytes each), for the checks and
    // loadFirstLines. Throws DataError naming the file when one is missing,
    // is no regular file, cannot be read or is longer than its limit.
    explicit DataFiles(const std::filesystem::path& directory, MappedImages* images = nullptr,
                       const DataLimits& limits = {});
    ~DataFiles();
    DataFiles(const DataFiles&) = delete;
    DataFiles& operator=(const DataFiles&) = delete;

    // Record reads never fail: a record number below 1 or a record beyond
    // the end of its file leaves the buffer blank where no byte was read.
    // checkDataFiles keeps the readers within the files.

    // Reads GHCODE.DAT record `poemNo` into its buffer and parses it.
    PoemIndexRecord readPoemIndex(int poemNo);
    // Reads VERSE.DAT record n into its buffer; returns the buffer.
    const Text& readLineRecord(int n);
    // VERSE.DAT record n as readLineRecord gives it, read the same way but
    // not copied into the buffer: valid until the next read of VERSE.DAT.
    std::string_view lineRecord(int n) { return verse_.view(n); }
    const Text& lineBuffer() const { return lineBuffer_; }
    // Reads MTD.DAT record n into its buffer; returns the buffer.
    const Text& readTableLine(int n);
    // AROOZ.DAT record 1.
    const Text& meterMembers() const { return meterMembers_; }
    // The collection's description, read from its description file (the
    // built-in one when the directory has none). The readers use its
    // record lengths; a described collection's limits follow from it.
    const Description& description() const { return description_; }
    // firstLines[poemNo], 1..578 (1..poemTotal described; entry 0 unused,
    // empty): views into one block of the lines' bytes that the files hold
    // until the next load.
    const std::vector<std::string_view>& firstLines() const { return firstLines_; }
    // From the files, or from the images the constructor read.
    void loadFirstLines();
    void loadFirstLines(const DataViews& images);
    // Drops the block buffers: the next read of each file goes to the file.
    // A scan calls it first, so that every search reads every record it
    // needs from the file and nothing is kept from one search to the next.
    void dropBlocks();
    void close();
    const std::filesystem::path& directory() const { return directory_; }
    // pread calls made on VERSE.DAT and GHCODE.DAT so far.
    std::uint64_t fileReads() const { return verse_.fileReads() + index_.fileReads(); }

private:
    // From the images, or from the files when there are none.
    void loadFirstLines(const DataViews* images);

    std::filesystem::path directory_;
    Description description_;
    RecordFile verse_;
    RecordFile index_;
    RecordFile meters_;
    RecordFile tables_;
    Text lineBuffer_;
    Text indexBuffer_;
    Text tableBuffer_;
    Text meterMembers_;
    PageBlock firstLineBytes_;
    std::vector<std::string_view> firstLines_;
};

// The list of meter m (1..37, 1..62 described) cut from the AROOZ.DAT record: the text between
// the markers 64 + m and 65 + m, 3-digit ghazal numbers.
Text meterList(const Text& meterMembers, int m);

// Checks everything the reader will read and throws DataError on the first
// fault (see the README for the list of checks).
void checkDataFiles(const std::filesystem::path& directory);

// The checks of checkDataFiles on file contents held in memory.
void checkDataImages(const DataViews& images);

// Reads the four files of `directory` whole, as the start-up does. Throws
// DataError as DataFiles does.
DataImages readDataImages(const std::filesystem::path& directory);

inline constexpr const char* kVerseFile = "VERSE.DAT";
inline constexpr const char* kIndexFile = "GHCODE.DAT";
inline constexpr const char* kMeterFile = "AROOZ.DAT";
inline constexpr const char* kTableFile = "MTD.DAT";

}  // namespace divan
