// The built-in tables: forms, menu colours, keyboard map, letter tables,
// justification codes, meters, form-two titles and the meter order.
#pragma once

#include <array>
#include <vector>

#include "console/Text.h"

namespace divan {

// The numeric constants of the tables, shared with the data checks and the
// data builder, which must agree with them without the letter texts.
inline constexpr std::array<int, 6> kFormFirstPoem{0, 1, 496, 501, 503, 537};
inline constexpr std::array<int, 6> kFormPoemCount{0, 495, 5, 2, 34, 42};
inline constexpr int kGhazalTotal = 495;
inline constexpr int kMeterCount = 37;
inline constexpr std::array<int, 38> kGhazalCount{0, 4, 19, 11, 7,  34, 30, 44, 6,  1,  1, 1,  3,
                                                  3, 1, 2,  32, 4,  35, 32, 46, 17, 10, 4, 20, 1,
                                                  2, 5, 1,  34, 38, 19, 2,  1,  9,  11, 1, 4};

struct PoemType {
    Text typeName;  // 5 bytes
    int firstPoem = 0;
    int poemCount = 0;
};

struct MeterEntry {
    int ghazalCount = 0;
    Text meterName;
    Text meterFeet;
};

struct Tables {
    std::array<Text, 11> blankBeforeChars;  // 0..10
    std::array<PoemType, 6> poemTypes;      // 1..5
    std::array<int, 3> menuBackground{};    // levels 0..2
    std::array<int, 3> menuForeground{};
    std::array<int, 256> keyboardMap{};
    std::array<int, 256> joinsNext{};
    std::array<int, 256> finalFormDelta{};
    std::vector<MeterEntry> meters = std::vector<MeterEntry>(38);  // 1..37 (1..K described)
    std::array<Text, 6> formTwoTitles;                             // 1..5
    std::vector<int> meterOrder = std::vector<int>(38);            // 1..37 (1..K described)
};

// Fills every table from its constants and the letter texts, in start-up order.
Tables fillTables();

// The tables as filled once; the letter-independent ones are usable anywhere.
const Tables& builtInTables();

}  // namespace divan
