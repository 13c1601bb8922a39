// Decoding the display bytes gives the logical text back.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "resources/Encoder.h"
#include "tests/support/Codes.h"

namespace divan {
namespace {

// Every letter of the page, by the way it joins.
const std::vector<std::string> kLetters = {
    "ء", "آ", "أ", "ا", "ؤ", "ئ", "ب", "پ", "ت", "ث", "ج", "چ", "ح", "خ", "د", "ذ", "ر", "ز", "ژ",
    "س", "ش", "ص", "ض", "ط", "ظ", "ع", "غ", "ف", "ق", "ک", "گ", "ل", "م", "ن", "و", "ه", "ی"};

// Each letter alone, first, between and last, after joining and non-joining
// neighbours (beh joins on both sides, dal only on its right).
std::vector<std::string> wordsWithEveryLetterInEveryPosition() {
    std::vector<std::string> words;
    for (const std::string& x : kLetters)
        for (const char* before : {"", "ب", "د", "ل"})
            for (const char* after : {"", "ب", "د", "ا", "ه"}) words.push_back(before + x + after);
    return words;
}

TEST(RoundTripTest, EveryLetterInEveryPosition) {
    for (const std::string& word : wordsWithEveryLetterInEveryPosition()) {
        const std::string bytes = encodeText(word);
        EXPECT_EQ(decodeText(bytes), word) << word << " as " << test::hex(bytes);
    }
}

TEST(RoundTripTest, LinesOfSeveralWords) {
    const auto words = wordsWithEveryLetterInEveryPosition();
    for (std::size_t i = 0; i + 2 < words.size(); i += 3) {
        const std::string line = words[i] + " " + words[i + 1] + " " + words[i + 2];
        const std::string bytes = encodeText(line);
        EXPECT_EQ(decodeText(bytes), line) << line << " as " << test::hex(bytes);
    }
}

TEST(RoundTripTest, MixedTextsComeBackInLogicalOrder) {
    struct Case {
        const char* text;
        const char* decoded;  // the same text with folds and lost blanks
    };
    const Case cases[] = {
        {"<Enter> برای ادامه", "<Enter> برای ادامه"},
        {"کلید <F5> یا <Enter>", "کلید <F5> یا <Enter>"},
        {"غزل ۱۲", "غزل 12"},
        {"غزل12", "غزل 12"},
        {"سال ۱۳۹۹ است", "سال 1399 است"},
        {"«عشق» و (دل)!", "«عشق» و (دل)!"},
        {"دل، جان؟", "دل، جان؟"},
        {"می\u200Cخواهم", "می خواهم"},
        {"غلط\u200Cها", "غلط\u200Cها"},
        {"که «حافظ»", "که «حافظ»"},
        {"که«حافظ»", "که «حافظ»"},
        {"كتابي", "کتابی"},
        {"بـــا", "با"},
        {"##.## / 12", "##.## / 12"},
        {"Hello, world!", "Hello, world!"},
        // One blank after a final shape is only the word end.
        {"\u2554\u2550\u2557 غزل \u2551", "\u2554\u2550\u2557 غزل\u2551"},
        {"\u2554\u2550\u2557 غزل  \u2551", "\u2554\u2550\u2557 غزل  \u2551"},
        {"دل  دل   جان", "دل  دل   جان"},
    };
    for (const Case& c : cases) {
        const std::string bytes = encodeText(c.text);
        const std::string decoded = decodeText(bytes);
        EXPECT_EQ(decoded, c.decoded) << c.text << " as " << test::hex(bytes);
        EXPECT_EQ(test::hex(encodeText(decoded)), test::hex(bytes)) << c.text;
    }
}

// Seeded random lines of letters, blanks, non-joiners, digits and signs:
// whatever the decoder gives back encodes to the same bytes, and lines of
// letters and single blanks come back as they were.
TEST(RoundTripTest, RandomLinesEncodeAgainToTheSameBytes) {
    const std::vector<std::string> others = {" ",      " ",      "\u200C", "1", "5",
                                             "\u060C", "\u061F", "!",      "(", ")",
                                             "\u00AB", "\u00BB", ".",      "-"};
    std::mt19937 random(20240);
    for (int n = 0; n < 2000; ++n) {
        std::string line;
        std::string plain;  // letters and single blanks only
        const int length = 1 + int(random() % 12);
        for (int i = 0; i < length; ++i) {
            const bool letter = random() % 3 != 0;
            const std::string& piece =
                letter ? kLetters[random() % kLetters.size()] : others[random() % others.size()];
            line += piece;
            if (letter)
                plain += piece;
            else if (!plain.empty() && plain.back() != ' ')
                plain += ' ';
        }
        const std::string bytes = encodeText(line);
        EXPECT_EQ(test::hex(encodeText(decodeText(bytes))), test::hex(bytes)) << line;
        if (!plain.empty() && plain.back() == ' ') plain.pop_back();
        EXPECT_EQ(decodeText(encodeText(plain)), plain) << plain;
    }
}

TEST(RoundTripTest, DropsTailsAndKashidas) {
    EXPECT_EQ(decodeText(encodeText("کـتـاب", {.keepKashida = true})), "کتاب");
    // A final shape followed by a letter is a word break; tails alone are nothing.
    EXPECT_EQ(decodeText("\xa9\xf2"), "م س");
    EXPECT_EQ(decodeText("\x90"), "");
}

}  // namespace
}  // namespace divan
