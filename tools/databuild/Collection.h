// A collection source: its header (title, poet, meters), the five forms,
// their poems and lines, as read from the UTF-8 source and encoded into the
// display code page.
#pragma once

#include <array>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/Console.h"

namespace divan::databuild {

// A source fault: "FILE:LINE: what (rule: name)".
struct SourceError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct SourceLine {
    int sourceLine = 0;
    std::string utf8;
    Text bytes;            // encoded, screen order
    bool centred = false;  // "@centred": stands centred on the page
};

struct SourcePoem {
    int sourceLine = 0;  // the "@poem" line
    int meter = 0;       // ghazals only
    bool hasTitle = false;
    std::string title;
    std::vector<SourceLine> lines;
    int width() const;  // W: the widest line minus one
    int couplets() const { return int(lines.size() / 2); }
    // The couplets (from 1) whose lines stand centred, ascending.
    std::vector<int> centredCouplets() const;
    // The line the poem's rhyme is read from: the second line of its first
    // couplet that has one (a lone centred line has none).
    const SourceLine& rhymeLine() const;
};

// A meter named in the source by "@metre K FEET | NAME".
struct SourceMeter {
    std::string feet;
    std::string name;
};

struct Collection {
    std::string sourceName;
    // A described collection (one with "@collection" or "@metre") has free
    // counts, meters of its own and a description file; a classic one
    // follows the built-in tables.
    bool described = false;
    std::string title;
    std::string poet;
    bool sample = false;
    std::vector<std::string> about;                // paragraphs of the information page
    std::vector<SourceMeter> metres;               // 1..K as [K - 1]; empty: the built-in 37
    std::array<std::vector<SourcePoem>, 6> forms;  // 1..5

    // The meters the ghazals are counted under: K, or 37 by default.
    int meterCount() const;
    int poemCount() const;
    int widestLine() const;  // in bytes, over every poem
};

// Reads and checks a source; throws SourceError on the first fault.
Collection readCollection(const std::string& path);
// The encodings a caller has made already, by their UTF-8 text: what it
// gives stands for encodeText(text); nullptr leaves the encoding to the
// builder.
using KnownEncodings = std::function<const Text*(const std::string& utf8)>;
Collection parseCollection(const std::string& sourceName, const std::string& text,
                           const KnownEncodings& known = {});

}  // namespace divan::databuild
