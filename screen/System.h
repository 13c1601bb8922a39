// The shared variables that the screens read and write, and what every
// screen works on. Screens are functions `void name(System&)`.
#pragma once

#include <filesystem>

#include <array>
#include <memory>

#include "console/Console.h"
#include "data/DataFiles.h"
#include "data/Tables.h"

namespace divan {

struct SharedState {
    int menuLevel = 0;
    std::array<int, 8> menuSelection{};
    int escaped = 0;
    Text lastKey;
    int currentType = 0;
    double poemIndex = 0;
    double listTop = 0;
    double listRow = 0;
    int listOpensMeter = 0;
    int fromHitList = 0;
    double hitIndex = 0;
    int markLineHit = 0;
    int markCoupletHit = 0;
    double lineWidth = 0;
    double fontChoice = 0;
    int fontPreview = 0;
    // Menu engine inputs.
    Text menuTitle;
    double menuItemCount = 0;
    // The text entry line's result.
    Text typedText;
    // The word search: its words, mode and the result list's title.
    Text firstWord;
    Text secondWord;
    int searchMode = 0;
    Text resultTitle;
    double titleColumn = 0;
    // Hit tables of the word search, indexed by hit number from 1 (entry 0
    // unused): global poem number and line number within the poem.
    std::vector<double> lineHitPoem;
    std::vector<double> lineHitLine;
    double lineHitCount = 0;
    std::vector<double> coupletHitPoem;
    std::vector<double> coupletHitLine;  // the couplet's first line, odd
    double coupletHitCount = 0;
    std::vector<double> poemHits;
    double poemHitCount = 0;
};

struct System;

// What a screen opens in a folder above its own; start-up connects them.
struct Hooks {
    // The meter screen of ghazal poemIndex, opened from the first-line list.
    void (*openMeterScreen)(System&) = nullptr;
};

struct System {
    Console& console;
    const Tables& tables;
    DataFiles& files;
    SharedState state;
    Hooks hooks;
    // Where the font files are: the collection's own, or the sample's when it
    // brings none (empty: the collection's directory).
    std::filesystem::path fontDirectory{};

    const std::filesystem::path& fonts() const {
        return fontDirectory.empty() ? files.directory() : fontDirectory;
    }
};

}  // namespace divan
