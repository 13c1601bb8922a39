// The meter tables (four pages: a fixed table of the forms, then three tables
// whose body lines come from MTD.DAT) and the scrolling table-file text.
// The frames are assembled here from the letter texts in the same cell
// geometry as the prepared body lines, so their vertical lines meet.
#include <string_view>
#include <vector>

#include "prosody/Prosody.h"
#include "resources/Resources.h"
#include "screen/KeyLoop.h"
#include "screen/Painters.h"

namespace divan {
namespace {

// The codes of one horizontal line of a box: its two ends, its fill and the
// junction between two columns.
struct Rule {
    char left, fill, join, right;
};
constexpr Rule kTopRule{char(201), char(205), char(209), char(187)};
constexpr Rule kSeparatorRule{char(199), char(196), char(197), char(182)};
constexpr Rule kBottomRule{char(200), char(205), char(207), char(188)};
constexpr char kOuterVertical = char(186);
constexpr char kInnerVertical = char(179);

constexpr char kUpGlyph = char(24);
constexpr char kDownGlyph = char(25);

using Widths = std::vector<int>;

Text rule(const Widths& widths, const Rule& r) {
    Text line(1, r.left);
    for (std::size_t i = 0; i < widths.size(); ++i) {
        line += Text(widths[i], r.fill);
        line += i + 1 < widths.size() ? r.join : r.right;
    }
    return line;
}

// One row of cells, each text centred in its column, the odd blank to the
// right. Pre: one text per column, none wider than its column.
Text cellRow(const Widths& widths, const std::vector<Text>& texts) {
    Text line(1, kOuterVertical);
    for (std::size_t i = 0; i < widths.size(); ++i) {
        const int free = widths[i] - int(texts[i].size());
        line += Text(free / 2, ' ') + texts[i] + Text(free - free / 2, ' ');
        line += i + 1 < widths.size() ? kInnerVertical : kOuterVertical;
    }
    return line;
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

void writeAt(Console& c, int row, int column, std::string_view text) {
    c.moveCursor(row, column);
    c.writeText(text);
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
    std::vector<Text> lines{rule(kFixedWidths, kTopRule),
                            cellRow(kFixedWidths, slice(titles, 0, 5)),
                            cellRow(kFixedWidths, slice(titles, 5, 5))};
    for (std::size_t row = 0; row < 6; ++row) {
        lines.push_back(rule(kFixedWidths, kSeparatorRule));
        std::vector<Text> cells = slice(figures, 4 * row, 4);
        cells.push_back(row < 5 ? names[row] : letterText("showMeterTables.fixedTable.totalLabel"));
        lines.push_back(cellRow(kFixedWidths, cells));
    }
    lines.push_back(rule(kFixedWidths, kBottomRule));
    return lines;
}

// The top lines of page 2, 3 or 4, ending on row 9.
std::vector<Text> frameTop(int page) {
    if (page == 4) {
        const auto& titles = letterTexts("showMeterTables.page4.columnTitles");
        return {rule(kMeterWidths, kTopRule), cellRow(kMeterWidths, slice(titles, 0, 5)),
                cellRow(kMeterWidths, slice(titles, 5, 5)), rule(kMeterWidths, kSeparatorRule)};
    }
    const auto& titles = letterTexts(page == 2 ? "showMeterTables.page2.columnTitles"
                                               : "showMeterTables.page3.columnTitles");
    return {rule(kFormWidths, kTopRule), cellRow(kFormWidths, titles),
            rule(kFormWidths, kSeparatorRule)};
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
    writeAt(c, 24, kBodyColumn, rule(page == 4 ? kMeterWidths : kFormWidths, kBottomRule));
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
