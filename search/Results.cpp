// The one-row result tables and the lists of the word search: one hit at a
// time, Up and Down step, Enter opens the hit's poem with its mark.
#include <string>

#include "console/Rounding.h"
#include "reading/Reading.h"
#include "resources/Resources.h"
#include "screen/BoxTable.h"
#include "screen/Colours.h"
#include "screen/Fit.h"
#include "screen/HelpBars.h"
#include "screen/KeyLoop.h"
#include "screen/OneRowTable.h"
#include "screen/Pages.h"
#include "screen/Painters.h"
#include "search/Hits.h"
#include "search/Search.h"

namespace divan {
namespace {

// A title at `column` (rounded) on `row`. A title too long for the row keeps
// its right end, where it is read from, and starts in column 1.
void writeTitle(Console& c, int row, double column, const Text& title) {
    int at = nearest(column);
    if (at < 1) at = 1;
    std::size_t room = std::size_t(kColumns + 1 - at);
    c.moveCursor(row, at);
    c.writeLine(title.size() > room ? title.substr(title.size() - room) : title);
}

// A number written trimmed at `column`, the rest of its field up to the
// field's bar in `barColumn` blank, so a longer number shown before leaves
// no digit behind (one trailing blank would not do when the number loses
// two digits: poem 123 then poem 5).
void writeCellNumber(Console& c, int row, int column, int number, int barColumn) {
    Text text = std::to_string(number);
    if (column + int(text.size()) < barColumn) text.resize(std::size_t(barColumn - column), ' ');
    writeAt(c, row, column, text);
}

int entry(const std::vector<int>& table, int index) {
    const std::size_t i = std::size_t(index);
    return i < table.size() ? table[i] : 0;
}

// head ' ' count joiner secondWord ' ' connector ' ' firstWord tail.
Text listTitle(System& s, const Text& head, int count) {
    const SharedState& st = s.state;
    return head + ' ' + std::to_string(count) + letterText(texts::listTitle::joiner) +
           st.search.secondWord + ' ' + letterText(texts::wordSearch::bothConnector) + ' ' +
           st.search.firstWord + letterText(texts::listTitle::tail);
}

// The 37-byte line `j` of poem `n` as stored, its words spaced as the
// typesetting shows them (the typed words stand in it as they do stored).
Text storedLine(System& s, int n, int j) {
    PoemIndexRecord index = s.files.readPoemIndex(n);
    const Text& line = s.files.readLineRecord(index.firstRecord + j - 1);
    return spacedText(s.state.typesetting, line, line.size());
}

// Paints the typed words over their first places in the line shown from
// column `lineColumn`, each in its own colour.
void markWords(System& s, const Text& line, int row, int lineColumn) {
    Console& c = s.console;
    const SharedState& st = s.state;
    int p1 = wordPosition(line, st.search.firstWord);
    int p2 = wordPosition(line, st.search.secondWord);
    if (p1 > 0) {
        c.setColours(colours::kFirstWordMark);
        writeAt(c, row, p1 + lineColumn - 1, st.search.firstWord);
    }
    if (p2 > 0) {
        c.setColours(colours::kSecondWordMark);
        writeAt(c, row, p2 + lineColumn - 1, st.search.secondWord);
    }
}

// One key of a result list of `resultCount` hits, of those its bar names:
// Esc leaves (true returned), Down and Up step within 1..resultCount, Enter
// shows the hit's poem and brings the list back as it was.
bool stepResult(System& s, int resultCount) {
    Console& c = s.console;
    SharedState& st = s.state;
    bool leave = false;
    st.menu.menuLevel = pages::kSecondMenuScreen;
    runKeys(s, Bar::resultList,
            {{keys::esc,
              [&] {
                  leave = true;
                  return true;
              }},
             {keys::down,
              [&] {
                  st.list.hitIndex =
                      st.list.hitIndex + 1 > resultCount ? resultCount : st.list.hitIndex + 1;
                  return true;
              }},
             {keys::up,
              [&] {
                  st.list.hitIndex = st.list.hitIndex - 1 < 1 ? 1 : st.list.hitIndex - 1;
                  return true;
              }},
             {keys::enter, [&] {
                  const int level = st.menu.menuLevel;
                  st.list.fromHitList = true;
                  c.copyPage(level, level + 1);
                  showPoem(s);
                  c.selectPage(level + 1);
                  c.copyPage(level + 1, level);
                  c.selectPage(level);
                  return true;
              }}});
    return leave;
}

// After the row of hit hitIndex (in poem `n`): the marks its poem page is to
// show, its poem, and one key. True when the list is left.
bool nextHit(System& s, const HitTable& table, int n, bool markLine, bool markCouplet) {
    ListState& list = s.state.list;
    list.markLineHit = markLine;
    list.markCoupletHit = markCouplet;
    list.poemIndex = n - currentForm(s).firstPoem + 1;
    return stepResult(s, table.count);
}

// The two one-row tables of single hits.
enum class HitKind { line, couplet };

// Where a result table's row shows a hit: the row, the line's first column,
// the column of the line's half (the line table only), and the fields of the
// couplet, the poem and the entry.
struct HitRow {
    struct Field {
        int column, barColumn;  // see writeCellNumber
    };
    int row, lineColumn, halfColumn;
    Field couplet, poem, index;
};

// The hits of `table` one at a time on `at`, from the first, until the list
// is left. A hit line is shown trimmed, with its half, and its poem page
// marks the line; a couplet's first line is shown as stored and its page
// marks the couplet.
void showHitRows(System& s, const HitTable& table, HitKind kind, const HitRow& at) {
    Console& c = s.console;
    ListState& list = s.state.list;
    const bool lines = kind == HitKind::line;
    list.hitIndex = 1;
    while (true) {
        setColours(c, colours::kBoxValue);
        const int n = entry(table.poem, list.hitIndex);
        const int j = entry(table.line, list.hitIndex);
        Text text = storedLine(s, n, j);
        if (lines) {
            std::size_t from = text.find_first_not_of(' ');
            text = from == Text::npos ? Text()
                                      : text.substr(from, text.find_last_not_of(' ') + 1 - from);
        }
        text = fitLine(text, kLineRecordLength);  // a longer line is cut, marked
        writeAt(c, at.row, at.lineColumn, text);
        if (lines) writeAt(c, at.row, at.halfColumn, std::to_string(2 - j % 2));
        writeCellNumber(c, at.row, at.couplet.column, (j + 1) / 2, at.couplet.barColumn);
        writeCellNumber(c, at.row, at.poem.column, n - currentForm(s).firstPoem + 1,
                        at.poem.barColumn);
        writeCellNumber(c, at.row, at.index.column, list.hitIndex, at.index.barColumn);
        markWords(s, text, at.row, at.lineColumn);
        if (nextHit(s, table, n, lines, !lines)) return;
    }
}

}  // namespace

void showLineHits(System& s) {
    Console& c = s.console;
    SharedState& st = s.state;
    const Text& typeName = currentForm(s).typeName;
    const Text title =
        listTitle(s, letterText(texts::showLineHits::titleHead), st.search.lineHits.count);
    drawBox(c, 6, 15, colours::kBoxText);
    if (st.search.searchMode == 2) writeTitle(c, 17, 40 - title.size() / 2.0, title);
    writeTitle(c, 17, st.search.titleColumn, st.search.resultTitle);

    const Text& number = letterText(texts::resultTable::numberHeading);
    drawOneRowTable(
        c, 18, 8, {39, 5, 5, 5, 5},
        {{"", number, number, number, ""},
         {letterText(texts::showLineHits::lineHeading), letterText(texts::resultTable::halfHeading),
          letterText(texts::resultTable::coupletHeading), typeName,
          letterText(texts::resultTable::indexHeading)}});
    drawHelpBar(c, Bar::resultList, typeName);

    showHitRows(s, st.search.lineHits, HitKind::line, {22, 10, 51, {57, 60}, {62, 66}, {67, 72}});
}

void showCoupletHits(System& s) {
    Console& c = s.console;
    SharedState& st = s.state;
    const Text& typeName = currentForm(s).typeName;
    const Text title =
        listTitle(s, letterText(texts::showCoupletHits::titleHead), st.search.coupletHits.count);
    drawBox(c, 6, 14, colours::kBoxText);
    writeTitle(c, 16, 40 - title.size() / 2.0, title);

    setColours(c, colours::kBoxHeading);
    const Text& number = letterText(texts::resultTable::numberHeading);
    drawOneRowTable(c, 17, 11, {39, 5, 5, 5},
                    {{"", number, number, ""},
                     {letterText(texts::showCoupletHits::lineHeading),
                      letterText(texts::resultTable::coupletHeading), typeName,
                      letterText(texts::resultTable::indexHeading)}});
    drawHelpBar(c, Bar::resultList, typeName);

    showHitRows(s, st.search.coupletHits, HitKind::couplet,
                {21, 13, 0, {54, 57}, {59, 63}, {65, 69}});
}

void showPoemHits(System& s) {
    Console& c = s.console;
    SharedState& st = s.state;
    const Text title =
        listTitle(s,
                  letterText(texts::showPoemHits::titleHead) + currentForm(s).typeName +
                      letterText(texts::showPoemHits::titleMiddle),
                  st.search.poemHits.count);
    st.list.hitIndex = 1;
    setColours(c, colours::kScreenLabel);
    writeTitle(c, 13, 40 - title.size() / 2.0, title);
    drawTableHeader(s);
    while (true) {
        const int n = entry(st.search.poemHits.poem, st.list.hitIndex);
        const auto& firstLines = s.files.firstLines();
        const std::size_t poemNo = std::size_t(n);
        const Text line =
            poemNo < firstLines.size() ? Text(firstLines[poemNo]) : blanks(kLineRecordLength);
        showTableRow(c, n - currentForm(s).firstPoem + 1, st.list.hitIndex, 62,
                     spacedText(st.typesetting, line, line.size()));
        if (nextHit(s, st.search.poemHits, n, false, false)) return;
    }
}

bool askEnterOrEsc(System& s) {
    drawHelpBar(s.console, Bar::escEnter);
    return waitForEscOrEnter(s) == keys::enter;
}

}  // namespace divan
