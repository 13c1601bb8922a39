// The README's table of the Latin keys that type each Persian letter is the
// keyboard map itself: it is written from the map, never by hand. Run with
// DIVAN_WRITE_README=1 to write it into the README after a change of the map.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "console/CodePage.h"
#include "resources/encoding/Fold.h"
#include "resources/encoding/Letters.h"

namespace divan {
namespace {

constexpr const char* kBegin =
    "<!-- The keyboard map, written by tests/resources/encoding/keyboard_readme_test.cpp -->\n";
constexpr const char* kEnd = "<!-- End of the keyboard map -->\n";

// What the user presses for a typed code while the entry line holds Caps
// Lock: a capital comes from the letter key without Shift, a small letter
// with Shift, any other key as it stands.
std::string keyName(int typed) {
    if (typed >= 'A' && typed <= 'Z') return "`" + std::string(1, char(typed + 32)) + "`";
    if (typed >= 'a' && typed <= 'z') return "Shift+`" + std::string(1, char(typed)) + "`";
    if (typed == '`') return "`` ` ``";
    if (typed == '|') return "`\\|`";
    return "`" + std::string(1, char(typed)) + "`";
}

// Every key that gives `code`, joined with "or".
std::string keysFor(int code) {
    std::string out;
    for (int typed = 33; typed < 256; ++typed)
        if (letters::keyboardMap[typed] == code)
            out += (out.empty() ? "" : " or ") + keyName(typed);
    return out.empty() ? "(none)" : out;
}

std::string table(const std::string& heading,
                  const std::vector<std::pair<std::string, std::string>>& cells, int perRow) {
    std::string out;
    for (int i = 0; i < perRow; ++i) out += "| " + heading + " | key ";
    out += "|\n";
    for (int i = 0; i < perRow; ++i) out += "|---|---";
    out += "|\n";
    for (std::size_t i = 0; i < cells.size(); i += std::size_t(perRow)) {
        for (std::size_t j = i; j < i + std::size_t(perRow); ++j)
            out +=
                j < cells.size() ? "| " + cells[j].first + " | " + cells[j].second + " " : "| | ";
        out += "|\n";
    }
    return out;
}

std::string generatedTable() {
    // The letters in the order of the Persian alphabet, then the signs.
    const char* const kAlphabet[] = {"ا", "آ", "ب", "پ", "ت", "ث", "ج", "چ", "ح", "خ", "د", "ذ",
                                     "ر", "ز", "ژ", "س", "ش", "ص", "ض", "ط", "ظ", "ع", "غ", "ف",
                                     "ق", "ک", "گ", "ل", "م", "ن", "و", "ه", "ی", "ئ", "ء"};
    std::vector<std::pair<std::string, std::string>> letterCells;
    for (const char* letter : kAlphabet)
        letterCells.push_back({letter, keysFor(letters::keyCodeOf(fold::decodeUtf8(letter)[0]))});
    std::vector<std::pair<std::string, std::string>> signCells;
    for (int code = 128; code < 144; ++code) {
        if (letters::isLetterCode(code) || keysFor(code) == "(none)") continue;
        std::string sign;
        appendUtf8(sign, unicodeOf(std::uint8_t(code), false));
        if (code == letters::kKashida) sign = "ـ (kashida)";
        signCells.push_back({sign, keysFor(code)});
    }
    return table("letter", letterCells, 4) + "\n" + table("sign", signCells, 4);
}

TEST(KeyboardReadme, TheReadmeTableIsTheKeyboardMap) {
    const std::string path = std::string(DIVAN_SOURCE_DIR) + "/README.md";
    std::ifstream in(path);
    ASSERT_TRUE(in) << path;
    std::stringstream whole;
    whole << in.rdbuf();
    std::string readme = whole.str();
    const std::size_t begin = readme.find(kBegin);
    const std::size_t end = readme.find(kEnd);
    ASSERT_NE(begin, std::string::npos) << "the README lacks the line " << kBegin;
    ASSERT_NE(end, std::string::npos) << "the README lacks the line " << kEnd;
    const std::size_t from = begin + std::string(kBegin).size();
    const std::string expected = generatedTable();
    if (std::getenv("DIVAN_WRITE_README")) {
        readme.replace(from, end - from, expected);
        std::ofstream(path) << readme;
        return;
    }
    EXPECT_EQ(readme.substr(from, end - from), expected)
        << "write it with DIVAN_WRITE_README=1; the table is:\n"
        << expected;
}

}  // namespace
}  // namespace divan
