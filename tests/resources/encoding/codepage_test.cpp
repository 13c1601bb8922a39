// The letter classes of the code page agree with the letter tables, and every
// code that is not a letter survives decoding and encoding.
#include "console/CodePage.h"

#include <gtest/gtest.h>

#include "resources/Encoder.h"
#include "resources/encoding/Fold.h"
#include "resources/encoding/Letters.h"

namespace divan {
namespace {

using namespace letters;

TEST(CodePageTest, ShapesOfOneLetterShareItsBase) {
    for (int code = 128; code < 256; ++code) {
        if (finalFormDelta[code] != 0) {
            EXPECT_NE(baseLetterOf(code), 0u) << code;
            EXPECT_EQ(baseLetterOf(code - finalFormDelta[code]), baseLetterOf(code)) << code;
            EXPECT_EQ(joinsNext[code - finalFormDelta[code]], 0) << code;
        }
        if (isInitialShape(code)) {
            EXPECT_EQ(baseLetterOf(code - 1), baseLetterOf(code)) << code;
        }
        if (joinsNext[code] == 1) {
            EXPECT_TRUE(isLetterCode(code)) << code;
            // Only letters that close with a final shape get a tail.
            if (tailAfter(code)) {
                EXPECT_TRUE(hasFinalShape(code)) << code;
            }
        }
    }
    EXPECT_EQ(baseLetterOf(kYehFinal), baseLetterOf(kYeh));
    EXPECT_EQ(baseLetterOf(kAlefJoined), baseLetterOf(kAlef));
    for (int code : {0, 32, 128, 131, 142, 143, 144, 160, 176, 223, 254, 255})
        EXPECT_FALSE(isLetterCode(code)) << code;
}

// The Unicode the terminal shows for a letter code is a form of that letter.
TEST(CodePageTest, UnicodeOfEachShapeIsAFormOfItsLetter) {
    for (int code = 128; code < 256; ++code) {
        const char32_t shown = unicodeOf(std::uint8_t(code), false);
        if (code == kLamAlef) {
            EXPECT_TRUE(fold::isLamAlefForm(shown));
        } else if (isLetterCode(code)) {
            EXPECT_EQ(fold::fold(shown), baseLetterOf(code)) << code;
        }
    }
}

TEST(CodePageTest, EveryLetterKeyTypesTheCodeOfItsLetter) {
    int letterKeys = 0;
    for (int typed = 0; typed < 256; ++typed) {
        const int code = keyboardMap[typed];
        if (!isLetterCode(code)) continue;
        ++letterKeys;
        EXPECT_EQ(keyCodeOf(baseLetterOf(code)), code) << "typed " << typed;
    }
    EXPECT_EQ(letterKeys, 35);  // every letter but alef with hamza above and waw with hamza
}

TEST(CodePageTest, CodesOtherThanLettersComeBackFromTheirUnicode) {
    for (int code = 1; code < 256; ++code) {
        if (isLetterCode(code) || isTail(code) || code == kKashida || code == 32 || code == 128)
            continue;
        const std::string byte(1, char(code));
        EXPECT_EQ(encodeText(decodeText(byte)), byte) << code;
    }
    // The exclamation mark of the letter font belongs to right-to-left text.
    EXPECT_EQ(encodeText(decodeText("\x80\xf2")), "\x80\xf2");
}

}  // namespace
}  // namespace divan
