// Tables drawn with box lines: a rule row (the ends, the fill, the junction
// between two columns) and a row of cells between vertical lines.
#pragma once

#include <vector>

#include "screen/Cells.h"

namespace divan {

using ColumnWidths = std::vector<int>;

// The codes of one horizontal line of a table.
struct RuleCodes {
    std::uint8_t left, fill, join, right;
};
// The codes of the vertical lines of a row: the two ends and between columns.
struct BarCodes {
    std::uint8_t outer, inner;
};

// Single lines all round (the result and meter list tables).
inline constexpr RuleCodes kSingleTop{218, 196, 194, 191};
inline constexpr RuleCodes kSingleMiddle{195, 196, 197, 180};
inline constexpr RuleCodes kSingleBottom{192, 196, 193, 217};
inline constexpr BarCodes kSingleBars{179, 179};
// Double outer lines, single inner ones (the meter tables).
inline constexpr RuleCodes kDoubleTop{201, 205, 209, 187};
inline constexpr RuleCodes kDoubleMiddle{199, 196, 197, 182};
inline constexpr RuleCodes kDoubleBottom{200, 205, 207, 188};
inline constexpr BarCodes kDoubleBars{186, 179};

// left, each column's fill with `join` between them, right.
Text ruleRow(const ColumnWidths& widths, const RuleCodes& codes);

// Each text centred in its column between the bars.
// Pre: one text per column, none wider than its column.
Text cellRow(const ColumnWidths& widths, const std::vector<Text>& texts, const BarCodes& bars,
             OddBlank odd = OddBlank::before);

// A table of single lines with one data row, from (row, column) in the
// current colours: the top rule, the heading rows, the middle rule, the
// data row blank, the bottom rule.
void drawOneRowTable(Console& console, int row, int column, const ColumnWidths& widths,
                     const std::vector<std::vector<Text>>& headings);

}  // namespace divan
