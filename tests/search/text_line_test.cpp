// The text entry line on the screen: where the field and cursor appear, when
// the field is painted, and how each way out leaves it. The shaping rules of
// the field are the encoding tests' concern.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "search/Search.h"
#include "tests/support/Codes.h"
#include "tests/support/Fixture.h"

namespace divan {
namespace {

using testing::cellAt;
using testing::Outcome;
using testing::Session;

// The right column, row and width passed to readTextLine. Text runs from right to left, so the
// cursor starts on column 71 and moves towards smaller columns.
constexpr int kRight = 71;
constexpr int kRow = 19;
constexpr int kWidth = 5;
// Both end columns belong to the field, so five cells ending at 71 begin at 71 - 5 + 1 = 67.
constexpr int kLeft = kRight - kWidth + 1;

// How the field's cells look after the entry: untouched (still 7 on 1),
// painted in 15 on 4, or blanked in 15 on 6.
enum class Field { untouched, painted, blanked };

struct LineCase {
    const char* name;
    const char* script;  // keys as the user presses them, Caps Lock on
    Outcome outcome;
    // Screen order is the reverse of typing order: after "nf" the n stands last, as 163 on column
    // 71, and the f before it, as 147 on column 70.
    std::vector<int> shown;  // the field's codes from its left edge
    Field field;
    int cursorColumn;             // where the cursor waits (ignored when returned)
    int escaped = 0;              // 1: left with Esc, no text returned
    // In the same left-to-right order and padded to the full width, so "f" comes back as four
    // blanks and 147. Cases that return no text leave it empty, and it is not compared.
    std::vector<int> typed = {};  // the text returned otherwise
};

// Serves both as the cells of an empty or blanked field and as the text that Enter returns when
// nothing was typed.
const std::vector<int> kEmpty(kWidth, 32);

TEST(TextLine, ScreenBehaviour) {
    // In the closing-blank cases the blank takes no cell of its own: after "ng " the two letters
    // fill columns 71 and 70, the left one shown as 239, and the cursor waits on 69.
    const LineCase cases[] = {
        {"no key: nothing painted, cursor on the right column", "", Outcome::scriptEnded, kEmpty,
         Field::untouched, kRight},
        {"first letter at the right column, cursor left of it",
         "\"f\"",
         Outcome::scriptEnded,
         {32, 32, 32, 32, 147},
         Field::painted,
         kRight - 1},
        {"letters arrive as capitals: a shifted key is unmapped",
         "\"F\"",
         Outcome::scriptEnded,
         {32, 32, 32, 32, 0},
         Field::painted,
         kRight - 1},
        {"a closing blank in the field",
         "\"ng \"",
         Outcome::scriptEnded,
         {32, 32, 32, 239, 163},
         Field::painted,
         kRight - 2},
        {"Left stops on the leftmost cell without painting", "Left Left Left Left Left Left",
         Outcome::scriptEnded, kEmpty, Field::untouched, kLeft},
        {"Right stops with nothing right of the cursor", "Right Right", Outcome::scriptEnded,
         kEmpty, Field::untouched, kRight},
        {"Right onto a letter and no further",
         "\"f\" Right Right Right",
         Outcome::scriptEnded,
         {32, 32, 32, 32, 147},
         Field::painted,
         kRight},
        {"Left then Right again, field unpainted", "Left Left Right", Outcome::scriptEnded, kEmpty,
         Field::untouched, kRight - 1},
        {"Enter ends it",
         "\"f\" Enter",
         Outcome::returned,
         kEmpty,
         Field::blanked,
         0,
         0,
         {32, 32, 32, 32, 147}},
        {"Up ends it as Enter",
         "\"f\" Up",
         Outcome::returned,
         kEmpty,
         Field::blanked,
         0,
         0,
         {32, 32, 32, 32, 147}},
        {"Down ends it as Enter",
         "\"f\" Down",
         Outcome::returned,
         kEmpty,
         Field::blanked,
         0,
         0,
         {32, 32, 32, 32, 147}},
        {"Enter on an empty field keeps its blanks", "Enter", Outcome::returned, kEmpty,
         Field::blanked, 0, 0, kEmpty},
        {"a full field ends the entry",
         "\"nnnnn\"",
         Outcome::returned,
         kEmpty,
         Field::blanked,
         0,
         0,
         {163, 163, 163, 163, 163}},
        {"Esc leaves the field as shown",
         "\"nf\" Esc",
         Outcome::returned,
         {32, 32, 32, 147, 163},
         Field::painted,
         0,
         1},
        {"Esc with the cursor inside leaves it as shown too",
         "\"nf\" Right Esc",
         Outcome::returned,
         {32, 32, 32, 147, 163},
         Field::painted,
         0,
         1},
        {"Esc before any key", "Esc", Outcome::returned, kEmpty, Field::untouched, 0, 1},
        // A Persian layout types through the same rules as the keys.
        {"persian letters and a closing blank",
         "\"دل \"",
         Outcome::scriptEnded,
         {32, 32, 32, 239, 163},
         Field::painted,
         kRight - 2},
        {"a non-joiner closes the word as the blank does",
         "\"دل\u200C\"",
         Outcome::scriptEnded,
         {32, 32, 32, 239, 163},
         Field::painted,
         kRight - 2},
        {"a character the page cannot hold changes nothing, not even the paint", "\"é\u064E\"",
         Outcome::scriptEnded, kEmpty, Field::untouched, kRight},
        {"persian digits are digits",
         "\"۱۲\"",
         Outcome::scriptEnded,
         {32, 32, 32, 50, 49},
         Field::painted,
         kRight - 2},
    };
    for (const LineCase& k : cases) {
        SCOPED_TRACE(k.name);
        Session s(k.script);
        s.console.selectPage(2);
        // Set before clearPage so that the blank page takes them. Neither a painted nor a blanked
        // field has 7 on 1, so an untouched cell can be told apart.
        s.console.setColours(7, 1);
        s.console.clearPage();
        // Stays empty when the entry is left with Esc. For a script that runs out it is not looked
        // at.
        std::optional<Text> typed;
        ASSERT_EQ(s.run([&](System& sys) { typed = readTextLine(sys, kRight, kRow, kWidth); }),
                  k.outcome);
        EXPECT_TRUE(s.console.capsLock());
        std::vector<int> shown;
        for (int column = kLeft; column <= kRight; ++column) {
            const Cell cell = cellAt(s.console, 2, kRow, column);
            shown.push_back(cell.code);
            const int fg = k.field == Field::untouched ? 7 : 15;
            // The colours are checked in each cell of the field, so a field painted only in part
            // fails.
            const int bg = k.field == Field::untouched ? 1 : k.field == Field::painted ? 4 : 6;
            EXPECT_EQ(int(cell.fg), fg) << "column " << column;
            EXPECT_EQ(int(cell.bg), bg) << "column " << column;
        }
        EXPECT_EQ(shown, k.shown);
        // Columns 66 and 72 border the field and must keep the blank and colours of the cleared
        // page, whichever way the entry went.
        for (int column : {kLeft - 1, kRight + 1})
            EXPECT_EQ(cellAt(s.console, 2, kRow, column), (Cell{32, 7, 1})) << "column " << column;
        EXPECT_TRUE(s.console.cursor().visible);
        // The entry was still waiting for a key, so the place of the cursor matters here and there
        // is no result to check.
        if (k.outcome == Outcome::scriptEnded) {
            EXPECT_EQ(s.console.cursor().row, kRow);
            EXPECT_EQ(s.console.cursor().column, k.cursorColumn);
            continue;
        }
        ASSERT_EQ(typed.has_value(), k.escaped == 0);
        if (typed) {
            EXPECT_EQ(test::codes(*typed), k.typed);
            EXPECT_EQ(s.console.foreground(), 15);
            EXPECT_EQ(s.console.background(), 6);
        }
    }
}

// The whole reader: a word typed on a Persian layout finds exactly what the
// same word typed on the Latin keys finds.
TEST(TextLine, APersianLayoutSearchesAsTheLatinKeys) {
    // The keys that lead to the word entry. The blank at the end keeps the last key apart from
    // what each run appends.
    const std::string open = "Enter Down Down Down Enter ";
    testing::ReaderRun none(open + "\"qqq\" Enter Enter", 1);  // no line holds it
    for (const auto& [persian, latin] :
         {std::pair{"ساقی ", "shrd "}, {"ساقی", "shrd"}, {"می\u200C", "ld "}}) {
        testing::ReaderRun a(open + "\"" + persian + "\" Enter Enter", 1);
        testing::ReaderRun b(open + "\"" + latin + "\" Enter Enter", 1);
        EXPECT_TRUE(a.shown() == b.shown()) << persian << " against " << latin;
        EXPECT_EQ(a.console.shownPage(), b.console.shownPage()) << persian;
        // Two searches that both found nothing would also look alike, so the result has to differ
        // from the run without hits.
        EXPECT_FALSE(a.shown() == none.shown()) << persian << ": the search has run";
        EXPECT_EQ(a.outcome, testing::Outcome::scriptEnded) << persian;
    }
}

}  // namespace
}  // namespace divan
