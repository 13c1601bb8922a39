// The library, the bookmarks and where reading stopped, through the whole
// reader: the library at the first start, a switch of collection without a
// restart, bookmarks in two collections, the next start where reading
// stopped, a damaged collection's message, and a search of every collection.
#include "app/Library.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <fstream>

#include "app/Reader.h"
#include "console/Script.h"
#include "data/State.h"
#include "resources/Resources.h"
#include "screen/Fit.h"
#include "screen/Typesetting.h"
#include "search/CrossSearch.h"
#include "tests/support/DataImages.h"
#include "tests/support/Fixture.h"

namespace divan {
namespace {

namespace fs = std::filesystem;
using testing::RecordingScript;

const fs::path kCollections = DIVAN_BINARY_DIR "/collections";

// The user's collections hold two built ones (by links) and a damaged one;
// the kept state is the folder's own.
struct Library {
    fs::path home = testing::scratchDirectory("library");
    fs::path collections = home / "data/divan/collections";
    StateStore store{home / "state"};
    Library() {
        fs::create_directories(collections);
        fs::create_directory_symlink(kCollections / "described-sample", collections / "alpha");
        fs::create_directory_symlink(kCollections / "large", collections / "beta");
        fs::create_directories(collections / "broken");
        std::ofstream(collections / "broken/VERSE.DAT") << "short";
        setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    }
    ~Library() { unsetenv("XDG_DATA_HOME"); }

    // The reader run on `console` as `divan` is with nothing named, until
    // the script's keys end.
    void read(Console& console, Typesetting typesetting = Typesetting::classic) {
        try {
            runReader(console, RunOptions{testing::dataDir().string(), &store, typesetting, true});
        } catch (const ScriptEnd&) {
        }
    }
    // The same on a script front end of its own; returns the console.
    struct Run {
        RecordingScript frontEnd;
        Console console;
        explicit Run(std::string_view keys) : frontEnd(keys), console(&frontEnd) {}
    };
    std::unique_ptr<Run> start(std::string_view keys,
                               Typesetting typesetting = Typesetting::classic,
                               bool places = false) {
        auto run = std::make_unique<Run>(keys);
        if (places) run->console.wantPlaces();
        read(run->console, typesetting);
        return run;
    }
};

// The text of row `row` (columns 2-79) as the console holds it.
Text rowText(const Console& c, int row) { return testing::codesAt(c, c.shownPage(), row, 2, 79); }

bool shows(const Console& c, const Text& what) {
    for (int row = 1; row <= kRows; ++row)
        if (testing::codesAt(c, c.shownPage(), row, 1, 80).find(what) != Text::npos) return true;
    return false;
}

// The poem page's header names the poem's number.
bool poemPageOf(const Console& c, int number) {
    return shows(
        c, " " + std::to_string(number) + " " + letterText(texts::singlePage::poemNumberLabel));
}

TEST(LibraryScreen, ListsTheCollectionsAtTheFirstStartAndSwitches) {
    Library lib;
    const std::vector<LibraryEntry> entries = libraryEntries(actualSurroundings(), builtInTables());
    ASSERT_EQ(entries.size(), 4u);  // alpha, beta, broken, the sample
    EXPECT_EQ(entries[2].name, "broken");
    EXPECT_FALSE(entries[2].description);
    {
        auto run = lib.start("");
        EXPECT_EQ(run->console.shownPage(), 1) << "the library opens first";
        EXPECT_NE(rowText(run->console, 7).find(" 5000"), Text::npos) << "beta's ghazals";
    }
    {
        // Down to beta, Enter: its main menu, and it is the last place read.
        auto run = lib.start("Home Down Enter");
        EXPECT_EQ(run->console.shownPage(), 0);
        ASSERT_TRUE(lib.store.lastPlace());
        EXPECT_EQ(lib.store.lastPlace()->collection, collectionKey(kCollections / "large"));
    }
    {
        // The next start opens beta at once; F2 shows the library with beta chosen.
        auto run = lib.start("F2");
        EXPECT_EQ(run->console.shownPage(), 1);
        EXPECT_EQ(run->console.page(1)[std::size_t(6 * kColumns + 2)].bg, 7)
            << "beta's row carries the bar";
    }
    {
        // A damaged collection: its fault in a box, the library stays.
        auto run = lib.start("F2 Down Enter");
        EXPECT_EQ(run->console.shownPage(), 1);
        EXPECT_TRUE(shows(run->console, letterText(texts::library::damaged)))
            << "the fault is said";
        EXPECT_TRUE(shows(run->console, "DAT")) << "the fault names its file";
        EXPECT_EQ(lib.store.lastPlace()->collection, collectionKey(kCollections / "large"));
    }
}

// A front end that names the collection shown (the web page's status bar)
// is told the collection from its title screen on, and that the library
// shows, at the first start or from F2, until it is left.
TEST(LibraryScreen, TellsAFrontEndTheCollectionShownOrTheLibrary) {
    struct Case {
        const char* keys;
        bool library;
        const char* collection;  // of the user's collections; null: none named
    };
    const Case cases[] = {
        {"", true, nullptr},
        {"Esc", false, nullptr},  // the front end names the one it named before
        {"Home Down Enter", false, "beta"},
        {"Home Down Enter F2", true, nullptr},
        {"Home Down Enter F2 Esc", false, nullptr},
    };
    for (const Case& k : cases) {
        Library lib;
        auto run = lib.start(k.keys, Typesetting::classic, true);
        const ReaderPlace& place = run->console.place();
        EXPECT_EQ(place.library, k.library) << k.keys;
        EXPECT_FALSE(place.poem) << k.keys;
        EXPECT_EQ(place.collection, k.collection ? (lib.collections / k.collection).string() : "")
            << k.keys;
    }
}

// Del in the library asks a front end that keeps collections itself to
// forget the chosen one of the user's collections (a damaged one too), never
// the sample or the one open; the reader itself removes nothing.
TEST(LibraryScreen, DelAsksAFrontEndThatKeepsCollectionsToForgetOne) {
    struct Forgetting final : FrontEnd {
        Forgetting(std::string_view keys, bool forgets) : script(keys), forgets(forgets) {}
        void pump(Console& console, double seconds) override { script.pump(console, seconds); }
        double idleWait() const override { return script.idleWait(); }
        bool forgetsCollections() const override { return forgets; }
        void forgetCollection(const std::string& directory) override { asked.push_back(directory); }
        RecordingScript script;
        bool forgets;
        std::vector<std::string> asked;
    };
    struct Case {
        const char* keys;
        bool forgets;
        const char* asked;  // of the user's collections; null: none
    };
    const Case cases[] = {
        {"Home Del", true, "alpha"},
        {"Home Down Down Del", true, "broken"},
        {"End Del", true, nullptr},                 // the sample
        {"Home Down Enter F2 Del", true, nullptr},  // beta, open
        {"Home Down Enter F2 Up Del", true, "alpha"},
        {"Home Del", false, nullptr},  // a front end that keeps none
    };
    for (const Case& k : cases) {
        Library lib;
        Forgetting frontEnd(k.keys, k.forgets);
        Console console(&frontEnd);
        lib.read(console);
        const std::vector<std::string> want =
            k.asked ? std::vector{(lib.collections / k.asked).string()}
                    : std::vector<std::string>{};
        EXPECT_EQ(frontEnd.asked, want) << k.keys;
        for (const char* name : {"alpha", "beta", "broken"})
            EXPECT_TRUE(fs::exists(lib.collections / name)) << k.keys << ": " << name;
    }
}

// In book the library's titles and poets have a blank at each word boundary,
// as the first-line list's lines have; in classic they stand as stored.
TEST(LibraryScreen, BookSpacesTheTitlesAndPoetsOfTheRows) {
    Library lib;
    const std::vector<LibraryEntry> entries = libraryEntries(actualSurroundings(), builtInTables());
    ASSERT_TRUE(entries[0].description && entries[0].description->described);
    const Description& d = *entries[0].description;
    ASSERT_NE(spacedText(Typesetting::book, d.title, 30), d.title)
        << "the test needs a title to space";
    for (const Typesetting t : {Typesetting::classic, Typesetting::book}) {
        SCOPED_TRACE(std::string(typesettingName(t)));
        auto run = lib.start("", t);
        const Text row = rowText(run->console, 6);
        EXPECT_NE(row.find(fitLine(spacedText(t, d.title, 30), 30)), Text::npos);
        EXPECT_NE(row.find(fitLine(spacedText(t, d.poet, 17), 17)), Text::npos);
    }
}

TEST(LibraryScreen, BookmarksInTwoCollectionsAndTheNextStartWhereReadingStopped) {
    Library lib;
    // alpha: ghazal 12 marked; to beta by the library; its ghazal 30 marked.
    lib.start(
        "Home Enter Enter Enter Enter \"12\" Enter Ins Esc Esc Esc Esc "
        "F2 Down Enter Enter Enter Enter \"30\" Enter Ins");
    const std::vector<PoemPlace> marks = lib.store.bookmarks();
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[0], (PoemPlace{collectionKey(kCollections / "described-sample"), 1, 12}));
    EXPECT_EQ(marks[1], (PoemPlace{collectionKey(kCollections / "large"), 1, 30}));
    {
        auto run = lib.start("");
        EXPECT_TRUE(poemPageOf(run->console, 30)) << "beta's ghazal 30, where reading stopped";
        EXPECT_TRUE(shows(run->console, letterText(texts::poemPage::marked))) << "marked";
    }
    {
        // The bookmarks from the main menu, both listed; Enter opens alpha's 12.
        auto run = lib.start("Esc F3");
        EXPECT_EQ(run->console.shownPage(), 2);
        EXPECT_NE(rowText(run->console, 6).find(" 12 "), Text::npos);
        EXPECT_NE(rowText(run->console, 7).find(" 30 "), Text::npos);
        run = lib.start("Esc F3 Enter");
        EXPECT_TRUE(poemPageOf(run->console, 12));
        // Ins there unmarks it, Esc shows the list again without it.
        run = lib.start("Esc F3 Enter Ins Esc");
        EXPECT_EQ(run->console.shownPage(), 2);
        EXPECT_NE(rowText(run->console, 6).find(" 30 "), Text::npos);
        EXPECT_EQ(rowText(run->console, 7), Text(78, ' '));
    }
    EXPECT_EQ(lib.store.bookmarks().size(), 1u);
    // Del in the list removes the chosen one.
    auto run = lib.start("Esc F3 Del");
    EXPECT_TRUE(lib.store.bookmarks().empty());
    EXPECT_NE(
        testing::codesAt(run->console, 2, 12, 1, 80).find(letterText(texts::bookmarks::empty)),
        Text::npos);
}

// A poem of another collection opened from the bookmarks is set as the run
// sets every poem: the same page as opening it in its own collection.
TEST(LibraryScreen, ABookmarkInAnotherCollectionKeepsTheTypesetting) {
    Library lib;
    auto own = lib.start("Home Enter Enter Enter Enter \"12\" Enter Ins", Typesetting::book);
    ASSERT_TRUE(poemPageOf(own->console, 12));
    lib.start("Esc F2 Down Enter", Typesetting::book);  // to beta
    auto marked = lib.start("F3 Enter", Typesetting::book);
    ASSERT_TRUE(poemPageOf(marked->console, 12));
    for (int row = 2; row <= 24; ++row)
        EXPECT_EQ(rowText(marked->console, row), rowText(own->console, row)) << "row " << row;
}

TEST(LibraryScreen, ASearchOfEveryCollectionOpensTheHitInItsCollection) {
    Library lib;
    // Bytes of a line of the sample, which its described copy holds too.
    const fs::path sample = testing::dataDir(), copy = kCollections / "described-sample";
    DataFiles files(sample);
    const Text first = files.readLineRecord(1);
    const Text word = first.substr(first.size() - 6);
    const CrossResult result =
        searchCollections({sample, copy, lib.collections / "broken"}, word, builtInTables());
    ASSERT_EQ(result.collections.size(), 3u);
    EXPECT_FALSE(result.collections[2].fault.empty());
    std::size_t inSample = 0;
    for (const CrossHit& h : result.hits) {
        const std::string_view line = result.collections[std::size_t(h.collection)].line(h.record);
        EXPECT_NE(line.find(word), std::string_view::npos);
        inSample += h.collection == 0;
    }
    EXPECT_GT(inSample, 0u);
    EXPECT_EQ(result.hits.size(), 2 * inSample) << "the described copy holds the same lines";
    EXPECT_EQ(result.hits[0].poemNo, 1);
    EXPECT_EQ(result.hits[0].line, 1);
    // With a second word, the lines that hold both: line 1 among them.
    const std::size_t start = first.find_first_not_of(' ');
    const Text second = first.substr(start, 4);
    const CrossResult both = searchCollections({sample}, word, builtInTables(), second);
    ASSERT_FALSE(both.hits.empty());
    EXPECT_EQ(both.hits[0].record, result.hits[0].record);
    EXPECT_LE(both.hits.size(), inSample);
    for (const CrossHit& h : both.hits)
        EXPECT_NE(both.collections[0].line(h.record).find(second), std::string_view::npos);

    // Through the screens: F4 in the library, a word, the list of hits.
    const std::string search = "F4 \"\u0633\u0627\u0642\u06cc \" Enter Enter";
    auto run = lib.start(search);
    EXPECT_EQ(run->console.shownPage(), 3);
    EXPECT_NE(rowText(run->console, 3).find(letterText(texts::crossSearch::hitsLabel)), Text::npos);
    EXPECT_EQ(run->console.page(3)[std::size_t(5 * kColumns + 2)].bg, 7)
        << "the bar on the first hit";
    // Enter opens the first hit with its line marked; Esc shows the list again.
    run = lib.start(search + " Enter");
    const Page& poem = run->console.page(run->console.shownPage());
    EXPECT_TRUE(std::any_of(poem.begin(), poem.end(), [](const Cell& c) { return c.bg == 3; }));
    run = lib.start("Esc F2 " + search + " Enter Esc");  // from the poem opened last
    EXPECT_EQ(run->console.shownPage(), 3);
}

// Leaving the library shows the main menu as it was before F2: nothing of the
// library's rows or bar stays on the menu's page.
TEST(LibraryScreen, LeavingTheLibraryLeavesTheMainMenuAsItWas) {
    std::vector<Page> before, after;
    // Beta's main menu, reached from the library at the first start.
    for (const char* keys : {"Home Down Enter", "Home Down Enter F2 Esc"}) {
        Library lib;
        auto run = lib.start(keys);
        ASSERT_EQ(run->console.shownPage(), 0) << keys;
        (before.empty() ? before : after).push_back(run->console.page(0));
    }
    ASSERT_EQ(before.size(), 1u);
    ASSERT_EQ(after.size(), 1u);
    for (int row = 1; row <= kRows; ++row)
        for (int column = 1; column <= kColumns; ++column) {
            const std::size_t at = std::size_t((row - 1) * kColumns + column - 1);
            const Cell &a = before[0][at], &b = after[0][at];
            ASSERT_TRUE(a.code == b.code && a.fg == b.fg && a.bg == b.bg)
                << "row " << row << " column " << column;
        }
}

// The number of hits the hit list's count row gives after `keys` in a fresh
// library; "" when no list is shown.
Text hitCount(const std::string& keys) {
    Library lib;
    auto run = lib.start(keys);
    if (run->console.shownPage() != 3) return {};
    const Text row = rowText(run->console, 3);
    const std::size_t start = row.find_first_not_of(' ');
    if (start == Text::npos) return {};
    return row.substr(start, row.find(' ', start) - start);
}

// The search of every collection takes the word as it is meant: typed without
// its closing blank it finds the word itself, as with the blank; keys the
// entry line does not take (F4 pressed again, Home, F1) type nothing.
TEST(LibraryScreen, TheSearchOfEveryCollectionFindsTheWordAsItIsMeant) {
    const std::string saqi = "\"\u0633\u0627\u0642\u06cc";
    const Text closed = hitCount("F4 " + saqi + " \" Enter Enter");
    ASSERT_FALSE(closed.empty());
    ASSERT_GT(std::stoi(closed), 0);
    EXPECT_EQ(hitCount("F4 " + saqi + "\" Enter Enter"), closed);
    EXPECT_EQ(hitCount("F4 F4 Home " + saqi + "\" F4 F1 Enter Enter"), closed);
    // The second word too: the same word twice finds the same lines.
    EXPECT_EQ(hitCount("F4 " + saqi + " \" Enter " + saqi + "\" Enter"), closed);
}

}  // namespace
}  // namespace divan
