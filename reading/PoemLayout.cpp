#include "reading/PoemLayout.h"

#include <algorithm>
#include <string>

#include "reading/Layout.h"

namespace divan {
namespace {

constexpr int kSinglePageLines = 39;
constexpr int kWidestSingle = 36;
constexpr int kFirstBodyRow = 8;
constexpr int kLastBodyRow = 22;
constexpr int kClassicNumberColumn = 77;  // today's couplet numbers, "##" in 77-78
constexpr int kFirstInside = 2;           // the frame is on columns 1 and 80
constexpr int kStackedLeftStart = 3;      // a stacked second line starts here

// Moved-in and stacked layouts end their numbers in column 79.
int numberColumn(int digits) { return 80 - digits; }
// The last cell a right-hand line may take: one blank before the number.
int rightEnd(int digits) { return numberColumn(digits) - 2; }

// Side by side inside the frame with one blank between the lines.
bool sideBySide(int width, int digits) {
    return 2 * (width + 1) + 1 <= rightEnd(digits) - kFirstInside + 1;
}

struct Pair {
    int left, right;  // first cells of the second and first line
    int number;       // first cell of the couplet number
};

// Today's columns while they stay inside the frame and clear of the number;
// otherwise the two lines moved in, with the free cells between them.
Pair pagedColumns(int width, int digits) {
    Columns c = poemColumns(width);
    Pair classic{c.left - 2, c.right - 2, kClassicNumberColumn};
    if (classic.left >= kFirstInside && classic.right + width <= kClassicNumberColumn - 2)
        return classic;
    int slack = rightEnd(digits) - kFirstInside + 1 - 2 * (width + 1);
    int margin = (slack - 1) / 3;
    return {kFirstInside + margin, rightEnd(digits) - margin - width, numberColumn(digits)};
}

}  // namespace

int coupletDigits(int lines) { return std::max(2, int(std::to_string((lines + 1) / 2).size())); }

PoemView poemView(bool singlePageForm, int lines, int width) {
    if (singlePageForm && lines <= kSinglePageLines && width <= kWidestSingle) return PoemView::single;
    return sideBySide(width, coupletDigits(lines)) ? PoemView::paged : PoemView::stacked;
}

int widestWidth(PoemView view, int lines) {
    if (view == PoemView::single) return kWidestSingle;
    const int digits = coupletDigits(lines);
    if (view == PoemView::stacked) return rightEnd(digits) - kFirstInside;
    int width = 0;
    while (sideBySide(width + 1, digits)) ++width;
    return width;
}

int linesPerPage(PoemView view) { return view == PoemView::stacked ? 14 : 30; }

int screenPages(PoemView view, int lines) {
    int per = linesPerPage(view);
    return std::max(1, (lines + per - 1) / per);
}

ScreenPagePlan screenPage(PoemView view, int lines, int width, int page) {
    ScreenPagePlan plan;
    const int digits = coupletDigits(lines);
    const int per = linesPerPage(view);
    const Pair paged = pagedColumns(width, digits);
    int row = kFirstBodyRow;
    for (int s = 1; s <= per; ++s) {
        const int n = (page - 1) * per + s;
        if (n > lines) {
            plan.firstBlankRow = row;
            break;
        }
        const bool first = s % 2 == 1;
        const int couplet = (n + 1) / 2;
        if (view == PoemView::stacked) {
            row = kFirstBodyRow + s - 1;
            plan.lines.push_back({n, row, first ? rightEnd(digits) - width : kStackedLeftStart});
            if (first) plan.numbers.push_back({couplet, row, numberColumn(digits)});
            row = row + 1;
        } else {
            int r = kFirstBodyRow + (s - 1) / 2;
            plan.lines.push_back({n, r, first ? paged.right : paged.left});
            if (first) plan.numbers.push_back({couplet, r, paged.number});
            row = r + 1;
        }
    }
    if (plan.firstBlankRow > kLastBodyRow) plan.firstBlankRow = 0;
    return plan;
}

}  // namespace divan
