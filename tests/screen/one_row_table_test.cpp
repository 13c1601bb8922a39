// The box tables: rules and cell rows, and the one-row table of the result
// and meter lists with its heading.
#include <gtest/gtest.h>

#include "resources/Resources.h"
#include "screen/BoxTable.h"
#include "screen/OneRowTable.h"
#include "tests/support/Fixture.h"

namespace divan {
namespace {

using testing::Session;

TEST(BoxTable, RulesAndCellRows) {
    struct Case {
        const char* name;
        Text got;
        Text want;
    };
    const ColumnWidths widths{4, 3};
    const Case cases[] = {
        {"single top", ruleRow(widths, kSingleTop), "\xda\xc4\xc4\xc4\xc4\xc2\xc4\xc4\xc4\xbf"},
        {"double bottom", ruleRow(widths, kDoubleBottom),
         "\xc8\xcd\xcd\xcd\xcd\xcf\xcd\xcd\xcd\xbc"},
        {"odd blank before", cellRow(widths, {"a", "bc"}, kSingleBars), "\xb3  a \xb3 bc\xb3"},
        {"odd blank after", cellRow(widths, {"a", "bc"}, kDoubleBars, OddBlank::after),
         "\xba a  \xb3"
         "bc \xba"},
        {"texts that fill", cellRow(widths, {"abcd", "efg"}, kSingleBars),
         "\xb3"
         "abcd\xb3"
         "efg\xb3"},
        {"empty cells", cellRow(widths, {"", ""}, kSingleBars), "\xb3    \xb3   \xb3"},
    };
    for (const Case& k : cases) EXPECT_EQ(k.got, k.want) << k.name;
}

Text run(int n, char code) { return Text(std::size_t(n), code); }

TEST(TableHeader, CellsOfTheOneRowTable) {
    Session s("");
    s.state().list.currentType = 4;
    s.console.selectPage(3);
    s.run(drawTableHeader);
    const Text& formName = s.tables.poemTypes[4].typeName;
    const Text bar(1, char(179));
    struct Row {
        int row;
        Text codes;
    };
    const Row rows[] = {
        {16, "\xda" + run(39, '\xc4') + "\xc2" + run(5, '\xc4') + "\xc2" + run(5, '\xc4') + "\xbf"},
        {17, bar + run(39, ' ') + bar + letterText("resultTable.numberHeading") + bar +
                 run(5, ' ') + bar},
        {18, bar + run(13, ' ') + formName + " " + letterText("drawTableHeader.lineWord") +
                 run(11, ' ') + bar + formName + bar + letterText("resultTable.indexHeading") +
                 bar},
        {19, "\xc3" + run(39, '\xc4') + "\xc5" + run(5, '\xc4') + "\xc5" + run(5, '\xc4') + "\xb4"},
        {20, bar + run(39, ' ') + bar + run(5, ' ') + bar + run(5, ' ') + bar},
        {21, "\xc0" + run(39, '\xc4') + "\xc1" + run(5, '\xc4') + "\xc1" + run(5, '\xc4') + "\xd9"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(s.codes(r.row, 14, 66), r.codes) << "row " << r.row;
        for (int column = 14; column <= 66; ++column) {
            Cell cell = testing::cellAt(s.console, 3, r.row, column);
            EXPECT_EQ(cell.fg, 7) << "row " << r.row << " column " << column;
            EXPECT_EQ(cell.bg, 6) << "row " << r.row << " column " << column;
        }
    }
    // The box around it and the help bar below.
    EXPECT_EQ(testing::cellAt(s.console, 3, 14, 4).code, 220);
    EXPECT_EQ(testing::cellAt(s.console, 3, 23, 4).code, 223);
    EXPECT_EQ(s.codes(25, 4, 6), "Esc");
    EXPECT_EQ(s.codes(25, 23, 27), "Enter");
}

}  // namespace
}  // namespace divan
