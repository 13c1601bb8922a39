// Where the reader finds its collection and its fonts when the command line
// does not say: a fixed search order over the places a user, an installed
// copy and the build tree keep them.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace divan {

// What the search looks at, so tests can give their own world.
struct Surroundings {
    std::function<std::optional<std::string>(const char*)> environment;
    std::filesystem::path currentDirectory;
    std::filesystem::path executable;  // empty when unknown
    // The program runs from its build tree, which has no installed share folder.
    bool inBuildTree = false;
    std::filesystem::path buildDataDirectory;
    // True when `directory` holds a collection (its VERSE.DAT).
    std::function<bool(const std::filesystem::path&)> holdsCollection;
    // True when `directory` holds the font files (BAH1.FNT).
    std::function<bool(const std::filesystem::path&)> holdsFonts;
};

// The real process: getenv, the working directory, /proc/self/exe, the
// build's collection folder and the file system.
Surroundings actualSurroundings();

// $XDG_DATA_HOME/divan/collections, or ~/.local/share/divan/collections.
std::optional<std::filesystem::path> userCollections(const Surroundings& world);

// The installed sample: share/divan/collection beside the executable's bin.
std::optional<std::filesystem::path> installedSample(const Surroundings& world);

// A collection's name is one plain path segment, so a name cannot reach
// outside the collections folders.
bool isCollectionName(const std::string& name);

struct Place {
    std::filesystem::path directory;
    std::string reason;  // how it was chosen, for messages ("--data", "DIVAN_DATA", ...)
};

// The places a collection is looked for, in order, when neither --data nor
// --collection is given: DIVAN_DATA, the current directory, the user's data
// folder ($XDG_DATA_HOME/divan/collection), the installed share/divan, the
// build tree. Only the ones that exist as paths are listed.
std::vector<Place> defaultPlaces(const Surroundings& world);

// Pre: at most one of dataOption and collectionName is non-empty.
// --data DIR as given; --collection NAME in the user's collections, then the
// installed ones; otherwise the first default place that holds a collection,
// or, when none does, the last candidate (so the message names a place).
// Throws std::runtime_error when a named collection is not installed.
Place locateCollection(const std::string& dataOption, const std::string& collectionName,
                       const Surroundings& world);

// The collection's own fonts when it brings them, else the first default
// place that holds fonts (the sample's), else the collection's directory.
std::filesystem::path locateFonts(const std::filesystem::path& collection,
                                  const Surroundings& world);

// Every installed collection by name (user's first, then installed ones; a
// name is listed once), sorted by name within each.
struct NamedCollection {
    std::string name;
    std::filesystem::path directory;
};
std::vector<NamedCollection> installedCollections(const Surroundings& world);

}  // namespace divan
