// The text entry line's field model, and the encoder checked against it: a
// word typed and closed with a blank must be stored as the encoder writes it.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "console/CodePage.h"
#include "data/Tables.h"
#include "resources/Encoder.h"
#include "resources/encoding/Fold.h"
#include "resources/encoding/Letters.h"
#include "search/TextEntry.h"
#include "tests/support/Codes.h"

namespace divan {
namespace {

using Step = TextEntry::Step;
using test::codes;

const EntryTables kTables{letters::keyboardMap, letters::joinsNext, letters::finalFormDelta};

TEST(TextEntryTest, CodePageTablesAgreeWithTheStartUpTables) {
    const Tables& t = builtInTables();
    EXPECT_EQ(t.keyboardMap, letters::keyboardMap);
    EXPECT_EQ(t.joinsNext, letters::joinsNext);
    EXPECT_EQ(t.finalFormDelta, letters::finalFormDelta);
}

// The typed key (a capital letter, "h" or a sign) for each letter.
std::string keyFor(char32_t letter) {
    const int code = letters::keyCodeOf(letter);
    for (int typed = 32; typed < 256; ++typed)
        if (letters::keyboardMap[typed] == code) return std::string(1, char(typed));
    return {};
}

// The keys that type `word` (letters and blanks), or "" when a letter has no key.
std::string keysFor(const std::string& word) {
    std::string keys;
    for (char32_t c : fold::decodeUtf8(word)) {
        // A non-joiner is typed as the blank that closes the word before it.
        const std::string key = c == U' ' || c == fold::kZwnj ? " " : keyFor(c);
        if (key.empty()) return {};
        keys += key;
    }
    return keys;
}

Text typeKeys(TextEntry& entry, const std::string& keys) {
    for (char k : keys) entry.press(Text(1, k));
    return entry.rightPart();
}

const std::vector<std::string>& testWords() {
    static const std::vector<std::string> words = {
        "سلام", "کتاب", "لاله", "عشق", "غم", "شمع", "تیغ", "بعد", "دعا", "مهر", "ماه", "نی", "دی",
        "می", "آب", "درس", "برف", "سگ", "خط", "ظلم", "پیچ", "ژاله", "ثابت", "لحاظ", "بلبل",
        "گلستان", "صبح", "ضمیر", "قلندر", "چشم", "خیال", "ذوق", "زلف", "جهان", "شیء", "مسئله",
        "آتش", "فغان", "عالم", "لطف", "کعبه", "بیا", "لب", "شبی", "هلال", "ساقی", "دل دل", "با دل",
        "خط کش", "دلا  بیا", "سخن عشق", "گل و بلبل",
        // Yeh, heh and ain after letters that do not join, lam-alef inside a
        // word and at its start, hamza, one-letter words, non-joiners.
        "دیگر", "رویا", "پاییز", "آیینه", "شروع", "جمع", "ربع", "دهان", "راه", "گره", "که", "سه",
        "و", "ع", "ه", "لا", "الله", "کلاه", "بلال", "ملال", "ضیاء", "جزء", "مسئول", "غم‌ها",
        "می‌رود", "نمی‌شود", "به هم", "غزل‌های عاشقانه", "چه خوش",
        "ز غم", "نیایش", "ظهر", "طبع", "فیض", "شیخ", "ثبت", "ژرف"};
    return words;
}

TEST(TextEntryTest, TypedWordsMatchTheEncoder) {
    for (const std::string& word : testWords()) {
        const std::string keys = keysFor(word);
        ASSERT_FALSE(keys.empty()) << word;
        TextEntry entry(40, kTables);
        // The closing blank stays as a blank after a letter without a final
        // shape; the search trims it.
        Text typed = typeKeys(entry, keys + " ");
        typed.erase(0, typed.find_first_not_of(' '));
        EXPECT_EQ(test::hex(typed), test::hex(encodeText(word))) << word << " typed as " << keys;
    }
}

// Each character of the word as the key text a Persian layout delivers.
Text typeCharacters(TextEntry& entry, const std::string& word) {
    for (char32_t c : fold::decodeUtf8(word)) {
        std::string key;
        appendUtf8(key, c);
        entry.press(key);
    }
    return entry.rightPart();
}

TEST(TextEntryTest, WordsTypedOnAPersianLayoutMatchTheEncoder) {
    // A non-joiner after tah or zah, which have no final shape, parts the
    // next letter (its unjoined shape); only a Persian layout types it.
    std::vector<std::string> words = testWords();
    for (const char* parted :
         {"غلط\u200Cها", "خط\u200Cای", "نقاط\u200Cعالی", "حافظ\u200Cها", "لفظ\u200Cلفظ"})
        words.push_back(parted);
    for (const std::string& word : words) {
        TextEntry entry(40, kTables);
        Text typed = typeCharacters(entry, word + " ");
        typed.erase(0, typed.find_first_not_of(' '));
        EXPECT_EQ(test::hex(typed), test::hex(encodeText(word))) << word;
    }
}

struct KeyCase {
    const char* name;
    std::vector<Text> keys;
    std::vector<int> right;  // rightPart after the keys
    Step last;               // what the last key asked for
    std::size_t leftLength = 10 - right.size();
};

TEST(TextEntryTest, KeyRules) {
    const Text blank = " ";
    const KeyCase cases[] = {
        {"first letter", {"F"}, {147}, Step::redraw},
        {"ain joined after beh", {"F", "U"}, {228, 147}, Step::redraw},
        {"alef joined after beh", {"F", "H"}, {140, 147}, Step::redraw},
        {"lam then alef", {"G", "H"}, {240}, Step::redraw},
        {"beh closed gets its tail", {"F", blank}, {144, 146}, Step::redraw},
        {"second blank is stored", {"F", blank, blank}, {32, 144, 146}, Step::redraw},
        {"yeh alone", {"D", blank}, {251}, Step::redraw},
        {"yeh after a joiner", {"F", "D", blank}, {252, 147}, Step::redraw},
        {"lam final", {"G", blank}, {239}, Step::redraw},
        {"ain isolated", {"U", blank}, {226}, Step::redraw},
        {"seen tail", {"S", blank}, {160, 168}, Step::redraw},
        {"blank after dal stored", {"N", blank}, {32, 163}, Step::redraw},
        {"blank on a tail cell", {"F", blank, keys::right, blank}, {146}, Step::next, 9},
        {"del on a wide final",
         {"F", blank, keys::right, keys::right, keys::del},
         {},
         Step::redraw},
        {"del rejoins",
         {"F", "N", "U", keys::right, keys::right, keys::del},
         {147},
         Step::redraw,
         9},
        {"del makes lam-alef",
         {"G", "N", "H", keys::right, keys::right, keys::del},
         {240},
         Step::redraw,
         9},
        {"backspace", {"F", "N", keys::backspace}, {147}, Step::redraw},
        {"backspace on nothing", {keys::backspace}, {}, Step::next},
        {"right on nothing", {keys::right}, {}, Step::next},
        {"left stops at the edge",
         std::vector<Text>(12, keys::left),
         {32, 32, 32, 32, 32, 32, 32, 32, 32},
         Step::next,
         1},
        {"home inserts 0", {keys::home}, {0}, Step::redraw},
        {"lower case inserts 0", {"a"}, {0}, Step::redraw},
        {"h is alef with madda", {"h"}, {137}, Step::redraw},
        {"enter", {"F", keys::enter}, {147}, Step::finish},
        {"up", {"F", keys::up}, {147}, Step::finish},
        {"down", {keys::down}, {}, Step::finish},
        {"escape", {"F", keys::esc}, {147}, Step::escape},
        {"full field", std::vector<Text>(10, "N"), std::vector<int>(10, 163), Step::redrawFinish},
        // Characters of the user's own layout.
        {"persian letter", {"ب"}, {147}, Step::redraw},
        {"persian letters join", {"ب", "ع"}, {228, 147}, Step::redraw},
        {"persian lam alef", {"ل", "ا"}, {240}, Step::redraw},
        {"persian blank closes", {"ب", blank}, {144, 146}, Step::redraw},
        {"non-joiner closes a word", {"ب", "\u200C"}, {144, 146}, Step::redraw},
        {"non-joiner after dal stores nothing", {"د", "\u200C"}, {163}, Step::next},
        {"non-joiner after tah parts the next letter",
         {"ط", "\u200C", "ه"},
         {250, 224},
         Step::redraw},
        {"only the next letter", {"ط", "\u200C", "ه", "ع"}, {228, 250, 224}, Step::redraw},
        {"non-joiner on a tail cell", {"ب", blank, keys::right, "\u200C"}, {146}, Step::next, 9},
        {"persian digit", {"۱", "۲"}, {50, 49}, Step::redraw},
        {"arabic-indic digit", {"٣"}, {51}, Step::redraw},
        {"alef with hamza stored", {"ب", "أ"}, {138, 147}, Step::redraw},
        {"hamza stored", {"ء"}, {136}, Step::redraw},
        {"refused letter", {"ب", "é"}, {147}, Step::next},
        {"refused mark", {"ب", "\u064E"}, {147}, Step::next},
        {"refused malformed", {"ب", "\xD8\xA8\xA8"}, {147}, Step::next},
    };
    for (const KeyCase& c : cases) {
        TextEntry entry(10, kTables);
        Step step = Step::next;
        for (const Text& key : c.keys) step = entry.press(key);
        EXPECT_EQ(codes(entry.rightPart()), c.right) << c.name;
        EXPECT_EQ(entry.leftPart().size(), c.leftLength) << c.name;
        EXPECT_EQ(entry.leftPart().size() + entry.rightPart().size(), 10u) << c.name;
        EXPECT_EQ(step, c.last) << c.name;
    }
}

TEST(TextEntryTest, WordBreakInsideTheTextStartsTheNextWord) {
    // Type beh, ain, heh; step back over heh and type a blank after ain: ain
    // takes its final shape and heh, now under the cursor, its initial one.
    TextEntry entry(10, kTables);
    for (const Text& key : {Text("F"), Text("U"), Text("I"), keys::right}) entry.press(key);
    ASSERT_EQ(codes(entry.rightPart()), (std::vector<int>{228, 147}));
    EXPECT_EQ(entry.press(" "), Step::redraw);
    EXPECT_EQ(codes(entry.typedText()),
              (std::vector<int>{32, 32, 32, 32, 32, 32, 32, 250, 227, 147}));
}

// A line that ignores the keys the map has no letter for: the field stays as
// it was and the typing goes on as if the key had not come; the word search's
// line still inserts code 0 for them.
TEST(TextEntryTest, UnmappedKeysIgnoredLeaveTheFieldAsItWas) {
    const std::vector<Text> unmapped = {keys::function(4), keys::home, keys::function(1),
                                        Text("a")};
    for (const Text& key : unmapped) {
        TextEntry ignoring(10, kTables, UnmappedKeys::ignored);
        EXPECT_EQ(ignoring.press(key), Step::next) << test::hex(key);
        EXPECT_EQ(ignoring.typedText(), Text(10, ' ')) << test::hex(key);
        // Between two letters: they join as if the key had not come.
        TextEntry plain(10, kTables, UnmappedKeys::ignored),
            broken(10, kTables, UnmappedKeys::ignored);
        for (const Text& k : {Text("S"), Text("D")}) plain.press(k);
        for (const Text& k : {Text("S"), key, Text("D")}) broken.press(k);
        EXPECT_EQ(codes(broken.typedText()), codes(plain.typedText())) << test::hex(key);
        TextEntry inserting(10, kTables);
        EXPECT_EQ(inserting.press(key), Step::redraw) << test::hex(key);
        EXPECT_EQ(codes(inserting.rightPart()), std::vector<int>{0}) << test::hex(key);
    }
}

// A word typed without its closing blank, closed afterwards, is the word as
// the encoder stores it; a word already closed stays as it is.
TEST(TextEntryTest, ClosedWordIsTheWordTypedWithItsClosingBlank) {
    for (const std::string& word : testWords()) {
        TextEntry entry(40, kTables);
        Text typed = typeKeys(entry, keysFor(word));
        typed.erase(0, typed.find_first_not_of(' '));
        const Text stored = encodeText(word);
        EXPECT_EQ(test::hex(TextEntry::closedWord(typed, kTables)), test::hex(stored)) << word;
        EXPECT_EQ(test::hex(TextEntry::closedWord(stored, kTables)), test::hex(stored)) << word;
    }
    EXPECT_EQ(TextEntry::closedWord(Text(), kTables), Text());
}

}  // namespace
}  // namespace divan
