// The meter tables (four pages: a fixed table of the forms, then three tables
// whose body lines come from MTD.DAT) and the scrolling table-file text.
// The frames are assembled here from the letter texts in the same cell
// geometry as the prepared body lines, so their vertical lines meet.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "prosody/Prosody.h"
#include "resources/Resources.h"
#include "screen/BoxTable.h"
#include "screen/Colours.h"
#include "screen/HelpBars.h"
#include "screen/KeyLoop.h"
#include "screen/Pages.h"
#include "screen/Painters.h"

namespace divan {
namespace {

using Widths = ColumnWidths;

// The table rows with their texts centred, the odd blank to the right.
Text tableRow(const Widths& widths, const std::vector<Text>& texts) {
    return cellRow(widths, texts, kDoubleBars, OddBlank::after);
}

std::vector<Text> slice(const std::vector<Text>& list, std::size_t from, std::size_t count) {
    return {list.begin() + from, list.begin() + from + count};
}

// --- the meter tables ---------------------------------------------------------

const Widths kFixedWidths{9, 13, 13, 8, 12};
const Widths kFormWidths{9, 9, 9, 9, 9, 9, 11};
const Widths kMeterWidths{5, 20, 29, 8, 5};

constexpr int kBodyRows = 14;
constexpr int kBodyRow = 10;
constexpr int kBodyColumn = 4;

// Pages 2-4: where their body records start, how many there are and the
// window's last top.
struct BodyPage {
    int base;
    int records;
    int lastTop;
};

// From the collection's description (records 1-19, 20-38 and 39-86 without
// a description file).
BodyPage bodyPage(const System& s, int page) {
    const auto& r = s.files.description().tableRecords;
    int base = 0;
    for (int p = 2; p < page; ++p) base += r[std::size_t(p - 2)];
    const int records = r[std::size_t(page - 2)];
    return {base, records, std::max(1, records - kBodyRows + 1)};
}

// A figure with two decimals and "/" for the point.
Text decimals(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    Text t = buffer;
    t[t.find('.')] = '/';
    return t;
}

// The figures of page 1 counted from the collection: for each form and the
// whole, its share of the couplets, couplets per poem, couplets and poems.
std::vector<Text> countedFigures(System& s) {
    std::array<long, 7> couplets{}, poems{};
    for (int t = 1; t <= 5; ++t) {
        const PoemType& form = s.tables.poemTypes[std::size_t(t)];
        for (int n = form.firstPoem; n < form.firstPoem + form.poemCount; ++n)
            couplets[std::size_t(t)] += s.files.readPoemIndex(n).lineCount / 2;
        poems[std::size_t(t)] = form.poemCount;
        couplets[6] += couplets[std::size_t(t)];
        poems[6] += poems[std::size_t(t)];
    }
    std::vector<Text> figures;
    for (std::size_t t : {1, 2, 3, 4, 5, 6}) {
        const double share = couplets[6] > 0 ? double(couplets[t]) * 100 / double(couplets[6]) : 0;
        figures.push_back(t == 6 || share >= 99.995 ? Text("100%") : decimals(share) + "%");
        figures.push_back(poems[t] > 0 ? decimals(double(couplets[t]) / double(poems[t]))
                                       : Text("0"));
        figures.push_back(std::to_string(couplets[t]));
        figures.push_back(std::to_string(poems[t]));
    }
    return figures;
}

// The table of page 1: 16 lines from row 7, with the built-in figures or,
// for a described collection, those counted from it.
std::vector<Text> fixedTable(System& s) {
    const auto& titles = letterTexts(texts::showMeterTables::fixedTable::columnTitles);
    const std::vector<Text> figures =
        s.files.description().described ? countedFigures(s)
                                        : letterTexts(texts::showMeterTables::fixedTable::figures);
    const auto& names = letterTexts(texts::showMeterTables::fixedTable::formNames);
    std::vector<Text> lines{ruleRow(kFixedWidths, kDoubleTop),
                            tableRow(kFixedWidths, slice(titles, 0, 5)),
                            tableRow(kFixedWidths, slice(titles, 5, 5))};
    for (std::size_t row = 0; row < 6; ++row) {
        lines.push_back(ruleRow(kFixedWidths, kDoubleMiddle));
        std::vector<Text> cells = slice(figures, 4 * row, 4);
        cells.push_back(row < 5 ? names[row]
                                : letterText(texts::showMeterTables::fixedTable::totalLabel));
        lines.push_back(tableRow(kFixedWidths, cells));
    }
    lines.push_back(ruleRow(kFixedWidths, kDoubleBottom));
    return lines;
}

// The top lines of page 2, 3 or 4, ending on row 9.
std::vector<Text> frameTop(int page) {
    if (page == 4) {
        const auto& titles = letterTexts(texts::showMeterTables::page4::columnTitles);
        return {ruleRow(kMeterWidths, kDoubleTop), tableRow(kMeterWidths, slice(titles, 0, 5)),
                tableRow(kMeterWidths, slice(titles, 5, 5)), ruleRow(kMeterWidths, kDoubleMiddle)};
    }
    const auto& titles = letterTexts(page == 2 ? texts::showMeterTables::page2::columnTitles
                                               : texts::showMeterTables::page3::columnTitles);
    return {ruleRow(kFormWidths, kDoubleTop), tableRow(kFormWidths, titles),
            ruleRow(kFormWidths, kDoubleMiddle)};
}

void drawTablesHeading(Console& c, int page) {
    drawFrame(c, colours::kPageFrame);
    setColours(c, colours::kPageHeading);
    writeAt(c, 3, 22,
            "--------*( " + Text(1, char('0' + page)) + " " +
                letterText(texts::showMeterTables::title) + " )*--------");
}

void drawFixedPage(System& s) {
    Console& c = s.console;
    drawTablesHeading(c, 1);
    setColours(c, colours::kTableSubtitle);
    writeAt(c, 5, 24, letterTexts(texts::showMeterTables::subtitles)[0]);
    setColours(c, colours::kTableBody);
    int row = 7;
    for (const Text& line : fixedTable(s)) writeAt(c, row++, 10, line);
    drawHelpBar(c, Bar::meterTablesFirst);
}

// Rows 10-23: records base + top to base + top + 13; a table of fewer
// records leaves the rows below it blank.
void drawBody(System& s, const BodyPage& page, int top) {
    Console& c = s.console;
    setColours(c, colours::kTableBody);
    for (int k = 0; k < kBodyRows; ++k)
        writeAt(c, kBodyRow + k, kBodyColumn,
                top + k <= page.records ? s.files.readTableLine(page.base + top + k)
                                        : blanks(kTableRecordLength));
}

void drawBodyPage(System& s, int page, int top) {
    Console& c = s.console;
    const BodyPage body = bodyPage(s, page);
    drawTablesHeading(c, page);
    setColours(c, colours::kTableSubtitle);
    const Text& subtitle = letterTexts(texts::showMeterTables::subtitles)[page - 1];
    if (page == 4)
        writeAt(c, 5, 4, subtitle);
    else
        writeAt(c, 5, 22, subtitle);
    setColours(c, colours::kTableBody);
    std::vector<Text> topLines = frameTop(page);
    int row = kBodyRow - int(topLines.size());
    for (const Text& line : topLines) writeAt(c, row++, kBodyColumn, line);
    drawBody(s, body, top);
    writeAt(c, 24, kBodyColumn, ruleRow(page == 4 ? kMeterWidths : kFormWidths, kDoubleBottom));
    drawHelpBar(c, Bar::meterTables);
}

}  // namespace

void showMeterTables(System& s) {
    usePage(s, pages::kFirstMenuScreen);
    int page = 1;
    bool open = true;
    while (open) {
        int top = 1;
        if (page == 1)
            drawFixedPage(s);
        else
            drawBodyPage(s, page, top);
        // F5 leafs on, F6 back; Up and Down scroll the body of pages 2-4.
        runKeys(s, page == 1 ? Bar::meterTablesFirst : Bar::meterTables,
                {leaving(keys::esc, open),
                 {keys::f5,
                  [&] {
                      if (page == 4) return false;
                      ++page;
                      return true;
                  }},
                 {keys::f6,
                  [&] {
                      --page;
                      return true;
                  }},
                 {keys::up,
                  [&] {
                      if (top > 1) drawBody(s, bodyPage(s, page), --top);
                      return false;
                  }},
                 {keys::down, [&] {
                      if (top < bodyPage(s, page).lastTop) drawBody(s, bodyPage(s, page), ++top);
                      return false;
                  }}});
    }
}

// --- the table-file text ------------------------------------------------------

namespace {

constexpr int kTextRows = 19;

// The text's first record and the window's last top: 88 and 121 without a
// description file.
int textFirst(const System& s) { return s.files.description().tableTextFirst(); }
int textLastTop(const System& s) {
    return textFirst(s) + std::max(0, s.files.description().tableRecords[3] - kTextRows);
}

void drawTextWindow(System& s, int top) {
    Console& c = s.console;
    setColours(c, colours::kTableText);
    const int end = textFirst(s) + s.files.description().tableRecords[3];
    for (int k = 0; k < kTextRows; ++k) {
        c.moveCursor(5 + k, 3);
        c.writeLine(top + k < end ? s.files.readTableLine(top + k) : blanks(kTableRecordLength));
    }
}

}  // namespace

void showMtdText(System& s) {
    Console& c = s.console;
    usePage(s, pages::kFirstMenuScreen);
    drawFrame(c, colours::kPageFrame);
    int top = textFirst(s);
    setColours(c, colours::kPageTitle);
    writeAt(c, 3, 24, "---*( " + letterText(texts::showMtdText::title) + " )*---");
    drawHelpBar(c, Bar::tableText);
    drawTextWindow(s, top);
    runKeys(s, Bar::tableText,
            {{keys::esc, [] { return true; }},
             {keys::up,
              [&] {
                  if (top > textFirst(s)) drawTextWindow(s, --top);
                  return false;
              }},
             {keys::down, [&] {
                  if (top < textLastTop(s)) drawTextWindow(s, ++top);
                  return false;
              }}});
}

}  // namespace divan
