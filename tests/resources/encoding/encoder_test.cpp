// The encoder: letter shapes from the typing rules, folding, screen order,
// and the characters the code page cannot hold.
#include "resources/Encoder.h"

#include <gtest/gtest.h>

#include "resources/encoding/Fold.h"
#include "resources/encoding/Letters.h"
#include "tests/support/Codes.h"

namespace divan {
namespace {

using test::codes;

struct Case {
    const char* text;
    std::vector<int> screen;  // codes, leftmost cell first
};

TEST(EncoderTest, ShapesWordsAsTheEntryLineTypesThem) {
    const Case cases[] = {
        // Help-bar letters on their own.
        {"غ", {230}},
        {"ب", {144, 146}},
        {"م", {242}},
        // Lam-alef, wide tails, alef after a joining letter.
        {"سلام", {242, 240, 169}},
        {"کتاب", {144, 146, 140, 151, 237}},
        {"لاله", {248, 241, 240}},
        {"درس", {160, 168, 165, 163}},
        {"برف", {144, 234, 165, 147}},
        {"سگ", {144, 238, 169}},
        {"آب", {144, 146, 137}},
        {"با", {140, 147}},
        // The four-form letters in every position.
        {"عین", {244, 253, 229}},
        {"بعد", {163, 228, 147}},
        {"شمع", {227, 243, 171}},
        {"دع", {226, 163}},
        {"مه", {248, 243}},
        {"ره", {247, 165}},
        {"هر", {165, 250}},
        {"غم", {242, 233}},
        {"تیغ", {231, 253, 151}},
        // Yeh: final after a joining letter, isolated after another.
        {"نی", {252, 245}},
        {"دی", {251, 163}},
        // A blank after a final shape is the word end; after other letters it is stored.
        {"دل دل", {239, 163, 239, 163}},
        {"دل  دل", {239, 163, 32, 239, 163}},
        {"با دل", {239, 163, 32, 140, 147}},
        {"خط کش", {160, 170, 237, 32, 224, 162}},
        // The zero-width non-joiner closes like a blank and stores nothing.
        {"می\u200Cخواهم", {242, 250, 139, 246, 162, 252, 243}},
        {"خانه\u200Cها", {140, 250, 248, 245, 140, 162}},
        {"زا\u200Cد", {163, 139, 166}},
        // After tah, which joins and has no final shape, the next letter is parted.
        {"غلط\u200Cها", {140, 250, 224, 241, 233}},
        {"غلطها", {140, 249, 224, 241, 233}},
        // Letters without a key keep their one code; hamza does not close a word.
        {"شیء", {136, 253, 171}},
        {"سؤال", {239, 139, 141, 169}},
        {"مسئله", {248, 241, 145, 169, 243}},
        {"تأثیر", {165, 253, 153, 138, 151}},
    };
    for (const Case& c : cases) EXPECT_EQ(codes(encodeText(c.text)), c.screen) << c.text;
}

TEST(EncoderTest, PunctuationDigitsAndMixedDirections) {
    const Case cases[] = {
        {"دل؟", {134, 239, 163}},
        {"کتاب!", {128, 144, 146, 140, 151, 237}},
        {"«عشق»", {143, 235, 171, 229, 142}},
        {"(دل)", {40, 239, 163, 41}},
        {"دل، جان", {244, 140, 155, 32, 135, 239, 163}},
        {"\u061B\u066D\u066A\u00D7", {133, 132, 130, 129}},
        // Digits stay left to right inside right-to-left text.
        {"غزل ۱۲", {'1', '2', 239, 166, 233}},
        {"سال ۱۳۹۹ است", {144, 150, 169, 139, 32, '1', '3', '9', '9', 239, 140, 169}},
        {"۱/۲ و ۳٫۵", {'3', '/', '5', 32, 246, 32, '1', '/', '2'}},
        // Key names read first, at the right end.
        {"<Enter> برای ادامه",
         {248, 243, 139, 163, 139, 251, 139, 165, 147, 32, '<', 'E', 'n', 't', 'e', 'r', '>'}},
        {"کلید <F5> یا <Enter>", {'<', 'E', 'n', 't', 'e', 'r', '>', 32,  140, 253,
                                  32,  '<', 'F', '5', '>', 32,  163, 253, 241, 237}},
        // Text without a right-to-left letter stays as written.
        {"Hello, world!", {'H', 'e', 'l', 'l', 'o', ',', ' ', 'w', 'o', 'r', 'l', 'd', '!'}},
        {"##.##", {'#', '#', '.', '#', '#'}},
        {"۱۲۳۴", {'1', '2', '3', '4'}},
        // A text that starts with a left-to-right mark is laid out from the left
        // (frame lines written as they look, Persian words inside).
        {"\u200E\u2554\u2550 غزل \u2550\u2557", {201, 205, 32, 239, 166, 233, 205, 187}},
        {"\u200Eدل", {239, 163}},
        // The PC's shapes that the page keeps.
        {"\u2550\u2551\u2591\u25A0\u00A0", {205, 186, 176, 254, 255}},
        {"\u263A\u2191\u2302", {1, 24, 127}},
    };
    for (const Case& c : cases) EXPECT_EQ(codes(encodeText(c.text)), c.screen) << c.text;
}

TEST(EncoderTest, FoldsVariantsAndDropsMarks) {
    struct Fold {
        const char* source;
        const char* plain;
    };
    const Fold cases[] = {
        {"كتاب", "کتاب"},    // Arabic kaf
        {"علي", "علی"},      // Arabic yeh
        {"موسى", "موسی"},    // alef maksura
        {"خانة", "خانه"},    // teh marbuta
        {"خانۀ", "خانه"},    // heh with hamza
        {"خانهٔ", "خانه"},    // heh and hamza above
        {"إسلام", "اسلام"},  // alef with hamza below
        {"کِتابُ", "کتاب"},    // harakat
        {"رحمٰن", "رحمن"},    // superscript alef
        {"بـــا", "با"},     // source tatweel
        {"ﻻ", "لا"},         // presentation forms
        {"ﺳﻼﻡ", "سلام"},
        {"ﮔﻞ", "گل"},
        {"\u200Fدل\u200E", "دل"},  // direction marks
        {"\xEF\xBB\xBFدل", "دل"},  // byte order mark
        {"٣٤", "34"},              // Arabic-Indic digits
    };
    for (const Fold& c : cases)
        EXPECT_EQ(test::hex(encodeText(c.source)), test::hex(encodeText(c.plain))) << c.source;
}

// The looked-up folding is the worked-out one for every character, and every
// letter's key is found: the tables miss no entry and shift none.
TEST(EncoderTest, FoldTablesAgreeWithTheRules) {
    for (char32_t c = 0; c <= 0x10FFFF; ++c)
        if (fold::fold(c) != fold::foldDirect(c)) ADD_FAILURE() << "U+" << std::hex << unsigned(c);
    for (int code = 128; code < 256; ++code) {
        const char32_t letter = letters::baseLetterOf(code);
        if (letter != 0) {
            EXPECT_NE(letters::keyCodeOf(letter), 0) << code;
        }
    }
    EXPECT_EQ(letters::keyCodeOf(U'\u0628'), 147);
    EXPECT_EQ(letters::keyCodeOf(U'\u06CC'), 253);
    EXPECT_EQ(letters::keyCodeOf(U'a'), 0);
    EXPECT_EQ(letters::keyCodeOf(U'\u0700'), 0);
}

TEST(EncoderTest, KeepsKashidaOnlyWhenAsked) {
    EXPECT_EQ(codes(encodeText("بـــا", {.keepKashida = true})),
              (std::vector<int>{140, 131, 131, 131, 147}));
    // The letter after a kashida stays joined; a word end after it keeps the blank.
    EXPECT_EQ(codes(encodeText("نـی", {.keepKashida = true})), (std::vector<int>{252, 131, 245}));
    EXPECT_EQ(codes(encodeText("عـین", {.keepKashida = true})),
              (std::vector<int>{244, 253, 131, 229}));
    // A run of elongation bytes always stands directly left of a joining code.
    for (const char* text : {"بـــا", "کـتـاب", "عـلـم", "هـمـه جـا"}) {
        const std::vector<int> bytes = codes(encodeText(text, {.keepKashida = true}));
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (bytes[i] != letters::kKashida) continue;
            std::size_t j = i;
            while (j < bytes.size() && bytes[j] == letters::kKashida) ++j;
            ASSERT_LT(j, bytes.size()) << text;
            EXPECT_EQ(letters::joinsNext[bytes[j]], 1) << text;
        }
    }
}

TEST(EncoderTest, RefusesWhatThePageCannotHold) {
    struct Bad {
        const char* text;
        const char* named;  // what the message must name
        bool keepKashida = false;
    };
    const Bad cases[] = {
        {"café", "U+00E9"},
        {"دل 中", "U+4E2D"},
        {"گل \xF0\x9F\x8C\xB9", "U+1F339"},
        {"دل\tجان", "U+0009"},
        {"دل\x80", "invalid UTF-8 at byte 4"},
        {"\xD8", "invalid UTF-8 at byte 0"},
        {"\xC0\xAF", "invalid UTF-8 at byte 0"},  // overlong
        {"اـب", "kashida", true},
        {"ـب", "kashida", true},
    };
    for (const Bad& c : cases) {
        try {
            encodeText(c.text, {.keepKashida = c.keepKashida});
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const EncodeError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(c.named), std::string::npos) << what;
            EXPECT_NE(what.find(std::string("\"") + c.text + "\""), std::string::npos) << what;
        }
    }
}

}  // namespace
}  // namespace divan
