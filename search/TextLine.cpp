// The Persian text entry line on the screen: the field model of TextEntry with
// the cursor, the painting and the key polling around it.
#include "screen/Colours.h"
#include "screen/KeyLoop.h"
#include "search/Search.h"
#include "search/TextEntry.h"

namespace divan {
namespace {

// The field is painted whole: its cells left of the cursor, then the rest.
void paintField(Console& c, int leftColumn, int row, const TextEntry& entry) {
    c.moveCursor(row, leftColumn);
    c.writeText(entry.leftPart());
    c.writeLine(entry.rightPart());
}

}  // namespace

std::optional<Text> readTextLine(System& system, int rightColumn, int row, int width,
                                 UnmappedKeys unmapped) {
    Console& c = system.console;
    const Tables& t = system.tables;
    const EntryTables tables{t.keyboardMap, t.joinsNext, t.finalFormDelta};
    const int leftColumn = rightColumn - width + 1;

    // Letter keys must arrive as the capitals the keyboard map covers.
    c.setCapsLock();
    setColours(c, colours::kEntryLine);
    TextEntry entry(width, tables, unmapped);
    // Nothing is painted until a key changes the field.
    while (true) {
        c.moveCursor(row, rightColumn - int(entry.rightPart().size()), 1);
        const TextEntry::Step step = entry.press(waitEntryKey(system));
        // The field stays on the screen as it is.
        if (step == TextEntry::Step::escape) return std::nullopt;
        if (step == TextEntry::Step::redraw || step == TextEntry::Step::redrawFinish)
            paintField(c, leftColumn, row, entry);
        if (step == TextEntry::Step::finish || step == TextEntry::Step::redrawFinish) break;
    }
    // The field vanishes into the dialog's background.
    setColours(c, colours::kEntryLineGone);
    c.moveCursor(row, leftColumn);
    c.writeBlanks(width);
    return entry.typedText();
}

}  // namespace divan
