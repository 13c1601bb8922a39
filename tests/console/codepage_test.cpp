// Rows of the display code page as the terminal and the text dumps show them.
#include "console/CodePage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/Console.h"
#include "console/Dump.h"
#include "resources/encoding/Letters.h"

namespace divan {
namespace {

std::string shownRow(const std::vector<int>& codes, bool persianDigits = false) {
    std::vector<std::uint8_t> bytes(codes.begin(), codes.end());
    std::vector<char32_t> chars(bytes.size());
    rowUnicode(bytes.data(), bytes.size(), persianDigits, chars.data());
    std::string out;
    for (char32_t c : chars) appendUtf8(out, c);
    return out;
}

TEST(CodePageRows, WideWordEndsShowTheLettersFinalFormAndABlank) {
    struct Case {
        const char* name;
        std::vector<int> codes;  // screen order
        const char* shown;
    };
    const Case cases[] = {
        {"zain lam feh: final feh after the joining lam", {144, 234, 241, 166}, " ﻒﻟﺯ"},
        {"feh alone", {144, 234}, " ﻑ"},
        {"feh after dal", {144, 234, 163}, " ﻑﺩ"},
        {"feh after a kashida", {144, 234, 131, 241}, " ﻒـﻟ"},
        {"keheh and gaf", {144, 237, 147, 32, 144, 238, 139}, " ﮏﺑ  ﮒﺍ"},
        {"beh, peh, teh, theh joined",
         {144, 146, 245, 144, 148, 245, 144, 150, 245, 144, 152, 245},
         " ﺐﻧ ﭗﻧ ﺖﻧ ﺚﻧ"},
        {"seen, sheen, sad, dad",
         {160, 168, 147, 160, 170, 163, 160, 172, 147, 160, 174, 163},
         " ﺲﺑ ﺵﺩ ﺺﺑ ﺽﺩ"},
        {"final beh at the right edge", {144, 146}, " ﺏ"},
        // Not a pair: each cell as it stands.
        {"the tooth tail after beh", {160, 146}, " ﺏ"},
        {"a joining beh with a tail", {144, 147}, " ﺑ"},
        {"feh without its tail", {234, 241}, "ﻓﻟ"},
        {"a tail at the row's end", {147, 144}, "ﺑ "},
        {"code 0 shows", {0, 32, 0}, "▫ ▫"},
    };
    for (const Case& c : cases) EXPECT_EQ(shownRow(c.codes), c.shown) << c.name;
}

// The row's idea of a joining letter is the code page's `joinsNext`, with the
// kashida, which only stands where a join is stretched.
TEST(CodePageRows, JoinedFinalExactlyAfterTheJoiningCodes) {
    for (int before = 0; before < 256; ++before) {
        const bool joins = letters::joinsNext[before] == 1 || before == letters::kKashida;
        EXPECT_EQ(shownRow({144, 234, before}).substr(1, 3), joins ? "ﻒ" : "ﻑ") << before;
    }
}

TEST(CodePageRows, TheTextDumpShowsThePairs) {
    Console c;
    c.moveCursor(8, 25);
    c.writeText(std::string{char(144), char(234), char(241), char(166)});
    const std::string row = rowText(c, 0, 7);
    EXPECT_EQ(row.substr(24, 1 + 3 * 3), " ﻒﻟﺯ");
}

// What the window's text input and the page's typed text deliver.
TEST(TypedCharacters, OneKeyPerCharacterAndNoneForMalformedBytes) {
    struct Case {
        std::string utf8;
        std::vector<std::string> keys;
    };
    const Case cases[] = {
        {"", {}},
        {"ab 1", {"a", "b", " ", "1"}},
        {"\xD8\xB4\xD8\xB9", {"\xD8\xB4", "\xD8\xB9"}},
        {"a\nb\tc\x7f"
         "d",
         {"a", "b", "c", "d"}},
        {"\xC0\xAF"
         "b",
         {"b"}},  // an overlong slash
        {"\xED\xA0\x80"
         "c",
         {"c"}},  // a surrogate
        {"\xF4\x90\x80\x80"
         "d",
         {"d"}},           // past U+10FFFF
        {"\xE2\x80", {}},  // cut short
    };
    for (const Case& c : cases) EXPECT_EQ(typedCharacters(c.utf8), c.keys) << c.utf8;
}

}  // namespace
}  // namespace divan
