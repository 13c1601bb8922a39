// Where the poem page puts lines and couplet numbers for any width and
// length: inside the frame, clear of each other, and the classic columns where
// they already fit.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

#include "reading/Layout.h"
#include "reading/PoemLayout.h"

namespace divan {
namespace {

TEST(PoemLayout, ViewFollowsFormWidthAndLength) {
    struct Case {
        bool singleForm;
        int lines, width;
        PoemView view;
    };
    const Case cases[] = {
        {true, 38, 30, PoemView::single},  {true, 39, 36, PoemView::single},
        {true, 40, 30, PoemView::paged},   {true, 100, 24, PoemView::paged},
        {true, 10, 37, PoemView::stacked}, {true, 100, 44, PoemView::stacked},
        {false, 10, 30, PoemView::paged},  {false, 30, 36, PoemView::paged},
        {false, 198, 36, PoemView::paged}, {false, 200, 36, PoemView::stacked},
        {false, 210, 35, PoemView::paged}, {false, 6, 71, PoemView::stacked},
    };
    for (const Case& c : cases)
        EXPECT_EQ(poemView(c.singleForm, c.lines, c.width), c.view)
            << c.singleForm << " " << c.lines << " " << c.width;
    // A centred couplet's second row counts as two lines; a lone line's none.
    EXPECT_EQ(poemView(true, 36, 30, {{3}}), PoemView::single);
    EXPECT_EQ(poemView(true, 36, 30, {{3}, {5}}), PoemView::paged);
    EXPECT_EQ(poemView(true, 36, 30, {{3, true}, {5, true}}), PoemView::single);
    EXPECT_EQ(coupletDigits(198), 2);
    EXPECT_EQ(coupletDigits(200), 3);
}

// Every line and number of every page of every width and length stays in
// columns 2 to 79 and rows 8 to 22, and nothing overlaps on a row.
TEST(PoemLayout, EverythingStaysInsideTheFrame) {
    for (bool singleForm : {true, false})
        for (int lines : {2, 30, 32, 44, 60, 100, 198, 200, 210, 998})
            for (int width = 1; width <= 71; ++width) {
                PoemView view = poemView(singleForm, lines, width);
                if (view == PoemView::single) continue;
                const int digits = coupletDigits(lines);
                int shown = 0;
                for (int page = 1; page <= screenPages(view, lines); ++page) {
                    ScreenPagePlan plan = screenPage(view, lines, width, page);
                    std::vector<std::vector<bool>> taken(26, std::vector<bool>(81));
                    auto place = [&](const PlacedText& t, int cells, const char* what) {
                        ASSERT_GE(t.row, 8) << what;
                        ASSERT_LE(t.row, 22) << what;
                        ASSERT_GE(t.column, 2) << what << " W " << width << " L " << lines;
                        ASSERT_LE(t.column + cells - 1, 79)
                            << what << " W " << width << " L " << lines;
                        for (int col = t.column; col < t.column + cells; ++col) {
                            ASSERT_FALSE(taken[t.row][col])
                                << what << " W " << width << " L " << lines << " row " << t.row;
                            taken[t.row][col] = true;
                        }
                    };
                    for (const PlacedText& t : plan.lines) place(t, width + 1, "line");
                    for (const PlacedText& t : plan.numbers) place(t, digits, "number");
                    shown += int(plan.lines.size());
                }
                EXPECT_EQ(shown, lines) << "W " << width << " L " << lines;
            }
}

// Centred couplets in screen pages: both lines at one column, one under the
// other, never parted by a page turn; a lone one on a row of its own; the
// rest of the poem as before; everything inside the frame and apart.
TEST(PoemLayout, CentredCoupletsInScreenPages) {
    struct Case {
        PoemView view;
        int lines, width;
        CentredCouplets centred;
    };
    const Case cases[] = {
        {PoemView::paged, 70, 30, {{7}, {14}, {21}, {28}, {35}}},
        {PoemView::paged, 60, 36, {{1}, {15, true}, {16}, {30}}},
        {PoemView::paged, 40, 24, {{5}, {6}, {7}, {8}, {9}, {10}, {11}, {12}, {13}, {14}}},
        {PoemView::stacked, 40, 43, {{4}, {8, true}, {12}, {20, true}}},
        {PoemView::stacked, 300, 71, {{50}, {100}, {149}, {150}}},
    };
    for (const Case& c : cases) {
        const int digits = coupletDigits(c.lines);
        std::vector<int> pageOf(std::size_t(c.lines) + 1), rowOf(pageOf), columnOf(pageOf);
        for (int page = 1; page <= screenPages(c.view, c.lines, c.centred); ++page) {
            const ScreenPagePlan plan = screenPage(c.view, c.lines, c.width, page, c.centred);
            std::vector<std::vector<bool>> taken(26, std::vector<bool>(81));
            auto place = [&](const PlacedText& t, int cells) {
                ASSERT_GE(t.row, 8);
                ASSERT_LE(t.row, 22);
                ASSERT_GE(t.column, 2);
                ASSERT_LE(t.column + cells - 1, 79);
                for (int col = t.column; col < t.column + cells; ++col) {
                    ASSERT_FALSE(taken[t.row][col]) << "W " << c.width << " row " << t.row;
                    taken[t.row][col] = true;
                }
            };
            for (const PlacedText& t : plan.lines) {
                place(t, c.width + 1);
                ASSERT_EQ(pageOf[std::size_t(t.line)], 0) << "line " << t.line << " twice";
                pageOf[std::size_t(t.line)] = page;
                rowOf[std::size_t(t.line)] = t.row;
                columnOf[std::size_t(t.line)] = t.column;
            }
            for (const PlacedText& t : plan.numbers) place(t, digits);
        }
        for (const CentredCouplet& k : c.centred) {
            const std::size_t first = std::size_t(2 * k.couplet - 1);
            const int centre = columnOf[first] + c.width / 2;
            EXPECT_LE(std::abs(centre - 40), 2) << "couplet " << k.couplet << " W " << c.width;
            if (k.lone) {
                EXPECT_EQ(pageOf[first + 1], 0)
                    << "a lone centred line's empty partner is not shown";
                continue;
            }
            EXPECT_EQ(pageOf[first + 1], pageOf[first]) << "couplet " << k.couplet;
            EXPECT_EQ(rowOf[first + 1], rowOf[first] + 1) << "couplet " << k.couplet;
            EXPECT_EQ(columnOf[first + 1], columnOf[first]) << "couplet " << k.couplet;
        }
        int shown = 0;
        for (int page : pageOf) shown += page != 0;
        int lone = 0;
        for (const CentredCouplet& k : c.centred) lone += k.lone;
        EXPECT_EQ(shown, c.lines - lone) << "every other line is shown once";
    }
    // A page that a centred couplet does not fill to its end has its last
    // rows blanked; pages without centred couplets keep the classic layout.
    const ScreenPagePlan p = screenPage(PoemView::paged, 34, 30, 1, {{15}});
    EXPECT_EQ(p.lines.back().line, 28);
    EXPECT_EQ(p.firstBlankRow, 22);
    EXPECT_EQ(screenPages(PoemView::paged, 60), screenPages(PoemView::paged, 60, {}));
    EXPECT_EQ(screenPages(PoemView::paged, 60, {{15}}), 3);
}

// Paged poems of W up to 34 keep the classic columns: the lines at A - 2 and
// B - 2, the numbers at 77, 15 couplets per page, blanks after the end.
TEST(PoemLayout, PagedKeepsClassicColumnsWhereTheyFit) {
    for (int width = 1; width <= 34; ++width) {
        Columns c = poemColumns(width);
        ScreenPagePlan plan = screenPage(PoemView::paged, 32, width, 2);
        ASSERT_EQ(plan.lines.size(), 2u);
        EXPECT_EQ(plan.lines[0].column, c.right - 2) << width;
        EXPECT_EQ(plan.lines[1].column, c.left - 2) << width;
        EXPECT_EQ(plan.lines[0].row, 8);
        EXPECT_EQ(plan.numbers[0].column, 77);
        EXPECT_EQ(plan.numbers[0].line, 16);
        EXPECT_EQ(plan.firstBlankRow, 9);
    }
    EXPECT_EQ(screenPage(PoemView::paged, 30, 30, 1).firstBlankRow, 0);
}

TEST(PoemLayout, MovedInAndStackedPlaces) {
    // W = 36 paged: the lines moved off the frame, the number ends in 79.
    ScreenPagePlan p = screenPage(PoemView::paged, 30, 36, 1);
    EXPECT_EQ(p.lines[1].column, 2);
    EXPECT_EQ(p.lines[0].column, 40);
    EXPECT_EQ(p.numbers[0].column, 78);
    // A stacked couplet: first line ending before the number, second line
    // from column 3 on the row below; seven couplets a page.
    ScreenPagePlan s = screenPage(PoemView::stacked, 20, 43, 2);
    ASSERT_EQ(s.lines.size(), 6u);
    EXPECT_EQ(s.lines[0].line, 15);
    EXPECT_EQ(s.lines[0].row, 8);
    EXPECT_EQ(s.lines[0].column + 44 - 1, 76);
    EXPECT_EQ(s.lines[1].row, 9);
    EXPECT_EQ(s.lines[1].column, 3);
    EXPECT_EQ(s.numbers[0].line, 8);
    EXPECT_EQ(s.numbers[0].column, 78);
    EXPECT_EQ(s.firstBlankRow, 14);
    EXPECT_EQ(screenPages(PoemView::stacked, 20), 2);
    EXPECT_EQ(screenPages(PoemView::paged, 210), 7);
}

// The justification of a record longer than 37 bytes widens its line to
// W + 1 cells as it does a short one: blanks first, then elongations.
TEST(PoemLayout, JustificationFillsLongerRecords) {
    std::array<int, 256> joins{};
    const char j = char(147), b = char(244);  // beh joining, final noon
    joins[147] = 1;
    std::array<Text, 11> blankBefore;
    for (auto& t : blankBefore) t = Text(1, char(1));
    blankBefore[0] = Text(1, b);
    double r = 0;
    auto random = [&r] { return r = r + 0.37 - int(r + 0.37); };
    struct Case {
        int record, text, width;
    };
    for (Case k : {Case{44, 30, 43}, {72, 60, 71}, {72, 72, 71}}) {
        Text line =
            Text(std::size_t(k.record - k.text), ' ') + j + b + Text(std::size_t(k.text - 2), j);
        Text out = justifyText(line, k.width, joins, blankBefore, random);
        EXPECT_EQ(int(out.size()), k.width + 1) << k.record << " " << k.text;
        EXPECT_EQ(out.find(' '), k.text < k.width ? 1u : Text::npos) << k.record << " " << k.text;
    }
}

}  // namespace
}  // namespace divan
