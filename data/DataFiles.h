// The four data files, read by record number with one record buffer each.
#pragma once

#include <array>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "console/Text.h"

namespace divan {

inline constexpr int kPoemCount = 578;
inline constexpr int kLineRecordLength = 37;
inline constexpr int kIndexRecordLength = 13;
inline constexpr int kMeterRecordLength = 1535;
inline constexpr int kTableRecordLength = 76;
inline constexpr int kTableRecordCount = 139;

// A missing or damaged data or font file: the message names the file, the
// record and the fault.
struct DataError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct PoemIndexRecord {
    double firstRecord = 0;
    double lineCount = 0;
    double lineWidth = 0;
    double meterNo = 0;
};

// A decimal field: blanks ignored, no digit reads as 0.
double readIndexField(std::string_view field);
PoemIndexRecord parsePoemIndex(std::string_view record13);

class DataFiles {
public:
    // Opens VERSE.DAT, GHCODE.DAT, AROOZ.DAT (record 1 read at once) and
    // MTD.DAT in `directory`. Throws DataError when one is missing.
    explicit DataFiles(const std::filesystem::path& directory);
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
    const Text& lineBuffer() const { return lineBuffer_; }
    // Reads MTD.DAT record n into its buffer; returns the buffer.
    const Text& readTableLine(int n);
    // AROOZ.DAT record 1.
    const Text& meterMembers() const { return meterMembers_; }
    // firstLines[poemNo], 1..578 (entry 0 unused).
    const std::vector<Text>& firstLines() const { return firstLines_; }
    void loadFirstLines();
    void close();
    const std::filesystem::path& directory() const { return directory_; }

private:
    std::filesystem::path directory_;
    std::FILE* verse_ = nullptr;
    std::FILE* index_ = nullptr;
    std::FILE* meters_ = nullptr;
    std::FILE* tables_ = nullptr;
    Text lineBuffer_;
    Text indexBuffer_;
    Text tableBuffer_;
    Text meterMembers_;
    std::vector<Text> firstLines_;
};

// The list of meter m (1..37) cut from the AROOZ.DAT record: the text between
// the markers 64 + m and 65 + m, 3-digit ghazal numbers.
Text meterList(const Text& meterMembers, int m);

// Checks everything the reader will read and throws DataError on the first
// fault (see the README for the list of checks).
void checkDataFiles(const std::filesystem::path& directory);

// The four files' bytes, as checkDataFiles reads them.
struct DataImages {
    std::string verse;
    std::string index;
    std::string meters;
    std::string tables;
};

// The checks of checkDataFiles on file contents held in memory.
void checkDataImages(const DataImages& images);

// Reads the four files of `directory` whole. Throws DataError when one is
// missing or cannot be read.
DataImages readDataImages(const std::filesystem::path& directory);

inline constexpr const char* kVerseFile = "VERSE.DAT";
inline constexpr const char* kIndexFile = "GHCODE.DAT";
inline constexpr const char* kMeterFile = "AROOZ.DAT";
inline constexpr const char* kTableFile = "MTD.DAT";

// --data DIR, else the current directory when it holds VERSE.DAT, else the
// collection the build made.
std::filesystem::path dataDirectory(const std::string& option);

}  // namespace divan
