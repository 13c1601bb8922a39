// The letter texts of the meter tables, the table-file text and the
// information pages: their byte lengths, and the lines that the screens
// assemble from them at the widths and columns they are drawn at.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "resources/Resources.h"

namespace divan {
namespace {

std::string blanks(int n) { return std::string(std::max(n, 0), ' '); }
std::string repeat(int code, int n) { return std::string(n, char(code)); }

std::vector<Text> texts(const std::string& key) { return letterTexts(key); }

// Stated byte lengths; a negative entry -n is a piece of free length up to n
// bytes, whose line is checked where it is assembled below.
struct LengthCase {
    const char* key;
    std::vector<int> lengths;
};

const std::vector<LengthCase>& lengthCases() {
    const std::vector<int> quoted{-70, -70};
    static const std::vector<LengthCase> cases = {
        {"showMeterTables.title", {12}},
        {"showMeterTables.subtitles", {32, 36, 36, 70}},
        {"showMeterTables.fixedTable.columnTitles", {-9, -13, -13, -8, -12, -9, -13, -13, -8, -12}},
        {"showMeterTables.fixedTable.formNames", {-12, -12, -12, -12, -12}},
        {"showMeterTables.fixedTable.totalLabel", {-12}},
        {"showMeterTables.page2.columnTitles", {-9, -9, -9, -9, -9, -9, -11}},
        {"showMeterTables.page3.columnTitles", {-9, -9, -9, -9, -9, -9, -11}},
        {"showMeterTables.page4.columnTitles", {-5, -20, -29, -8, -5, -5, -20, -29, -8, -5}},
        {"showMeterTables.barLabels", {-10, -7, -14, -9, -9}},
        {"showMtdText.title", {20}},
        {"showMtdText.barLabels", {-28, -27, -7}},
        {"showInfoPages.title", {20}},
        {"showInfoPages.headings", {6, 6, 6, 6}},
        {"showInfoPages.barLabels", {-22, -28, -11}},
        {"showInfoPages.page1.row5", {18, 54}},
        {"showInfoPages.page1.row6", {75}},
        {"showInfoPages.page1.row7", {75}},
        {"showInfoPages.page1.row8", {75}},
        {"showInfoPages.page1.row9", {75}},
        {"showInfoPages.page1.row10", {75}},
        {"showInfoPages.page1.row11", {72}},
        {"showInfoPages.page1.row13", quoted},
        {"showInfoPages.page1.row14", quoted},
        {"showInfoPages.page1.row16", {75}},
        {"showInfoPages.page1.row17", {75}},
        {"showInfoPages.page1.row18", {-75}},
        {"showInfoPages.page1.row20", quoted},
        {"showInfoPages.page1.row21", quoted},
        {"showInfoPages.page1.row23", {-71}},
        {"showInfoPages.page1.row24", {-65, -65}},
        {"showInfoPages.page2.row5", {2}},
        {"showInfoPages.page2.row6", quoted},
        {"showInfoPages.page2.row7", quoted},
        {"showInfoPages.page2.row9", {75}},
        {"showInfoPages.page2.row10", {75}},
        {"showInfoPages.page2.row11", {-75}},
        {"showInfoPages.page2.row13", quoted},
        {"showInfoPages.page2.row14", {2}},
        {"showInfoPages.page2.row15", quoted},
        {"showInfoPages.page2.row17", {75}},
        {"showInfoPages.page2.row18", {-75}},
        {"showInfoPages.page2.row20", quoted},
        {"showInfoPages.page2.row21", {2}},
        {"showInfoPages.page2.row23", {-60, -60, -60}},
        {"showInfoPages.page2.row24", {-72}},
        {"showInfoPages.page3.row6", quoted},
        {"showInfoPages.page3.row8", {75}},
        {"showInfoPages.page3.row9", {75}},
        {"showInfoPages.page3.row10", {-75}},
        {"showInfoPages.page3.row12", quoted},
        {"showInfoPages.page3.row14", {75}},
        {"showInfoPages.page3.row15", {75}},
        {"showInfoPages.page3.row16", {-75}},
        {"showInfoPages.page3.row18", quoted},
        {"showInfoPages.page3.row20", {74}},
        {"showInfoPages.page3.row21", {74}},
        {"showInfoPages.page3.row22", {-74}},
        {"showInfoPages.page3.row24", {-60, -60, -60}},
        {"showInfoPages.page4.row6", quoted},
        {"showInfoPages.page4.row8", {74}},
        {"showInfoPages.page4.row9", {74}},
        {"showInfoPages.page4.row10", {-69}},
        {"showInfoPages.page4.row11", {74}},
        {"showInfoPages.page4.row12", {-74}},
        {"showInfoPages.page4.row14", quoted},
        {"showInfoPages.page4.row16", {-74}},
        {"showInfoPages.page4.row17", {-74}},
        {"showInfoPages.page4.row24", {-65, -65}},
    };
    return cases;
}

TEST(InfoTexts, EveryTextHasItsByteLength) {
    for (const LengthCase& c : lengthCases()) {
        const auto& list = texts(c.key);
        ASSERT_EQ(list.size(), c.lengths.size()) << c.key;
        for (size_t i = 0; i < list.size(); ++i) {
            int n = int(list[i].size()), want = c.lengths[i];
            if (want >= 0)
                EXPECT_EQ(n, want) << c.key << "[" << i << "]";
            else
                EXPECT_LE(n, -want) << c.key << "[" << i << "]";
        }
    }
}

// Every piece is trimmed, stretched only where a letter joins on, and the
// prose rows carry the figures they speak of.
TEST(InfoTexts, PiecesAreCleanAndCarryTheirFigures) {
    const std::set<int> joinsNext{145, 147, 149, 151, 153, 155, 157, 159, 162, 169,
                                  171, 173, 175, 224, 225, 228, 229, 232, 233, 234,
                                  236, 237, 238, 241, 243, 245, 249, 250, 253};
    for (const LengthCase& c : lengthCases())
        for (const Text& t : texts(c.key)) {
            if (t.empty()) continue;
            EXPECT_NE(t.front(), ' ') << c.key << ": " << t;
            EXPECT_NE(t.back(), ' ') << c.key << ": " << t;
            for (size_t i = 0; i < t.size(); ++i) {
                if (static_cast<unsigned char>(t[i]) == 131) {
                    EXPECT_TRUE(i + 1 < t.size() &&
                                joinsNext.count(static_cast<unsigned char>(t[i + 1])))
                        << c.key << ": elongation at " << i << " stands before no joining letter";
                }
            }
        }
    struct Figure {
        const char* key;
        const char* digits;
    };
    for (Figure f : {Figure{"showInfoPages.page1.row5", "710"},
                     {"showInfoPages.page1.row17", "758"},
                     {"showInfoPages.page2.row11", "18"},
                     {"showInfoPages.page2.row17", "760"},
                     {"showInfoPages.page3.row14", "786"},
                     {"showInfoPages.page3.row14", "293"},
                     {"showInfoPages.page3.row14", "292"},
                     {"showInfoPages.page3.row14", "284"},
                     {"showInfoPages.page3.row14", "283"},
                     {"showInfoPages.page4.row8", "789"},
                     {"showInfoPages.page4.row16", "791"}}) {
        bool found = false;
        for (const Text& t : texts(f.key)) found = found || t.find(f.digits) != Text::npos;
        EXPECT_TRUE(found) << f.key << " lacks " << f.digits;
    }
}

// The cells of the first table page are ASCII and agree with each other: per
// form and in total, the share is couplets / all couplets and the average
// couplets / poems, both to two decimals with "/" for the point; the totals
// add up and the poems are the 578 of the collection.
TEST(InfoTexts, FixedTableFiguresAgreeWithEachOther) {
    const auto& figures = texts("showMeterTables.fixedTable.figures");
    ASSERT_EQ(figures.size(), 24u);
    for (const Text& f : figures)
        for (unsigned char c : f) EXPECT_LT(c, 128) << f;
    auto number = [](Text t) {
        if (!t.empty() && t.back() == '%') t.pop_back();
        for (char& c : t)
            if (c == '/') c = '.';
        return std::stod(t);
    };
    auto twoDecimals = [](double v) {
        char b[16];
        std::snprintf(b, sizeof b, "%.2f", v);
        Text t = b;
        t[t.find('.')] = '/';
        return t;
    };
    const double allCouplets = number(figures[22]);
    double couplets = 0, poems = 0;
    for (std::size_t row = 0; row < 6; ++row) {
        const double c = number(figures[4 * row + 2]), p = number(figures[4 * row + 3]);
        if (row < 5) {
            couplets += c;
            poems += p;
            EXPECT_EQ(figures[4 * row], twoDecimals(100 * c / allCouplets) + "%")
                << "form " << row + 1;
        }
        EXPECT_EQ(figures[4 * row + 1], twoDecimals(c / p)) << "row " << row + 1;
    }
    EXPECT_EQ(figures[20], "100%");
    EXPECT_EQ(couplets, allCouplets);
    EXPECT_EQ(poems, 578);
    EXPECT_EQ(number(figures[23]), 578);
}

// A box of columns of the given widths, as the table screens draw it.
struct BoxCodes {
    int left, fill, join, right;
};
constexpr BoxCodes kTop{201, 205, 209, 187};
constexpr BoxCodes kSeparator{199, 196, 197, 182};
constexpr BoxCodes kBottom{200, 205, 207, 188};

std::string border(const std::vector<int>& widths, BoxCodes codes) {
    std::string line(1, char(codes.left));
    for (size_t i = 0; i < widths.size(); ++i) {
        line += repeat(codes.fill, widths[i]);
        line += char(i + 1 < widths.size() ? codes.join : codes.right);
    }
    return line;
}

// Pre: every cell fits its width; a cell that does not makes the line long.
std::string cells(const std::vector<int>& widths, const std::vector<Text>& cellTexts) {
    std::string line(1, char(186));
    for (size_t i = 0; i < widths.size(); ++i) {
        int free = widths[i] - int(cellTexts[i].size());
        line += blanks(free / 2) + cellTexts[i] + blanks(free - free / 2);
        line += char(i + 1 < widths.size() ? 179 : 186);
    }
    return line;
}

std::vector<Text> slice(const std::vector<Text>& list, size_t from, size_t count) {
    return {list.begin() + from, list.begin() + from + count};
}

std::vector<std::string> fixedTableLines() {
    const std::vector<int> widths{9, 13, 13, 8, 12};
    const auto& titles = texts("showMeterTables.fixedTable.columnTitles");
    const auto& figures = texts("showMeterTables.fixedTable.figures");
    const auto& names = texts("showMeterTables.fixedTable.formNames");
    std::vector<std::string> lines{border(widths, kTop), cells(widths, slice(titles, 0, 5)),
                                   cells(widths, slice(titles, 5, 5))};
    for (size_t form = 0; form < 6; ++form) {
        lines.push_back(border(widths, kSeparator));
        auto row = slice(figures, 4 * form, 4);
        row.push_back(form < 5 ? names[form] : letterText("showMeterTables.fixedTable.totalLabel"));
        lines.push_back(cells(widths, row));
    }
    lines.push_back(border(widths, kBottom));
    return lines;
}

// Every line of a box has its verticals or junctions at the same offsets.
void expectBoxLines(const std::vector<std::string>& lines, int length,
                    const std::vector<int>& verticals, const char* what) {
    for (size_t i = 0; i < lines.size(); ++i) {
        ASSERT_EQ(int(lines[i].size()), length) << what << " line " << i;
        const std::set<int> inner{179, 186, 197, 199, 182, 201, 209, 187, 200, 207, 188};
        for (int at : verticals)
            EXPECT_TRUE(inner.count(static_cast<unsigned char>(lines[i][at])))
                << what << " line " << i << " offset " << at;
    }
}

TEST(InfoTexts, FixedTableIsSixteenLinesOfSixtyOneBytes) {
    auto lines = fixedTableLines();
    ASSERT_EQ(lines.size(), 16u);
    expectBoxLines(lines, 61, {0, 10, 24, 38, 47, 60}, "fixed table");
}

TEST(InfoTexts, TableFramesAreSeventyThreeBytes) {
    const std::vector<int> forms{9, 9, 9, 9, 9, 9, 11};
    const std::vector<int> meters{5, 20, 29, 8, 5};
    const auto& meterTitles = texts("showMeterTables.page4.columnTitles");
    for (const char* key :
         {"showMeterTables.page2.columnTitles", "showMeterTables.page3.columnTitles"})
        expectBoxLines({border(forms, kTop), cells(forms, texts(key)), border(forms, kSeparator),
                        border(forms, kBottom)},
                       73, {0, 10, 20, 30, 40, 50, 60, 72}, key);
    expectBoxLines({border(meters, kTop), cells(meters, slice(meterTitles, 0, 5)),
                    cells(meters, slice(meterTitles, 5, 5)), border(meters, kSeparator),
                    border(meters, kBottom)},
                   73, {0, 6, 27, 57, 66, 72}, "meter table");
}

// The first five form-table titles are the main menu items of forms 5, 3, 4,
// 2, 1 without their elongation bytes.
TEST(InfoTexts, FormTableTitlesAreTheMenuItems) {
    const auto& menu = texts("mainMenu.items");
    const auto& titles = texts("showMeterTables.page2.columnTitles");
    EXPECT_EQ(slice(titles, 0, 6), slice(texts("showMeterTables.page3.columnTitles"), 0, 6));
    const int forms[] = {5, 3, 4, 2, 1};
    for (int i = 0; i < 5; ++i) {
        Text item = menu[forms[i] - 1];
        std::erase(item, char(131));
        EXPECT_EQ(titles[i], item) << "column " << i + 1 << ", form " << forms[i];
    }
}

TEST(InfoTexts, TitlesAndHeadingsReachTheirWidths) {
    struct Case {
        std::string line;
        int length;
    };
    const Text& tables = letterText("showMeterTables.title");
    const auto& headings = texts("showInfoPages.headings");
    std::vector<Case> cases{{"---*( " + letterText("showMtdText.title") + " )*---", 32}};
    for (int page = 1; page <= 4; ++page) {
        std::string digit(1, char('0' + page));
        cases.push_back({"--------*( " + digit + " " + tables + " )*--------", 36});
        cases.push_back({"--*( " + digit + " " + headings[page - 1] + " )*--", 18});
    }
    for (const Case& c : cases) EXPECT_EQ(int(c.line.size()), c.length) << c.line;
}

// Bars: pieces at their columns over 80 blanks; no piece may cover another,
// and each arrow glyph lands in the middle of its "< >" slot.
struct Piece {
    int column;
    std::string text;
};

void expectBar(const std::vector<Piece>& pieces, const std::vector<int>& glyphColumns,
               const char* what) {
    std::string bar = blanks(80);
    for (const Piece& p : pieces) {
        int at = p.column - 1;
        ASSERT_LE(at + int(p.text.size()), 80) << what << " piece at " << p.column;
        int from = std::max(at - 1, 0);
        ASSERT_EQ(bar.substr(from, at - from + p.text.size() + 1).find_first_not_of(' '),
                  std::string::npos)
            << what << ": piece at " << p.column << " covers another or touches it";
        bar.replace(at, p.text.size(), p.text);
    }
    for (int column : glyphColumns)
        EXPECT_EQ(bar.substr(column - 2, 3), "< >") << what << " glyph column " << column;
}

TEST(InfoTexts, KeyHelpBarsHoldTheirLabels) {
    const auto& m = texts("showMeterTables.barLabels");
    const auto& t = texts("showMtdText.barLabels");
    const auto& i = texts("showInfoPages.barLabels");
    expectBar({{3, "<Esc>"}, {9, m[0]}, {67, "<F5>"}, {72, m[4]}}, {}, "meter tables page 1");
    expectBar({{3, "<Esc>"},
               {9, m[0]},
               {20, "< >"},
               {24, m[1]},
               {33, "< >"},
               {37, m[2]},
               {52, "<F6>"},
               {57, m[3]},
               {67, "<F5>"},
               {72, m[4]}},
              {21, 34}, "meter tables pages 2-4");
    expectBar({{3, "<Esc>"}, {9, t[0]}, {38, "< >"}, {42, t[1]}, {70, "< >"}, {74, t[2]}}, {39, 71},
              "table-file text");
    expectBar({{3, "<Esc>"}, {9, i[0]}, {65, "< >"}, {69, i[1]}}, {66}, "information page 1");
    expectBar({{3, "<Esc>"}, {9, i[0]}, {33, "< >"}, {37, i[1]}, {66, "< >"}, {70, i[2]}}, {34, 67},
              "information pages 2, 3");
    expectBar({{3, "<Esc>"}, {9, i[0]}, {65, "< >"}, {69, i[2]}}, {66}, "information page 4");
}

// The rows of the information pages, assembled as the page screen writes them.
enum class Kind { prose, quoted, footnotes, marginLabel };

struct Row {
    int page, row;
    Kind kind;
    int length;
    int markerColumn = 0;           // quoted lines: where the marker is written over
    std::vector<int> numbers = {};  // footnote lines: the footnote numbers, left to right
};

std::string rowKey(const Row& r) {
    return "showInfoPages.page" + std::to_string(r.page) + ".row" + std::to_string(r.row);
}

// Returns the line written from column 3 (the margin label from column 75).
std::string assemble(const Row& r, int* lead) {
    const auto& p = texts(rowKey(r));
    *lead = 0;
    switch (r.kind) {
        case Kind::prose:
            if (r.page == 1 && r.row == 5) return p[0] + "(1)" + p[1];
            if (r.page == 1 && r.row == 11) return "(2)" + p[0];
            *lead = r.length - int(p[0].size());
            return blanks(*lead) + p[0];
        case Kind::quoted: {
            std::string halves = p[0] + blanks(5) + p[1];
            *lead = r.length - int(halves.size());
            return blanks(*lead) + halves;
        }
        case Kind::footnotes: {
            std::string line;
            for (size_t i = 0; i < p.size(); ++i)
                line += (i ? blanks(3) : "") + p[i] + " -" + std::to_string(r.numbers[i]);
            *lead = r.length - int(line.size());
            return blanks(*lead) + line;
        }
        case Kind::marginLabel:
            return ":" + p[0];
    }
    return {};
}

const Row kRows[] = {
    {1, 5, Kind::prose, 75},
    {1, 6, Kind::prose, 75},
    {1, 7, Kind::prose, 75},
    {1, 8, Kind::prose, 75},
    {1, 9, Kind::prose, 75},
    {1, 10, Kind::prose, 75},
    {1, 11, Kind::prose, 75},
    {1, 13, Kind::quoted, 75},
    {1, 14, Kind::quoted, 74},
    {1, 16, Kind::prose, 75},
    {1, 17, Kind::prose, 75},
    {1, 18, Kind::prose, 75},
    {1, 20, Kind::quoted, 75, 4},
    {1, 21, Kind::quoted, 75},
    {1, 23, Kind::footnotes, 74, 0, {1}},
    {1, 24, Kind::footnotes, 74, 0, {3, 2}},
    {2, 5, Kind::marginLabel, 3},
    {2, 6, Kind::quoted, 75},
    {2, 7, Kind::quoted, 70, 4},
    {2, 9, Kind::prose, 75},
    {2, 10, Kind::prose, 75},
    {2, 11, Kind::prose, 75},
    {2, 13, Kind::quoted, 70, 4},
    {2, 14, Kind::marginLabel, 3},
    {2, 15, Kind::quoted, 70, 4},
    {2, 17, Kind::prose, 75},
    {2, 18, Kind::prose, 75},
    {2, 20, Kind::quoted, 65, 4},
    {2, 21, Kind::marginLabel, 3},
    {2, 23, Kind::footnotes, 75, 0, {3, 2, 1}},
    {2, 24, Kind::footnotes, 75, 0, {4}},
    {3, 6, Kind::quoted, 70, 4},
    {3, 8, Kind::prose, 75},
    {3, 9, Kind::prose, 75},
    {3, 10, Kind::prose, 75},
    {3, 12, Kind::quoted, 74, 4},
    {3, 14, Kind::prose, 75},
    {3, 15, Kind::prose, 75},
    {3, 16, Kind::prose, 75},
    {3, 18, Kind::quoted, 69, 4},
    {3, 20, Kind::prose, 74},
    {3, 21, Kind::prose, 74},
    {3, 22, Kind::prose, 74},
    {3, 24, Kind::footnotes, 75, 0, {3, 2, 1}},
    {4, 6, Kind::quoted, 69, 4},
    {4, 8, Kind::prose, 74},
    {4, 9, Kind::prose, 74},
    {4, 10, Kind::prose, 69},
    {4, 11, Kind::prose, 74},
    {4, 12, Kind::prose, 74},
    {4, 14, Kind::quoted, 74, 3},
    {4, 16, Kind::prose, 74},
    {4, 17, Kind::prose, 74},
    {4, 24, Kind::footnotes, 74, 0, {2, 1}},
};

TEST(InfoTexts, InformationRowsFillTheirLengths) {
    for (const Row& r : kRows) {
        int lead = 0;
        std::string line = assemble(r, &lead);
        EXPECT_EQ(int(line.size()), r.length) << rowKey(r);
        EXPECT_GE(lead, 0) << rowKey(r);
        // A marker covers three blanks from its column; a quoted line starts at column 3.
        if (r.kind == Kind::quoted) {
            EXPECT_GE(lead, std::max(1, r.markerColumn)) << rowKey(r);
        }
    }
}

TEST(InfoTexts, MarginLabelsOfRowsFourteenAndTwentyOneAreOne) {
    EXPECT_EQ(texts("showInfoPages.page2.row14"), texts("showInfoPages.page2.row21"));
}

}  // namespace
}  // namespace divan
