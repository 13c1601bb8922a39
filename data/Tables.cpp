// The built-in tables, filled from their constants in start-up order.
#include "data/Tables.h"

#include <stdexcept>
#include <string>

#include "resources/Resources.h"

namespace divan {
namespace {

constexpr std::array<int, 11> kBlankBeforeCodes{160, 144, 244, 251, 252, 235,
                                                239, 161, 158, 156, 154};

constexpr std::array<std::array<int, 2>, 3> kMenuColours{{{2, 14}, {1, 11}, {2, 10}}};

// Display codes for the typed codes 32..96, in ascending order.
constexpr std::array<int, 65> kKeyboardCodes{
    32,  128, 129, 35,  36,  132, 135, 238, 40,  41,  130, 43,  246, 131, 46,  136, 48,
    49,  50,  51,  52,  53,  54,  55,  56,  57,  58,  237, 143, 61,  142, 134, 129, 171,
    164, 166, 253, 153, 147, 241, 139, 250, 151, 245, 243, 145, 163, 162, 159, 175, 236,
    169, 234, 229, 165, 173, 224, 233, 225, 155, 167, 157, 133, 95,  149};

constexpr std::array<int, 29> kJoinsNextCodes{145, 147, 149, 151, 153, 155, 157, 159, 162, 169,
                                              171, 173, 175, 224, 225, 228, 229, 232, 233, 234,
                                              236, 237, 238, 241, 243, 245, 249, 250, 253};

constexpr std::array<int, 18> kFinalDeltaOneCodes{147, 149, 151, 153, 155, 157, 159, 162, 169,
                                                  171, 173, 175, 228, 232, 236, 243, 245, 249};

constexpr std::array<int, 37> kMeterOrder{10, 9,  8,  15, 27, 3,  7,  6,  5,  12, 2,  4,  1,
                                          28, 13, 14, 31, 30, 29, 17, 19, 18, 20, 16, 11, 26,
                                          25, 37, 36, 34, 35, 24, 23, 32, 33, 21, 22};

// Pre: the letter text list `key` holds exactly `count` texts.
LetterTexts textList(TextKey key, std::size_t count) {
    const LetterTexts texts = letterTexts(key);
    if (texts.size() != count)
        throw std::out_of_range("letter texts " + std::string(textKeyName(key)) + ": " +
                                std::to_string(texts.size()) + " texts, " + std::to_string(count) +
                                " wanted");
    return texts;
}

}  // namespace

Tables fillTables() {
    Tables t;
    for (std::size_t i = 0; i < kBlankBeforeCodes.size(); ++i)
        t.blankBeforeChars[i] = Text(1, char(kBlankBeforeCodes[i]));

    const auto& formNames = textList(texts::poemTypes::typeName, 5);
    for (int row = 1; row <= 5; ++row) {
        t.poemTypes[row].typeName = formNames[row - 1];
        t.poemTypes[row].firstPoem = kFormFirstPoem[row];
        t.poemTypes[row].poemCount = kFormPoemCount[row];
    }

    for (int level = 0; level < 3; ++level) {
        t.menuBackground[level] = kMenuColours[level][0];
        t.menuForeground[level] = kMenuColours[level][1];
    }

    for (std::size_t i = 0; i < kKeyboardCodes.size(); ++i)
        t.keyboardMap[32 + i] = kKeyboardCodes[i];
    t.keyboardMap[104] = 137;

    for (int code : kJoinsNextCodes) t.joinsNext[code] = 1;

    for (int code : kFinalDeltaOneCodes) t.finalFormDelta[code] = 1;
    for (int code : {229, 233, 250}) t.finalFormDelta[code] = 3;
    for (int code : {241, 253}) t.finalFormDelta[code] = 2;

    const auto& names = textList(texts::meters::meterName, kMeterCount);
    const auto& feet = textList(texts::meters::meterFeet, kMeterCount);
    for (int m = 1; m <= kMeterCount; ++m) {
        t.meters[m].ghazalCount = kGhazalCount[m];
        t.meters[m].meterName = names[m - 1];
        t.meters[m].meterFeet = feet[m - 1];
    }

    const auto& titles = textList(texts::formTwoTitles, 5);
    for (int n = 1; n <= 5; ++n) t.formTwoTitles[n] = titles[n - 1];

    for (std::size_t k = 0; k < kMeterOrder.size(); ++k) t.meterOrder[k + 1] = kMeterOrder[k];
    return t;
}

const Tables& builtInTables() {
    static const Tables tables = fillTables();
    return tables;
}

}  // namespace divan
