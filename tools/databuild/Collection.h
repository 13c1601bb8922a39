// A collection source: the five forms, their poems and lines, as read from
// the UTF-8 source and encoded into the display code page.
#pragma once

#include <array>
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
    Text bytes;  // encoded, screen order
};

struct SourcePoem {
    int sourceLine = 0;  // the "@poem" line
    int meter = 0;       // ghazals only
    bool hasTitle = false;
    std::string title;   // form 2 only
    std::vector<SourceLine> lines;
    int width() const;   // W: the widest line minus one
    int couplets() const { return int(lines.size() / 2); }
};

struct Collection {
    std::string sourceName;
    std::array<std::vector<SourcePoem>, 6> forms;  // 1..5
};

// Reads and checks a source; throws SourceError on the first fault.
Collection readCollection(const std::string& path);
Collection parseCollection(const std::string& sourceName, const std::string& text);

}  // namespace divan::databuild
