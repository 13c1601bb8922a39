#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "console/CodePage.h"
#include "console/terminal/Presenter.h"
#include "console/terminal/Terminal.h"

namespace divan {
namespace {

// Just enough of a terminal to replay what the presenter writes: cursor
// positioning, 24-bit SGR, blink, screen clear, cursor visibility and UTF-8
// text. Records which cells were written and how often the cursor was placed.
struct Screen {
    std::vector<ShownCell> cells = std::vector<ShownCell>(kRows * kColumns);
    std::set<int> written;
    int row = 1, column = 1;
    bool cursorVisible = true;
    int placements = 0;
    ShownCell pen;
    std::string unknown;  // sequences the replay does not understand

    void apply(const std::string& out) {
        std::size_t i = 0;
        while (i < out.size()) {
            unsigned char c = out[i];
            if (c == 0x1b) {
                std::size_t end = i + 2;
                while (end < out.size() && !(out[end] >= 0x40 && out[end] <= 0x7E)) ++end;
                sequence(out.substr(i + 2, end - i - 2), out[end]);
                i = end + 1;
                continue;
            }
            char32_t ch = c;
            int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
            if (extra) ch = c & (0x3F >> extra);
            for (int k = 1; k <= extra; ++k) ch = ch << 6 | (out[i + k] & 0x3F);
            i += 1 + extra;
            put(ch);
        }
    }

    void put(char32_t ch) {
        if (column > kColumns) {
            unknown += "[write past the last column]";
            return;
        }
        int at = (row - 1) * kColumns + (column - 1);
        cells[at] = pen;
        cells[at].ch = ch;
        written.insert(at);
        ++column;
    }

    static std::vector<int> numbers(const std::string& params) {
        std::vector<int> n{0};
        for (char c : params) {
            if (c == ';') {
                n.push_back(0);
            } else {
                n.back() = n.back() * 10 + (c - '0');
            }
        }
        return n;
    }

    void sequence(const std::string& params, char final) {
        if (final == 'H') {
            auto n = numbers(params);
            row = n[0];
            column = n.size() > 1 ? n[1] : 1;
            ++placements;
        } else if (final == 'm') {
            auto n = numbers(params);
            for (std::size_t k = 0; k < n.size(); ++k) {
                if (n[k] == 0) pen = ShownCell{};
                if (n[k] == 5) pen.blink = true;
                if (n[k] == 25) pen.blink = false;
                if ((n[k] == 38 || n[k] == 48) && k + 4 < n.size() && n[k + 1] == 2) {
                    std::uint32_t rgb = std::uint32_t(n[k + 2] << 16 | n[k + 3] << 8 | n[k + 4]);
                    (n[k] == 38 ? pen.fg : pen.bg) = rgb;
                    k += 4;
                }
            }
        } else if (final == 'J' && params == "2") {
            for (auto& cell : cells) cell = ShownCell{U' ', pen.fg, pen.bg, false};
        } else if (params == "?25" && (final == 'h' || final == 'l')) {
            cursorVisible = final == 'h';
        } else if (params != "?2026") {
            unknown += "[" + params + final + "]";
        }
    }
};

std::set<int> differing(const Frame& a, const Frame& b) {
    std::set<int> d;
    for (int i = 0; i < kRows * kColumns; ++i)
        if (!(a.cells[i] == b.cells[i])) d.insert(i);
    return d;
}

// Runs of consecutive differing cells within each row.
int runs(const std::set<int>& cells) {
    int n = 0, previous = -2;
    for (int i : cells) {
        if (i != previous + 1 || i % kColumns == 0) ++n;
        previous = i;
    }
    return n;
}

void fillSample(Console& c) {
    c.setColours(14, 1);
    c.clearPage();
    c.moveCursor(2, 3);
    c.writeText("Ghazal 12");
    c.setColours(16 + 15, 4);
    c.moveCursor(10, 20);
    c.writeText(std::string("\x8b\x93\xdb\xc9", 4));
    c.moveCursor(25, 1, 0);
    c.setColours(7, 0);
    c.writeText(std::string(80, 'x'));
}

TEST(Presenter, FirstFrameDrawsEveryCellAndAnUnchangedOneNothing) {
    Console c;
    fillSample(c);
    Presenter p;
    std::string out;
    p.present(frameOf(c), out);
    Screen s;
    s.apply(out);
    EXPECT_EQ(s.unknown, "");
    EXPECT_EQ(s.written.size(), std::size_t(kRows * kColumns));
    Frame f = frameOf(c);
    EXPECT_TRUE(std::equal(s.cells.begin(), s.cells.end(), f.cells.begin()));
    EXPECT_FALSE(s.cursorVisible);
    out.clear();
    p.present(frameOf(c), out);
    EXPECT_EQ(out, "");
    p.invalidate();
    p.present(frameOf(c), out);
    Screen again;
    again.apply(out);
    EXPECT_EQ(again.written.size(), std::size_t(kRows * kColumns)) << "invalidate redraws all";
}

TEST(Presenter, RewritesOnlyTheCellsThatLookDifferent) {
    struct Case {
        const char* name;
        std::function<void(Console&)> change;
        std::size_t cells;  // cells expected to change
    };
    const std::vector<Case> cases = {
        {"nothing", [](Console&) {}, 0},
        {"one letter", [](Console& c) { c.moveCursor(5, 10); c.writeText("q"); }, 1},
        {"same letter again", [](Console& c) { c.moveCursor(2, 3); c.setColours(14, 1);
                                               c.writeText("G"); }, 0},
        {"two runs on a row", [](Console& c) { c.moveCursor(3, 1); c.writeText("ab");
                                               c.moveCursor(3, 10); c.writeText("c"); }, 3},
        {"run over a row end", [](Console& c) { c.moveCursor(6, 79); c.writeText("abcd"); }, 4},
        {"last cell", [](Console& c) { c.moveCursor(25, 80); c.writeText("!"); }, 1},
        {"colour only", [](Console& c) { c.moveCursor(2, 3); c.setColours(12, 1);
                                         c.writeText("G"); }, 1},
        {"blink only", [](Console& c) { c.moveCursor(2, 3); c.setColours(16 + 14, 1);
                                        c.writeText("G"); }, 1},
        {"palette: background 1 on rows 1-24", [](Console& c) { c.setPalette(1, 9); },
         std::size_t(kColumns * 24 - 4)},
        {"palette: to the colour it shows", [](Console& c) { c.setPalette(14, 62); }, 0},
        {"page switch to a copy", [](Console& c) { c.copyPage(0, 2); c.selectPage(2); }, 0},
        {"page switch to a blank page", [](Console& c) { c.selectPage(5); },
         std::size_t(kColumns * kRows)},
        {"cursor only", [](Console& c) { c.moveCursor(12, 40, 1); }, 0},
        {"digit font", [](Console& c) { c.moveCursor(4, 1); c.writeText("2");
                                        c.setFontNames("BAH1", "NUM0"); }, 3},
    };
    for (const Case& k : cases) {
        Console c;
        fillSample(c);
        Presenter p;
        std::string out;
        Frame before = frameOf(c);
        p.present(before, out);
        Screen s;
        s.apply(out);
        s.written.clear();
        s.placements = 0;
        k.change(c);
        Frame after = frameOf(c);
        out.clear();
        p.present(after, out);
        s.apply(out);
        std::set<int> changed = differing(before, after);
        EXPECT_EQ(changed.size(), k.cells) << k.name;
        EXPECT_EQ(s.written, changed) << k.name;
        EXPECT_TRUE(std::equal(s.cells.begin(), s.cells.end(), after.cells.begin())) << k.name;
        EXPECT_EQ(s.cursorVisible, after.cursor.visible) << k.name;
        int cursorPlacement = after.cursor.visible && (!changed.empty() ||
                              !(after.cursor == before.cursor)) ? 1 : 0;
        EXPECT_EQ(s.placements, runs(changed) + cursorPlacement) << k.name;
        if (after.cursor.visible) {
            EXPECT_EQ(s.row, after.cursor.row) << k.name;
            EXPECT_EQ(s.column, after.cursor.column) << k.name;
        }
        EXPECT_EQ(s.unknown, "") << k.name;
    }
}

TEST(Presenter, CellsAsUtf8AndPaletteAsRgb) {
    struct Case {
        std::uint8_t code;
        bool persianDigits;
        const char* utf8;
    };
    for (Case k : {Case{'A', false, "A"}, {'7', false, "7"}, {'7', true, "\xdb\xb7"},
                   {139, false, "\xef\xba\x8d"}, {240, false, "\xef\xbb\xbb"},
                   {131, false, "\xd9\x80"}, {219, false, "\xe2\x96\x88"},
                   {201, false, "\xe2\x95\x94"}, {196, false, "\xe2\x94\x80"},
                   {144, false, " "}, {24, false, "\xe2\x86\x91"}}) {
        Page page{};
        page[0].code = k.code;
        Presenter p;
        std::string out;
        p.present(frameOf(page, Palette{}, k.persianDigits, Cursor{1, 1, false}), out);
        Screen s;
        s.apply(out);
        std::string first;
        appendUtf8(first, s.cells[0].ch);
        EXPECT_EQ(first, k.utf8) << "code " << int(k.code);
        EXPECT_NE(out.find(std::string("1H\x1b[38;2;0;0;0;48;2;0;0;0;25m") + k.utf8),
                  std::string::npos) << "code " << int(k.code);
    }
    struct Colour {
        int ega;
        std::uint32_t rgb;
    };
    for (Colour k : {Colour{0, 0x000000}, {1, 0x0000AA}, {7, 0xAAAAAA}, {20, 0xAA5500},
                     {56, 0x555555}, {57, 0x5555FF}, {62, 0xFFFF55}, {63, 0xFFFFFF},
                     {36, 0xFF0000}}) {
        EXPECT_EQ(rgbOfEga(k.ega), k.rgb) << "EGA " << k.ega;
    }
}

TEST(Terminal, TooSmallMessageFitsTheWidth) {
    for (int columns : {12, 30, 60, 79}) {
        Screen s;
        s.apply(sizeMessage(10, columns));
        std::string text;
        int last = 0;
        for (int i : s.written) {
            EXPECT_LT(i % kColumns, columns) << columns << " columns";
            if (i / kColumns != last) text += ' ';
            last = i / kColumns;
            appendUtf8(text, s.cells[i].ch);
        }
        EXPECT_NE(text.find("enlarge the terminal to 80 x 25"), std::string::npos) << text;
        EXPECT_FALSE(s.cursorVisible);
    }
}

}  // namespace
}  // namespace divan
