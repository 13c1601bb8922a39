// What a collection is: its forms, meters, titles, record layouts and texts.
// A described collection brings them in its description file; one without
// that file is described by the built-in tables.
#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "console/Text.h"
#include "data/Format.h"
#include "data/Tables.h"

namespace divan {

inline constexpr const char* kDescriptionFile = "DIVAN.DAT";
// A described collection's lines as the source wrote them, UTF-8, one a line
// in VERSE.DAT's order: what copying gives where a line encodes to its record.
inline constexpr const char* kVerseTextFile = "VERSE.TXT";

// The field widths of a GHCODE.DAT record.
struct IndexLayout {
    int first = 5, lines = 3, width = 3, meter = 2;
    int length() const { return first + lines + width + meter; }
};
inline constexpr IndexLayout kDescribedIndex{7, 3, 3, 2};

struct FormInfo {
    Text name;          // the form's name (typeName)
    int firstPoem = 0;  // its first GHCODE.DAT record
    int poemCount = 0;
    bool paged = false;   // drawn by pages (else on one page while it fits)
    bool titled = false;  // the poem page shows its poems' titles
};

struct MeterInfo {
    int ghazalCount = 0;
    Text meterName;
    Text meterFeet;
};

struct Description {
    bool described = false;  // read from a description file
    Text title, poet;
    bool sample = true;
    int verseRecord = kLineRecordLength;   // VERSE.DAT record length
    IndexLayout index;                     // GHCODE.DAT
    int poemTotal = kPoemCount;            // GHCODE.DAT records
    std::array<FormInfo, 6> forms;         // 1..5
    std::vector<MeterInfo> meters;         // 1..K, entry 0 unused
    std::vector<int> meterOrder;           // 1..K, entry 0 unused: the browser's second order
    int memberDigits = 3;                  // AROOZ.DAT entry width
    int meterRecord = kMeterRecordLength;  // AROOZ.DAT record length (0: the whole file)
    std::array<int, 4> tableRecords{19, 19, 48, 52};  // MTD.DAT: tables 1-3, text lines
    std::array<Text, 3> screen;                       // the title screen: title, subtitle, credit
    Text phrase;                     // "in this collection", the meter list sentence's end
    std::vector<Text> about;         // prepared lines of the page about the collection
    std::map<int, Text> poemTitles;  // by poemNo: only the poems that have a title
    // By poemNo, the couplets (from 1, ascending) whose lines stand centred;
    // only poems that have any. A centred couplet with an empty second line
    // is one centred line.
    std::map<int, std::vector<int>> centred;

    int meterCount() const { return int(meters.size()) - 1; }
    int ghazalCount() const { return forms[1].poemCount; }
    int tableRecordCount() const {
        return tableRecords[0] + tableRecords[1] + tableRecords[2] + 1 + tableRecords[3];
    }
    // The first record of the table-file text.
    int tableTextFirst() const { return tableRecords[0] + tableRecords[1] + tableRecords[2] + 2; }
    // The form of GHCODE.DAT record `poemNo` (0 outside every form).
    int formOf(int poemNo) const;
    const Text& titleOf(int poemNo) const;
    const std::vector<int>& centredOf(int poemNo) const;
};

// The sample collection as the built-in tables give it.
Description builtInDescription(const Tables& tables);

// The description file's contents, checked; throws DataError naming the
// file, the line and the fault.
Description parseDescription(std::string_view bytes);

// The description of the collection in `directory`: its description file
// when it has one, else the built-in tables.
Description readDescription(const std::filesystem::path& directory, const Tables& tables);

bool hasDescription(const std::filesystem::path& directory);

// `base` with the forms, meters and meter order of `description`: the
// tables the screens read for a described collection.
Tables describedTables(Tables base, const Description& description);

}  // namespace divan
