#include "reading/PoemLayout.h"

#include <algorithm>
#include <string>

#include "console/Rounding.h"
#include "data/Format.h"
#include "reading/Layout.h"

namespace divan {
namespace {

constexpr int kFirstBodyRow = 8;
constexpr int kLastBodyRow = 22;
constexpr int kClassicNumberColumn = 77;  // the classic couplet numbers, "##" in 77-78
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

int centredExtraRows(const CentredCouplets& centred) {
    int rows = 0;
    for (const CentredCouplet& c : centred) rows += c.lone ? 0 : 1;
    return rows;
}

PoemView poemView(bool singlePageForm, int lines, int width, const CentredCouplets& centred) {
    if (singlePageForm && lines + 2 * centredExtraRows(centred) <= kSinglePageLines &&
        width <= kWidestLine)
        return PoemView::single;
    return sideBySide(width, coupletDigits(lines)) ? PoemView::paged : PoemView::stacked;
}

int widestWidth(PoemView view, int lines) {
    if (view == PoemView::single) return kWidestLine;
    const int digits = coupletDigits(lines);
    if (view == PoemView::stacked) return rightEnd(digits) - kFirstInside;
    int width = 0;
    while (sideBySide(width + 1, digits)) ++width;
    return width;
}

int centredColumn(int width) { return nearest((80.0 - width) / 2 - 1); }

int centredColumn(int width, int numberColumn) {
    return std::max(kFirstInside, std::min(centredColumn(width), numberColumn - 2 - width));
}

namespace {

// The couplets of a poem in screen pages, page by page.
class PagedCouplets {
public:
    PagedCouplets(PoemView view, int lines, const CentredCouplets& centred)
        : view_(view), lines_(lines), centred_(centred) {}

    int couplets() const { return (lines_ + 1) / 2; }
    const CentredCouplet* centred(int couplet) const {
        auto it = std::lower_bound(centred_.begin(), centred_.end(), couplet,
                                   [](const CentredCouplet& c, int k) { return c.couplet < k; });
        return it != centred_.end() && it->couplet == couplet ? &*it : nullptr;
    }
    int rows(int couplet) const {
        const int linesHere = std::min(2, lines_ - 2 * (couplet - 1));
        if (const CentredCouplet* c = centred(couplet)) return c->lone ? 1 : linesHere;
        return view_ == PoemView::stacked ? linesHere : 1;
    }
    int capacity() const {
        return view_ == PoemView::stacked ? 14 : kLastBodyRow - kFirstBodyRow + 1;
    }
    // The first couplet of each page, and one past the last couplet.
    std::vector<int> pageStarts() const {
        std::vector<int> starts{1};
        int used = 0;
        for (int k = 1; k <= couplets(); ++k) {
            if (used + rows(k) > capacity()) {
                starts.push_back(k);
                used = 0;
            }
            used += rows(k);
        }
        starts.push_back(couplets() + 1);
        return starts;
    }

private:
    PoemView view_;
    int lines_;
    const CentredCouplets& centred_;
};

}  // namespace

int screenPages(PoemView view, int lines, const CentredCouplets& centred) {
    return int(PagedCouplets(view, lines, centred).pageStarts().size()) - 1;
}

ScreenPagePlan screenPage(PoemView view, int lines, int width, int page,
                          const CentredCouplets& centred) {
    ScreenPagePlan plan;
    const int digits = coupletDigits(lines);
    const Pair paged = pagedColumns(width, digits);
    const int numberAt = view == PoemView::stacked ? numberColumn(digits) : paged.number;
    const PagedCouplets couplets(view, lines, centred);
    const std::vector<int> starts = couplets.pageStarts();
    if (page < 1 || page >= int(starts.size())) return plan;
    int row = kFirstBodyRow;
    for (int k = starts[std::size_t(page - 1)]; k < starts[std::size_t(page)]; ++k) {
        const int first = 2 * k - 1;
        const bool hasSecond = first < lines;
        plan.numbers.push_back({k, row, numberAt});
        if (const CentredCouplet* c = couplets.centred(k)) {
            const int column = centredColumn(width, numberAt);
            plan.lines.push_back({first, row, column});
            if (hasSecond && !c->lone) plan.lines.push_back({first + 1, row + 1, column});
        } else if (view == PoemView::stacked) {
            plan.lines.push_back({first, row, rightEnd(digits) - width});
            if (hasSecond) plan.lines.push_back({first + 1, row + 1, kStackedLeftStart});
        } else {
            plan.lines.push_back({first, row, paged.right});
            if (hasSecond) plan.lines.push_back({first + 1, row, paged.left});
        }
        row += couplets.rows(k);
    }
    // Rows the page leaves free are blanked: the page before may have used them.
    if (row < kFirstBodyRow + couplets.capacity()) plan.firstBlankRow = row;
    return plan;
}

}  // namespace divan
