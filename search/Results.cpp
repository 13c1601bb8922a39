// The one-row result tables and the lists of the word search: one hit at a
// time, Up and Down step, Enter opens the hit's poem with its mark.
#include "search/Search.h"

#include <initializer_list>

#include "resources/Resources.h"
#include "screen/HelpBars.h"
#include "screen/Painters.h"

namespace divan {
namespace {

constexpr std::uint8_t kBar = 179;
constexpr std::uint8_t kRule = 196;

// A border row of a table whose fields have the widths given: `left`, the
// rules of each field with `between` between them, `right`.
Text borderRow(std::initializer_list<int> widths, std::uint8_t left, std::uint8_t between,
               std::uint8_t right) {
    Text row(1, char(left));
    bool first = true;
    for (int width : widths) {
        if (!first) row += char(between);
        first = false;
        row += Text(std::size_t(width), char(kRule));
    }
    return row + char(right);
}

// A content row: each field's text between bars. Pre: each text fills its field.
Text fieldRow(std::initializer_list<Text> fields) {
    Text row(1, char(kBar));
    for (const Text& field : fields) row += field + char(kBar);
    return row;
}

Text blanks(int n) { return Text(std::size_t(n), ' '); }

void writeAt(Console& c, int row, int column, const Text& text) {
    c.moveCursor(row, column);
    c.writeText(text);
}

}  // namespace

void drawTableHeader(System& s) {
    Console& c = s.console;
    const Text& typeName = s.tables.poemTypes[s.state.currentType].typeName;
    c.setColours(8, 4);
    drawBox(c, 6, 14);
    c.setColours(7, 6);
    const std::initializer_list<int> widths{39, 5, 5};
    writeAt(c, 16, 14, borderRow(widths, 218, 194, 191));
    writeAt(c, 17, 14, fieldRow({blanks(39), letterText("resultTable.numberHeading"), blanks(5)}));
    writeAt(c, 18, 14,
            fieldRow({blanks(13) + typeName + ' ' + letterText("drawTableHeader.lineWord") + blanks(11),
                      typeName, letterText("resultTable.indexHeading")}));
    writeAt(c, 19, 14, borderRow(widths, 195, 197, 180));
    writeAt(c, 20, 14, fieldRow({blanks(39), blanks(5), blanks(5)}));
    writeAt(c, 21, 14, borderRow(widths, 192, 193, 217));
    resultListBar(c, typeName);
}

}  // namespace divan
