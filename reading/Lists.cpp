// Choosing a poem by its first line: the scrolling list of the large forms
// and the picker of the two small ones.
#include <algorithm>
#include <string>

#include "reading/Reading.h"
#include "resources/Resources.h"
#include "resources/encoding/Typing.h"
#include "screen/Colours.h"
#include "screen/Fit.h"
#include "screen/HelpBars.h"
#include "screen/KeyLoop.h"
#include "screen/Pages.h"
#include "screen/Painters.h"

namespace divan {
namespace {

constexpr int kWindowRows = 20;

Text firstLineOf(System& s, int poemIndex) {
    return Text(s.files.firstLines()[std::size_t(currentForm(s).firstPoem - 1 + poemIndex)]);
}

// The window's rows: 20, or fewer for a form of fewer poems.
int windowRows(System& s) { return std::min(kWindowRows, currentForm(s).poemCount); }

// A first line in the cells the number leaves of the window's 42: 37 up to
// 999 poems, one fewer for each further digit; a longer line is cut.
Text listLine(System& s, int poemIndex) {
    const int digits = int(std::to_string(currentForm(s).poemCount).size());
    const int cells = std::min(37, 42 - 2 - std::max(3, digits));
    const Text& line = firstLineOf(s, poemIndex);
    return fitLine(spacedText(s.state.typesetting, line, line.size()), cells);
}

// The row of the list window that shows `poemIndex`, in the colours given.
void paintRow(System& s, int row, int poemIndex, ColourPair line, int numberColour) {
    Console& c = s.console;
    setColours(c, line);
    c.moveCursor(row, 31);
    c.writeBlanks(42);
    c.moveCursor(row, 31);
    c.writeText(listLine(s, poemIndex));
    c.setColours(numberColour);
    c.writeNumber(poemIndex, true);
}

void paintBar(System& s) {
    paintRow(s, s.state.list.listRow + 2, s.state.list.poemIndex, colours::kHighlightBar, 15);
}

}  // namespace

int typedTarget(const Text& key, int shown, int count) {
    if (key == keys::home) return 1;
    if (key == keys::end) return count;
    const std::string digit = digitKey(key);
    if (digit.size() != 1 || digit[0] < '0' || digit[0] > '9') return 0;
    const int d = digit[0] - '0';
    // The digit continues the number shown while that number grows within
    // the form; otherwise it starts a number of its own.
    const long longer = long(shown) * 10 + d;
    if (shown >= 1 && longer <= count) return int(longer);
    return d >= 1 && d <= count ? d : 0;
}

void paintListRows(System& s) {
    Console& c = s.console;
    c.setColours(std::nullopt, colours::kBoxGround);
    for (int a = 1; a <= windowRows(s); ++a) {
        setColours(c, colours::kListRow);
        c.moveCursor(a + 2, 31);
        c.writeText(listLine(s, s.state.list.listTop + a - 1));
        setColours(c, colours::kListNumber);
        c.writeNumber(s.state.list.listTop + a - 1, true);
    }
}

void moveListBar(System& s, int d) {
    SharedState& st = s.state;
    paintRow(s, st.list.listRow + 2, st.list.poemIndex, colours::kListRow, 15);
    st.list.poemIndex += d;
    st.list.listRow += d;
    paintBar(s);
}

ListExit firstLineList(System& s) {
    Console& c = s.console;
    SharedState& st = s.state;
    const int count = currentForm(s).poemCount;
    drawListBox(c);
    paintListRows(s);
    drawHelpBar(c, Bar::list);
    paintBar(s);
    int lastTyped = 0;  // the number typed so far, while the bar stands on it
    // The window moves by `rows` with the bar on its row.
    auto scroll = [&](int rows) {
        st.list.listTop += rows;
        st.list.poemIndex += rows;
        paintListRows(s);
        moveListBar(s, 0);
    };
    // Poem p with the bar on it: in the window when it is there, else in the
    // window that starts with it (or ends with the form's last poem).
    auto jump = [&](int p) {
        const int top = st.list.listTop;
        if (p >= top && p < top + windowRows(s)) {
            moveListBar(s, p - st.list.poemIndex);
            return;
        }
        st.list.listTop = std::min(p, count - windowRows(s) + 1);
        st.list.poemIndex = p;
        st.list.listRow = p - st.list.listTop + 1;
        paintListRows(s);
        moveListBar(s, 0);
    };
    // Home, End and a number typed move the bar as the number dialog would.
    auto typed = [&](const Text& key) {
        if (const int p = typedTarget(key, lastTyped == st.list.poemIndex ? lastTyped : 0, count)) {
            lastTyped = key == keys::home || key == keys::end ? 0 : p;
            jump(p);
        }
        return false;
    };
    ListExit left = ListExit::opened;
    runKeys(s, Bar::list,
            {{keys::esc,
              [&] {
                  left = ListExit::esc;
                  return true;
              }},
             {keys::down,
              [&] {
                  if (st.list.listRow < windowRows(s)) {
                      moveListBar(s, 1);
                  } else if (st.list.poemIndex < count) {
                      scroll(1);
                  }
                  return false;
              }},
             {keys::up,
              [&] {
                  if (st.list.listRow > 1) {
                      moveListBar(s, -1);
                  } else if (st.list.poemIndex > 1) {
                      scroll(-1);
                  }
                  return false;
              }},
             {keys::enter,
              [&] {
                  if (st.list.listOpensMeter) {
                      s.hooks.openMeterScreen(s);
                      return true;
                  }
                  st.list.fromHitList = false;
                  singlePage(s);
                  return true;
              }},
             {keys::pgDn,
              [&] {
                  if (st.list.listTop < count - 39) scroll(20);
                  return false;
              }},
             {keys::pgUp,
              [&] {
                  if (st.list.listTop > 20) scroll(-20);
                  return false;
              }}},
            typed);
    return left;
}

namespace {

// The rightmost 28 cells of a first line: where the line begins. In a
// described collection a line cut there is marked.
Text lineStart(System& s, const Text& stored) {
    const Text line = spacedText(s.state.typesetting, stored, stored.size());
    if (s.files.description().described) return fitLine(line, 28);
    return line.substr(line.size() > 28 ? line.size() - 28 : 0);
}

void pickerBarText(System& s, ColourPair pair) {
    Console& c = s.console;
    int i = s.state.list.poemIndex;
    setColours(c, pair);
    c.moveCursor(10 + i, 20);
    c.writeLine(lineStart(s, firstLineOf(s, i)) + std::string(7, ' ') + char('0' + i) +
                std::string(6, ' '));
}

void drawPicker(System& s) {
    Console& c = s.console;
    SharedState& st = s.state;
    const int n = currentForm(s).poemCount;
    const int bottom = 11 + n;
    usePage(s, pages::kSecondMenuScreen);
    drawFrame(c, colours::kScreenFrame);
    drawHelpBar(c, Bar::picker, currentForm(s).typeName);
    setColours(c, colours::kScreenText);
    c.moveCursor(6, 31);
    c.writeText(letterText(st.list.currentType == 2 ? texts::smallTypePicker::formTwoTitle
                                                    : texts::smallTypePicker::formThreeTitle));
    c.moveCursor(7, 31);
    c.writeText(letterText(texts::firstLineList::secondLine));
    setColours(c, colours::kListBoxFrame);
    c.moveCursor(9, 19);
    c.writeLine(std::string(44, char(220)));
    c.moveCursor(bottom, 19);
    c.writeText(std::string(44, char(223)));
    for (int q = 10; q <= 10 + n; ++q) {
        setColours(c, colours::kPickerInside);
        c.moveCursor(q, 19);
        c.writeText(char(219) + std::string(42, ' ') + char(219));
        setColours(c, colours::kPickerShadow);
        c.moveCursor(q, 63);
        c.writeText(" ");
        if (q > 10) {
            setColours(c, colours::kListRow);
            c.moveCursor(q, 20);
            c.writeText(lineStart(s, firstLineOf(s, q - 10)) + std::string(6, ' '));
            c.writeNumber(q - 10, true);
        }
    }
    setColours(c, colours::kShadow);
    c.moveCursor(bottom, 20);
    c.writeText(std::string(43, char(223)));
    c.moveCursor(bottom, 63);
    c.writeText(" ");
    // The heading: the first line's title over the lines, the number's over
    // the numbers, on a green band.
    Text heading(42, ' ');
    const Text& lines = letterText(texts::smallTypePicker::lineHeading);
    const Text& number = letterText(texts::smallTypePicker::numberHeading);
    heading.replace(std::size_t(28 - int(lines.size())), lines.size(), lines);
    heading.replace(std::size_t(35 - int(number.size()) / 2), number.size(), number);
    setColours(c, colours::kHeadingBand);
    c.moveCursor(10, 20);
    c.writeLine(heading);
}

}  // namespace

void smallTypePicker(System& s) {
    SharedState& st = s.state;
    const int n = currentForm(s).poemCount;
    drawPicker(s);
    pickerBarText(s, colours::kHighlightBar);
    // The highlight moves by `d` unless it stands on `end`.
    auto move = [&](int d, int end) {
        if (st.list.poemIndex == end) return false;
        pickerBarText(s, colours::kListRow);
        st.list.poemIndex += d;
        pickerBarText(s, colours::kHighlightBar);
        return false;
    };
    runKeys(s, Bar::picker,
            {{keys::esc, [] { return true; }},
             {keys::down, [&] { return move(1, n); }},
             {keys::up, [&] { return move(-1, 1); }},
             {keys::enter,
              [&] {
                  pagedPage(s);
                  drawPicker(s);
                  pickerBarText(s, colours::kHighlightBar);
                  return false;
              }}},
            [&](const Text& key) {
                const int p = typedTarget(key, 0, n);
                if (p != 0) move(p - st.list.poemIndex, p);
                return false;
            });
}

}  // namespace divan
