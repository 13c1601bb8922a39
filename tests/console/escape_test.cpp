// Texts from files and folders shown on a terminal: no control character
// gets through as it stands.
#include "console/Escape.h"

#include <gtest/gtest.h>

#include <string>

namespace divan {
namespace {

TEST(EscapeControls, WritesOutEveryControlAndLeavesLettersAsTheyStand) {
    struct Case {
        const char* name;
        std::string text, shown;
    };
    const Case cases[] = {
        {"plain ASCII", "poets/hafez/ghazal", "poets/hafez/ghazal"},
        {"Persian letters and the non-joiner", "می\u200Cخواهم دیوان", "می\u200Cخواهم دیوان"},
        {"a title sequence", "x\x1b]0;PWNED\x07", "x\\x1B]0;PWNED\\x07"},
        {"a clear screen", "\x1b[2J", "\\x1B[2J"},
        {"line ends, tabs, NUL and DEL", std::string("a\nb\tc\0d\x7f", 8),
         "a\\x0Ab\\x09c\\x00d\\x7F"},
        {"C1 controls (CSI, OSC, NEL)", "\u009B2J\u009D0;x\u0085", "\\u009B2J\\u009D0;x\\u0085"},
        {"bidi overrides, embeddings, isolates, marks",
         "\u202Eabc\u202C\u2066\u2069\u200F\u200E\u061C",
         "\\u202Eabc\\u202C\\u2066\\u2069\\u200F\\u200E\\u061C"},
        {"bytes that are not UTF-8", "a\xff\xc0\x80\xed\xa0\x80",
         "a\\xFF\\xC0\\x80\\xED\\xA0\\x80"},
        {"a sequence cut short at the end", "ab\xd8", "ab\\xD8"},
        {"a backslash stays", "a\\x1B", "a\\x1B"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(escapeControls(c.text), c.shown) << c.name;
        EXPECT_EQ(escapeControls(escapeControls(c.text)), c.shown) << c.name << ": twice";
    }
}

TEST(EscapeControls, InLinesKeepsTheLineEndsOnly) {
    EXPECT_EQ(escapeControlsInLines("one\x1b[2J\ntwo\r\n"), "one\\x1B[2J\ntwo\\x0D\n");
}

}  // namespace
}  // namespace divan
