#include "console/terminal/Presenter.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "console/CodePage.h"
#include "console/Raster.h"
#include "console/terminal/Terminal.h"
#include "resources/Encoder.h"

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

// How far `rgb` is from the nearest colour that `mode` can show exactly.
int distance(ColourMode mode, std::uint32_t rgb) {
    auto d = [](std::uint32_t a, std::uint32_t b) {
        int total = 0;
        for (int shift : {16, 8, 0}) {
            int x = int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF);
            total += x * x;
        }
        return total;
    };
    static const std::uint32_t kAnsi[16] = {
        0x000000, 0xAA0000, 0x00AA00, 0xAA5500, 0x0000AA, 0xAA00AA, 0x00AAAA, 0xAAAAAA,
        0x555555, 0xFF5555, 0x55FF55, 0xFFFF55, 0x5555FF, 0xFF55FF, 0x55FFFF, 0xFFFFFF};
    return mode == ColourMode::ansi16 ? d(rgb, kAnsi[nearestAnsiColour(rgb)]) : 0;
}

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
        {"one letter",
         [](Console& c) {
             c.moveCursor(5, 10);
             c.writeText("q");
         },
         1},
        {"same letter again",
         [](Console& c) {
             c.moveCursor(2, 3);
             c.setColours(14, 1);
             c.writeText("G");
         },
         0},
        {"two runs on a row",
         [](Console& c) {
             c.moveCursor(3, 1);
             c.writeText("ab");
             c.moveCursor(3, 10);
             c.writeText("c");
         },
         3},
        {"run over a row end",
         [](Console& c) {
             c.moveCursor(6, 79);
             c.writeText("abcd");
         },
         4},
        {"last cell",
         [](Console& c) {
             c.moveCursor(25, 80);
             c.writeText("!");
         },
         1},
        {"colour only",
         [](Console& c) {
             c.moveCursor(2, 3);
             c.setColours(12, 1);
             c.writeText("G");
         },
         1},
        {"blink only",
         [](Console& c) {
             c.moveCursor(2, 3);
             c.setColours(16 + 14, 1);
             c.writeText("G");
         },
         1},
        {"palette: background 1 on rows 1-24", [](Console& c) { c.setPalette(1, 9); },
         std::size_t(kColumns * 24 - 4)},
        {"palette: to the colour it shows", [](Console& c) { c.setPalette(14, 62); }, 0},
        {"page switch to a copy",
         [](Console& c) {
             c.copyPage(0, 2);
             c.selectPage(2);
         },
         0},
        {"page switch to a blank page", [](Console& c) { c.selectPage(5); },
         std::size_t(kColumns * kRows)},
        {"cursor only", [](Console& c) { c.moveCursor(12, 40, 1); }, 0},
        {"digit font",
         [](Console& c) {
             c.moveCursor(4, 1);
             c.writeText("2");
             c.setFontNames("BAH1", "NUM0");
         },
         3},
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
        int cursorPlacement =
            after.cursor.visible && (!changed.empty() || !(after.cursor == before.cursor)) ? 1 : 0;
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
    for (Case k : {Case{'A', false, "A"},
                   {'7', false, "7"},
                   {'7', true, "\xdb\xb7"},
                   {139, false, "\xef\xba\x8d"},
                   {240, false, "\xef\xbb\xbb"},
                   {131, false, "\xd9\x80"},
                   {219, false, "\xe2\x96\x88"},
                   {201, false, "\xe2\x95\x94"},
                   {196, false, "\xe2\x94\x80"},
                   {144, false, " "},
                   {24, false, "\xe2\x86\x91"}}) {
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
                  std::string::npos)
            << "code " << int(k.code);
    }
    struct Colour {
        int ega;
        std::uint32_t rgb;
    };
    for (Colour k : {Colour{0, 0x000000},
                     {1, 0x0000AA},
                     {7, 0xAAAAAA},
                     {20, 0xAA5500},
                     {56, 0x555555},
                     {57, 0x5555FF},
                     {62, 0xFFFF55},
                     {63, 0xFFFFFF},
                     {36, 0xFF0000}}) {
        Palette palette{};
        palette[3] = std::uint8_t(k.ega);
        Page page{};
        page[0].fg = 3;
        page[0].bg = 3;
        const Frame f = frameOf(page, palette, false, Cursor{1, 1, false});
        EXPECT_EQ(f.cells[0].fg, k.rgb) << "EGA " << k.ega;
        EXPECT_EQ(f.cells[0].bg, k.rgb) << "EGA " << k.ega;
    }
}

// Codes 144 234 241 166 («زلف»): the feh closing the word shows in its final
// form joined to the lam, its tail as a blank; at the row's right edge a
// pair has no letter before it.
TEST(Presenter, WideWordEndsShowTheFinalForm) {
    Page page{};
    for (auto [at, code] :
         {std::pair{24, 144}, {25, 234}, {26, 241}, {27, 166}, {78, 160}, {79, 168}})
        page[7 * kColumns + at].code = std::uint8_t(code);
    page[kColumns - 1].code = 144;  // a tail in the last column stays a blank
    const Frame f = frameOf(page, Palette{}, false, Cursor{});
    const ShownCell* row = &f.cells[7 * kColumns];
    EXPECT_EQ(row[24].ch, U' ');
    EXPECT_EQ(row[25].ch, U'\uFED2');
    EXPECT_EQ(row[26].ch, U'\uFEDF');
    EXPECT_EQ(row[79].ch, U'\uFEB1');
    EXPECT_EQ(f.cells[kColumns - 1].ch, U' ');
    EXPECT_EQ(f.cells[kColumns].ch, U' ');
}

TEST(Presenter, ColourModeComesFromColortermThenTerm) {
    struct Case {
        const char* colorterm;
        const char* term;
        ColourMode mode;
    };
    const Case cases[] = {
        {"truecolor", "xterm", ColourMode::direct},
        {"24bit", nullptr, ColourMode::direct},
        {"truecolor", "xterm-256color", ColourMode::direct},
        {nullptr, "xterm-256color", ColourMode::palette256},
        {"", "screen-256color", ColourMode::palette256},
        {"yes", "tmux-256color", ColourMode::palette256},
        {nullptr, "xterm", ColourMode::ansi16},
        {nullptr, "linux", ColourMode::ansi16},
        {nullptr, "vt100", ColourMode::ansi16},
        {nullptr, "xterm-256colors", ColourMode::ansi16},
        {nullptr, nullptr, ColourMode::ansi16},
    };
    for (const Case& c : cases)
        EXPECT_EQ(colourModeFor(c.colorterm, c.term), c.mode)
            << (c.colorterm ? c.colorterm : "(unset)") << " " << (c.term ? c.term : "(unset)");
}

// The SGR parameters that the presenter writes for one cell in colours fg on bg.
std::string colourSequence(ColourMode mode, int fg, int bg, const Palette& palette) {
    Console c;
    for (int i = 0; i < 16; ++i) c.setPalette(i, palette[i]);
    c.setColours(fg, bg);
    c.clearPage();
    c.moveCursor(1, 1, 0);
    Presenter p(mode);
    std::string out;
    p.present(frameOf(c), out);
    // The rendition set before the first cell.
    const std::string first = "\x1b[1;1H\x1b[";
    std::size_t at = out.find(first);
    if (at == std::string::npos) return "";
    at += first.size();
    return out.substr(at, out.find('m', at) - at);
}

const Palette kStandard = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};

TEST(Presenter, TheStandardPaletteMapsOntoTheSixteenAnsiColoursExactly) {
    // Attribute colour -> ANSI foreground SGR (background: 10 more, 0-7 only).
    const int ansi[16] = {30, 34, 32, 36, 31, 35, 33, 37, 90, 94, 92, 96, 91, 95, 93, 97};
    for (int fg = 0; fg < 16; ++fg) {
        int bg = (fg + 3) % 8;
        EXPECT_EQ(colourSequence(ColourMode::ansi16, fg, bg, kStandard),
                  std::to_string(ansi[fg]) + ";" + std::to_string(ansi[bg] + 10) + ";25")
            << "colour " << fg << " on " << bg;
    }
    for (int mode = 0; mode < 16; ++mode) {
        std::uint32_t rgb = egaRgb(kStandard[mode]) & 0xFFFFFFu;
        EXPECT_EQ(distance(ColourMode::ansi16, rgb), 0) << mode;
    }
}

TEST(Presenter, ChangedPaletteColoursTakeTheNearestOfTheMode) {
    struct Case {
        int egaValue;  // given to register 1, shown as colour 1 on 0
        ColourMode mode;
        std::string sequence;
    };
    const Case cases[] = {
        {57, ColourMode::ansi16, "94;40;25"},  // 5555FF is light blue
        {28, ColourMode::ansi16, "33;40;25"},  // AA5555: brown AA5500 (the eye weighs blue least)
        {63, ColourMode::ansi16, "97;40;25"},
        {1, ColourMode::palette256, "38;5;19;48;5;16;25"},    // 0000AA: 0000AF
        {7, ColourMode::palette256, "38;5;248;48;5;16;25"},   // AAAAAA: grey A8A8A8
        {63, ColourMode::palette256, "38;5;231;48;5;16;25"},  // white
        {28, ColourMode::palette256, "38;5;131;48;5;16;25"},  // AA5555: AF5F5F
        {28, ColourMode::direct, "38;2;170;85;85;48;2;0;0;0;25"},
    };
    for (const Case& c : cases) {
        Palette palette = kStandard;
        palette[1] = std::uint8_t(c.egaValue);
        EXPECT_EQ(colourSequence(c.mode, 1, 0, palette), c.sequence) << "EGA value " << c.egaValue;
    }
}

TEST(Presenter, OriginPlacesThePageInALargerTerminal) {
    Console c;
    fillSample(c);
    c.moveCursor(7, 9, 1);
    Presenter p;
    p.setOrigin(4, 11);
    std::string out;
    p.present(frameOf(c), out);
    EXPECT_NE(out.find("\x1b[4;11H"), std::string::npos) << "row 1, column 1";
    EXPECT_NE(out.find("\x1b[28;11H"), std::string::npos) << "row 25";
    EXPECT_EQ(out.rfind("\x1b[10;19H\x1b[?25h"), out.size() - 14 - 8) << "the cursor";
    for (std::size_t at = out.find("\x1b["); at != std::string::npos;
         at = out.find("\x1b[", at + 1)) {
        std::size_t end = out.find_first_of("HmJhl", at + 2);
        if (out[end] != 'H') continue;
        int row = std::stoi(out.substr(at + 2)),
            column = std::stoi(out.substr(out.find(';', at) + 1));
        EXPECT_TRUE(row >= 4 && row <= 28 && column >= 11 && column <= 90) << row << ";" << column;
    }
    // Unchanged, nothing; moved, everything again at the new place.
    out.clear();
    p.present(frameOf(c), out);
    EXPECT_EQ(out, "");
    p.setOrigin(1, 1);
    p.present(frameOf(c), out);
    EXPECT_NE(out.find("\x1b[2J"), std::string::npos);
    EXPECT_NE(out.find("\x1b[1;1H"), std::string::npos);
}

TEST(Terminal, TooSmallMessageSaysInPersianAndEnglishThatCtrlCLeaves) {
    Screen s;
    s.apply(sizeMessage(20, 60, [](const std::string& utf8) { return encodeText(utf8); }));
    std::string persian, english;
    int last = -1;
    for (int i : s.written) {
        EXPECT_LT(i % kColumns, 60);
        if (i / kColumns != last && last >= 0) (s.cells[i].ch >= 0x600 ? persian : english) += ' ';
        last = i / kColumns;
        char32_t ch = s.cells[i].ch;
        appendUtf8(ch >= 0x600 || (ch >= '0' && ch <= '9' && english.empty()) ? persian : english,
                   ch);
    }
    EXPECT_NE(english.find("Ctrl-C leaves the reader"), std::string::npos) << english;
    EXPECT_NE(english.find("it is now 60 x 20"), std::string::npos) << english;
    EXPECT_GE(persian.size(), 40u) << "a Persian request comes first";
    // The gaf that ends its word shows its own final form, not its joining
    // form beside a loose tail.
    EXPECT_NE(persian.find("\uFB92"), std::string::npos) << persian;
    EXPECT_EQ(persian.find("\uFB94"), std::string::npos) << persian;
    EXPECT_LT(*s.written.begin() / kColumns, 10) << "the notice stands in the middle";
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
