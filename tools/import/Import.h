// One poet's folder of the export read into a divan: the five forms by their
// category paths, each poem's couplets ready for the encoder, the ghazals'
// meters, and everything the summary reports.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/Format.h"
#include "tools/import/Text.h"

namespace divan::import {

inline constexpr const char* kTitleCut = "...";  // ends a title cut to the poem page's row

// "ghazals", "qasidas", "masnavis", "qit'as", "ruba'is" for 1..5.
const char* formName(int form);

// What stops an import: the file, the field or place, and what was expected.
struct ImportError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Per form 1..5 the paths inside the poet's folder it is made of, in order: a
// category folder ("divan/ghazals"), "." for the poems of the root category,
// or one poem file ("masnavi.json").
using FormMap = std::array<std::vector<std::string>, kForms + 1>;

// The category paths the export uses for lyric poetry across its poets; a
// path that is not in a poet's folder is passed over.
FormMap defaultFormMap();

// Applies "N=PATH[,PATH]" (N = 1..5; an empty list leaves form N empty).
// Throws ImportError for a malformed option.
void applyFormOption(FormMap& map, std::array<bool, kForms + 1>& chosen, const std::string& option);

struct ImportOptions {
    std::filesystem::path poetDir;
    FormMap forms = defaultFormMap();
    std::array<bool, kForms + 1> chosen{};  // forms given by --form: a missing path stops
    bool dropUnknown = false;
    std::string title;                                  // replaces the collection's title
    std::function<void(int done, int total)> progress;  // after each poem read
    // Threads reading poems side by side (the divan is the same with any
    // number); 0: as the machine offers, up to 8, for a poet of 64 poems or
    // more.
    int threads = 0;
};

struct ImportedPoem {
    std::string file;   // as the messages name it
    std::string title;  // normalised UTF-8
    int meter = 0;      // ghazals: the meter row 1..; 0 elsewhere
    bool hasMetre = false;
    std::string rhythm;                // Metre.Rhythm, normalised
    std::vector<std::string> lines;    // normalised UTF-8, two per couplet
    std::vector<int> cells;            // each line's encoded width
    std::vector<std::string> encoded;  // each line in the display code page ("" when empty)
    std::vector<long long> verses;     // each line's VOrder
    // Per line: it stands centred (a pair of centred verses is a centred
    // couplet; a lone centred verse has an empty second line).
    std::vector<bool> centred;
    int centredCouplets = 0, loneCentred = 0;
    bool titleCut = false;
    std::vector<std::string> leftOut;  // "verse 7 (Paragraph)" and the like
    int widest() const;
};

struct Meter {
    std::string feet, name;  // normalised UTF-8; the unknown row has no feet
    bool unknown = false;
    int ghazals = 0;
};

struct Summary {
    std::array<int, kForms + 1> poems{}, couplets{}, withoutMetre{};
    std::array<std::vector<std::string>, kForms + 1> sources;  // the paths each form came from
    int wideLines = 0, widePoems = 0, widest = 0, longPoems = 0;
    int titlesCut = 0;  // titles wider than the poem page's title row
    long long centredCouplets = 0, loneCentred = 0;
    int centredPoems = 0;
    std::map<std::string, long long> leftOutVerses;  // by Position or why
    int leftOutPoems = 0;                            // poems imported with verses left out
    long long unpairedLines = 0, emptyCouplets = 0;
    std::vector<std::string> poemsLeftOut;       // "FILE: why"
    std::vector<std::string> categoriesLeftOut;  // "PATH (N poems)"
    std::vector<std::string> warnings;           // files outside the forms that could not be read
    TextCounts text;
    // Adds what `other` counts (the widest line: the wider of the two).
    void add(const Summary& other);
};

struct Divan {
    std::string title, poet;
    std::vector<std::string> about;  // paragraphs of the information page
    std::array<std::vector<ImportedPoem>, kForms + 1> forms;
    std::vector<Meter> meters;  // presentation order; ghazal meter k is meters[k - 1]
    Summary summary;
};

// Reads and checks the whole poet; throws ImportError naming file and field.
Divan readDivan(const ImportOptions& options);

// Where a line of the source text came from: a poem's verse, one of its
// directives, or a line of the collection's head.
struct SourcePlace {
    int form = 0, poem = 0;  // the poem, numbered within its form from 1; 0 for the head
    long long verse = 0;     // its VOrder; 0 for the poem's own directives
    const char* what = "";   // the head line or the directive
};

// The builder's source text of the divan. `places`, when given, receives for
// each source line (1-based, index 0 unused) the place it came from.
std::string sourceText(const Divan& divan, std::vector<SourcePlace>* places = nullptr);

// "FILE: poem 4 of form 1, verse 7" and the like.
std::string describePlace(const Divan& divan, const SourcePlace& place);

// The summary as it is printed after an import.
std::string summaryText(const Divan& divan);

// The file the import leaves in the collection's folder.
inline constexpr const char* kReportFile = "import-report.txt";

// What the summary counts, poem by poem: the poems with centred verses,
// the verses and poems left out, the titles cut, the categories not taken.
std::string reportText(const Divan& divan);

// Persian alphabetical order of two texts (letters by the alphabet, the rest
// after them by code point); the meters are presented in this order.
bool persianLess(const std::string& a, const std::string& b);

}  // namespace divan::import
