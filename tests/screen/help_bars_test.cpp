#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "console/Console.h"
#include "data/Tables.h"
#include "resources/Resources.h"
#include "screen/HelpBars.h"

namespace divan {
namespace {

Cell cellAt(const Console& c, int row, int column) {
    return c.page(c.shownPage())[(row - 1) * kColumns + column - 1];
}

struct BarCase {
    const char* name;
    int row, first, last;
    std::vector<int> keyColumns;
    int formNames;  // how often the form's name stands in the bar
};

const BarCase kBars[] = {
    {"resultListBar", 25, 1, 80, {4, 23, 49, 68}, 1},
    {"readingBar", 24, 2, 79, {4, 20, 34, 66}, 2},
    {"escEnterBar", 25, 1, 80, {4, 66}, 0},
    {"meterScreenBar", 25, 1, 80, {4, 30, 61}, 0},
    {"pickerBar", 25, 1, 80, {4, 24, 46, 66}, 2},
    {"hitPagedBar", 24, 2, 78, {4, 36, 67}, 0},
    {"orderBrowserBar", 25, 1, 80, {4, 23, 51, 69}, 0},
    {"listBar", 25, 1, 80, {3, 17, 33, 42, 53, 68}, 0},
    {"tableBrowserBar", 25, 1, 80, {4, 23, 50, 68}, 0},
    {"summaryBarYF", 25, 1, 80, {4, 36, 66}, 1},
    {"summaryBarYL", 25, 1, 80, {4, 36, 67}, 1},
    {"summaryBarFL", 25, 1, 80, {4, 36, 67}, 0},
    {"summaryBarYFL", 25, 1, 80, {4, 25, 46, 67}, 1},
    {"escOnlyBar", 25, 1, 80, {35}, 0},
    {"pagedReadingBar", 24, 2, 79, {4, 17, 29, 41, 55, 69}, 2},
    {"meterTablesFirstBar", 25, 1, 80, {4, 68}, 0},
    {"meterTablesBar", 25, 1, 80, {4, 21, 34, 53, 68}, 0},
    {"tableTextBar", 25, 1, 80, {4, 39, 71}, 0},
    {"infoFirstBar", 25, 1, 80, {4, 66}, 0},
    {"infoMiddleBar", 25, 1, 80, {4, 34, 67}, 0},
    {"infoLastBar", 25, 1, 80, {4, 66}, 0},
    {"infoAloneBar", 25, 1, 80, {4}, 0},
    {"fontBookBar", 25, 1, 80, {4, 61, 65}, 0},
    {"fontClassicBar", 25, 1, 80, {4, 61, 65}, 0},
    {"libraryBar", 25, 1, 80, {4, 21, 38, 42, 49, 65}, 0},
};

const Text kFormName = "TTTTT";

TEST(HelpBars, EveryBarIsListed) {
    ASSERT_EQ(helpBars().size(), std::size(kBars));
    for (const BarCase& k : kBars) EXPECT_NO_THROW(helpBar(k.name)) << k.name;
    for (std::size_t i = 0; i < helpBars().size(); ++i)
        EXPECT_EQ(&helpBar(Bar(i)), &helpBars()[i]) << helpBars()[i].name;
}

// Every label piece has its label's length, and every label of a list is
// shown by a bar that draws from that list.
TEST(HelpBars, LabelsHaveTheTemplateLengths) {
    std::map<std::string, std::set<std::size_t>> shown;
    for (const HelpBar& bar : helpBars()) {
        const auto labels = letterTexts(bar.labels);
        const std::string list(textKeyName(bar.labels));
        std::size_t next = 0;
        for (const BarPiece& piece : bar.pieces) {
            if (piece.kind != PieceKind::label) continue;
            const std::size_t i = piece.index >= 0 ? std::size_t(piece.index) : next++;
            ASSERT_LT(i, labels.size()) << bar.name << ": too few labels";
            EXPECT_EQ(int(labels[i].size()), piece.length) << bar.name << " label " << i + 1;
            shown[list].insert(i);
        }
    }
    for (const auto& [list, labels] : shown)
        EXPECT_EQ(labels.size(), letterTexts(list).size()) << list << ": labels no bar shows";
}

// Drawn over a page of 'o' in 1 on 5: the bar covers exactly its columns,
// each key name sits in its slot in the key colour, the rest of the bar is
// its template in the template colours, and the cursor ends hidden.
TEST(HelpBars, EachBarAtItsPlace) {
    for (const BarCase& k : kBars) {
        SCOPED_TRACE(k.name);
        const HelpBar& bar = helpBar(k.name);
        Console c;
        c.setColours(1, 5);
        for (int row = 1; row <= kRows; ++row) {
            c.moveCursor(row, 1);
            c.writeText(Text(kColumns, 'o'));
        }
        drawHelpBar(c, bar, kFormName);

        EXPECT_EQ(bar.row, k.row);
        EXPECT_EQ(bar.column, k.first);
        Text tmpl = barTemplate(bar, kFormName);
        EXPECT_EQ(int(tmpl.size()), k.last - k.first + 1);
        EXPECT_FALSE(c.cursor().visible);
        EXPECT_EQ(c.foreground(), bar.keyForeground);
        EXPECT_EQ(c.background(), bar.background);

        ASSERT_EQ(bar.keys.size(), k.keyColumns.size());
        std::vector<bool> isKey(kColumns + 1, false);
        for (std::size_t i = 0; i < bar.keys.size(); ++i) {
            const BarKey& key = bar.keys[i];
            EXPECT_EQ(key.column, k.keyColumns[i]) << "key " << i + 1;
            int at = key.column - k.first;  // index into the template
            int end = at + int(key.name.size());
            ASSERT_GE(at, 1);
            ASSERT_LT(end, int(tmpl.size()));
            EXPECT_EQ(tmpl[at - 1], '<') << "slot of key " << i + 1;
            EXPECT_EQ(tmpl[end], '>') << "slot of key " << i + 1;
            for (int j = 0; j < int(key.name.size()); ++j) {
                Cell cell = cellAt(c, k.row, key.column + j);
                EXPECT_EQ(cell.code, std::uint8_t(key.name[j])) << "key " << i + 1;
                EXPECT_EQ(cell.fg, bar.keyForeground) << "key " << i + 1;
                isKey[key.column + j] = true;
            }
        }
        for (int column = 1; column <= kColumns; ++column) {
            Cell cell = cellAt(c, k.row, column);
            if (column < k.first || column > k.last) {
                EXPECT_EQ(cell.code, 'o') << "column " << column << " is outside the bar";
                continue;
            }
            EXPECT_EQ(cell.bg, bar.background) << "column " << column;
            if (!isKey[column]) {
                EXPECT_EQ(cell.code, std::uint8_t(tmpl[column - k.first])) << "column " << column;
                EXPECT_EQ(cell.fg, bar.foreground) << "column " << column;
            }
        }
        for (int row : {k.row - 1, k.row + 1}) {
            if (row < 1 || row > kRows) continue;
            for (int column = 1; column <= kColumns; ++column) {
                ASSERT_EQ(cellAt(c, row, column).code, 'o') << "row " << row;
            }
        }

        int names = 0;
        for (std::size_t at = tmpl.find(kFormName); at != Text::npos;
             at = tmpl.find(kFormName, at + 1))
            ++names;
        EXPECT_EQ(names, k.formNames);
    }
}

TEST(HelpBars, ReadingBarShowsTheFormNameTwice) {
    const Tables& tables = builtInTables();
    const Text& name = tables.poemTypes[4].typeName;
    Console c;
    drawHelpBar(c, Bar::reading, name);
    Text row;
    for (int column = 1; column <= kColumns; ++column) row += char(cellAt(c, 24, column).code);
    EXPECT_EQ(row.substr(41, 5), name);
    EXPECT_EQ(row.substr(73, 5), name);
    EXPECT_EQ(row[33], char(24));
}

}  // namespace
}  // namespace divan
