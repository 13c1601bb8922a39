#include "console/web/Touch.h"

#include <string>
#include <utility>

namespace divan {
namespace {

constexpr std::uint8_t kBarBackground = 7;

const Cell& cellAt(const Page& page, int row, int column) {
    return page[std::size_t((row - 1) * kColumns + column - 1)];
}

// The key a help bar names between < and >: "Esc", "Enter", an arrow's
// code, "PgUp", "F5", ...
Text keyNamed(const std::string& name) {
    static const std::pair<const char*, const Text*> names[] = {
        {"Esc", &keys::esc},   {"Enter", &keys::enter}, {"\x18", &keys::up},
        {"\x19", &keys::down}, {"\x1a", &keys::right},  {"\x1b", &keys::left},
        {"PgUp", &keys::pgUp}, {"PgDn", &keys::pgDn},   {"Home", &keys::home},
        {"End", &keys::end},   {"Del", &keys::del},     {"Ins", &keys::ins},
        {"F5", &keys::f5},     {"F6", &keys::f6},       {"Tab", &keys::tab},
    };
    for (const auto& [text, key] : names)
        if (name == text) return *key;
    return {};
}

// The key of the help bar item under `column` of `row`: each item reaches
// from its "<" to the cell before the next one's.
Text barKey(const Page& page, int row, int column) {
    Text chosen;
    for (int c = 1; c <= kColumns; ++c) {
        if (cellAt(page, row, c).code != '<') continue;
        std::string name;
        int end = c + 1;
        while (end <= kColumns && end - c <= 6 && cellAt(page, row, end).code != '>')
            name += char(cellAt(page, row, end++).code);
        if (end > kColumns || cellAt(page, row, end).code != '>') continue;
        const Text key = keyNamed(name);
        if (key.empty()) continue;
        if (c > column && !chosen.empty()) break;
        chosen = key;
        if (c > column) break;
    }
    return chosen;
}

bool holdsBarItems(const Page& page, int row) {
    for (int c = 1; c <= kColumns; ++c)
        if (cellAt(page, row, c).code == '<' && !barKey(page, row, c).empty()) return true;
    return false;
}

}  // namespace

int highlightRow(const Page& page, int row, int column) {
    const std::uint8_t own = cellAt(page, row, column).bg;
    if (own == kBarBackground) return row;
    for (int step : {-1, 1}) {
        for (int r = row + step; r >= 1 && r <= kRows; r += step) {
            const std::uint8_t bg = cellAt(page, r, column).bg;
            if (bg == kBarBackground) return r;
            if (bg != own) break;
        }
    }
    return 0;
}

std::vector<Text> tapKeys(const Page& page, int row, int column) {
    if (row < 1 || row > kRows || column < 1 || column > kColumns) return {};
    if (row >= kRows - 1 && holdsBarItems(page, row)) {
        Text key = barKey(page, row, column);
        if (key.empty()) return {};
        return {key};
    }
    const int bar = highlightRow(page, row, column);
    if (bar == 0) return {};
    if (bar == row) return {keys::enter};
    return std::vector<Text>(std::size_t(bar > row ? bar - row : row - bar),
                             bar > row ? keys::up : keys::down);
}

}  // namespace divan
