// The built-in tables: their constants and the byte lengths of their texts.
#include "data/Tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

namespace divan {
namespace {

TEST(TablesTest, KeyboardMapGivesDisplayCodes) {
    const Tables& t = builtInTables();
    struct Case {
        int typed, code;
    };
    const Case cases[] = {{32, 32},   {33, 128}, {34, 129}, {64, 129}, {39, 238}, {45, 131},
                          {48, 48},   {57, 57},  {59, 237}, {65, 171}, {90, 225}, {96, 149},
                          {104, 137}, {31, 0},   {97, 0},   {103, 0},  {105, 0},  {255, 0},
                          {0, 0},     {35, 35},  {61, 61},  {95, 95}};
    for (const Case& c : cases) EXPECT_EQ(t.keyboardMap[c.typed], c.code) << "typed " << c.typed;
    int nonzero =
        int(std::count_if(t.keyboardMap.begin(), t.keyboardMap.end(), [](int v) { return v; }));
    EXPECT_EQ(nonzero, 66);  // 32..96 and 104
}

TEST(TablesTest, LetterShapeTables) {
    const Tables& t = builtInTables();
    struct Case {
        int code, joins, delta;
    };
    const Case cases[] = {{145, 1, 0}, {224, 1, 0}, {225, 1, 0}, {234, 1, 0},
                          {237, 1, 0}, {238, 1, 0}, {147, 1, 1}, {249, 1, 1},
                          {229, 1, 3}, {233, 1, 3}, {250, 1, 3}, {241, 1, 2},
                          {253, 1, 2}, {146, 0, 0}, {139, 0, 0}, {251, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(t.joinsNext[c.code], c.joins) << "code " << c.code;
        EXPECT_EQ(t.finalFormDelta[c.code], c.delta) << "code " << c.code;
    }
    EXPECT_EQ(std::accumulate(t.joinsNext.begin(), t.joinsNext.end(), 0), 29);
    for (int code = 0; code < 256; ++code) {
        if (t.finalFormDelta[code]) {
            EXPECT_EQ(t.joinsNext[code], 1) << "code " << code;
        }
    }
    std::string blanks;
    for (const Text& b : t.blankBeforeChars) blanks += b;
    EXPECT_EQ(blanks, "\xa0\x90\xf4\xfb\xfc\xeb\xef\xa1\x9e\x9c\x9a");
}

TEST(TablesTest, FormsMetersAndOrder) {
    const Tables& t = builtInTables();
    for (int row = 1; row < 5; ++row)
        EXPECT_EQ(t.poemTypes[row + 1].firstPoem,
                  t.poemTypes[row].firstPoem + t.poemTypes[row].poemCount);
    EXPECT_EQ(t.poemTypes[5].firstPoem + t.poemTypes[5].poemCount - 1, 578);
    EXPECT_EQ(t.poemTypes[4].firstPoem, 503);
    EXPECT_EQ(t.menuBackground[1], 1);
    EXPECT_EQ(t.menuForeground[1], 11);
    EXPECT_EQ(t.menuForeground[2], 10);

    int total = 0;
    for (int m = 1; m <= 37; ++m) {
        EXPECT_GE(t.meters[m].ghazalCount, 1) << "meter " << m;
        total += t.meters[m].ghazalCount;
    }
    EXPECT_EQ(total, 495);
    EXPECT_EQ(t.meters[20].ghazalCount, 46);
    for (int m : {9, 10, 11, 14, 25, 28, 33, 36}) EXPECT_EQ(t.meters[m].ghazalCount, 1) << m;

    std::vector<int> order(t.meterOrder.begin() + 1, t.meterOrder.end());
    EXPECT_EQ(order.front(), 10);
    EXPECT_EQ(order.back(), 22);
    std::sort(order.begin(), order.end());
    for (int k = 0; k < 37; ++k) EXPECT_EQ(order[k], k + 1);
}

TEST(TablesTest, TextsHaveTheirByteLengths) {
    const Tables& t = builtInTables();
    const int nameLengths[38] = {0,  18, 17, 18, 19, 23, 27, 22, 26, 30, 25, 25, 24,
                                 20, 20, 16, 25, 19, 29, 24, 26, 19, 18, 16, 16, 32,
                                 24, 22, 25, 32, 33, 19, 31, 30, 31, 30, 22, 17};
    const int feetLengths[38] = {0,  20, 27, 26, 19, 24, 23, 23, 19, 18, 18, 27, 25,
                                 21, 23, 31, 25, 25, 24, 24, 24, 21, 22, 31, 31, 26,
                                 23, 27, 20, 26, 25, 25, 18, 19, 25, 26, 27, 27};
    for (int m = 1; m <= 37; ++m) {
        EXPECT_EQ(int(t.meters[m].meterName.size()), nameLengths[m]) << "meterName " << m;
        EXPECT_EQ(int(t.meters[m].meterFeet.size()), feetLengths[m]) << "meterFeet " << m;
    }
    const int titleLengths[6] = {0, 12, 38, 20, 18, 0};
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(int(t.formTwoTitles[n].size()), titleLengths[n]) << "formTwoTitles " << n;
    for (int row = 1; row <= 5; ++row) EXPECT_EQ(t.poemTypes[row].typeName.size(), 5u) << row;
}

}  // namespace
}  // namespace divan
