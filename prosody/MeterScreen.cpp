// The meter screen of a ghazal: its first line, the feet and name of its
// meter, the meter's ghazal count and share, and (F5) the other ghazals of
// the same meter one at a time in the one-row table.
#include <cstdio>
#include <string>

#include "prosody/Prosody.h"
#include "reading/Reading.h"
#include "resources/Resources.h"
#include "screen/Cells.h"
#include "screen/Colours.h"
#include "screen/Fit.h"
#include "screen/HelpBars.h"
#include "screen/KeyLoop.h"
#include "screen/OneRowTable.h"
#include "screen/Pages.h"
#include "screen/Painters.h"

namespace divan {
namespace {

// What the screen keeps while it is open.
struct MeterView {
    int poem = 0;  // meterScreenPoem
    int m = 0;
    MeterEntry meter;  // empty for a meterNo outside the meter table
};

// A text longer than the cells from `firstColumn` to `lastColumn` is cut at
// its end with the mark.
void writeRightAligned(Console& c, int row, int lastColumn, const Text& value, int firstColumn) {
    const Text text = cutText(value, lastColumn - firstColumn + 1);
    c.moveCursor(row, lastColumn + 1 - int(text.size()));
    c.writeText(text);
}

// A share in per cent with "/" over the point, in 5 cells ending at
// `column` + 4 (a whole share takes one cell more on the left).
void writeShare(Console& c, int row, int column, int count, int whole) {
    const double share = whole > 0 ? double(count) * 100 / whole : 0;
    const bool all = share >= 99.995;
    c.moveCursor(row, all ? column - 1 : column);
    c.writeFormatted(all ? "###.##" : "##.##", share);
}

// Drawing the screen on page 4; returns what the key loop needs.
MeterView drawMeterScreen(System& s) {
    Console& c = s.console;
    SharedState& st = s.state;
    usePage(s, pages::kMeterDraw);
    drawFrame(c, colours::kScreenFrame);
    drawBox(c, 7, 8, colours::kScreenLabel);
    c.moveCursor(5, 22);
    c.writeNumber(st.list.poemIndex, false);
    c.writeLine(letterText(texts::showMeterScreen::title));

    MeterView view;
    PoemIndexRecord record = s.files.readPoemIndex(st.list.poemIndex);
    view.poem = st.list.poemIndex;
    const Text& firstLine = s.files.readLineRecord(record.firstRecord);
    view.m = record.meterNo;
    if (view.m >= 1 && view.m < int(s.tables.meters.size()))
        view.meter = s.tables.meters[std::size_t(view.m)];

    struct Row {
        int row;
        TextKey label;
        int labelColumn;
    };
    const Row labels[] = {{11, texts::showMeterScreen::firstLineLabel, 59},
                          {12, texts::showMeterScreen::feetLabel, 59},
                          {13, texts::showMeterScreen::nameLabel, 59},
                          {14, texts::showMeterScreen::countLabel, 46},
                          {15, texts::showMeterScreen::shareLabel, 46}};
    setColours(c, colours::kBoxText);
    for (const Row& r : labels) writeAt(c, r.row, r.labelColumn, letterText(r.label));

    setColours(c, colours::kBoxValue);
    writeRightAligned(c, 11, 57, spacedText(s.state.typesetting, firstLine, firstLine.size()), 5);
    writeRightAligned(c, 12, 57, view.meter.meterFeet, 5);
    writeRightAligned(c, 13, 57, view.meter.meterName, 5);
    const int count = view.meter.ghazalCount;
    c.moveCursor(14, 45 - (int(std::to_string(count).size()) + 1));
    c.writeNumber(count, false);
    writeShare(c, 15, 39, count, s.tables.poemTypes[1].poemCount);
    writeAt(c, 15, 41, "/");
    drawHelpBar(c, Bar::meterScreen);
    c.copyPage(pages::kMeterDraw, pages::kMeterView);
    return view;
}

// The list of meter m without the first entry that names `poem`; entries are
// compared whole, `digits` characters at a time.
Text otherGhazals(const Text& list, int poem, int digits) {
    char own[16];
    std::snprintf(own, sizeof own, "%0*d", digits, poem);
    const std::size_t d = std::size_t(digits);
    for (std::size_t at = 0; at + d <= list.size(); at += d) {
        if (list.compare(at, d, own) == 0) return list.substr(0, at) + list.substr(at + d);
    }
    return list;
}

// Esc on the meter screen or its list: it leaves with the screen's ghazal
// as poemIndex again.
KeyRow leavingFor(System& s, int poem) {
    return {keys::esc, [&s, poem] {
                s.state.list.poemIndex = poem;
                return true;
            }};
}

// Enter on the meter screen or its list: the poem page of poemIndex without
// hit marks; poemIndex is `back` afterwards, wherever the page stepped to.
void showUnmarkedPoem(System& s, int back) {
    ListState& list = s.state.list;
    list.markLineHit = false;
    list.markCoupletHit = false;
    singlePage(s);
    list.poemIndex = back;
}

// The list page on page 6, the other ghazals of the meter; returns on Esc.
// Pre: `others` holds at least one entry.
void showSameMeterList(System& s, const MeterView& view, const Text& others) {
    Console& c = s.console;
    SharedState& st = s.state;
    usePage(s, pages::kMeterList);
    drawFrame(c, colours::kScreenFrame);
    setColours(c, colours::kScreenLabel);
    c.moveCursor(5, 25);
    c.writeNumber(view.poem, false);
    c.writeLine(letterText(texts::showMeterScreen::listTitle));
    struct Row {
        int row;
        TextKey label;
        const Text& value;
    };
    const Row rows[] = {{7, texts::showMeterScreen::feetLabel, view.meter.meterFeet},
                        {8, texts::showMeterScreen::nameLabel, view.meter.meterName}};
    for (const Row& r : rows) {
        setColours(c, colours::kScreenLabel);
        writeAt(c, r.row, 49, letterText(r.label));
        setColours(c, colours::kScreenValue);
        writeRightAligned(c, r.row, 47, r.value, 3);
    }
    const std::vector<Text>& sentence = letterTexts(texts::showMeterScreen::listSentence);
    setColours(c, colours::kMeterSentence);
    c.moveCursor(13, 13);
    c.writeText(sentence.at(0));
    c.writeNumber(view.poem, false);
    c.writeText(sentence.at(1));
    c.writeNumber(view.meter.ghazalCount - 1, false);
    c.writeLine(s.files.description().phrase);
    drawTableHeader(s);

    const int entries = int(others.size() / std::size_t(s.files.description().memberDigits));
    st.list.hitIndex = 1;
    showMeterListEntry(s, others);
    runKeys(s, Bar::resultList,
            {leavingFor(s, view.poem),
             {keys::enter,
              [&] {
                  showUnmarkedPoem(s, st.list.poemIndex);
                  return false;
              }},
             {keys::down,
              [&] {
                  if (st.list.hitIndex < entries) {
                      st.list.hitIndex += 1;
                      showMeterListEntry(s, others);
                  }
                  return false;
              }},
             {keys::up, [&] {
                  if (st.list.hitIndex > 1) {
                      st.list.hitIndex -= 1;
                      showMeterListEntry(s, others);
                  }
                  return false;
              }}});
}

}  // namespace

void showMeterScreen(System& s) {
    const MeterView view = drawMeterScreen(s);
    usePage(s, pages::kMeterView);
    runKeys(s, Bar::meterScreen,
            {leavingFor(s, view.poem),
             {keys::enter,
              [&] {
                  showUnmarkedPoem(s, view.poem);
                  usePage(s, pages::kMeterView);
                  return false;
              }},
             {keys::f5, [&] {
                  if (view.meter.ghazalCount == 1) return false;
                  // Data without another ghazal in the meter's list leave nothing to show.
                  const Text others = otherGhazals(meterList(s.files.meterMembers(), view.m),
                                                   view.poem, s.files.description().memberDigits);
                  if (!others.empty()) showSameMeterList(s, view, others);
                  usePage(s, pages::kMeterView);
                  return false;
              }}});
}

}  // namespace divan
