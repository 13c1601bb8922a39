// The page's type runs sent row by row: what one picture sends after
// another, merged into what the page holds, is what a first picture of the
// same screen sends whole.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "resources/Encoder.h"
#include "resources/encoding/Fold.h"
#include "type/PageRuns.h"

namespace divan::type {
namespace {

using Rows = std::map<int, nlohmann::json>;

// The rows a change lists; its face and alef as "face".
Rows rowsOf(const std::string& change) {
    Rows rows;
    if (change.empty()) return rows;
    const auto j = nlohmann::json::parse(change);
    rows[-1] = {j["face"], j["alef"]};
    for (const auto& row : j["rows"]) rows[row[0].get<int>()] = row[1];
    return rows;
}

// A menu of Persian items, item `bar` (0-based) highlighted.
void menu(Console& c, int bar) {
    c.setColours(15, 1);
    c.clearPage();
    const char* items[] = {"در دام جام", "دل و جان", "باد صبا", "راه دور"};
    for (int i = 0; i < 4; ++i) {
        c.setColours(i == bar ? 0 : 15, i == bar ? 7 : 1);
        c.moveCursor(5 + i, 20);
        c.writeText(encodeText(items[i]));
    }
}

TEST(PageRuns, ChangesListOnlyTheRowsThatChangedAndAddUpToTheWholePage) {
    struct Case {
        const char* what;
        std::function<void(Console&)> step;
        std::vector<int> rows;  // the rows the change lists, -1 for all
    };
    const std::vector<Case> cases = {
        {"the first picture lists every row", [](Console& c) { menu(c, 0); }, {-1}},
        {"the same screen again lists nothing", [](Console& c) { menu(c, 0); }, {}},
        // The page colours the runs from the cells it shows.
        {"a moved highlight lists nothing", [](Console& c) { menu(c, 1); }, {}},
        {"and back", [](Console& c) { menu(c, 0); }, {}},
        {"a text changed in place lists its row",
         [](Console& c) {
             c.setColours(15, 1);
             c.moveCursor(8, 20);
             c.writeText(encodeText("راه نزدیک"));
         },
         {7}},
        {"a palette change lists nothing", [](Console& c) { c.setPalette(1, 9); }, {}},
        {"the glyph cells list every row, empty",
         [](Console& c) { c.setTypeface(Console::kGlyphCells); },
         {-1}},
        {"a typeface again lists every row", [](Console& c) { c.setTypeface(2); }, {-1}},
    };
    Console console;
    PageRuns runs;
    Rows held;
    for (const Case& k : cases) {
        k.step(console);
        const Rows change = rowsOf(runs.change(console));
        std::vector<int> listed;
        for (const auto& [row, json] : change)
            if (row >= 0) listed.push_back(row);
        if (k.rows == std::vector<int>{-1})
            EXPECT_EQ(listed.size(), std::size_t(kRows)) << k.what;
        else
            EXPECT_EQ(listed, k.rows) << k.what;
        for (const auto& [row, json] : change) held[row] = json;
        // A first picture of this screen sends the same runs, whole.
        PageRuns fresh;
        EXPECT_EQ(held, rowsOf(fresh.change(console))) << k.what;
    }
    EXPECT_EQ(held[3], nlohmann::json::array());
    ASSERT_FALSE(held[4].empty());
    // Each character of a run's text has the column of its cell.
    for (const auto& run : held[4]) {
        const std::vector<char32_t> text = fold::decodeUtf8(run["text"].get<std::string>());
        EXPECT_EQ(text.size(), run["cells"].size()) << run.dump();
    }
}

}  // namespace
}  // namespace divan::type
