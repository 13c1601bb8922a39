// Where the poem page puts every line and couplet number of a poem, for any
// width and length: the classic single page, screen pages of 15 couplets
// side by side, or stacked couplets (each on two rows) for lines too wide
// to stand side by side. Pure arithmetic, apart from drawing.
#pragma once

#include <vector>

namespace divan {

enum class PoemView {
    single,   // the whole poem on one page, one couplet per row
    paged,    // screen pages of 15 couplets, one per row
    stacked,  // screen pages of 7 couplets, each on two rows
};

// A couplet (from 1) whose lines stand centred, one under the other; a lone
// one has an empty second line and takes one row.
struct CentredCouplet {
    int couplet;
    bool lone = false;
};
using CentredCouplets = std::vector<CentredCouplet>;  // ascending

// The rows a poem's centred couplets take beyond one per couplet.
int centredExtraRows(const CentredCouplets& centred);

// The view of a poem of `lines` lines of width W: single-page forms keep
// their single page while the poem has at most 39 lines and W is at most
// 36 (a centred couplet's second row counting as two lines); every longer
// poem is paged; a poem whose two lines and couplet number do not fit side
// by side inside the frame is stacked.
PoemView poemView(bool singlePageForm, int lines, int width, const CentredCouplets& centred = {});

// The first cell of a centred line of width W, on the single page (where a
// ghazal's last couplet also stands) or in screen pages before a couplet
// number that starts in `numberColumn`.
int centredColumn(int width);
int centredColumn(int width, int numberColumn);

// The widest W the view of a poem of `lines` lines takes: 36 on the single
// page, the side-by-side limit in screen pages, the frame's for stacked
// couplets. Lines widened for their word spaces stop there, so the poem
// keeps the view its own widths give.
int widestWidth(PoemView view, int lines);

// Digits of the poem's largest couplet number (2 at least).
int coupletDigits(int lines);

struct PlacedText {
    int line;  // the poem's line (1-based); for a number, the couplet
    int row;
    int column;  // the first cell
};

struct ScreenPagePlan {
    std::vector<PlacedText> lines;    // each is W + 1 cells wide
    std::vector<PlacedText> numbers;  // each coupletDigits(L) cells wide
    int firstBlankRow = 0;            // rows from here to 22 are blanked (0: none)
};

// Screen pages of a paged (15 rows) or stacked (14 rows) view: a couplet
// takes one row side by side, two stacked, and a centred one a row for each
// of its lines; no couplet is split between pages.
int screenPages(PoemView view, int lines, const CentredCouplets& centred = {});

// Screen page `page` (from 1) of a paged or stacked poem: body rows 8 to 22,
// every cell inside columns 2 to 79.
ScreenPagePlan screenPage(PoemView view, int lines, int width, int page,
                          const CentredCouplets& centred = {});

}  // namespace divan
