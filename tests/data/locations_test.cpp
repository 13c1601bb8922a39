/*
 * Checks which folder is chosen for a collection and for its fonts, on a machine that exists in
 * memory alone. Each test fills a World with environment variables and the folders that hold
 * something, turns it into Surroundings, and passes that to locateCollection or locateFonts. The
 * lookups ask through the callbacks in Surroundings, so the outcome does not depend on the
 * computer running the tests. The World has to stay alive as long as the Surroundings made from
 * it.
 */
#include "data/Locations.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace divan {
namespace {

namespace fs = std::filesystem;

// A made-up machine: environment variables and the folders that hold a
// collection or fonts; nothing touches the real file system.
struct World {
    // World is an aggregate, and the tests fill it by position: environment, collections, fonts.
    // The two sets have the same type, so swapping these fields would still compile and change
    // what the tests mean.
    std::map<std::string, std::string> env;
    std::set<std::string> collections;
    std::set<std::string> fonts;

    // The callbacks capture `this` and read the sets when they are called, so a World must neither
    // go away nor move while its Surroundings are in use.
    Surroundings surroundings() const {
        Surroundings s;
        s.environment = [this](const char* name) -> std::optional<std::string> {
            auto it = env.find(name);
            if (it == env.end()) return std::nullopt;
            return it->second;
        };
        // The executable's place fixes the installed folder the tests expect: /opt/divan/bin/divan
        // leads to /opt/divan/share/divan.
        s.currentDirectory = "/work";
        s.executable = "/opt/divan/bin/divan";
        s.buildDataDirectory = "/src/build/collection";
        // Folders are compared as exact strings, so a path spelled differently, for instance with
        // a trailing slash, would not be found.
        s.holdsCollection = [this](const fs::path& d) { return collections.count(d.string()) > 0; };
        s.holdsFonts = [this](const fs::path& d) { return fonts.count(d.string()) > 0; };
        return s;
    }
};

TEST(Locations, DefaultCollectionFollowsTheSearchOrder) {
    struct Case {
        const char* what;
        std::map<std::string, std::string> env;
        std::set<std::string> collections;
        const char* expected;
    };
    const std::map<std::string, std::string> home{{"HOME", "/home/u"}};
    // Most rows offer the expected folder along with one that ranks lower, so a changed order
    // shows. The ranking is DIVAN_DATA, current directory, user's folder, installed folder, build
    // tree. XDG_DATA_HOME, when absolute, takes the place of .local/share under HOME.
    const Case cases[] = {
        {"environment first",
         {{"HOME", "/home/u"}, {"DIVAN_DATA", "/d"}},
         {"/work", "/d", "/opt/divan/share/divan/collection"},
         "/d"},
        {"current directory", home, {"/work", "/home/u/.local/share/divan/collection"}, "/work"},
        {"current directory before the build tree",
         home,
         {"/work", "/src/build/collection"},
         "/work"},
        {"user's folder",
         home,
         {"/home/u/.local/share/divan/collection", "/opt/divan/share/divan/collection"},
         "/home/u/.local/share/divan/collection"},
        {"XDG_DATA_HOME",
         {{"HOME", "/home/u"}, {"XDG_DATA_HOME", "/x"}},
         {"/x/divan/collection", "/home/u/.local/share/divan/collection"},
         "/x/divan/collection"},
        {"relative XDG_DATA_HOME is ignored",
         {{"HOME", "/home/u"}, {"XDG_DATA_HOME", "x"}},
         {"/home/u/.local/share/divan/collection"},
         "/home/u/.local/share/divan/collection"},
        {"installed",
         home,
         {"/opt/divan/share/divan/collection", "/src/build/collection"},
         "/opt/divan/share/divan/collection"},
        {"build tree", home, {"/src/build/collection"}, "/src/build/collection"},
        {"nothing: the last place is named", home, {}, "/src/build/collection"},
    };
    for (const Case& c : cases) {
        World w{c.env, c.collections, {}};
        EXPECT_EQ(locateCollection("", "", w.surroundings()).directory, c.expected) << c.what;
    }
}

TEST(Locations, OptionsAndNamedCollections) {
    World w{
        {{"HOME", "/home/u"}, {"DIVAN_DATA", "/d"}},
        {"/home/u/.local/share/divan/collections/saadi", "/opt/divan/share/divan/collections/saadi",
         "/opt/divan/share/divan/collections/hafez"},
        {}};
    const Surroundings s = w.surroundings();
    // An explicit directory is returned although DIVAN_DATA is set and the World has no collection
    // there.
    EXPECT_EQ(locateCollection("/given", "", s).directory, "/given");
    // The name is in both the user's and the installed folder, and the user's wins; hafez is in
    // the installed one alone and is found there.
    EXPECT_EQ(locateCollection("", "saadi", s).directory,
              "/home/u/.local/share/divan/collections/saadi");
    EXPECT_EQ(locateCollection("", "hafez", s).directory,
              "/opt/divan/share/divan/collections/hafez");
    for (const char* bad : {"nobody", "../saadi", "..", "a/b"}) {
        EXPECT_THROW(locateCollection("", bad, s), std::runtime_error) << bad;
    }
    // The loop above already demands the exception; this part looks at its text, which must tell
    // the user how to list the collections.
    try {
        locateCollection("", "nobody", s);
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("divan --list"), std::string::npos) << e.what();
    }
}

// A program of a build tree has no installed share folder to look in.
TEST(Locations, ABuildTreesProgramLooksInNoInstalledFolder) {
    // The installed folder does hold a collection here, so the result shows that it is skipped and
    // not merely empty.
    World w{{{"HOME", "/home/u"}}, {"/opt/divan/share/divan/collection"}, {}};
    Surroundings s = w.surroundings();
    s.inBuildTree = true;
    EXPECT_EQ(locateCollection("", "", s).directory, "/src/build/collection");
    try {
        locateCollection("", "nobody", s);
        ADD_FAILURE() << "a missing name was found";
    } catch (const std::runtime_error& e) {
        // Finding npos means that the message leaves out the installed folder, which was not
        // searched.
        EXPECT_EQ(std::string(e.what()).find("/opt/divan"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(isCollectionName("saadi"));
    for (const char* bad : {"", ".", "..", "a/b", "../x"})
        EXPECT_FALSE(isCollectionName(bad)) << bad;
}

// A folder with fonts of its own is used as it stands, and one without falls back to the installed
// sample. When neither has fonts, the collection's own folder is returned and nothing is thrown.
TEST(Locations, FontsComeWithTheSampleWhenACollectionHasNone) {
    World w{{{"HOME", "/home/u"}},
            {"/c", "/opt/divan/share/divan/collection"},
            {"/opt/divan/share/divan/collection", "/own"}};
    const Surroundings s = w.surroundings();
    EXPECT_EQ(locateFonts("/own", s), "/own");
    EXPECT_EQ(locateFonts("/c", s), "/opt/divan/share/divan/collection");
    World bare{{{"HOME", "/home/u"}}, {}, {}};
    EXPECT_EQ(locateFonts("/c", bare.surroundings()), "/c");
}

}  // namespace
}  // namespace divan
