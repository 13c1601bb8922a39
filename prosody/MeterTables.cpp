// The meter tables (four pages: a fixed table of the forms, then three tables
// whose body lines come from MTD.DAT) and the scrolling table-file text.
// The frames are assembled here from the letter texts in the same cell
// geometry as the prepared body lines, so their vertical lines meet.
#include <string_view>
#include <vector>

#include "prosody/Prosody.h"
#include "resources/Resources.h"
#include "screen/BoxTable.h"
#include "screen/KeyLoop.h"
#include "screen/Painters.h"

namespace divan {
namespace {

constexpr char kUpGlyph = char(24);
constexpr char kDownGlyph = char(25);

using Widths = ColumnWidths;

// The table rows with their texts centred, the odd blank to the right.
Text tableRow(const Widths& widths, const std::vector<Text>& texts) {
    return cellRow(widths, texts, kDoubleBars, OddBlank::after);
}

std::vector<Text> slice(const std::vector<Text>& list, std::size_t from, std::size_t count) {
    return {list.begin() + from, list.begin() + from + count};
}

// A key-help bar: 80 blanks with each piece at its column.
struct BarPiece {
    int column;
    std::string_view text;
};

Text barText(std::initializer_list<BarPiece> pieces) {
    Text bar(kColumns, ' ');
    for (const BarPiece& p : pieces) bar.replace(p.column - 1, p.text.size(), p.text);
    return bar;
}

// --- the meter tables ---------------------------------------------------------

const Widths kFixedWidths{9, 13, 13, 8, 12};
const Widths kFormWidths{9, 9, 9, 9, 9, 9, 11};
const Widths kMeterWidths{5, 20, 29, 8, 5};

constexpr int kBodyRows = 14;
constexpr int kBodyRow = 10;
constexpr int kBodyColumn = 4;

// Pages 2-4: where their body records start and the window's last top.
struct BodyPage {
    int base;
    int lastTop;
};
constexpr BodyPage kBodyPages[] = {{0, 6}, {19, 6}, {38, 35}};

// The fixed table of page 1: 16 lines from row 7.
std::vector<Text> fixedTable() {
    const auto& titles = letterTexts("showMeterTables.fixedTable.columnTitles");
    const auto& figures = letterTexts("showMeterTables.fixedTable.figures");
    const auto& names = letterTexts("showMeterTables.fixedTable.formNames");
    std::vector<Text> lines{ruleRow(kFixedWidths, kDoubleTop),
                            tableRow(kFixedWidths, slice(titles, 0, 5)),
                            tableRow(kFixedWidths, slice(titles, 5, 5))};
    for (std::size_t row = 0; row < 6; ++row) {
        lines.push_back(ruleRow(kFixedWidths, kDoubleMiddle));
        std::vector<Text> cells = slice(figures, 4 * row, 4);
        cells.push_back(row < 5 ? names[row] : letterText("showMeterTables.fixedTable.totalLabel"));
        lines.push_back(tableRow(kFixedWidths, cells));
    }
    lines.push_back(ruleRow(kFixedWidths, kDoubleBottom));
    return lines;
}

// The top lines of page 2, 3 or 4, ending on row 9.
std::vector<Text> frameTop(int page) {
    if (page == 4) {
        const auto& titles = letterTexts("showMeterTables.page4.columnTitles");
        return {ruleRow(kMeterWidths, kDoubleTop), tableRow(kMeterWidths, slice(titles, 0, 5)),
                tableRow(kMeterWidths, slice(titles, 5, 5)), ruleRow(kMeterWidths, kDoubleMiddle)};
    }
    const auto& titles = letterTexts(page == 2 ? "showMeterTables.page2.columnTitles"
                                               : "showMeterTables.page3.columnTitles");
    return {ruleRow(kFormWidths, kDoubleTop), tableRow(kFormWidths, titles),
            ruleRow(kFormWidths, kDoubleMiddle)};
}

void drawTablesHeading(Console& c, int page) {
    drawFrame(c, 1, 9);
    c.setColours(14, 1);
    writeAt(c, 3, 22,
            "--------*( " + Text(1, char('0' + page)) + " " + letterText("showMeterTables.title") +
                " )*--------");
}

void drawFixedPage(Console& c) {
    drawTablesHeading(c, 1);
    c.setColours(11, 1);
    writeAt(c, 5, 24, letterTexts("showMeterTables.subtitles")[0]);
    c.setColours(15, 1);
    int row = 7;
    for (const Text& line : fixedTable()) writeAt(c, row++, 10, line);
    const auto& labels = letterTexts("showMeterTables.barLabels");
    c.setColours(15, 4);
    c.moveCursor(25, 1, 0);
    c.writeText(barText({{3, "<Esc>"}, {9, labels[0]}, {67, "<F5>"}, {72, labels[4]}}));
}

// Rows 10-23: records base + top to base + top + 13.
void drawBody(System& s, const BodyPage& page, int top) {
    Console& c = s.console;
    c.setColours(15, 1);
    for (int k = 0; k < kBodyRows; ++k)
        writeAt(c, kBodyRow + k, kBodyColumn, s.files.readTableLine(page.base + top + k));
}

void drawBodyPage(System& s, int page, int top) {
    Console& c = s.console;
    const BodyPage& body = kBodyPages[page - 2];
    drawTablesHeading(c, page);
    c.setColours(11, 1);
    const Text& subtitle = letterTexts("showMeterTables.subtitles")[page - 1];
    if (page == 4)
        writeAt(c, 5, 4, subtitle);
    else
        writeAt(c, 5, 22, subtitle);
    c.setColours(15, 1);
    std::vector<Text> topLines = frameTop(page);
    int row = kBodyRow - int(topLines.size());
    for (const Text& line : topLines) writeAt(c, row++, kBodyColumn, line);
    drawBody(s, body, top);
    writeAt(c, 24, kBodyColumn, ruleRow(page == 4 ? kMeterWidths : kFormWidths, kDoubleBottom));
    const auto& labels = letterTexts("showMeterTables.barLabels");
    c.setColours(15, 4);
    writeAt(c, 25, 1,
            barText({{3, "<Esc>"},
                     {9, labels[0]},
                     {20, "< >"},
                     {24, labels[1]},
                     {33, "< >"},
                     {37, labels[2]},
                     {52, "<F6>"},
                     {57, labels[3]},
                     {67, "<F5>"},
                     {72, labels[4]}}));
    writeAt(c, 25, 21, Text(1, kUpGlyph));
    c.moveCursor(25, 34, 0);
    c.writeText(Text(1, kDownGlyph));
}

}  // namespace

void showMeterTables(System& s) {
    Console& c = s.console;
    usePage(s, 2);
    int page = 1;
    int top = 1;
    bool redraw = true;
    while (true) {
        if (redraw) {
            top = 1;
            if (page == 1)
                drawFixedPage(c);
            else
                drawBodyPage(s, page, top);
            redraw = false;
        }
        const Text key = waitKey(s);
        if (key == keys::esc) return;
        if (key == keys::f5 && page < 4) {
            ++page;
            redraw = true;
        } else if (key == keys::f6 && page > 1) {
            --page;
            redraw = true;
        } else if (page > 1 && key == keys::up && top > 1) {
            drawBody(s, kBodyPages[page - 2], --top);
        } else if (page > 1 && key == keys::down && top < kBodyPages[page - 2].lastTop) {
            drawBody(s, kBodyPages[page - 2], ++top);
        }
    }
}

// --- the table-file text ------------------------------------------------------

namespace {

constexpr int kTextFirst = 88;
constexpr int kTextLastTop = 121;
constexpr int kTextRows = 19;

void drawTextWindow(System& s, int top) {
    Console& c = s.console;
    c.setColours(11, 1);
    for (int k = 0; k < kTextRows; ++k) {
        c.moveCursor(5 + k, 3);
        c.writeLine(s.files.readTableLine(top + k));
    }
}

}  // namespace

void showMtdText(System& s) {
    Console& c = s.console;
    usePage(s, 2);
    drawFrame(c, 1, 9);
    int top = kTextFirst;
    c.setColours(15, 1);
    writeAt(c, 3, 24, "---*( " + letterText("showMtdText.title") + " )*---");
    const auto& labels = letterTexts("showMtdText.barLabels");
    c.setColours(15, 4);
    writeAt(c, 25, 1,
            barText({{3, "<Esc>"},
                     {9, labels[0]},
                     {38, "< >"},
                     {42, labels[1]},
                     {70, "< >"},
                     {74, labels[2]}}));
    writeAt(c, 25, 39, Text(1, kUpGlyph));
    c.moveCursor(25, 71, 0);
    c.writeText(Text(1, kDownGlyph));
    drawTextWindow(s, top);
    while (true) {
        const Text key = waitKey(s);
        if (key == keys::esc) return;
        if (key == keys::up && top > kTextFirst)
            drawTextWindow(s, --top);
        else if (key == keys::down && top < kTextLastTop)
            drawTextWindow(s, ++top);
    }
}

}  // namespace divan
