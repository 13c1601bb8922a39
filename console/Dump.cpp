#include "console/Dump.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>

#include "console/CodePage.h"

namespace divan {

std::string rowText(const Console& console, int page, int row) {
    std::array<std::uint8_t, kColumns> codes;
    for (int col = 0; col < kColumns; ++col)
        codes[col] = console.page(page)[row * kColumns + col].code;
    std::array<char32_t, kColumns> chars;
    rowUnicode(codes.data(), codes.size(), !console.digitFontName().empty(), chars.data());
    std::string line;
    for (char32_t c : chars) appendUtf8(line, c);
    return line;
}

std::string dumpText(const Console& console, int page) {
    std::string out;
    for (int row = 0; row < kRows; ++row) out += rowText(console, page, row) + "\n";
    return out;
}

std::string dumpJson(const Console& console, int page, bool ended) {
    using nlohmann::json;
    json text = json::array(), codes = json::array(), fg = json::array(), bg = json::array();
    for (int row = 0; row < kRows; ++row) {
        text.push_back(rowText(console, page, row));
        json c = json::array(), f = json::array(), b = json::array();
        for (int col = 0; col < kColumns; ++col) {
            const Cell& cell = console.page(page)[row * kColumns + col];
            c.push_back(cell.code);
            f.push_back(cell.fg);
            b.push_back(cell.bg);
        }
        codes.push_back(std::move(c));
        fg.push_back(std::move(f));
        bg.push_back(std::move(b));
    }
    json tones = json::array();
    for (const ToneEvent& t : console.tones()) tones.push_back({t.hertz, t.ticks});
    auto name = [](const std::string& s) { return s.empty() ? json(nullptr) : json(s); };
    json doc = {
        {"page", page},
        {"cursor",
         {{"row", console.cursor().row},
          {"col", std::min(console.cursor().column, kColumns)},  // where it shows
          {"visible", console.cursor().visible}}},
        {"text", text},
        {"codes", codes},
        {"fg", fg},
        {"bg", bg},
        {"palette", console.palette()},
        {"font",
         {{"letter", name(console.letterFontName())}, {"digit", name(console.digitFontName())}}},
        {"tones", tones},
        {"tonesDropped", console.tonesDropped()},
        {"ended", ended},
    };
    return doc.dump() + "\n";
}

}  // namespace divan
