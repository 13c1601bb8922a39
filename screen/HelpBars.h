// The key-help bars: one row at the foot of a screen naming the keys it takes.
// A bar is a template (fixed ASCII, runs of blanks, letter labels and the
// form's name) written in one colour pair, with key names written into the
// template's empty slots ("<   >", "<     >", "< >", ...) in a second colour.
// Bars on row 25 fill columns 1-80; bars on row 24 run from column 2.
#pragma once

#include <string_view>
#include <vector>

#include "console/Console.h"

namespace divan {

enum class PieceKind { literal, blanks, label, typeName };

struct BarPiece {
    PieceKind kind;
    std::string_view text = {};  // literal
    int length = 0;              // blanks: the run; label: the label's bytes
};

struct BarKey {
    Text name;
    int column;
};

struct HelpBar {
    std::string_view name;  // also the key of its labels: name + ".labels"
    int row;
    int column;
    int foreground;
    int background;
    int keyForeground;
    std::vector<BarPiece> pieces;
    std::vector<BarKey> keys;
};

// Every bar, in a fixed order.
const std::vector<HelpBar>& helpBars();

// The bar called `name`. Throws std::out_of_range for an unknown name.
const HelpBar& helpBar(std::string_view name);

// The bar's template with its labels and `typeName` filled in.
Text barTemplate(const HelpBar& bar, const Text& typeName);

// Draws `bar`; the cursor ends hidden, the colours keyForeground on background.
void drawHelpBar(Console& console, const HelpBar& bar, const Text& typeName = {});

// The bars by name. `typeName` is the 5-byte name of the current form.
void resultListBar(Console& console, const Text& typeName);
void readingBar(Console& console, const Text& typeName);
void escEnterBar(Console& console);
void meterScreenBar(Console& console);
void pickerBar(Console& console, const Text& typeName);
void hitPagedBar(Console& console);
void orderBrowserBar(Console& console);
void listBar(Console& console);
void tableBrowserBar(Console& console);
void summaryBarYF(Console& console, const Text& typeName);
void summaryBarYL(Console& console, const Text& typeName);
void summaryBarFL(Console& console);
void summaryBarYFL(Console& console, const Text& typeName);
void escOnlyBar(Console& console);
void pagedReadingBar(Console& console, const Text& typeName);

}  // namespace divan
