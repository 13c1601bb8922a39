// The scans of the search core on collections of their own, and the
// both-words summary drawn from what they found.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "console/Rounding.h"
#include "resources/Resources.h"
#include "screen/HelpBars.h"
#include "search/Scan.h"
#include "search/Search.h"
#include "tests/support/Fixture.h"

namespace divan {
namespace {

namespace fs = std::filesystem;
using testing::Outcome;
using Poem = std::vector<std::string>;

// A collection of its own: the poems given form 1, each line right-aligned
// in its 37-byte record. The directory goes with the object.
class Collection {
public:
    explicit Collection(const std::vector<Poem>& poems) {
        static int serial = 0;
        dir_ = fs::temp_directory_path() /
               ("divan-both-words-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
        fs::create_directories(dir_);
        std::ofstream verse(dir_ / kVerseFile, std::ios::binary);
        std::ofstream index(dir_ / kIndexFile, std::ios::binary);
        int record = 1;
        for (const Poem& poem : poems) {
            for (const std::string& line : poem)
                verse << std::string(37 - line.size(), ' ') << line;
            char fields[16];
            std::snprintf(fields, sizeof fields, "%5d%3d%3d%2d", record, int(poem.size()), 30, 1);
            index << fields;
            record += int(poem.size());
        }
        std::ofstream(dir_ / kMeterFile, std::ios::binary);
        std::ofstream(dir_ / kTableFile, std::ios::binary);
        count_ = int(poems.size());
    }
    ~Collection() { fs::remove_all(dir_); }
    const fs::path& dir() const { return dir_; }
    int count() const { return count_; }

private:
    fs::path dir_;
    int count_ = 0;
};

// The both-words scan on a collection, as the dialog leaves it: both words
// taken, page 3 shown.
struct Search {
    testing::RecordingScript frontEnd;
    Console console;
    Tables tables = fillTables();
    DataFiles files;
    System system;
    Outcome outcome = Outcome::returned;

    Search(const Collection& collection, std::string_view keys, const char* first = "AB",
           const char* second = "CD")
        : frontEnd(keys),
          console(&frontEnd),
          files(collection.dir()),
          system{console, tables, files, {}, {}} {
        files.loadFirstLines();
        tables.poemTypes[1].firstPoem = 1;
        tables.poemTypes[1].poemCount = collection.count();
        SharedState& st = system.state;
        st.list.currentType = 1;
        st.search.searchMode = 2;
        st.search.firstWord = first;
        st.search.secondWord = second;
        st.menu.menuLevel = 3;
        console.copyPage(2, 3);
        console.selectPage(3);
        try {
            bothWordsSearch(system);
        } catch (const ScriptEnd&) {
            outcome = Outcome::scriptEnded;
        }
    }
    const SharedState& state() const { return system.state; }
    Text codes(int row, int from, int to) const {
        return testing::codesAt(console, 3, row, from, to);
    }
    int code(int row, int column) const { return testing::cellAt(console, 3, row, column).code; }
};

struct Pair {
    int poem, line;
    bool operator==(const Pair&) const = default;
};

std::vector<Pair> pairs(const std::vector<int>& poems, const std::vector<int>& lines, int count) {
    std::vector<Pair> out;
    for (int i = 1; i <= count; ++i) out.push_back({poems[std::size_t(i)], lines[std::size_t(i)]});
    return out;
}

// The both-words scan of the collection's poems as form 1 for AB and CD, as
// the search core runs it: no console. `progress` gets the poems announced.
BothWordsHits scanned(const Collection& collection, std::vector<int>* progress = nullptr,
                      BothWordsHits into = {}) {
    DataFiles files(collection.dir());
    const PoemType form{"", 1, collection.count()};
    return scanBothWords(files, form, {"AB", "CD"}, std::move(into), [progress](int poemNo) {
        if (progress) progress->push_back(poemNo);
    });
}

std::string dump(const std::vector<Pair>& v) {
    std::string s;
    for (const Pair& p : v) s += "(" + std::to_string(p.poem) + "," + std::to_string(p.line) + ")";
    return s;
}

// The one-word and either-word scan of a form that starts at poem 2: hits
// named by their poem's number in the collection and their line within it.
TEST(LineScan, FindsTheLinesOfTheFormOnly) {
    Collection collection({
        {"AB"},             // 1: before the form
        {"x", "AB x"},      // 2
        {"CD", "x AB CD"},  // 3: both words in one line: one hit
        {"ABAB", "x"},      // 4: the word twice: one hit
    });
    const PoemType form{"", 2, 3};
    struct Case {
        const char* name;
        ScanWords words;
        bool either;
        int limit;
        std::vector<Pair> want;
    };
    const Case cases[] = {
        {"one word", {"AB", "CD"}, false, kLineHitLimit, {{2, 2}, {3, 2}, {4, 1}}},
        {"either word", {"AB", "CD"}, true, kLineHitLimit, {{2, 2}, {3, 1}, {3, 2}, {4, 1}}},
        {"the second word alone counts only in either mode",
         {"CD", "AB"},
         false,
         kLineHitLimit,
         {{3, 1}, {3, 2}}},
        {"the first hits up to the limit", {"AB", "CD"}, true, 2, {{2, 2}, {3, 1}}},
    };
    for (const Case& k : cases) {
        DataFiles files(collection.dir());
        std::vector<int> progress;
        const HitTable hits =
            scanLineHits(files, form, k.words, k.either, HitTable{k.limit, {}, {}, 0},
                         [&progress](int poemNo) { progress.push_back(poemNo); });
        const std::vector<Pair> got = pairs(hits.poem, hits.line, hits.count);
        EXPECT_EQ(got, k.want) << k.name << ": " << dump(got);
        EXPECT_EQ(progress, (std::vector<int>{2, 3, 4})) << k.name;
    }
}

TEST(BothWordsScan, ClassifiesLinesCoupletsAndPoems) {
    const std::string full = "D" + std::string(36, 'x');  // fills its record: no leading blank
    Collection collection({
        {"AB x CD", "x", "AB x", "x CD"},  // 1: a line, then a couplet of one word in each line
        {"AB", "x", "x", "CD"},            // 2: the words in different couplets: a poem hit
        {"x", "AB", "CD", "x"},            // 3: a couplet's second line and the next first line
        {"x", "AB CD AB CD"},              // 4: a second line holding both, twice
        {"x AB", "x"},                     // 5: one word only
        {"AB x C", full},                  // 6: the second word across the line break
        {"x", "x", "AB"},                  // 7: an odd last line opens no couplet ...
        {"CD", "x"},                       // 8: ... with the next poem's first line
        {"AB", "AB CD"},                   // 9: one word in the first line, both in the second
    });
    std::vector<int> progress;
    const BothWordsHits hits = scanned(collection, &progress);
    const std::vector<Pair> lines = {{1, 1}, {4, 2}, {9, 2}};
    const std::vector<Pair> couplets = {{1, 3}, {6, 1}, {9, 1}};
    std::vector<Pair> gotLines = pairs(hits.lines.poem, hits.lines.line, hits.lines.count);
    std::vector<Pair> gotCouplets =
        pairs(hits.couplets.poem, hits.couplets.line, hits.couplets.count);
    EXPECT_EQ(gotLines, lines) << dump(gotLines);
    EXPECT_EQ(gotCouplets, couplets) << dump(gotCouplets);
    ASSERT_EQ(hits.poems.count, 2);
    EXPECT_EQ(hits.poems.poem[1], 2);
    EXPECT_EQ(hits.poems.poem[2], 3);
    EXPECT_EQ(progress, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9})) << "each poem, in order";
    // Tables given to the scan are cleared first: the same scan into them finds the same.
    const BothWordsHits again = scanned(collection, nullptr, hits);
    EXPECT_EQ(pairs(again.lines.poem, again.lines.line, again.lines.count), lines);
    EXPECT_EQ(pairs(again.couplets.poem, again.couplets.line, again.couplets.count), couplets);
    EXPECT_EQ(again.poems.count, 2);
}

TEST(BothWordsScan, KeepsTheFirst3000HitsOfEachTable) {
    struct Case {
        const char* name;
        Poem lines;
        int poems;
        int wantLines, wantCouplets;
        Pair last;
    };
    Poem together(760, "AB CD");
    Poem apart;
    for (int i = 0; i < 998; ++i) apart.push_back(i % 2 == 0 ? "AB" : "CD");
    const Case cases[] = {
        {"3040 same-line hits", together, 4, 3000, 0, {4, 720}},
        {"3493 couplet hits", apart, 7, 0, 3000, {7, 2 * (3000 - 6 * 499) - 1}},
    };
    for (const Case& k : cases) {
        Collection collection(std::vector<Poem>(std::size_t(k.poems), k.lines));
        const BothWordsHits hits = scanned(collection);
        EXPECT_EQ(hits.lines.count, k.wantLines) << k.name;
        EXPECT_EQ(hits.couplets.count, k.wantCouplets) << k.name;
        EXPECT_EQ(hits.poems.count, 0) << k.name;
        bool lines = k.wantLines > 0;
        const std::vector<int>& poems = lines ? hits.lines.poem : hits.couplets.poem;
        const std::vector<int>& at = lines ? hits.lines.line : hits.couplets.line;
        ASSERT_EQ(poems.size(), 3001u) << k.name;
        ASSERT_EQ(at.size(), 3001u) << k.name;
        EXPECT_EQ((Pair{poems[3000], at[3000]}), k.last) << k.name;
    }
}

// Poems that give each kind of result with the words AB and CD.
const Poem lineHit = {"AB CD", "x"};
const Poem coupletHit = {"AB", "CD"};
const Poem poemHit = {"AB", "x", "x", "CD"};
const Poem firstOnly = {"AB", "x"};

// The first piece of each summary row is where the case puts it.
struct RowStart {
    int row, column;
    const char* key;
};

TEST(Summary, EachCaseWithItsRowsAndBar) {
    struct Case {
        const char* name;
        std::vector<Poem> poems;
        int l, c, p;
        std::vector<RowStart> rows;
        const char* bar;  // nullptr: the Esc hint only
    };
    const Case cases[] = {
        {"nothing", {firstOnly}, 0, 0, 0, {{19, 15, "bothWordsSearch.noneRow19"}}, nullptr},
        {"poems",
         {poemHit},
         0,
         0,
         1,
         {{19, 16, "bothWordsSearch.poemsRow19"}, {20, 17, "bothWordsSearch.poemsRow20"}},
         "escEnterBar"},
        {"couplets",
         {coupletHit, coupletHit},
         0,
         2,
         0,
         {{19, 15, "bothWordsSearch.coupletsRow19"},
          {20, 19, "bothWordsSearch.coupletsRow20"},
          {21, 15, "bothWordsSearch.coupletsRow21"}},
         "escEnterBar"},
        {"couplets and poems",
         {coupletHit, poemHit},
         0,
         1,
         1,
         {{19, 15, "bothWordsSearch.coupletsPoemsRow19"},
          {20, 16, "bothWordsSearch.coupletsPoemsRow20"},
          {21, 18, "bothWordsSearch.coupletsPoemsRow21"}},
         "summaryBarYF"},
        {"lines",
         {lineHit},
         1,
         0,
         0,
         {{19, 13, "bothWordsSearch.linesRow19"},
          {20, 19, "bothWordsSearch.linesRow20"},
          {21, 20, "bothWordsSearch.linesRow21"}},
         "escEnterBar"},
        {"lines and poems",
         {lineHit, poemHit, poemHit},
         1,
         0,
         2,
         {{19, 13, "bothWordsSearch.linesPoemsRow19"},
          {20, 11, "bothWordsSearch.linesPoemsRow20"},
          {21, 13, "bothWordsSearch.linesPoemsRow21"}},
         "summaryBarYL"},
        {"lines and couplets",
         {lineHit, coupletHit},
         1,
         1,
         0,
         {{19, 13, "bothWordsSearch.linesCoupletsRow19"},
          {20, 13, "bothWordsSearch.linesCoupletsRow20"},
          {21, 20, "bothWordsSearch.linesCoupletsRow21"}},
         "summaryBarFL"},
        {"all three",
         {lineHit, coupletHit, poemHit},
         1,
         1,
         1,
         {{19, 13, "bothWordsSearch.linesCoupletsPoemsRow19"},
          {20, 14, "bothWordsSearch.linesCoupletsPoemsRow20"},
          {21, 12, "bothWordsSearch.linesCoupletsPoemsRow21"}},
         "summaryBarYFL"},
    };
    for (const Case& k : cases) {
        Collection collection(k.poems);
        Search search(collection, "");
        ASSERT_EQ(search.outcome, Outcome::scriptEnded) << k.name;
        const SharedState& st = search.state();
        EXPECT_EQ(st.search.lineHits.count, k.l) << k.name;
        EXPECT_EQ(st.search.coupletHits.count, k.c) << k.name;
        EXPECT_EQ(st.search.poemHits.count, k.p) << k.name;
        const Text& heading = letterText("bothWordsSearch.summaryHeading");
        EXPECT_EQ(search.codes(11, 30, 29 + int(heading.size())), heading) << k.name;
        for (const RowStart& r : k.rows) {
            const Text& piece = letterTexts(r.key).front();
            EXPECT_EQ(search.codes(r.row, r.column, r.column + int(piece.size()) - 1), piece)
                << k.name << " row " << r.row;
        }
        if (k.bar) {
            Console reference;
            drawHelpBar(reference, helpBar(k.bar), search.tables.poemTypes[1].typeName);
            EXPECT_EQ(search.codes(25, 1, 80), testing::codesAt(reference, 0, 25, 1, 80)) << k.name;
        } else {
            EXPECT_EQ(search.codes(21, 33, 37), "<Esc>") << k.name;
            EXPECT_EQ(testing::cellAt(search.console, 3, 21, 33).fg, 31) << k.name;
            EXPECT_EQ(search.code(25, 40), 223) << k.name;  // the frame, no bar
        }
    }
}

TEST(Summary, WordsLineAndCounts) {
    Collection collection({lineHit, lineHit, coupletHit, poemHit});
    Search search(collection, "");
    const Text words = "CD " + letterText("wordSearch.bothConnector") + " AB" +
                       letterText("bothWordsSearch.wordsLabel");
    const int column = nearest(40 - words.size() / 2.0);
    EXPECT_EQ(search.codes(12, column, column + int(words.size()) - 1), words);
    // All three: row 19 holds L after its first piece, row 20 C.
    const int l = 13 + int(letterTexts("bothWordsSearch.linesCoupletsPoemsRow19")[0].size());
    EXPECT_EQ(search.codes(19, l, l + 2), " 2 ");
    const int c = 14 + int(letterTexts("bothWordsSearch.linesCoupletsPoemsRow20")[0].size());
    EXPECT_EQ(search.codes(20, c, c + 2), " 1 ");
    EXPECT_TRUE(search.state().search.resultTitle.empty());
}

// What the page shows after the keys: a list or the summary.
enum class Shown { summary, lineList, coupletList, poemList };

Shown shown(const Search& s) {
    if (s.code(18, 8) == 218) return Shown::lineList;
    if (s.code(17, 11) == 218) return Shown::coupletList;
    if (s.code(16, 14) == 218) return Shown::poemList;
    return Shown::summary;
}

TEST(Summary, KeysOpenTheListsOfTheCase) {
    const std::vector<Poem> all = {lineHit, coupletHit, poemHit};
    struct Case {
        const char* name;
        std::vector<Poem> poems;
        const char* keys;
        Outcome outcome;
        Shown shows;  // when the script ended
    };
    const Case cases[] = {
        {"Y after ignored keys", all, "Up \"y\" Enter \"Q\" \"Y\"", Outcome::scriptEnded,
         Shown::poemList},
        {"F", all, "\"F\"", Outcome::scriptEnded, Shown::coupletList},
        {"L", all, "Space \"L\"", Outcome::scriptEnded, Shown::lineList},
        {"every list returns to the summary", all, "\"Y\" Esc \"F\" Esc \"L\" Esc \"Q\"",
         Outcome::scriptEnded, Shown::summary},
        {"then Esc restarts the dialog", all, "\"L\" Esc \"Y\" Esc Esc", Outcome::returned,
         Shown::summary},
        {"L is not offered without same-line hits",
         {coupletHit, poemHit},
         "\"L\"",
         Outcome::scriptEnded,
         Shown::summary},
        {"Y is not offered without poem hits",
         {lineHit, coupletHit},
         "\"Y\" \"F\"",
         Outcome::scriptEnded,
         Shown::coupletList},
        {"F is not offered without couplet hits",
         {lineHit, poemHit},
         "\"F\" \"Y\"",
         Outcome::scriptEnded,
         Shown::poemList},
        {"lines only: Enter opens the list",
         {lineHit},
         "\"Y\" Enter",
         Outcome::scriptEnded,
         Shown::lineList},
        {"lines only: back from the list, the dialog",
         {lineHit},
         "Enter Esc",
         Outcome::returned,
         Shown::lineList},
        {"couplets only: back from the list, the summary",
         {coupletHit},
         "Enter Esc",
         Outcome::scriptEnded,
         Shown::summary},
        {"poems only: back from the list, the summary",
         {poemHit},
         "Enter Esc",
         Outcome::scriptEnded,
         Shown::summary},
        {"poems only: Esc restarts the dialog",
         {poemHit},
         "Esc",
         Outcome::returned,
         Shown::summary},
        {"nothing: only Esc leaves",
         {firstOnly},
         "Enter \"Y\" \"F\" \"L\"",
         Outcome::scriptEnded,
         Shown::summary},
        {"nothing: Esc", {firstOnly}, "Enter Esc", Outcome::returned, Shown::summary},
    };
    for (const Case& k : cases) {
        Collection collection(k.poems);
        Search search(collection, k.keys);
        EXPECT_EQ(search.outcome, k.outcome) << k.name;
        EXPECT_EQ(shown(search), k.shows) << k.name;
    }
}

}  // namespace
}  // namespace divan
