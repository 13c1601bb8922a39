// The letter texts of the menus, help bars, poem pages, lists, search and
// meter screens: their byte lengths, the rules that tie texts together, and
// the help bars as the painters assemble them from their labels.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <variant>
#include <vector>

#include "resources/Resources.h"

namespace divan {
namespace {

// A key with the byte lengths of its pieces. All the lengths are exact here; there are no upper
// bounds.
struct LengthCase {
    const char* key;
    // False means that the key must also be readable as one text through letterText. True makes no
    // claim about the count: escOnlyBar.labels is a list of one.
    bool list;
    // One entry per piece, in stored order. An entry of 0 stands for an empty piece, as in the
    // fifth of formTwoTitles.
    std::vector<int> lengths;
};

// Byte lengths of the stored pieces (the screens add the ASCII around them).
const std::vector<LengthCase>& lengthCases() {
    // Built once, on the first call, and shared by the length test and the blank test, so a key
    // added here is covered by both. Bar label lengths are tied to the bar layouts further down:
    // changing one also changes the width of the bar built from it.
    static const std::vector<LengthCase> cases{
        {"startup.notice", false, {18}},
        {"titleScreen.title", false, {11}},
        {"titleScreen.subtitle", false, {36}},
        {"titleScreen.credit", false, {35}},
        {"mainMenu.name", false, {10}},
        {"mainMenu.items", true, {7, 9, 8, 7, 8, 15, 11}},
        {"ghazalMenu.name", false, {14}},
        {"ghazalMenu.items", true, {15, 21, 3, 15}},
        {"ghazalReadingMenu.name", false, {16}},
        {"ghazalReadingMenu.items", true, {16, 19}},
        {"ghazalMeterMenu.name", false, {22}},
        {"ghazalMeterMenu.items", true, {16, 19, 19, 19}},
        {"formTwoMenu.name", false, {16}},
        {"formTwoMenu.items", true, {18, 18}},
        {"formTwoReadingMenu.name", false, {18}},
        {"formTwoReadingMenu.items", true, {19, 19}},
        {"formThreeMenu.name", false, {14}},
        {"formThreeMenu.items", true, {16, 16}},
        {"formThreeReadingMenu.name", false, {16}},
        {"formThreeReadingMenu.items", true, {19, 19}},
        {"formFourMenu.name", false, {14}},
        {"formFourMenu.items", true, {15, 15}},
        {"formFourReadingMenu.name", false, {16}},
        {"formFourReadingMenu.items", true, {18, 19}},
        {"formFiveMenu.name", false, {14}},
        {"formFiveMenu.items", true, {17, 17}},
        {"formFiveReadingMenu.name", false, {16}},
        {"formFiveReadingMenu.items", true, {18, 19}},
        {"informationMenu.name", false, {15}},
        {"informationMenu.items", true, {20, 11, 17}},
        {"fontMenu.name", false, {11}},
        {"fontMenu.items", true, {13, 13, 13, 13, 17, 17, 14, 12, 12, 12}},
        {"randomGhazal.heading", false, {12}},
        {"randomGhazal.promptBefore", false, {12}},
        {"randomGhazal.promptAfter", false, {16}},
        {"exitScreen.question", false, {20}},
        {"exitScreen.leave", false, {3}},
        {"exitScreen.stay", false, {3}},
        {"resultListBar.labels", true, {7, 6, 8, 8}},
        {"readingBar.labels", true, {7, 4, 4, 5}},
        {"escEnterBar.labels", true, {7, 6}},
        {"meterScreenBar.labels", true, {7, 10, 14}},
        {"pickerBar.labels", true, {7, 7, 4, 4}},
        {"hitPagedBar.labels", true, {7, 8, 8}},
        {"orderBrowserBar.labels", true, {7, 12, 8, 7}},
        {"listBar.labels", true, {7, 7, 3, 5, 7, 7}},
        {"tableBrowserBar.labels", true, {7, 12, 9, 8}},
        {"summaryBarYF.labels", true, {7, 2, 2, 2, 4}},
        {"summaryBarYL.labels", true, {7, 1, 2, 1, 2, 5}},
        {"summaryBarFL.labels", true, {7, 2, 2, 4, 1, 2, 5}},
        {"summaryBarYFL.labels", true, {7, 1, 2, 2, 2, 4, 1, 2, 5}},
        {"escOnlyBar.labels", true, {7}},
        {"pagedReadingBar.labels", true, {7, 8, 8, 4, 4, 5}},
        {"poemTypes.typeName", true, {5, 5, 5, 5, 5}},
        {"formTwoTitles", true, {12, 38, 20, 18, 0}},
        {"meters.meterName", true, {18, 17, 18, 19, 23, 27, 22, 26, 30, 25, 25, 24, 20,
                                    20, 16, 25, 19, 29, 24, 26, 19, 18, 16, 16, 32, 24,
                                    22, 25, 32, 33, 19, 31, 30, 31, 30, 22, 17}},
        {"meters.meterFeet", true, {20, 27, 26, 19, 24, 23, 23, 19, 18, 18, 27, 25, 21,
                                    23, 31, 25, 25, 24, 24, 24, 21, 22, 31, 31, 26, 23,
                                    27, 20, 26, 25, 25, 18, 19, 25, 26, 27, 27}},
        {"singlePage.firstPoemNotice", false, {6}},
        {"singlePage.lastPoemNotice", false, {5}},
        {"singlePage.coupletCountLabel", false, {12}},
        {"singlePage.poemNumberLabel", false, {5}},
        {"pagedPage.pageLabel", false, {4}},
        {"pagedPage.ofLabel", false, {2}},
        {"firstLineList.ghazalTitle", false, {16}},
        {"firstLineList.ghazalMeterTitle", false, {21}},
        {"firstLineList.formFourTitle", false, {14}},
        {"firstLineList.formFiveTitle", false, {15}},
        {"firstLineList.secondLine", false, {18}},
        {"smallTypePicker.formTwoTitle", false, {18}},
        {"smallTypePicker.formThreeTitle", false, {16}},
        {"smallTypePicker.lineHeading", false, {10}},
        {"smallTypePicker.numberHeading", false, {5}},
        {"askPoemNumber.rangeWord", false, {2}},
        {"askPoemNumber.entryWord", false, {11}},
        {"askPoemNumber.numberWord", false, {5}},
        {"errorTone.message", false, {12}},
        {"meterBrowser.tableTitle", false, {41}},
        {"meterBrowser.orderTitle", false, {42}},
        {"meterBrowser.tableFeetLabel", false, {10}},
        {"meterBrowser.tableNameLabel", false, {13}},
        {"meterBrowser.orderNameLabel", false, {8}},
        {"meterBrowser.orderFeetLabel", false, {15}},
        {"meterBrowser.countLabel", false, {26}},
        {"meterBrowser.shareLabel", false, {26}},
        {"wordSearch.wordPrompt", false, {25}},
        {"wordSearch.startLabel", false, {5}},
        {"wordSearch.bothConnector", false, {1}},
        {"wordSearch.eitherConnector", false, {2}},
        {"wordSearch.retryLabel", false, {7}},
        {"wordSearch.escWord", false, {7}},
        {"resultTitle.wordLabel", false, {14}},
        {"resultTitle.foundHead", false, {13}},
        {"resultTitle.joiner", false, {2}},
        {"resultTitle.notFoundHead", false, {22}},
        {"resultTitle.tail", false, {2}},
        {"showLineHits.titleHead", false, {33}},
        {"showCoupletHits.titleHead", false, {42}},
        {"showPoemHits.titleHead", false, {9}},
        {"showPoemHits.titleMiddle", false, {25}},
        {"listTitle.joiner", false, {3}},
        {"listTitle.tail", false, {7}},
        {"resultTable.numberHeading", false, {5}},
        {"resultTable.halfHeading", false, {5}},
        {"resultTable.coupletHeading", false, {5}},
        {"resultTable.indexHeading", false, {5}},
        {"showLineHits.lineHeading", false, {6}},
        {"showCoupletHits.lineHeading", false, {14}},
        {"drawTableHeader.lineWord", false, {9}},
        {"bothWordsSearch.summaryHeading", false, {20}},
        {"bothWordsSearch.wordsLabel", false, {12}},
        {"bothWordsSearch.noneRow19", true, {10, 37}},
        {"bothWordsSearch.poemsRow19", true, {48}},
        {"bothWordsSearch.poemsRow20", true, {9, 25, 5}},
        {"bothWordsSearch.coupletsRow19", true, {50}},
        {"bothWordsSearch.coupletsRow20", true, {17, 21}},
        {"bothWordsSearch.coupletsRow21", true, {42, 6}},
        {"bothWordsSearch.coupletsPoemsRow19", true, {50}},
        {"bothWordsSearch.coupletsPoemsRow20", true, {42, 2}},
        {"bothWordsSearch.coupletsPoemsRow21", true, {9, 24, 2}},
        {"bothWordsSearch.linesRow19", true, {33, 18}},
        {"bothWordsSearch.linesRow20", true, {42}},
        {"bothWordsSearch.linesRow21", true, {12, 23}},
        {"bothWordsSearch.linesPoemsRow19", true, {33, 18}},
        {"bothWordsSearch.linesPoemsRow20", true, {15, 24, 10}},
        {"bothWordsSearch.linesPoemsRow21", true, {54}},
        {"bothWordsSearch.linesCoupletsRow19", true, {33, 18}},
        {"bothWordsSearch.linesCoupletsRow20", true, {44, 10}},
        {"bothWordsSearch.linesCoupletsRow21", true, {12, 24}},
        {"bothWordsSearch.linesCoupletsPoemsRow19", true, {33, 18}},
        {"bothWordsSearch.linesCoupletsPoemsRow20", true, {45, 3}},
        {"bothWordsSearch.linesCoupletsPoemsRow21", true, {13, 24, 10}},
        {"showMeterScreen.title", false, {33}},
        {"showMeterScreen.firstLineLabel", false, {15}},
        {"showMeterScreen.feetLabel", false, {15}},
        {"showMeterScreen.nameLabel", false, {15}},
        {"showMeterScreen.countLabel", false, {28}},
        {"showMeterScreen.shareLabel", false, {28}},
        {"showMeterScreen.listTitle", false, {26}},
        {"showMeterScreen.listSentence", true, {8, 21, 18}},
        {"titleScreen.keys", true, {8, 7}},
        {"library.name", false, {8}},
        {"library.headings", true, {5, 4}},
        {"library.samplePoet", false, {5}},
        {"libraryBar.labels", true, {7, 5, 7, 12}},
        {"library.damaged", false, {19}},
        {"library.stateSetAside", false, {33}},
        {"bookmarks.name", false, {7}},
        {"bookmarks.empty", false, {24}},
        {"bookmarks.headings", true, {4, 5, 11}},
        {"poemPage.marked", false, {8}},
        {"crossSearch.name", false, {19}},
        {"crossSearch.prompt", false, {30}},
        {"crossSearch.secondPrompt", false, {21}},
        {"crossSearch.noHit", false, {23}},
        {"crossSearch.hitsLabel", false, {5}},
        {"crossSearch.headings", true, {4, 5, 4}},
    };
    return cases;
}

TEST(LetterTexts, EveryTextHasItsByteLength) {
    for (const auto& c : lengthCases()) {
        SCOPED_TRACE(c.key);
        if (!c.list) {
            // letterText throws std::out_of_range for a list, so this catches a single text that
            // has been turned into several pieces.
            EXPECT_NO_THROW(letterText(c.key)) << "a single text";
        }
        const auto& texts = letterTexts(c.key);
        // Ends the test on a wrong count, before c.lengths[i] could be read out of range.
        ASSERT_EQ(texts.size(), c.lengths.size());
        for (std::size_t i = 0; i < texts.size(); ++i)
            EXPECT_EQ(int(texts[i].size()), c.lengths[i]) << "text " << i + 1;
    }
}

// Blanks at the edges are the screens' business; the joiners are punctuation
// with the blank that parts them from the words.
TEST(LetterTexts, NoTextBeginsOrEndsWithABlank) {
    // Held as std::string so that std::find compares characters with c.key; two const char
    // pointers would be compared by address.
    const std::string joiners[] = {"resultTitle.joiner", "listTitle.joiner"};
    for (const auto& c : lengthCases()) {
        // The joiners carry blanks at their edges by design. They are skipped here and compared
        // byte for byte after the loop.
        if (std::find(std::begin(joiners), std::end(joiners), c.key) != std::end(joiners)) continue;
        const auto& texts = letterTexts(c.key);
        for (std::size_t i = 0; i < texts.size(); ++i) {
            // The empty fifth piece of formTwoTitles has no front or back to look at.
            if (texts[i].empty()) continue;
            EXPECT_NE(texts[i].front(), ' ') << c.key << " text " << i + 1;
            EXPECT_NE(texts[i].back(), ' ') << c.key << " text " << i + 1;
        }
    }
    // With the blanks spelled out, this pins down what the loop left unchecked: 2 bytes for the
    // first joiner and 3 for the second.
    EXPECT_EQ(letterText("resultTitle.joiner"), " :");
    EXPECT_EQ(letterText("listTitle.joiner"), " : ");
}

TEST(LetterTexts, SharedMenuItemsAreTheSameBytes) {
    // The second item of this menu is the pattern for the rest. The loop includes the menu itself,
    // so its first pass compares the item with itself.
    const Text& listItem = letterTexts("ghazalReadingMenu.items")[1];
    for (const char* menu :
         {"ghazalReadingMenu.items", "formTwoReadingMenu.items", "formThreeReadingMenu.items",
          "formFourReadingMenu.items", "formFiveReadingMenu.items", "ghazalMeterMenu.items"}) {
        EXPECT_EQ(letterTexts(menu)[1], listItem) << menu;
    }
    // The meter menu shares its first item as well, but with the ghazal reading menu alone; the
    // other reading menus are not compared on it.
    EXPECT_EQ(letterTexts("ghazalMeterMenu.items")[0], letterTexts("ghazalReadingMenu.items")[0]);
}

// The first six items form three pairs in neighbouring places, and the last four stand alone. The
// order of the list therefore matters: moving an item breaks the pairing by index.
TEST(LetterTexts, FontItemsOfAFamilyPairDifferOnlyInTheirVariantDigit) {
    const auto& items = letterTexts("fontMenu.items");
    ASSERT_EQ(items.size(), 10u);
    for (std::size_t i = 0; i < 6; ++i) {
        // Even indexes carry "1 " and odd ones "2 ", so each pair starts with its variant 1.
        EXPECT_EQ(items[i].substr(0, 2), i % 2 ? "2 " : "1 ") << "item " << i + 1;
        // i ^ 1 flips the lowest bit and so names the partner: 0 and 1, 2 and 3, 4 and 5.
        // Comparing from offset 1 leaves out just the digit, so the partners must agree in all the
        // bytes after it.
        EXPECT_EQ(items[i].substr(1), items[i ^ 1].substr(1)) << "item " << i + 1;
    }
    // The unpaired items must not start with a digit. The two-sided test works for letter bytes
    // above 127 whether char is signed, when they fall below '0', or unsigned, when they lie above
    // '9'.
    for (std::size_t i = 6; i < 10; ++i)
        EXPECT_TRUE(items[i][0] < '0' || items[i][0] > '9') << "item " << i + 1;
}

// Feet are stored with a blank between them, so the words can be counted on
// the bytes themselves.
TEST(LetterTexts, EveryMeterHasItsFeet) {
    // Expected number of feet for meters 1 to 37, in the order of the stored texts. Meter m + 1 is
    // at index m.
    const int feet[37] = {3, 4, 4, 3, 4, 4, 4, 3, 3, 3, 4, 4, 4, 4, 4, 4, 4, 4, 4,
                          4, 3, 3, 4, 4, 4, 4, 4, 3, 4, 4, 4, 3, 3, 4, 4, 4, 4};
    const auto& texts = letterTexts("meters.meterFeet");
    // Guards the indexing by m below, which runs to 37 regardless of the size of the list.
    ASSERT_EQ(texts.size(), 37u);
    for (int m = 0; m < 37; ++m) {
        const Text& t = texts[m];
        // Counts word starts: a byte that is not a blank and is either the first or follows a
        // blank. "ab cd ef" has starts at offsets 0, 3 and 6, so 3 words.
        int words = 0;
        for (std::size_t i = 0; i < t.size(); ++i)
            if (t[i] != ' ' && (i == 0 || t[i - 1] == ' ')) ++words;
        EXPECT_EQ(words, feet[m]) << "meter " << m + 1;
        // A doubled blank would not change the word count, so it has to be looked for separately.
        EXPECT_EQ(t.find("  "), Text::npos) << "meter " << m + 1;
        // The names are held to the same single blanks, though their words are not counted.
        EXPECT_EQ(letterTexts("meters.meterName")[m].find("  "), Text::npos) << "meter " << m + 1;
    }
}

// A help bar as its painter writes it: template pieces in order, and the key
// names written over the slots at their columns.
struct Label {
    // Index from 0 into the bar's own list of labels. Label and Blanks both hold one int; separate
    // types let the variant tell a place in the list from a count.
    int index;
};
struct Blanks {
    int count;
};
// Stands for the place where a poem type's name goes. It carries no data, since the test puts the
// same name in each of them.
struct FormName {};
using Piece = std::variant<const char*, Label, Blanks, FormName>;
// A slot in the bar and what it has to contain, given in screen columns so that it can be compared
// with the column where the key name is written.
struct Key {
    // Column of the first byte between the brackets, not of the "<" itself.
    int column;
    int width;
    // Empty means that the slot must be blank in the assembled bar. Otherwise it must hold exactly
    // these bytes, which come from a literal such as "<F5> " or from a label placed between the
    // brackets.
    std::string codes;
};
struct BarCase {
    // Name without the ".labels" ending, which the loop adds to look up the texts.
    const char* key;
    // Screen column of the bar's first byte. Bars that start at column 2 have their slots one
    // offset further left than the columns suggest.
    int startColumn;
    int width;
    // Left to right, with no gaps: the sum of the piece sizes must come to width.
    std::vector<Piece> pieces;
    std::vector<Key> keys;
};

TEST(LetterTexts, HelpBarsFillTheirRowWithTheKeysInTheirSlots) {
    // Any of the five type names would do, since the length table gives each of them 5 bytes and
    // only the width matters here.
    const Text formName = letterTexts("poemTypes.typeName")[0];
    // The braces make a string of two bytes, while the other two use the count form for one byte.
    // The sizes must equal the widths of the keys that use them: 2 for f and 1 for y and l.
    const std::string y(1, char(230)), f{char(144), char(146)}, l(1, char(242));
    // Column 4 suits most bars. The 0 for enter is a placeholder that has to be replaced through
    // at: left as it is, it gives a negative offset and fails the range check in the loop.
    const Key esc{4, 3, ""}, enter{0, 5, ""};
    // Takes the key by value and returns the changed copy, so esc and enter can be used again by
    // the next bar.
    auto at = [](Key k, int column) {
        k.column = column;
        return k;
    };
    // Traced for resultListBar: 8 bytes of template and a 7-byte label make 15, and six blanks
    // lead to offset 21, where the next "<" stands. The slot starts at offset 22, which is column
    // 23 on a bar from column 1, as its key says. Going on in the same way the pieces end at 80. A
    // label that grows by one byte needs one blank less beside it, or the later slots move off
    // their columns.
    const BarCase cases[] = {
        {"resultListBar",
         1,
         80,
         {"  <   > ", Label{0}, Blanks{6}, "<     > ", FormName{}, " ", Label{1}, Blanks{6}, "< > ",
          Label{2}, Blanks{7}, "< > ", Label{3}, "  "},
         {esc, at(enter, 23), {49, 1, ""}, {68, 1, ""}}},
        {"readingBar",
         2,
         78,
         {" <   > ", Label{0}, Blanks{17}, "< > ", Label{1}, " ", FormName{}, Blanks{18}, "< > ",
          Label{2}, " ", FormName{}, " "},
         {esc, {34, 1, ""}, {66, 1, ""}}},
        {"escEnterBar",
         1,
         80,
         {"  <   > ", Label{0}, Blanks{49}, "<     > ", Label{1}, "  "},
         {esc, at(enter, 66)}},
        {"meterScreenBar",
         1,
         80,
         {"  <   > ", Label{0}, Blanks{13}, "<     > ", Label{1}, Blanks{13}, "<F5> ", Label{2},
          "  "},
         {esc, at(enter, 30), {61, 2, "F5"}}},
        {"pickerBar",
         1,
         80,
         {"  <   > ", Label{0}, Blanks{7}, "<     > ", Label{1}, Blanks{7}, "< > ", Label{2}, " ",
          FormName{}, Blanks{6}, "< > ", Label{3}, " ", FormName{}, "  "},
         {esc, at(enter, 24), {46, 1, ""}, {66, 1, ""}}},
        {"hitPagedBar",
         2,
         77,
         {" <   > ", Label{0}, Blanks{19}, "< > ", Label{1}, Blanks{19}, "< > ", Label{2}, " "},
         {esc, {36, 1, ""}, {67, 1, ""}}},
        {"orderBrowserBar",
         1,
         80,
         {"  <   > ", Label{0}, Blanks{6}, "<     > ", Label{1}, Blanks{8}, "< > ", Label{2},
          Blanks{6}, "< > ", Label{3}, "  "},
         {esc, at(enter, 23), {51, 1, ""}, {69, 1, ""}}},
        {"listBar",
         1,
         80,
         {" <   >", Label{0}, "  <     >", Label{1}, "  < >", Label{2}, "   < >", Label{3},
          "   <    >", Label{4}, "  <    >", Label{5}, " "},
         {at(esc, 3), at(enter, 17), {33, 1, ""}, {42, 1, ""}, {53, 4, ""}, {68, 4, ""}}},
        {"tableBrowserBar",
         1,
         80,
         {"  <   > ", Label{0}, Blanks{6}, "<     > ", Label{1}, Blanks{7}, "< > ", Label{2},
          Blanks{5}, "< > ", Label{3}, "  "},
         {esc, at(enter, 23), {50, 1, ""}, {68, 1, ""}}},
        {"summaryBarYF",
         1,
         80,
         {"  <   > ", Label{0}, Blanks{19}, "< > (", Label{1}, ")", FormName{}, Blanks{17}, "<",
          Label{2}, "> (", Label{3}, ") ", Label{4}, "  "},
         {esc, {36, 1, ""}, {66, 2, f}}},
        {"summaryBarYL",
         1,
         80,
         {"  <   > ", Label{0}, Blanks{19}, "<", Label{1}, "> (", Label{2}, ")", FormName{},
          Blanks{18}, "<", Label{3}, "> (", Label{4}, ")", Label{5}, "  "},
         {esc, {36, 1, y}, {67, 1, l}}},
        {"summaryBarFL",
         1,
         80,
         {"  <   > ", Label{0}, Blanks{19}, "<", Label{1}, "> (", Label{2}, ") ", Label{3},
          Blanks{17}, "<", Label{4}, "> (", Label{5}, ")", Label{6}, "  "},
         {esc, {36, 2, f}, {67, 1, l}}},
        {"summaryBarYFL",
         1,
         80,
         {"  <   > ", Label{0},  Blanks{8}, "<",      Label{1}, "> (",    Label{2}, ")",
          FormName{}, Blanks{8}, "<",       Label{3}, "> (",    Label{4}, ") ",     Label{5},
          Blanks{7},  "<",       Label{6},  "> (",    Label{7}, ")",      Label{8}, "  "},
         {esc, {25, 1, y}, {46, 2, f}, {67, 1, l}}},
        {"escOnlyBar", 1, 80, {Blanks{33}, "<   > ", Label{0}, Blanks{34}}, {at(esc, 35)}},
        {"pagedReadingBar",
         2,
         78,
         {" <   >", Label{0}, Blanks{4}, "< >", Label{1}, Blanks{4}, "< >", Label{2}, Blanks{4},
          "< >", Label{3}, " ", FormName{}, Blanks{4}, "< >", Label{4}, " ", FormName{}, " "},
         {esc, {20, 1, ""}, {35, 1, ""}, {50, 1, ""}, {67, 1, ""}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // Looking the labels up by name makes a misspelt bar key throw instead of testing nothing.
        const auto& labels = letterTexts(std::string(c.key) + ".labels");
        std::string bar;
        for (const auto& piece : c.pieces) {
            // One branch for each type in the variant. The last, without a test of its own, takes
            // FormName, so a new kind of piece needs its own branch before it.
            if (auto s = std::get_if<const char*>(&piece))
                bar += *s;
            else if (auto label = std::get_if<Label>(&piece))
                bar += labels.at(label->index);
            else if (auto b = std::get_if<Blanks>(&piece))
                bar += std::string(b->count, ' ');
            else
                bar += formName;
        }
        // Does not stop the test, so the slots are still examined and show where in the bar the
        // widths went wrong.
        EXPECT_EQ(int(bar.size()), c.width);
        for (const auto& k : c.keys) {
            // In readingBar, which starts at column 2, the key at column 34 is at offset 32.
            const int at = k.column - c.startColumn;  // 0-based place of the key name
            // Leaves room for the bracket before the slot, which is read at at - 1.
            ASSERT_GE(at, 1);
            // Leaves room for the bracket after the slot, so bar[at + k.width] is at most the last
            // byte.
            ASSERT_LE(at + k.width, int(bar.size()) - 1);
            // Brackets directly on both sides prove that the slot is in the right column and has
            // the right width; blanks alone would also be found in the gaps between labels.
            EXPECT_EQ(bar[at - 1], '<') << "key at column " << k.column;
            EXPECT_EQ(bar[at + k.width], '>') << "key at column " << k.column;
            const std::string slot = bar.substr(at, k.width);
            // A blank slot has to be blank over its whole width, 3 bytes for esc and 5 for enter.
            EXPECT_EQ(slot, k.codes.empty() ? std::string(k.width, ' ') : k.codes)
                << "key at column " << k.column;
        }
    }
}

}  // namespace
}  // namespace divan
