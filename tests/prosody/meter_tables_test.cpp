// The meter tables and the table-file text: which MTD.DAT records each
// window shows after a key script, the frames against the prepared body
// lines, the fixed first page, and the titles and key-help bars.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "prosody/Prosody.h"
#include "resources/Resources.h"
#include "tests/support/Fixture.h"

namespace divan {
namespace {

namespace fs = std::filesystem;
using testing::cellAt;
using testing::codesAt;
using testing::Outcome;
using testing::Session;

std::string keysTimes(const std::string& key, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += " " + key;
    return s;
}

// --- a table file whose every record names itself ------------------------------

// Record n: "@nnn", letters that differ from record to record, "nnn#".
Text stampedRecord(int n) {
    char digits[4];
    std::snprintf(digits, sizeof digits, "%03d", n);
    Text r = "@" + std::string(digits);
    for (int i = 0; i < kTableRecordLength - 8; ++i) r += char('a' + (n + i) % 26);
    return r + digits + "#";
}

// The collection with MTD.DAT replaced by stamped records.
const fs::path& stampedDirectory() {
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("divan-tables-" + std::to_string(::getpid()));
        fs::create_directories(d);
        for (const char* name : {kVerseFile, kIndexFile, kMeterFile}) {
            fs::remove(d / name);
            fs::create_symlink(fs::absolute(testing::dataDir() / name), d / name);
        }
        std::ofstream out(d / kTableFile, std::ios::binary | std::ios::trunc);
        for (int n = 1; n <= kTableRecordCount; ++n) out << stampedRecord(n);
        return d;
    }();
    return dir;
}

// The record numbers whose stamps stand anywhere on the shown page.
std::set<int> stampsShown(const Console& c) {
    std::set<int> shown;
    for (int row = 1; row <= kRows; ++row) {
        const Text line = codesAt(c, c.shownPage(), row, 1, kColumns);
        for (std::size_t at = line.find('@'); at != Text::npos; at = line.find('@', at + 1))
            if (at + 3 < line.size()) shown.insert(std::stoi(line.substr(at + 1, 3)));
    }
    return shown;
}

// A script front end that looks at the shown page at every poll.
class WatchingScript final : public testing::WatchedScript {
public:
    using WatchedScript::WatchedScript;
    std::set<int> seen;

private:
    void look(const Console& console) override {
        for (int n : stampsShown(console)) seen.insert(n);
    }
};

struct StampedSession {
    WatchingScript frontEnd;
    Console console{&frontEnd};
    Tables tables = fillTables();
    DataFiles files{stampedDirectory()};
    System system{console, tables, files, {}, {}};

    explicit StampedSession(std::string_view script) : frontEnd(script) {}
    Outcome run(void (*screen)(System&)) {
        try {
            screen(system);
            return Outcome::returned;
        } catch (const ScriptEnd&) {
            return Outcome::scriptEnded;
        }
    }
    // The records on rows from..from + count - 1 at `column`, 0 where a row
    // holds no whole record.
    std::vector<int> recordsOnRows(int from, int count, int column) const {
        std::vector<int> records;
        for (int row = from; row < from + count; ++row) {
            Text cells = codesAt(console, 2, row, column, column + kTableRecordLength - 1);
            int n = cells[0] == '@' ? std::stoi(cells.substr(1, 3)) : 0;
            records.push_back(n && cells == stampedRecord(n) ? n : 0);
        }
        return records;
    }
};

std::vector<int> run(int first, int count) {
    std::vector<int> r;
    for (int i = 0; i < count; ++i) r.push_back(first + i);
    return r;
}

// The page digit of the meter tables' title.
char tablesPage(const Console& c) { return char(cellAt(c, 2, 3, 33).code); }

TEST(MeterTables, WindowsFollowTheKeys) {
    struct Case {
        std::string keys;
        char page;
        int firstRecord;  // on row 10; 0 for the fixed page
    };
    const Case cases[] = {
        {"", '1', 0},
        {"Down Up Left Enter PgDn F6", '1', 0},
        {"F5", '2', 1},
        {"F5 Up", '2', 1},
        {"F5 Left Right Enter PgDn Home", '2', 1},
        {"F5" + keysTimes("Down", 5), '2', 6},
        {"F5" + keysTimes("Down", 9), '2', 6},
        {"F5" + keysTimes("Down", 3) + " Up", '2', 3},
        {"F5 F5", '3', 20},
        {"F5 F5" + keysTimes("Down", 9), '3', 25},
        {"F5 F5 F5", '4', 39},
        {"F5 F5 F5" + keysTimes("Down", 34), '4', 73},
        {"F5 F5 F5" + keysTimes("Down", 40), '4', 73},
        {"F5 F5 F5 F5", '4', 39},
        {"F5 F5 F5 Down F5", '4', 40},
        {"F5 Down Down F5 F6", '2', 1},
        {"F5 F5 F5 Down F6 F5", '4', 39},
        {"F5 Down F6 F5", '2', 1},
    };
    for (const Case& k : cases) {
        StampedSession s(k.keys);
        ASSERT_EQ(s.run(showMeterTables), Outcome::scriptEnded) << k.keys;
        EXPECT_EQ(s.console.shownPage(), 2) << k.keys;
        EXPECT_EQ(tablesPage(s.console), k.page) << k.keys;
        std::vector<int> want = k.firstRecord ? run(k.firstRecord, 14) : std::vector<int>(14, 0);
        EXPECT_EQ(s.recordsOnRows(10, 14, 4), want) << k.keys;
        if (!k.firstRecord) {
            EXPECT_TRUE(stampsShown(s.console).empty()) << k.keys;
        }
    }
}

TEST(MtdText, WindowFollowsTheKeys) {
    struct Case {
        std::string keys;
        int firstRecord;  // on row 5
    };
    const Case cases[] = {
        {"", 88},
        {"Up", 88},
        {"Left Right PgUp PgDn F5 F6 Enter", 88},
        {"Down", 89},
        {keysTimes("Down", 33), 121},
        {keysTimes("Down", 40), 121},
        {keysTimes("Down", 33) + " Up", 120},
    };
    for (const Case& k : cases) {
        StampedSession s(k.keys);
        ASSERT_EQ(s.run(showMtdText), Outcome::scriptEnded) << k.keys;
        EXPECT_EQ(s.console.shownPage(), 2) << k.keys;
        EXPECT_EQ(s.recordsOnRows(5, 19, 3), run(k.firstRecord, 19)) << k.keys;
        for (int row = 5; row <= 23; ++row) {
            Cell first = cellAt(s.console, 2, row, 3), last = cellAt(s.console, 2, row, 78);
            EXPECT_TRUE(first.fg == 11 && first.bg == 1 && last.fg == 11 && last.bg == 1)
                << k.keys << " row " << row;
        }
    }
}

// Walking every position of a window shows its records and no other (the
// pages passed on the way show their first windows).
TEST(MeterTables, WalksShowTheirRecordsOnly) {
    struct Range {
        int first, last;
    };
    struct Case {
        std::string keys;
        void (*screen)(System&);
        std::vector<Range> shown;
    };
    const Case cases[] = {
        {"F5" + keysTimes("Down", 10) + keysTimes("Up", 10), showMeterTables, {{1, 19}}},
        {"F5 F5" + keysTimes("Down", 10), showMeterTables, {{1, 14}, {20, 38}}},
        {"F5 F5 F5" + keysTimes("Down", 40), showMeterTables, {{1, 14}, {20, 33}, {39, 86}}},
        {"F5" + keysTimes("Down", 6) + " F5" + keysTimes("Down", 6) + " F5" +
             keysTimes("Down", 35) + " F5 Down F6 F6 F6 Esc",
         showMeterTables,
         {{1, 86}}},
        {keysTimes("Down", 40) + keysTimes("Up", 40) + " Esc", showMtdText, {{88, 139}}},
    };
    for (const Case& k : cases) {
        StampedSession s(k.keys);
        s.run(k.screen);
        std::set<int> want;
        for (Range r : k.shown)
            for (int n = r.first; n <= r.last; ++n) want.insert(n);
        EXPECT_EQ(s.frontEnd.seen, want) << k.keys;
    }
}

// Leaving a page and coming back draws it anew: the same picture as the
// first time, its window at the top.
TEST(MeterTables, PagesAreDrawnAnewInFull) {
    struct Case {
        std::string first, second;
    };
    const Case cases[] = {
        {"", "F5 F6"},
        {"", "F5 Down F5 Down F6 F6"},
        {"F5", "F5 Down Down F5 F6"},
        {"F5 F5", "F5 F5 Down F5 Down F6"},
        {"F5 F5 F5", "F5 F5 F5 F5 F5 Down Up"},
    };
    for (const Case& k : cases) {
        Session a(k.first), b(k.second);
        a.run(showMeterTables);
        b.run(showMeterTables);
        EXPECT_TRUE(a.console.page(2) == b.console.page(2))
            << "'" << k.first << "' / '" << k.second << "'";
        EXPECT_FALSE(b.console.cursor().visible) << k.second;
    }
}

TEST(MeterTables, EscLeavesFromEveryPage) {
    for (const std::string keys : {"Esc", "F5 Esc", "F5 F5 Down Esc", "F5 F5 F5 Esc"}) {
        Session s(keys);
        EXPECT_EQ(s.run(showMeterTables), Outcome::returned) << keys;
    }
    Session s("Down Esc");
    EXPECT_EQ(s.run(showMtdText), Outcome::returned);
}

// --- the pictures, with the collection's own table file -------------------------

const std::set<int> kBoxCodes{179, 182, 186, 187, 188, 197, 199, 200, 201, 207, 209};

std::set<int> boxColumns(const Console& c, int row) {
    std::set<int> columns;
    for (int column = 2; column <= 79; ++column)
        if (kBoxCodes.count(cellAt(c, 2, row, column).code)) columns.insert(column);
    return columns;
}

Text trimmed(Text t) {
    t.erase(0, t.find_first_not_of(' '));
    t.erase(t.find_last_not_of(' ') + 1);
    return t;
}

// The texts between the verticals of a row.
std::vector<Text> cellsOf(const Console& c, int row, const std::set<int>& verticals) {
    std::vector<Text> cells;
    for (auto it = verticals.begin(); std::next(it) != verticals.end(); ++it)
        cells.push_back(trimmed(codesAt(c, 2, row, *it + 1, *std::next(it) - 1)));
    return cells;
}

// Every line of a table, frame and body alike, has its verticals in the same
// columns, at the top of the window and at its last position.
TEST(MeterTables, FramesMeetTheirBodyLines) {
    struct Case {
        std::string keys;
        int firstRow;
        std::set<int> verticals;
    };
    const std::set<int> forms{4, 14, 24, 34, 44, 54, 64, 76};
    const std::set<int> meters{4, 10, 31, 61, 70, 76};
    const Case cases[] = {
        {"F5", 7, forms},        {"F5" + keysTimes("Down", 5), 7, forms},
        {"F5 F5", 7, forms},     {"F5 F5" + keysTimes("Down", 5), 7, forms},
        {"F5 F5 F5", 6, meters}, {"F5 F5 F5" + keysTimes("Down", 34), 6, meters},
    };
    for (const Case& k : cases) {
        Session s(k.keys);
        s.run(showMeterTables);
        for (int row = k.firstRow; row <= 24; ++row) {
            EXPECT_EQ(boxColumns(s.console, row), k.verticals) << k.keys << " row " << row;
            EXPECT_EQ(codesAt(s.console, 2, row, 77, 79), "   ") << k.keys << " row " << row;
            Cell cell = cellAt(s.console, 2, row, 4);
            EXPECT_TRUE(cell.fg == 15 && cell.bg == 1) << k.keys << " row " << row;
        }
        const int left = *k.verticals.begin(), right = *k.verticals.rbegin();
        const struct {
            int row, left, right;
        } corners[] = {{k.firstRow, 201, 187}, {9, 199, 182}, {24, 200, 188}};
        for (auto corner : corners) {
            EXPECT_EQ(cellAt(s.console, 2, corner.row, left).code, corner.left) << k.keys;
            EXPECT_EQ(cellAt(s.console, 2, corner.row, right).code, corner.right) << k.keys;
        }
    }
}

TEST(MeterTables, FrameTitlesStandInTheirColumns) {
    const std::set<int> forms{4, 14, 24, 34, 44, 54, 64, 76};
    const std::set<int> meters{4, 10, 31, 61, 70, 76};
    struct Case {
        std::string keys;
        int row;
        const std::set<int>& verticals;
        const char* key;
        std::size_t from;
    };
    const Case cases[] = {
        {"F5", 8, forms, "showMeterTables.page2.columnTitles", 0},
        {"F5 F5", 8, forms, "showMeterTables.page3.columnTitles", 0},
        {"F5 F5 F5", 7, meters, "showMeterTables.page4.columnTitles", 0},
        {"F5 F5 F5", 8, meters, "showMeterTables.page4.columnTitles", 5},
    };
    for (const Case& k : cases) {
        Session s(k.keys);
        s.run(showMeterTables);
        const auto& titles = letterTexts(k.key);
        std::vector<Text> want(titles.begin() + k.from,
                               titles.begin() + k.from + k.verticals.size() - 1);
        EXPECT_EQ(cellsOf(s.console, k.row, k.verticals), want) << k.keys << " row " << k.row;
    }
}

TEST(MeterTables, FirstPageShowsTheFormsTable) {
    Session s("");
    s.run(showMeterTables);
    const std::set<int> verticals{10, 20, 34, 48, 57, 70};
    for (int row = 7; row <= 22; ++row) {
        EXPECT_EQ(boxColumns(s.console, row), verticals) << "row " << row;
        for (int column = 10; column <= 70; ++column) {
            Cell cell = cellAt(s.console, 2, row, column);
            ASSERT_TRUE(cell.fg == 15 && cell.bg == 1) << "row " << row << " column " << column;
        }
    }
    const auto& names = letterTexts("showMeterTables.fixedTable.formNames");
    struct Case {
        int row;
        std::vector<Text> cells;
    };
    const Case cases[] = {
        {11, {"89/88%", "8/43", "4175", "495", names[0]}},
        {13, {"3/49%", "32/40", "162", "5", names[1]}},
        {15, {"1/87%", "43/50", "87", "2", names[2]}},
        {17, {"2/95%", "4/03", "137", "34", names[3]}},
        {19, {"1/81%", "2/00", "84", "42", names[4]}},
        {21, {"100%", "8/04", "4645", "578", letterText("showMeterTables.fixedTable.totalLabel")}},
    };
    for (const Case& k : cases)
        EXPECT_EQ(cellsOf(s.console, k.row, verticals), k.cells) << "row " << k.row;
    for (int row : {10, 12, 14, 16, 18, 20}) {
        EXPECT_EQ(cellAt(s.console, 2, row, 10).code, 199) << row;
        EXPECT_EQ(cellAt(s.console, 2, row, 34).code, 197) << row;
    }
    EXPECT_EQ(cellAt(s.console, 2, 7, 10).code, 201);
    EXPECT_EQ(cellAt(s.console, 2, 22, 70).code, 188);
}

// Titles, subtitles and bars of every page.
TEST(MeterTables, TitlesSubtitlesAndBars) {
    struct Case {
        std::string keys;
        void (*screen)(System&);
        std::string titleStart, titleEnd;
        int titleColumn, titleLength, titleColour;
        int subtitleRow, subtitleColumn, subtitleLength;
        std::vector<std::pair<int, std::string>> barTexts;
        std::vector<std::pair<int, int>> glyphs;
    };
    const std::vector<std::pair<int, std::string>> allKeys{
        {3, "<Esc>"}, {20, "< >"}, {33, "< >"}, {52, "<F6>"}, {67, "<F5>"}};
    const Case cases[] = {
        {"",
         showMeterTables,
         "--------*( 1 ",
         " )*--------",
         22,
         36,
         14,
         5,
         24,
         32,
         {{3, "<Esc>"}, {67, "<F5>"}},
         {}},
        {"F5",
         showMeterTables,
         "--------*( 2 ",
         " )*--------",
         22,
         36,
         14,
         5,
         22,
         36,
         allKeys,
         {{21, 24}, {34, 25}}},
        {"F5 F5",
         showMeterTables,
         "--------*( 3 ",
         " )*--------",
         22,
         36,
         14,
         5,
         22,
         36,
         allKeys,
         {{21, 24}, {34, 25}}},
        {"F5 F5 F5 Down",
         showMeterTables,
         "--------*( 4 ",
         " )*--------",
         22,
         36,
         14,
         5,
         4,
         70,
         allKeys,
         {{21, 24}, {34, 25}}},
        {"Down",
         showMtdText,
         "---*( ",
         " )*---",
         24,
         32,
         15,
         0,
         0,
         0,
         {{3, "<Esc>"}, {38, "< >"}, {70, "< >"}},
         {{39, 24}, {71, 25}}},
    };
    for (const Case& k : cases) {
        Session s(k.keys);
        s.run(k.screen);
        const Console& c = s.console;
        Text title = codesAt(c, 2, 3, k.titleColumn, k.titleColumn + k.titleLength - 1);
        EXPECT_EQ(title.substr(0, k.titleStart.size()), k.titleStart) << k.keys;
        EXPECT_EQ(title.substr(title.size() - k.titleEnd.size()), k.titleEnd) << k.keys;
        EXPECT_EQ(cellAt(c, 2, 3, k.titleColumn - 1).code, ' ') << k.keys;
        EXPECT_EQ(cellAt(c, 2, 3, k.titleColumn + k.titleLength).code, ' ') << k.keys;
        EXPECT_EQ(cellAt(c, 2, 3, k.titleColumn).fg, k.titleColour) << k.keys;
        if (k.subtitleRow) {
            const int last = k.subtitleColumn + k.subtitleLength - 1;
            EXPECT_NE(cellAt(c, 2, 5, k.subtitleColumn).code, ' ') << k.keys;
            EXPECT_NE(cellAt(c, 2, 5, last).code, ' ') << k.keys;
            EXPECT_EQ(cellAt(c, 2, 5, k.subtitleColumn - 1).code, ' ') << k.keys;
            EXPECT_EQ(cellAt(c, 2, 5, last + 1).code, ' ') << k.keys;
            EXPECT_EQ(cellAt(c, 2, 5, last).fg, 11) << k.keys;
        }
        for (int column = 1; column <= kColumns; ++column) {
            Cell cell = cellAt(c, 2, 25, column);
            ASSERT_TRUE(cell.fg == 15 && cell.bg == 4) << k.keys << " column " << column;
        }
        Text bar = codesAt(c, 2, 25, 1, kColumns);
        for (auto [column, text] : k.barTexts) {
            Text shown = bar.substr(column - 1, text.size());
            if (text == "< >") shown[1] = ' ';
            EXPECT_EQ(shown, text) << k.keys << " column " << column;
        }
        int arrows = 0;
        for (unsigned char code : bar) arrows += code == 24 || code == 25;
        EXPECT_EQ(arrows, int(k.glyphs.size())) << k.keys;
        for (auto [column, code] : k.glyphs)
            EXPECT_EQ(cellAt(c, 2, 25, column).code, code) << k.keys << " column " << column;
        EXPECT_FALSE(c.cursor().visible) << k.keys;
    }
}

}  // namespace
}  // namespace divan
