// The normalisation of verse text before the encoder: what is dropped, what
// becomes what, and what stops the import.
#include "tools/import/Text.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "resources/Encoder.h"

namespace divan::import {
namespace {

struct Case {
    const char* name;
    std::string in;
    std::string out;
    Dropped kind;       // the kind this case drops (or Dropped::unknown for none)
    long long dropped;  // how many of that kind
};

const Case kCases[] = {
    {"harakat", "دستِ جانَ ایّام", "دست جان ایام", Dropped::harakat, 3},
    {"hamza above on heh", "خانه\u0654 ما", "خانه ما", Dropped::hamzaAbove, 1},
    {"superscript alef", "عیسی\u0670", "عیسی", Dropped::superscriptAlef, 1},
    {"tatweel", "دلـــا", "دلا", Dropped::tatweel, 3},
    {"bidi marks", "\u200Fشب\u200E باز\u202B", "شب باز", Dropped::bidiMark, 3},
    {"joiner and byte order mark", "\uFEFFگل\u200Dها", "گلها", Dropped::otherMark, 2},
    {"no-break space at the end", "دل من\u00A0", "دل من", Dropped::endNoBreakSpace, 1},
    {"no-break space at the start", "\u00A0دل من", "دل من", Dropped::endNoBreakSpace, 1},
    {"no-break space inside is a blank", "دل\u00A0من", "دل من", Dropped::endNoBreakSpace, 0},
    {"blanks and tabs collapse", "  دل \t  من ", "دل من", Dropped::endNoBreakSpace, 0},
    {"zero-width non-joiner kept", "می\u200Cرود", "می\u200Cرود", Dropped::unknown, 0},
    {"hamza forms kept", "سأل مؤمن پائیز جزء", "سأل مؤمن پائیز جزء", Dropped::unknown, 0},
};

TEST(NormaliseText, DropsAndChangesByKind) {
    for (const Case& c : kCases) {
        TextCounts counts;
        EXPECT_EQ(normaliseText(c.in, false, counts), c.out) << c.name;
        for (int k = 0; k < kDroppedKinds; ++k)
            EXPECT_EQ(counts.dropped[k], Dropped(k) == c.kind ? c.dropped : 0)
                << c.name << ": " << droppedName(Dropped(k));
    }
}

TEST(NormaliseText, LamWithHamzaOrMaddaAlefBecomesTheLigature) {
    const struct {
        std::string in, out;
        long long lamAlefs;
    } cases[] = {
        {"تلألؤ", "تلالؤ", 1},
        {"لآلی", "لالی", 1},
        {"ل\u064Eأ", "لا", 1},              // a haraka between them
        {"\uFEF7مر \uFEF5", "لامر لا", 2},  // the presentation forms
        {"سأل", "سأل", 0},                  // alef with hamza after another letter keeps its code
    };
    for (const auto& c : cases) {
        TextCounts counts;
        EXPECT_EQ(normaliseText(c.in, false, counts), c.out) << c.in;
        EXPECT_EQ(counts.lamAlefs, c.lamAlefs) << c.in;
    }
    TextCounts counts;
    EXPECT_EQ(encodeText(normaliseText("لأ", false, counts)), "\xF0");
}

TEST(NormaliseText, HamzaFormsEncodeToTheirOwnCodes) {
    const struct {
        const char* word;
        unsigned char code;
    } cases[] = {{"سأل", 138}, {"مؤمن", 141}, {"پائیز", 145}, {"جزء", 136}};
    for (const auto& c : cases) {
        TextCounts counts;
        EXPECT_NE(encodeText(normaliseText(c.word, false, counts)).find(char(c.code)),
                  std::string::npos)
            << c.word;
    }
}

TEST(NormaliseText, NoBreakSpacesAreCountedAsBlanks) {
    TextCounts counts;
    EXPECT_EQ(normaliseText("دل\u00A0من\u00A0", false, counts), "دل من");
    EXPECT_EQ(counts.noBreakSpaces, 2);
    EXPECT_EQ(counts[Dropped::endNoBreakSpace], 1);
}

TEST(NormaliseText, DashesAreCountedAsHyphens) {
    TextCounts counts;
    const std::string text = normaliseText("بند \u2014 یک \u2013 دو \u2212 سه", false, counts);
    EXPECT_EQ(text, "بند - یک - دو - سه");
    EXPECT_EQ(counts.dashes, 3);
    const std::string cells = encodeText(text);
    EXPECT_EQ(std::count(cells.begin(), cells.end(), '-'), 3) << "the hyphen has its code";
}

TEST(NormaliseText, AnUnknownCharacterStopsUnlessDropped) {
    TextCounts counts;
    try {
        normaliseText("بها ۲۰ €", false, counts);
        FAIL() << "no error";
    } catch (const UnknownCharacter& e) {
        EXPECT_EQ(e.codePoint, U'\u20AC');
        EXPECT_NE(std::string(e.what()).find("U+20AC"), std::string::npos) << e.what();
    }
    EXPECT_EQ(normaliseText("بها € ۲۰ €", true, counts), "بها ۲۰");
    EXPECT_EQ(counts[Dropped::unknown], 2);
}

TEST(NormaliseText, EveryResultEncodes) {
    for (const Case& c : kCases) {
        TextCounts counts;
        EXPECT_NO_THROW((void)encodeText(normaliseText(c.in, false, counts))) << c.name;
    }
}

TEST(NormaliseText, InvalidUtf8IsRefused) {
    TextCounts counts;
    EXPECT_THROW(normaliseText("\xD8", false, counts), std::invalid_argument);
}

}  // namespace
}  // namespace divan::import
