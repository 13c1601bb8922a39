// The built-in tables: forms, menu colours, keyboard map, letter tables,
// justification codes, meters, form-two titles and the meter order.
#pragma once

#include <array>

#include "console/Console.h"

namespace divan {

struct PoemType {
    Text typeName;  // 5 bytes
    int firstPoem = 0;
    int poemCount = 0;
};

struct MeterEntry {
    double ghazalCount = 0;
    Text meterName;
    Text meterFeet;
};

struct Tables {
    std::array<Text, 11> blankBeforeChars;       // 0..10
    std::array<PoemType, 6> poemTypes;           // 1..5
    std::array<double, 3> menuBackground{};      // levels 0..2
    std::array<double, 3> menuForeground{};
    std::array<int, 256> keyboardMap{};
    std::array<int, 256> joinsNext{};
    std::array<int, 256> finalFormDelta{};
    std::array<MeterEntry, 38> meters;           // 1..37
    std::array<Text, 6> formTwoTitles;           // 1..5
    std::array<double, 38> meterOrder{};         // 1..37
};

// Fills every table from its constants and the letter texts, in start-up order.
Tables fillTables();

// The tables as filled once; the letter-independent ones are usable anywhere.
const Tables& builtInTables();

}  // namespace divan
