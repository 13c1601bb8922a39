// What the reader keeps between runs, in $XDG_STATE_HOME/divan/: the
// settings, where reading stopped, and the bookmarks.
//
// Two small text files, each with a version line: `state` (settings and the
// last place read) and `bookmarks`. Every change re-reads its file under a
// lock, changes it and writes it whole to a temporary file that is synced
// and renamed over the old one, so a reader killed mid-write leaves the old
// file or the new one, and two readers at once keep each other's changes.
// A file that cannot be read as such is set aside under another name with a
// notice; it never stops the reader.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/Locations.h"

namespace divan {

// A kept setting: its name in the file and the values it takes, the first
// one being the default. A stored value outside them reads as the default.
struct SettingSpec {
    std::string_view name;
    std::vector<std::string_view> values;
};

// Every kept setting; a new one is one row of this table (data/State.cpp).
const std::vector<SettingSpec>& settingSpecs();

// A poem of a collection: the collection's folder (absolute), the form 1-5
// and the poem's number within its form.
struct PoemPlace {
    std::string collection;
    int form = 0;
    int poem = 0;
    bool operator==(const PoemPlace&) const = default;
};

inline constexpr const char* kStateFile = "state";
inline constexpr const char* kBookmarkFile = "bookmarks";

class StateStore {
public:
    // Keeps nothing: reads give the defaults, changes last for this run only.
    StateStore() = default;
    // Keeps the files in `directory`, made when first written.
    explicit StateStore(std::filesystem::path directory);

    bool keeps() const { return !directory_.empty(); }
    const std::filesystem::path& directory() const { return directory_; }

    // The setting's value (its default when unset or not one of its values).
    // An unknown name is a fault of the caller: std::logic_error.
    std::string setting(std::string_view name) const;
    // Keeps `value`. Pre: a known name and one of its values (std::logic_error).
    void setSetting(std::string_view name, std::string_view value);

    // Where reading stopped last: the collection, and the form and poem
    // when one was open.
    std::optional<PoemPlace> lastPlace() const;
    void setLastPlace(const PoemPlace& place);
    // Notes `place` as the last place without writing it yet (a poem page
    // notes each poem it shows); keepNoted writes what was noted.
    void noteLastPlace(const PoemPlace& place) { noted_ = place; }
    void keepNoted();

    // The bookmarks as the file holds them now (another reader may have
    // added some), oldest first.
    std::vector<PoemPlace> bookmarks();
    bool isBookmarked(const PoemPlace& place);
    // Marks `place`, or unmarks it when marked; returns whether it is marked.
    bool toggleBookmark(const PoemPlace& place);

    // What went wrong with the files since the last call (a file set aside,
    // a write that failed), one sentence each; the store goes on without.
    std::vector<std::string> takeNotices();
    // The notices not yet taken.
    const std::vector<std::string>& notices() const { return notices_; }

private:
    std::vector<std::string> load(const char* file);
    void store(const char* file, const std::vector<std::string>& lines);
    template <class Change>
    void update(const char* file, Change change);
    void notice(std::string text) { notices_.push_back(std::move(text)); }

    std::filesystem::path directory_;
    // The state file's lines as last read or written (settings, last place,
    // and lines of later versions' settings, kept as they stand).
    std::vector<std::string> state_;
    std::vector<std::string> memoryBookmarks_;  // a store that keeps nothing
    std::vector<std::string> notices_;
    std::optional<PoemPlace> noted_;
};

// How a collection's folder is kept: absolute, its links resolved.
std::string collectionKey(const std::filesystem::path& directory);

// $XDG_STATE_HOME/divan, or ~/.local/state/divan; none without either.
std::optional<std::filesystem::path> stateDirectory(const Surroundings& world);

}  // namespace divan
