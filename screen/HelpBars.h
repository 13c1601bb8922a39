// The key-help bars: one row at the foot of a screen naming the keys it takes.
// A bar is a template (fixed ASCII, runs of blanks, letter labels and the
// form's name) written in one colour pair, with key names written into the
// template's empty slots ("<   >", "<     >", "< >", ...) in a second colour.
// Bars on row 25 fill columns 1-80; bars on row 24 run from column 2. Bars
// whose pieces stand at fixed columns say so with column pieces.
#pragma once

#include <string_view>
#include <vector>

#include "console/Console.h"
#include "resources/Resources.h"

namespace divan {

// Every bar, in the order of helpBars().
enum class Bar {
    resultList,
    reading,
    escEnter,
    meterScreen,
    picker,
    hitPaged,
    orderBrowser,
    list,
    tableBrowser,
    summaryYF,
    summaryYL,
    summaryFL,
    summaryYFL,
    escOnly,
    pagedReading,
    // Bars placed piece by piece at fixed columns, keys in the template colour.
    meterTablesFirst,
    meterTables,
    tableText,
    infoFirst,
    infoMiddle,
    infoLast,
    infoAlone,
    fontBook,
    fontClassic,
    // The library's bar.
    library,
};

// literal: fixed ASCII; blanks: a run of `length`; label: the next label of
// the bar's list (or label `index` where one is given) of `length` bytes;
// typeName: the form's 5-byte name; column: blanks up to screen column
// `length`.
enum class PieceKind { literal, blanks, label, typeName, column };

struct BarPiece {
    PieceKind kind;
    std::string_view text = {};  // literal
    int length = 0;              // blanks: the run; label: the label's bytes; column: where
    int index = -1;              // label: which label, -1 for the next one
};

struct BarKey {
    Text name;  // as the bar shows it
    int column;
    Text key{};  // the key text it stands for (Console::pollKey)
};

struct HelpBar {
    Bar id;
    std::string_view name;
    TextKey labels;
    int row;
    int column;
    int foreground;
    int background;
    int keyForeground;
    std::vector<BarPiece> pieces;
    std::vector<BarKey> keys;
};

// Every bar, in the order of Bar.
const std::vector<HelpBar>& helpBars();

const HelpBar& helpBar(Bar bar);
// The bar called `name` ("readingBar"). Throws std::out_of_range for an
// unknown name.
const HelpBar& helpBar(std::string_view name);

// The bar's template with its labels and `typeName` filled in.
Text barTemplate(const HelpBar& bar, const Text& typeName);

// Draws `bar`: the template in its colours, then each key name in its slot
// in the key colour. The cursor ends hidden, the colours keyForeground on
// background. `typeName` is the 5-byte name of the current form.
void drawHelpBar(Console& console, const HelpBar& bar, const Text& typeName = {});
void drawHelpBar(Console& console, Bar bar, const Text& typeName = {});

}  // namespace divan
