/*
 * Checks which cells a poem page paints on background 3 for a search hit. Each case picks a poem,
 * puts one line or couplet hit into the shared state, runs the page on a key script and compares
 * the painted cells with spans worked out by singlePlace or pagedPlace. The comparison is between
 * whole sets, so a stray marked cell fails as surely as a missing one.
 */
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "console/Rounding.h"
#include "reading/Layout.h"
#include "reading/Reading.h"
#include "tests/support/Fixture.h"

namespace divan {
namespace {

using testing::Session;
using CellSet = std::set<std::pair<int, int>>;

// The cells of the shown page on background 3.
CellSet marked(const Session& s) {
    CellSet cells;
    const Page& page = s.console.page(s.console.shownPage());
    for (int row = 1; row <= kRows; ++row)
        for (int col = 1; col <= kColumns; ++col)
            if (page[(row - 1) * kColumns + col - 1].bg == 3) cells.insert({row, col});
    return cells;
}

void addSpan(CellSet& cells, int row, int from, int length) {
    for (int col = from; col < from + length; ++col) cells.insert({row, col});
}

struct MarkCase {
    const char* name;
    int form;
    int lineHit;     // markLineHit with this line, 0 for none
    int coupletHit;  // markCoupletHit with this line, 0 for none
    const char* keys;
    int markedLine1;  // the lines expected on background 3 (0: none)
    int markedLine2;
};

// Where line n (1-based) of a poem stands on the page that shows it.
struct Placement {
    int row, column;
};

Placement singlePlace(int form, int lines, int width, int n) {
    Columns cols = poemColumns(width);
    int q = n - 1, top = topRow(lines);
    if (form == 1 && q > lines - 3) {
        top += q == lines - 1 ? 2 : 1;
        // An odd width gives a half column, such as 23.5 for W = 31, so the rounding decides the
        // cell.
        return {q / 2 + top, nearest((80.0 - width) / 2 - 1)};
    }
    return {q / 2 + top, (q % 2 == 0 ? cols.right : cols.left) - 1};
}

Placement pagedPlace(int width, int n) {
    Columns cols = poemColumns(width);
    int s = (n - 1) % 30 + 1;
    return {(s + 1) / 2 + 7, (s % 2 == 1 ? cols.right : cols.left) - 2};
}

TEST(PoemPage, MarksTheHitLineOrCouplet) {
    const MarkCase cases[] = {
        {"ghazal, a line hit", 1, 3, 0, "", 3, 0},
        {"ghazal, a couplet hit", 1, 0, 3, "", 3, 4},
        {"ghazal, the centred last line", 1, -1, 0, "", -1, 0},
        {"ghazal, nothing to mark", 1, 0, 0, "", 0, 0},
        {"form 4, a couplet hit at the end", 4, 0, -2, "", -2, -1},
        {"form 2, a line hit on the second screen page", 2, 31, 0, "Left", 31, 0},
        {"form 2, a couplet hit not on the page shown", 2, 0, 31, "", 0, 0},
        {"form 2, a couplet hit", 2, 0, 1, "", 1, 2},
    };
    for (const MarkCase& k : cases) {
        Session s(k.keys);
        SharedState& st = s.state();
        st.list.currentType = k.form;
        st.menu.menuLevel = 3;
        s.console.selectPage(3);
        // The first poem of the form long enough for two screen pages (or
        // any for the single page).
        const PoemType& form = s.tables.poemTypes[k.form];
        // Running through all poems without a break leaves index at poemCount + 1, which the
        // assertion below catches.
        int index = 1, lines = 0, width = 0;
        for (; index <= form.poemCount; ++index) {
            PoemIndexRecord r = s.files.readPoemIndex(form.firstPoem - 1 + index);
            lines = r.lineCount;
            width = r.lineWidth;
            if (k.form != 2 || lines > 32) break;
        }
        ASSERT_LE(index, form.poemCount) << k.name << ": no poem fits";
        // With 14 lines, -2 gives 13 and -1 gives 14; 0 stays 0 and is used when there is no hit.
        auto line = [&](int n) { return n < 0 ? lines + 1 + n : n; };  // -1: the last line
        st.list.poemIndex = index;
        st.list.fromHitList = 1;
        st.list.hitIndex = 1;
        st.list.markLineHit = k.lineHit != 0;
        st.list.markCoupletHit = k.coupletHit != 0;
        // Entry 0 is filler, as hitIndex 1 selects entry 1.
        st.search.lineHits.line = {0, line(k.lineHit)};
        st.search.coupletHits.line = {0, line(k.coupletHit)};
        // The result of run isn't needed: when the script ends inside the page, its cells stay on
        // the console to be read.
        s.run(k.form == 2 ? pagedPage : singlePage);

        CellSet want;
        for (int n : {k.markedLine1, k.markedLine2}) {
            if (n == 0) continue;
            Placement p = k.form == 2 ? pagedPlace(width, line(n))
                                      : singlePlace(k.form, lines, width, line(n));
            addSpan(want, p.row, p.column, width + 1);
        }
        EXPECT_EQ(marked(s), want)
            << k.name << " (poem " << index << ", " << lines << " lines, W " << width << ")";
    }
}

}  // namespace
}  // namespace divan
