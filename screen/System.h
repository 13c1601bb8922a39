// The shared variables that the screens read and write, and what every
// screen works on. Screens are functions `void name(System&)`.
#pragma once

#include <array>
#include <filesystem>

#include "console/Console.h"
#include "data/DataFiles.h"
#include "data/HitTable.h"
#include "data/State.h"
#include "data/Tables.h"
#include "screen/Typesetting.h"

namespace divan {

// The menus: the level shown and the highlight per level.
struct MenuState {
    int menuLevel = 0;
    std::array<int, 8> menuSelection{};
};

// The poem being read, its lists and what the poem page marks.
struct ListState {
    int currentType = 0;
    int poemIndex = 0;
    int listTop = 0;
    int listRow = 0;
    bool listOpensMeter = false;
    bool fromHitList = false;
    int hitIndex = 0;
    bool markLineHit = false;
    bool markCoupletHit = false;
    int lineWidth = 0;
};

// The word search: the words and mode, the result list's title and the hit
// tables.
struct SearchState {
    Text firstWord;
    Text secondWord;
    int searchMode = 0;
    Text resultTitle;
    double titleColumn = 0;
    HitTable lineHits{kLineHitLimit, {}, {}, 0};
    HitTable coupletHits{kLineHitLimit, {}, {}, 0};
    HitTable poemHits{kPoemHitLimit, {}, {}, 0};
};

// The font menu's remembered item.
struct FontState {
    int fontChoice = 0;
};

struct SharedState {
    // How the poem page sets its lines and the other screens their words.
    Typesetting typesetting = Typesetting::classic;
    MenuState menu;
    ListState list;
    SearchState search;
    FontState font;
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
    // What is kept between runs (settings, the last place, bookmarks); none
    // for a screen run on its own.
    StateStore* store = nullptr;

    const std::filesystem::path& fonts() const {
        return fontDirectory.empty() ? files.directory() : fontDirectory;
    }
};

// The form chosen in the menus (currentType).
inline const PoemType& currentForm(const System& system) {
    return system.tables.poemTypes[std::size_t(system.state.list.currentType)];
}

}  // namespace divan
