// The library: every installed collection in one table, from which the
// reader switches to another collection without restarting, opens the
// bookmarks, or searches all collections at once.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "data/Description.h"
#include "data/Locations.h"
#include "resources/Resources.h"
#include "screen/System.h"

namespace divan {

// Thrown by a screen to restart the reader on the collection in `directory`
// (already checked); the start-up catches it.
struct CollectionSwitch {
    std::filesystem::path directory;
};

struct LibraryEntry {
    std::string name;
    std::filesystem::path directory;
    std::optional<Description> description;  // none: damaged
    std::string fault;                       // why, when damaged
};

// The installed collections as `divan --list` finds and checks them, then
// the bundled sample (its own search place) when it is not among them.
std::vector<LibraryEntry> libraryEntries(const Surroundings& world, const Tables& builtIn);

// The checks the start-up makes, on the collection in `directory` and the
// fonts it would use. Throws DataError on the first fault.
void checkWholeCollection(const std::filesystem::path& directory, const Surroundings& world);

// A box over the screen with the letter text `heading` and `message` (ASCII,
// up to three lines), until Esc or Enter.
void showMessageBox(System& system, TextKey heading, const std::string& message);

// The library screen (page 1). Enter on another collection checks it and
// throws CollectionSwitch, or shows its fault in a message box; Esc returns.
void showLibrary(System& system);

// The bookmarks of every collection; Enter opens one on the poem page.
void showBookmarks(System& system);

// A word searched in every collection of the library, the hits in a list.
void crossSearch(System& system, const std::vector<LibraryEntry>& entries);

}  // namespace divan
