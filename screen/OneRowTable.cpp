#include "screen/OneRowTable.h"

#include <string>

#include "resources/Resources.h"
#include "screen/BoxTable.h"
#include "screen/Colours.h"
#include "screen/Fit.h"
#include "screen/HelpBars.h"
#include "screen/Painters.h"

namespace divan {

void drawTableHeader(System& s) {
    Console& c = s.console;
    const Text& typeName = currentForm(s).typeName;
    drawBox(c, 6, 14, colours::kBoxHeading);
    drawOneRowTable(
        c, 16, 14, {39, 5, 5},
        {{"", letterText(texts::resultTable::numberHeading), ""},
         {blanks(13) + typeName + ' ' + letterText(texts::drawTableHeader::lineWord) + blanks(11),
          typeName, letterText(texts::resultTable::indexHeading)}});
    drawHelpBar(c, Bar::resultList, typeName);
}

void showTableRow(Console& c, int poem, int entry, int entryColumn, const Text& line) {
    setColours(c, colours::kBoxValue);
    writeAt(c, 20, 55, blanks(5));
    writeAt(c, 20, 61, blanks(5));
    writeAt(c, 20, 56, std::to_string(poem));
    writeAt(c, 20, entryColumn, std::to_string(entry));
    c.moveCursor(20, 16);
    c.writeLine(fitLine(line, kTableLineCells));
}

}  // namespace divan
