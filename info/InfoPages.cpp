// The information pages: four pages of prose, quoted couplets, reference
// markers and footnotes, leafed through with Up and Down. Each page is a
// table of rows; the rows are assembled from the stored Persian pieces.
#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "info/Info.h"
#include "resources/Resources.h"
#include "screen/Cells.h"
#include "screen/Colours.h"
#include "screen/HelpBars.h"
#include "screen/KeyLoop.h"
#include "screen/Pages.h"
#include "screen/Painters.h"

namespace divan {
namespace {

enum class Role { prose, quoted, marginLabel, separator, footnotes };

struct PageRow {
    int row;
    Role role;
    TextKey pieces;  // the row's texts
    int length;      // the bytes of the row's text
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
    Bar bar;  // its keys: Down, both, Up or none
};

// clang-format off
namespace P1 = texts::showInfoPages::page1;
namespace P2 = texts::showInfoPages::page2;
namespace P3 = texts::showInfoPages::page3;
namespace P4 = texts::showInfoPages::page4;
constexpr TextKey kNoPieces{0xffff};  // a separator's row holds no texts

const InfoPage kPages[4] = {
    {{{5, R::prose, P1::row5, 75, 1, 1}, {6, R::prose, P1::row6, 75}, {7, R::prose, P1::row7, 75}, {8, R::prose, P1::row8, 75},
      {9, R::prose, P1::row9, 75}, {10, R::prose, P1::row10, 75}, {11, R::prose, P1::row11, 75, 2, 0},
      {13, R::quoted, P1::row13, 75}, {14, R::quoted, P1::row14, 74},
      {16, R::prose, P1::row16, 75}, {17, R::prose, P1::row17, 75}, {18, R::prose, P1::row18, 75},
      {20, R::quoted, P1::row20, 75, 3}, {21, R::quoted, P1::row21, 75},
      {22, R::separator, kNoPieces, 78},
      {23, R::footnotes, P1::row23, 74, 0, 0, 0, {1}}, {24, R::footnotes, P1::row24, 74, 0, 0, 0, {3, 2}}},
     Bar::infoFirst},
    {{{5, R::marginLabel, P2::row5, 3}, {6, R::quoted, P2::row6, 75}, {7, R::quoted, P2::row7, 70, 1},
      {9, R::prose, P2::row9, 75}, {10, R::prose, P2::row10, 75}, {11, R::prose, P2::row11, 75},
      {13, R::quoted, P2::row13, 70, 2}, {14, R::marginLabel, P2::row14, 3}, {15, R::quoted, P2::row15, 70, 3},
      {17, R::prose, P2::row17, 75}, {18, R::prose, P2::row18, 75},
      {20, R::quoted, P2::row20, 65, 4}, {21, R::marginLabel, P2::row21, 3},
      {22, R::separator, kNoPieces, 78},
      {23, R::footnotes, P2::row23, 75, 0, 0, 0, {3, 2, 1}}, {24, R::footnotes, P2::row24, 75, 0, 0, 0, {4}}},
     Bar::infoMiddle},
    {{{6, R::quoted, P3::row6, 70, 1},
      {8, R::prose, P3::row8, 75}, {9, R::prose, P3::row9, 75}, {10, R::prose, P3::row10, 75},
      {12, R::quoted, P3::row12, 74, 2},
      {14, R::prose, P3::row14, 75}, {15, R::prose, P3::row15, 75}, {16, R::prose, P3::row16, 75},
      {18, R::quoted, P3::row18, 69, 3},
      {20, R::prose, P3::row20, 74}, {21, R::prose, P3::row21, 74}, {22, R::prose, P3::row22, 74},
      {23, R::separator, kNoPieces, 78},
      {24, R::footnotes, P3::row24, 75, 0, 0, 0, {3, 2, 1}}},
     Bar::infoMiddle},
    {{{6, R::quoted, P4::row6, 69, 1},
      {8, R::prose, P4::row8, 74}, {9, R::prose, P4::row9, 74}, {10, R::prose, P4::row10, 69}, {11, R::prose, P4::row11, 74},
      {12, R::prose, P4::row12, 74},
      {14, R::quoted, P4::row14, 74, 2, 0, 3},
      {16, R::prose, P4::row16, 74}, {17, R::prose, P4::row17, 74},
      {23, R::separator, kNoPieces, 78},
      {24, R::footnotes, P4::row24, 74, 0, 0, 0, {2, 1}}},
     Bar::infoLast},
};
// clang-format on

constexpr int kTextColumn = 3;
constexpr int kHalvesGap = 5;
constexpr int kFootnoteGap = 3;

Text marker(int n) { return "(" + std::to_string(n) + ")"; }

// Rows 24 and 25 are written without ending the line.
void put(Console& c, int row, std::string_view text, bool endsRow) {
    if (endsRow && row < 24)
        c.writeLine(text);
    else
        c.writeText(text);
}

// The row's pieces, in book each with a blank at every word boundary while
// the row's `room` cells hold them all.
std::vector<Text> rowPieces(Typesetting typesetting, const PageRow& r, int room) {
    std::vector<Text> plain, spaced;
    std::size_t bytes = 0;
    for (LetterText t : letterTexts(r.pieces)) {
        plain.emplace_back(t);
        spaced.push_back(spacedText(typesetting, plain.back(), plain.back().size() + 80));
        bytes += spaced.back().size();
    }
    return int(bytes) <= room ? spaced : plain;
}

void writeRow(Console& c, const PageRow& r, Typesetting typesetting) {
    switch (r.role) {
        case Role::prose: {
            // A paragraph's last line is padded on the left to the right margin.
            const auto p = rowPieces(typesetting, r, r.length - (r.marker ? 3 : 0));
            int bytes = r.marker ? 3 : 0;
            for (const Text& t : p) bytes += int(t.size());
            setColours(c, colours::kInfoText);
            c.moveCursor(r.row, kTextColumn);
            c.writeText(blanks(r.length - bytes));
            for (std::size_t i = 0; i < p.size(); ++i) {
                if (r.marker && int(i) == r.markerBefore) {
                    setColours(c, colours::kInfoMarker);
                    c.writeText(marker(r.marker));
                    setColours(c, colours::kInfoText);
                }
                put(c, r.row, p[i], i + 1 == p.size());
            }
            break;
        }
        case Role::quoted: {
            const auto p = rowPieces(typesetting, r, r.length - kHalvesGap);
            const Text halves = p[0] + blanks(kHalvesGap) + p[1];
            setColours(c, colours::kInfoVerse);
            c.moveCursor(r.row, kTextColumn);
            put(c, r.row, blanks(r.length - int(halves.size())) + halves, true);
            if (r.marker) {
                setColours(c, colours::kInfoMarker);
                c.moveCursor(r.row, r.markerColumn);
                put(c, r.row, marker(r.marker), true);
            }
            break;
        }
        case Role::marginLabel:
            setColours(c, colours::kInfoMarginLabel);
            c.moveCursor(r.row, 75);
            put(c, r.row, ":" + letterTexts(r.pieces)[0], true);
            break;
        case Role::separator:
            setColours(c, colours::kInfoSeparator);
            c.moveCursor(r.row, 2);
            put(c, r.row, Text(r.length, '-'), true);
            break;
        case Role::footnotes: {
            // Each footnote ends with its number; the line is right-aligned.
            const auto p =
                rowPieces(typesetting, r, r.length - int(r.notes.size()) * (kFootnoteGap + 4));
            Text line;
            for (std::size_t i = 0; i < p.size(); ++i)
                line +=
                    (i ? blanks(kFootnoteGap) : Text()) + p[i] + " -" + std::to_string(r.notes[i]);
            setColours(c, colours::kInfoFootnote);
            c.moveCursor(r.row, kTextColumn);
            put(c, r.row, blanks(r.length - int(line.size())) + line, true);
            break;
        }
    }
}

Bar showPage(Console& c, int number, Typesetting typesetting) {
    const InfoPage& page = kPages[number - 1];
    drawFrame(c, colours::kPageFrame);
    setColours(c, colours::kPageTitle);
    c.moveCursor(3, 30);
    c.writeLine(letterText(texts::showInfoPages::title));
    setColours(c, colours::kPageHeading);
    c.moveCursor(4, 31);
    c.writeLine("--*( " + std::to_string(number) + " " +
                letterTexts(texts::showInfoPages::headings)[number - 1] + " )*--");
    for (const PageRow& r : page.rows) writeRow(c, r, typesetting);
    drawHelpBar(c, page.bar);
    return page.bar;
}

// --- the pages about a described collection ------------------------------------

constexpr int kAboutFirstRow = 6;
constexpr int kAboutRows = 17;  // rows 6 to 22

int aboutPages(const Description& d) {
    return std::max(1, (int(d.about.size()) + kAboutRows - 1) / kAboutRows);
}

// Page `number` of the collection's own text: its title, the page heading,
// 17 prepared lines and the key-help bar of the page's place.
Bar showAboutPage(System& s, int number) {
    Console& c = s.console;
    const Description& d = s.files.description();
    const int pages = aboutPages(d);
    // The keys of the page's place: Down before the last page, Up after the first.
    const Bar bar = number < pages ? (number > 1 ? Bar::infoMiddle : Bar::infoFirst)
                                   : (number > 1 ? Bar::infoLast : Bar::infoAlone);
    drawFrame(c, colours::kPageFrame);
    setColours(c, colours::kPageTitle);
    const Text title = spacedText(s.state.typesetting, d.title, 78);
    c.moveCursor(3, 41 - int(title.size() + 1) / 2);
    c.writeLine(title);
    setColours(c, colours::kPageHeading);
    const Text heading = "--*( " + std::to_string(number) + " )*--";
    c.moveCursor(4, 41 - int(heading.size() + 1) / 2);
    c.writeLine(heading);
    setColours(c, colours::kInfoText);
    for (int k = 0; k < kAboutRows; ++k) {
        const std::size_t line = std::size_t((number - 1) * kAboutRows + k);
        if (line >= d.about.size()) break;
        c.moveCursor(kAboutFirstRow + k, kTextColumn);
        c.writeLine(spacedText(s.state.typesetting, d.about[line], 76));
    }
    drawHelpBar(c, bar);
    return bar;
}

// Pages from 1 leafed with Up and Down; `show` draws a page and gives its
// bar, which names the keys that act there (no Up on the first page, no
// Down on the last).
void leafPages(System& s, const std::function<Bar(int)>& show) {
    usePage(s, pages::kFirstMenuScreen);
    int page = 1;
    bool open = true;
    while (open) {
        runKeys(s, show(page),
                {leaving(keys::esc, open),
                 {keys::up,
                  [&] {
                      --page;
                      return true;
                  }},
                 {keys::down, [&] {
                      ++page;
                      return true;
                  }}});
    }
}

}  // namespace

void showInfoPages(System& s) {
    // A described collection brings its own text about itself.
    if (s.files.description().described) {
        leafPages(s, [&](int page) { return showAboutPage(s, page); });
        return;
    }
    leafPages(s, [&](int page) { return showPage(s.console, page, s.state.typesetting); });
}

}  // namespace divan
