#include "data/Locations.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <stdexcept>
#include <system_error>

namespace divan {
namespace fs = std::filesystem;

namespace {

bool isFile(const fs::path& p) {
    std::error_code error;
    return fs::is_regular_file(p, error);
}

std::optional<fs::path> nonEmpty(const std::optional<std::string>& value) {
    if (!value || value->empty()) return std::nullopt;
    return fs::path(*value);
}

std::optional<fs::path> userData(const Surroundings& world) {
    if (auto xdg = nonEmpty(world.environment("XDG_DATA_HOME")); xdg && xdg->is_absolute())
        return *xdg / "divan";
    if (auto home = nonEmpty(world.environment("HOME"))) return *home / ".local/share/divan";
    return std::nullopt;
}

std::optional<fs::path> installedShare(const Surroundings& world) {
    if (world.executable.empty() || world.inBuildTree) return std::nullopt;
    // bin/divan -> share/divan
    return world.executable.parent_path().parent_path() / "share/divan";
}

std::vector<fs::path> collectionFolders(const Surroundings& world) {
    std::vector<fs::path> folders;
    if (auto user = userCollections(world)) folders.push_back(*user);
    if (auto share = installedShare(world)) folders.push_back(*share / "collections");
    return folders;
}

}  // namespace

bool isCollectionName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

Surroundings actualSurroundings() {
    Surroundings world;
    world.environment = [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        if (!value) return std::nullopt;
        return std::string(value);
    };
    std::error_code error;
    world.currentDirectory = fs::current_path(error);
    world.executable = fs::read_symlink("/proc/self/exe", error);
    if (error) world.executable.clear();
    // The build tree's collection serves the programs of that build only: an
    // installed copy never reads a build folder that happens to remain.
    const fs::path build = fs::path(DIVAN_BUILD_DATA_DIR).parent_path();
    const std::string exe = world.executable.lexically_normal().string();
    const std::string buildPrefix = build.lexically_normal().string() + "/";
    world.inBuildTree =
        !world.executable.empty() && exe.compare(0, buildPrefix.size(), buildPrefix) == 0;
    if (world.executable.empty() || world.inBuildTree)
        world.buildDataDirectory = DIVAN_BUILD_DATA_DIR;
    world.holdsCollection = [](const fs::path& d) { return isFile(d / "VERSE.DAT"); };
    world.holdsFonts = [](const fs::path& d) { return isFile(d / "BAH1.FNT"); };
    return world;
}

std::optional<fs::path> userCollections(const Surroundings& world) {
    if (auto user = userData(world)) return *user / "collections";
    return std::nullopt;
}

std::optional<fs::path> installedSample(const Surroundings& world) {
    if (auto share = installedShare(world)) return *share / "collection";
    return std::nullopt;
}

std::vector<Place> defaultPlaces(const Surroundings& world) {
    std::vector<Place> places;
    if (auto env = nonEmpty(world.environment("DIVAN_DATA")))
        places.push_back({*env, "DIVAN_DATA"});
    if (!world.currentDirectory.empty())
        places.push_back({world.currentDirectory, "the current directory"});
    if (auto user = userData(world))
        places.push_back({*user / "collection", "the user's data folder"});
    if (auto sample = installedSample(world))
        places.push_back({*sample, "the installed collection"});
    if (!world.buildDataDirectory.empty())
        places.push_back({world.buildDataDirectory, "the build tree"});
    return places;
}

Place locateCollection(const std::string& dataOption, const std::string& collectionName,
                       const Surroundings& world) {
    if (!dataOption.empty()) return {dataOption, "--data"};
    if (!collectionName.empty()) {
        if (!isCollectionName(collectionName))
            throw std::runtime_error("--collection takes a name, not a path: " + collectionName);
        for (const fs::path& folder : collectionFolders(world)) {
            if (world.holdsCollection(folder / collectionName))
                return {folder / collectionName, "--collection"};
        }
        std::string where;
        for (const fs::path& folder : collectionFolders(world))
            where += (where.empty() ? "" : ", ") + folder.string();
        throw std::runtime_error("no collection named " + collectionName + " in " +
                                 (where.empty() ? "any collections folder" : where) +
                                 " (divan --list shows what is installed)");
    }
    const std::vector<Place> places = defaultPlaces(world);
    for (const Place& place : places) {
        // DIVAN_DATA is taken as given, like --data: a wrong one is reported.
        if (place.reason == "DIVAN_DATA" || world.holdsCollection(place.directory)) return place;
    }
    if (places.empty()) return {world.buildDataDirectory, "the build tree"};
    return places.back();
}

fs::path locateFonts(const fs::path& collection, const Surroundings& world) {
    if (world.holdsFonts(collection)) return collection;
    for (const Place& place : defaultPlaces(world)) {
        if (world.holdsFonts(place.directory)) return place.directory;
    }
    return collection;
}

std::vector<NamedCollection> installedCollections(const Surroundings& world) {
    std::vector<NamedCollection> found;
    std::set<std::string> seen;
    for (const fs::path& folder : collectionFolders(world)) {
        std::error_code error;
        std::vector<NamedCollection> here;
        for (fs::directory_iterator it(folder, error), end; !error && it != end;
             it.increment(error)) {
            const std::string name = it->path().filename().string();
            // A hidden folder is none of the collections: the importer's
            // unfinished ones (".NAME.import-XXXXXX") among them.
            if (name.empty() || name[0] == '.') continue;
            if (!seen.count(name) && world.holdsCollection(it->path()))
                here.push_back({name, it->path()});
        }
        std::sort(here.begin(), here.end(), [](const NamedCollection& a, const NamedCollection& b) {
            return a.name < b.name;
        });
        for (auto& c : here) {
            seen.insert(c.name);
            found.push_back(std::move(c));
        }
    }
    return found;
}

}  // namespace divan
