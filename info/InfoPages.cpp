// The information pages: four pages of prose, quoted couplets, reference
// markers and footnotes, leafed through with Up and Down. Each page is a
// table of rows; the rows are assembled from the stored Persian pieces.
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "info/Info.h"
#include "resources/Resources.h"
#include "screen/Cells.h"
#include "screen/KeyLoop.h"
#include "screen/Painters.h"

namespace divan {
namespace {

enum class Role { prose, quoted, marginLabel, separator, footnotes };

struct PageRow {
    int row;
    Role role;
    int length;  // the bytes of the row's text
    // prose: marker number written before piece `markerBefore`; quoted: the
    // marker written over the leading blanks at `markerColumn`; 0 for none.
    int marker = 0;
    int markerBefore = 0;
    int markerColumn = 4;
    // footnotes: their numbers, left to right.
    std::vector<int> notes = {};
};

using R = Role;

struct InfoPage {
    std::vector<PageRow> rows;
    int downGlyphColumn;  // 0: no Down on this page
    int upGlyphColumn;    // 0: no Up on this page
};

// clang-format off
const InfoPage kPages[4] = {
    {{{5, R::prose, 75, 1, 1}, {6, R::prose, 75}, {7, R::prose, 75}, {8, R::prose, 75},
      {9, R::prose, 75}, {10, R::prose, 75}, {11, R::prose, 75, 2, 0},
      {13, R::quoted, 75}, {14, R::quoted, 74},
      {16, R::prose, 75}, {17, R::prose, 75}, {18, R::prose, 75},
      {20, R::quoted, 75, 3}, {21, R::quoted, 75},
      {22, R::separator, 78},
      {23, R::footnotes, 74, 0, 0, 0, {1}}, {24, R::footnotes, 74, 0, 0, 0, {3, 2}}},
     66, 0},
    {{{5, R::marginLabel, 3}, {6, R::quoted, 75}, {7, R::quoted, 70, 1},
      {9, R::prose, 75}, {10, R::prose, 75}, {11, R::prose, 75},
      {13, R::quoted, 70, 2}, {14, R::marginLabel, 3}, {15, R::quoted, 70, 3},
      {17, R::prose, 75}, {18, R::prose, 75},
      {20, R::quoted, 65, 4}, {21, R::marginLabel, 3},
      {22, R::separator, 78},
      {23, R::footnotes, 75, 0, 0, 0, {3, 2, 1}}, {24, R::footnotes, 75, 0, 0, 0, {4}}},
     34, 67},
    {{{6, R::quoted, 70, 1},
      {8, R::prose, 75}, {9, R::prose, 75}, {10, R::prose, 75},
      {12, R::quoted, 74, 2},
      {14, R::prose, 75}, {15, R::prose, 75}, {16, R::prose, 75},
      {18, R::quoted, 69, 3},
      {20, R::prose, 74}, {21, R::prose, 74}, {22, R::prose, 74},
      {23, R::separator, 78},
      {24, R::footnotes, 75, 0, 0, 0, {3, 2, 1}}},
     34, 67},
    {{{6, R::quoted, 69, 1},
      {8, R::prose, 74}, {9, R::prose, 74}, {10, R::prose, 69}, {11, R::prose, 74},
      {12, R::prose, 74},
      {14, R::quoted, 74, 2, 0, 3},
      {16, R::prose, 74}, {17, R::prose, 74},
      {23, R::separator, 78},
      {24, R::footnotes, 74, 0, 0, 0, {2, 1}}},
     0, 66},
};
// clang-format on

constexpr int kTextColumn = 3;
constexpr int kHalvesGap = 5;
constexpr int kFootnoteGap = 3;

Text marker(int n) { return "(" + std::to_string(n) + ")"; }

const std::vector<Text>& pieces(int page, int row) {
    return letterTexts("showInfoPages.page" + std::to_string(page) + ".row" + std::to_string(row));
}

// Rows 24 and 25 are written without ending the line.
void put(Console& c, int row, std::string_view text, bool endsRow) {
    if (endsRow && row < 24)
        c.writeLine(text);
    else
        c.writeText(text);
}

void writeRow(Console& c, int page, const PageRow& r) {
    switch (r.role) {
        case Role::prose: {
            // A paragraph's last line is padded on the left to the right margin.
            const auto& p = pieces(page, r.row);
            int bytes = r.marker ? 3 : 0;
            for (const Text& t : p) bytes += int(t.size());
            c.setColours(11, 1);
            c.moveCursor(r.row, kTextColumn);
            c.writeText(blanks(r.length - bytes));
            for (std::size_t i = 0; i < p.size(); ++i) {
                if (r.marker && int(i) == r.markerBefore) {
                    c.setColours(14, 1);
                    c.writeText(marker(r.marker));
                    c.setColours(11, 1);
                }
                put(c, r.row, p[i], i + 1 == p.size());
            }
            break;
        }
        case Role::quoted: {
            const auto& p = pieces(page, r.row);
            const Text halves = p[0] + blanks(kHalvesGap) + p[1];
            c.setColours(15, 1);
            c.moveCursor(r.row, kTextColumn);
            put(c, r.row, blanks(r.length - int(halves.size())) + halves, true);
            if (r.marker) {
                c.setColours(14, 1);
                c.moveCursor(r.row, r.markerColumn);
                put(c, r.row, marker(r.marker), true);
            }
            break;
        }
        case Role::marginLabel:
            c.setColours(11, 1);
            c.moveCursor(r.row, 75);
            put(c, r.row, ":" + pieces(page, r.row)[0], true);
            break;
        case Role::separator:
            c.setColours(13, 1);
            c.moveCursor(r.row, 2);
            put(c, r.row, Text(r.length, '-'), true);
            break;
        case Role::footnotes: {
            // Each footnote ends with its number; the line is right-aligned.
            const auto& p = pieces(page, r.row);
            Text line;
            for (std::size_t i = 0; i < p.size(); ++i)
                line +=
                    (i ? blanks(kFootnoteGap) : Text()) + p[i] + " -" + std::to_string(r.notes[i]);
            c.setColours(14, 1);
            c.moveCursor(r.row, kTextColumn);
            put(c, r.row, blanks(r.length - int(line.size())) + line, true);
            break;
        }
    }
}

Text barText(const InfoPage& page) {
    const auto& labels = letterTexts("showInfoPages.barLabels");
    Text bar(kColumns, ' ');
    auto place = [&bar](int column, std::string_view text) {
        bar.replace(column - 1, text.size(), text);
    };
    place(3, "<Esc>");
    place(9, labels[0]);
    if (page.downGlyphColumn && page.upGlyphColumn) {
        place(33, "< >");
        place(37, labels[1]);
        place(66, "< >");
        place(70, labels[2]);
    } else {
        place(65, "< >");
        place(69, labels[page.downGlyphColumn ? 1 : 2]);
    }
    return bar;
}

// The arrow glyphs into the bar's slots; the last one with the cursor hidden.
void writeGlyphs(Console& c, const InfoPage& page) {
    if (page.downGlyphColumn) {
        c.moveCursor(25, page.downGlyphColumn,
                     page.upGlyphColumn ? std::nullopt : std::optional<int>(0));
        c.writeText(Text(1, char(25)));
    }
    if (page.upGlyphColumn) {
        c.moveCursor(25, page.upGlyphColumn, 0);
        c.writeText(Text(1, char(24)));
    }
}

void showPage(Console& c, int number) {
    const InfoPage& page = kPages[number - 1];
    drawFrame(c, 1, 9);
    c.setColours(15, 1);
    c.moveCursor(3, 30);
    c.writeLine(letterText("showInfoPages.title"));
    c.setColours(14, 1);
    c.moveCursor(4, 31);
    c.writeLine("--*( " + std::to_string(number) + " " +
                letterTexts("showInfoPages.headings")[number - 1] + " )*--");
    for (const PageRow& r : page.rows) writeRow(c, number, r);
    c.setColours(15, 4);
    c.moveCursor(25, 1);
    c.writeText(barText(page));
    writeGlyphs(c, page);
}

// --- the pages about a described collection ------------------------------------

constexpr int kAboutFirstRow = 6;
constexpr int kAboutRows = 17;  // rows 6 to 22

int aboutPages(const Description& d) {
    return std::max(1, (int(d.about.size()) + kAboutRows - 1) / kAboutRows);
}

// Page `number` of the collection's own text: its title, the page heading,
// 17 prepared lines and the key-help bar of the page's place.
void showAboutPage(System& s, int number) {
    Console& c = s.console;
    const Description& d = s.files.description();
    const int pages = aboutPages(d);
    InfoPage place{{}, number < pages ? (number > 1 ? 34 : 66) : 0,
                   number > 1 ? (number < pages ? 67 : 66) : 0};
    drawFrame(c, 1, 9);
    c.setColours(15, 1);
    c.moveCursor(3, 41 - int(d.title.size() + 1) / 2);
    c.writeLine(d.title);
    c.setColours(14, 1);
    const Text heading = "--*( " + std::to_string(number) + " )*--";
    c.moveCursor(4, 41 - int(heading.size() + 1) / 2);
    c.writeLine(heading);
    c.setColours(11, 1);
    for (int k = 0; k < kAboutRows; ++k) {
        const std::size_t line = std::size_t((number - 1) * kAboutRows + k);
        if (line >= d.about.size()) break;
        c.moveCursor(kAboutFirstRow + k, kTextColumn);
        c.writeLine(d.about[line]);
    }
    c.setColours(15, 4);
    c.moveCursor(25, 1, place.downGlyphColumn || place.upGlyphColumn ? std::nullopt
                                                                      : std::optional<int>(0));
    c.writeText(place.downGlyphColumn || place.upGlyphColumn ? barText(place)
                                                             : barText(place).substr(0, 20) + blanks(60));
    writeGlyphs(c, place);
}

void showAboutPages(System& s) {
    usePage(s, 2);
    const int pages = aboutPages(s.files.description());
    int page = 1;
    showAboutPage(s, page);
    while (true) {
        const Text key = waitKey(s);
        if (key == keys::esc) return;
        if (key == keys::up && page > 1)
            showAboutPage(s, --page);
        else if (key == keys::down && page < pages)
            showAboutPage(s, ++page);
    }
}

}  // namespace

void showInfoPages(System& s) {
    // A described collection brings its own text about itself.
    if (s.files.description().described) {
        showAboutPages(s);
        return;
    }
    Console& c = s.console;
    usePage(s, 2);
    int page = 1;
    showPage(c, page);
    while (true) {
        const Text key = waitKey(s);
        if (key == keys::esc) return;
        if (key == keys::up && page > 1)
            showPage(c, --page);
        else if (key == keys::down && page < 4)
            showPage(c, ++page);
    }
}

}  // namespace divan
