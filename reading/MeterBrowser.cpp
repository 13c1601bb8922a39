// The meter browser: the 37 meters one at a time in a box, in the order of
// the meter table or of meterOrder, and under it the ghazals of the chosen
// meter one at a time in the one-row table.
#include <string>

#include "reading/Reading.h"
#include "resources/Resources.h"
#include "screen/Colours.h"
#include "screen/Fit.h"
#include "screen/HelpBars.h"
#include "screen/KeyLoop.h"
#include "screen/OneRowTable.h"
#include "screen/Pages.h"
#include "screen/Painters.h"

namespace divan {
namespace {

// Where a value of the meter stands in the first view: its row, and the
// blanks written before it so that it ends in column 53 (they wipe out a
// longer value of the previous meter).
struct ValuePlace {
    int row;
    int pad;
};

// What differs between the two orders in the first view.
struct BrowserOrder {
    TextKey title;
    TextKey row7Label;
    TextKey row8Label;
    Bar bar;
    ValuePlace feet;
    ValuePlace name;
    int countPad;  // blanks in front of the count, whose last digit is in column 40
};

namespace B = texts::meterBrowser;
const BrowserOrder kTableOrder{
    B::tableTitle, B::tableFeetLabel, B::tableNameLabel, Bar::tableBrowser, {7, 14}, {8, 16}, 0};
const BrowserOrder kMeterOrder{
    B::orderTitle, B::orderNameLabel, B::orderFeetLabel, Bar::orderBrowser, {8, 14}, {7, 15}, 2};

constexpr int kValueEnd = 53;
constexpr int kValueStart = 5;  // inside the box

int meterAt(const System& s, bool inMeterOrder, int k) {
    return inMeterOrder ? s.tables.meterOrder[std::size_t(k)] : k;
}

void writeLabel(Console& c, int row, int column, const Text& label) {
    c.moveCursor(row, column);
    c.writeLine(": " + label);
}

// Steps 1-5: the frame, title, box, labels and help bar on page 3.
void drawFirstView(System& s, const BrowserOrder& order) {
    Console& c = s.console;
    SharedState& st = s.state;
    usePage(s, pages::kSecondMenuScreen);
    drawFrame(c, colours::kScreenFrame);
    st.list.fromHitList = true;
    st.list.hitIndex = 0;
    st.list.markLineHit = false;
    st.list.markCoupletHit = false;
    setColours(c, colours::kBrowserTitle);
    c.moveCursor(3, 19);
    c.writeLine(letterText(order.title));
    drawBox(c, 5, 5, colours::kBoxText);
    writeLabel(c, 7, 55, letterText(order.row7Label));
    writeLabel(c, 8, 55, letterText(order.row8Label));
    writeLabel(c, 9, 42, letterText(texts::meterBrowser::countLabel));
    writeLabel(c, 10, 42, letterText(texts::meterBrowser::shareLabel));
    drawHelpBar(c, order.bar);
}

// A value longer than the box holds is cut at its end with the mark.
void writeEndingAt53(Console& c, ValuePlace at, const Text& value) {
    const Text text = cutText(value, kValueEnd - kValueStart + 1 - at.pad);
    c.moveCursor(at.row, kValueEnd + 1 - at.pad - int(text.size()));
    c.writeBlanks(at.pad);
    c.writeLine(text);
}

// Step 6: the values of meter m.
void drawMeterValues(System& s, const BrowserOrder& order, int m) {
    Console& c = s.console;
    const MeterEntry& meter = s.tables.meters[std::size_t(m)];
    setColours(c, colours::kBoxValue);
    writeEndingAt53(c, order.feet, meter.meterFeet);
    writeEndingAt53(c, order.name, meter.meterName);
    int w = 1 + int(std::to_string(meter.ghazalCount).size());
    c.moveCursor(9, 41 - order.countPad - w);
    c.writeBlanks(order.countPad);
    c.writeNumber(meter.ghazalCount, true);
    const double share = double(meter.ghazalCount) * 100 / s.tables.poemTypes[1].poemCount;
    const bool all = share >= 99.995;  // one more cell on the left
    c.moveCursor(10, all ? 34 : 35);
    c.writeFormatted(all ? "###.##" : "##.##", share);
    c.moveCursor(10, 37);
    c.writeLine("/");
}

// The second view, on page 4 over the copy of the first view; returns on Esc.
void browseMeterGhazals(System& s, int m) {
    SharedState& st = s.state;
    usePage(s, pages::kBrowserSecondView);
    const Text list = meterList(s.files.meterMembers(), m);
    const int entries = int(list.size() / std::size_t(s.files.description().memberDigits));
    drawTableHeader(s);
    st.list.hitIndex = 1;
    showMeterListEntry(s, list);
    // Each key the table's bar names shows the entry again.
    auto then = [&](auto step) {
        return [&s, &list, step] {
            step();
            showMeterListEntry(s, list);
            return false;
        };
    };
    runKeys(s, Bar::resultList,
            {{keys::esc, [] { return true; }},
             {keys::enter, then([&] { singlePage(s); })},
             {keys::down, then([&] {
                  if (st.list.hitIndex + 1 <= entries) st.list.hitIndex += 1;
              })},
             {keys::up, then([&] {
                  if (st.list.hitIndex - 1 >= 1) st.list.hitIndex -= 1;
              })}});
}

}  // namespace

int meterListEntry(const Text& list, int i, int digits) {
    const std::size_t d = std::size_t(digits);
    std::size_t at = std::size_t(i - 1) * d;
    if (i < 1 || at + d > list.size()) return 0;
    return readIndexField(std::string_view(list).substr(at, d));
}

void showMeterListEntry(System& s, const Text& list) {
    SharedState& st = s.state;
    st.list.poemIndex = meterListEntry(list, st.list.hitIndex, s.files.description().memberDigits);
    const Text line(s.files.firstLines()[std::size_t(st.list.poemIndex)]);
    showTableRow(s.console, st.list.poemIndex, st.list.hitIndex, 63,
                 spacedText(st.typesetting, line, line.size()));
}

void meterBrowser(System& s, bool inMeterOrder) {
    const BrowserOrder& order = inMeterOrder ? kMeterOrder : kTableOrder;
    Console& c = s.console;
    int k = 1;
    int m = 0;
    // The values of meter k, copied under the second view.
    auto showMeter = [&] {
        m = meterAt(s, inMeterOrder, k);
        drawMeterValues(s, order, m);
        c.copyPage(pages::kSecondMenuScreen, pages::kBrowserSecondView);
        return false;
    };
    bool open = true;
    while (open) {
        drawFirstView(s, order);
        showMeter();
        runKeys(s, order.bar,
                {leaving(keys::esc, open),
                 {keys::down,
                  [&] {
                      if (k < int(s.tables.meters.size()) - 1) ++k;
                      return showMeter();
                  }},
                 {keys::up,
                  [&] {
                      if (k != 1) --k;
                      return showMeter();
                  }},
                 {keys::enter, [&] {
                      // A meter without a list in the meter record has nothing to show.
                      if (meterList(s.files.meterMembers(), m).empty()) return showMeter();
                      browseMeterGhazals(s, m);
                      return true;
                  }}});
    }
}

}  // namespace divan
