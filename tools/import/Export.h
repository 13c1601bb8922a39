// The files of one poet's folder of the public poetry export, read from
// their bytes: the poet, a category (`_cat.json`) and a poem. Each reader
// takes the file's name only for its messages, so it can be fed any bytes.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace divan::import {

// "FILE: field F: what was expected" or "FILE: not valid JSON (...)".
struct ExportError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Poet {
    std::string name;
    std::string nickname;
    std::string description;  // prose; may be empty
};

// A child category or a poem as a category lists it.
struct Entry {
    long long id = 0;
    std::string title;
    std::string fullUrl;  // "/poet/cat/sh12"
};

struct Category {
    long long id = 0;
    std::string title;
    std::string fullUrl;
    std::vector<Entry> childCats;
    std::vector<Entry> poems;  // in the collection's order
};

struct Verse {
    long long order = 0;   // VOrder
    std::string position;  // "Right", "Left", "CenteredVerse1", "Paragraph", ...
    std::string text;
};

struct Poem {
    long long id = 0;
    std::string title;
    std::optional<std::string> rhythm;  // Metre.Rhythm; none when Metre is missing or null
    std::vector<Verse> verses;          // sorted by VOrder
};

Poet parsePoet(std::string_view bytes, const std::string& file);
Category parseCategory(std::string_view bytes, const std::string& file);
Poem parsePoem(std::string_view bytes, const std::string& file);

// The last segment of a FullUrl ("/poet/ghazal/sh12" -> "sh12"); the name of
// the entry's file or folder. Throws ExportError when there is none or it
// could leave its folder ("..", a path separator).
std::string lastSegment(const std::string& fullUrl, const std::string& file,
                        const std::string& field);

}  // namespace divan::import
