#include "screen/BoxTable.h"

namespace divan {

Text ruleRow(const ColumnWidths& widths, const RuleCodes& codes) {
    Text line(1, char(codes.left));
    for (std::size_t i = 0; i < widths.size(); ++i) {
        line += run(widths[i], codes.fill);
        line += char(i + 1 < widths.size() ? codes.join : codes.right);
    }
    return line;
}

Text cellRow(const ColumnWidths& widths, const std::vector<Text>& texts, const BarCodes& bars,
             OddBlank odd) {
    Text line(1, char(bars.outer));
    for (std::size_t i = 0; i < widths.size(); ++i) {
        line += centred(texts[i], widths[i], odd);
        line += char(i + 1 < widths.size() ? bars.inner : bars.outer);
    }
    return line;
}

void drawOneRowTable(Console& c, int row, int column, const ColumnWidths& widths,
                     const std::vector<std::vector<Text>>& headings) {
    writeAt(c, row++, column, ruleRow(widths, kSingleTop));
    for (const std::vector<Text>& heading : headings)
        writeAt(c, row++, column, cellRow(widths, heading, kSingleBars));
    writeAt(c, row++, column, ruleRow(widths, kSingleMiddle));
    writeAt(c, row++, column, cellRow(widths, std::vector<Text>(widths.size()), kSingleBars));
    writeAt(c, row, column, ruleRow(widths, kSingleBottom));
}

}  // namespace divan
