// What the data builder writes from a checked collection.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "Collection.h"

namespace divan::databuild {

// The 139 records of MTD.DAT: the body lines of the three tables (1-86), an
// unused record (87) and the table-file text (88-139) made from `about`:
// paragraphs of UTF-8 prose, where {name} stands for a figure of the data.
// Throws SourceError when a cell or the text does not fit.
Text buildTableFile(const Collection& c, const std::vector<std::string>& about);

// Body records of table 3: one row per meter and 11 more.
int meterTableRecords(const Collection& c);

// Paragraphs of UTF-8 prose (with {figures}) broken into right-aligned lines
// of `width` bytes; a paragraph "=..." is centred, an empty one a blank line.
std::vector<Text> wrapParagraphs(const Collection& c, const std::vector<std::string>& paragraphs,
                                 int width);

// A file that could not be written: "PATH: cannot be written (REASON)".
struct WriteError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Writes VERSE.DAT, GHCODE.DAT, AROOZ.DAT and MTD.DAT into `directory`, and
// for a described collection its description file. Throws WriteError.
void writeDataFiles(const Collection& c, const Text& tableFile,
                    const std::filesystem::path& directory);

// The description file of a described collection (see the README).
std::string describeCollection(const Collection& c);

// Lines of the table-file text in MTD.DAT.
inline constexpr int kTableTextLines = 52;
// VERSE.DAT's record length: 37, or the widest line of a described collection.
int recordLength(const Collection& c);
// The AROOZ.DAT record.
std::string meterMembersRecord(const Collection& c);

// The last letter of a line of Unicode text, folded to its base letter, as
// UTF-8 ("" when the line has none); the table of rhyme letters counts it.
std::string rhymeLetter(const std::string& utf8);
// The letter's place in the alphabet (Persian letters first, then ASCII).
int alphabetPlace(const std::string& letter);
// The 32 letters of the Persian alphabet in order, as UTF-8.
std::vector<std::string> alphabetLetters();

}  // namespace divan::databuild
